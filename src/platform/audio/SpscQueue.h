// A fixed-size queue between exactly one producing and one consuming thread that
// never locks and never allocates: how the user-interface thread hands work to the
// audio thread and takes back what the audio thread has finished with.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <type_traits>

namespace cad::audio {

template <class T, size_t N> class SpscQueue {
    static_assert(N > 0 && (N & (N - 1)) == 0, "the capacity is a power of two");
    static_assert(std::is_trivially_copyable_v<T>, "items are copied between threads as plain values");

public:
    // Producer side. False when the queue is full.
    bool push(const T& item)
    {
        const size_t head = head_.load(std::memory_order_relaxed);
        if (head - tail_.load(std::memory_order_acquire) == N)
            return false;
        items_[head % N] = item;
        head_.store(head + 1, std::memory_order_release);
        return true;
    }

    // Consumer side. False when the queue is empty.
    bool pop(T& item)
    {
        const size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail == head_.load(std::memory_order_acquire))
            return false;
        item = items_[tail % N];
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }

    static constexpr size_t capacity() { return N; }

private:
    alignas(64) std::atomic<size_t> head_{0};  // next slot the producer fills
    alignas(64) std::atomic<size_t> tail_{0};  // next slot the consumer empties
    std::array<T, N> items_{};
};

} // namespace cad::audio
