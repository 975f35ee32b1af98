/*
 * Owners register sources under a mutex in owned_ and publish raw pointers in the atomic live_
 * slots, which render reads without locking. render sums every source chunk by chunk and passes
 * each sum through the limiter. renders_ is bumped before and after every render, so removeSource
 * can tell whether a render is running and wait for it before dropping its reference.
 */
#include "audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace cad::audio {

Mixer::Mixer() = default;

bool Mixer::addSource(std::shared_ptr<Source> source)
{
    if (!source)
        return false;
    std::lock_guard lock(ownersMutex_);
    for (auto& slot : live_) {
        if (slot.load() == nullptr) {
            // The reference is stored before the pointer is published, so render never sees a
            // source that the mixer does not hold.
            owned_.push_back(source);
            slot.store(source.get());
            return true;
        }
    }
    return false;
}

void Mixer::removeSource(const Source* source)
{
    std::lock_guard lock(ownersMutex_);
    bool found = false;
    for (auto& slot : live_) {
        if (slot.load() == source) {
            slot.store(nullptr);
            found = true;
        }
    }
    if (!found)
        return;
    // A render that began before the source left may still be calling it: let it end.
    const uint64_t running = renders_.load();
    // An odd count means a render is running; any later change means it has ended, and a newer
    // render already sees the cleared slot.
    if (running % 2 != 0)
        while (renders_.load() == running)
            std::this_thread::yield();
    std::erase_if(owned_, [source](const auto& s) { return s.get() == source; });
}

size_t Mixer::sourceCount() const
{
    std::lock_guard lock(ownersMutex_);
    return owned_.size();
}

void Mixer::render(float* out, int frames)
{
    renders_.fetch_add(1);
    for (int done = 0; done < frames;) {
        const int n = std::min(frames - done, kChunkFrames);
        const size_t samples = size_t(n) * kChannels;
        float* dst = out + size_t(done) * kChannels;
        std::fill(dst, dst + samples, 0.0f);
        for (auto& slot : live_) {
            Source* source = slot.load();
            if (!source)
                continue;
            // Each source overwrites scratch_, which is then added to the chunk, so sources never
            // see one another's output.
            source->render(scratch_, n);
            for (size_t i = 0; i < samples; ++i)
                dst[i] += scratch_[i];
        }
        // Limiter state carries across chunks and calls, so the gain recovers smoothly over buffer
        // boundaries.
        limiter_.process(dst, n);
        done += n;
    }
    renders_.fetch_add(1);
}

int16_t toS16(float v)
{
    const float c = std::clamp(v, -1.0f, 1.0f);
    // 1.0 gives 32767, -1.0 gives -32767, and 1.5 is clamped first to 32767.
    return int16_t(std::lrint(c * 32767.0f));
}

void Mixer::renderS16(int16_t* out, int frames)
{
    for (int done = 0; done < frames;) {
        const int n = std::min(frames - done, kChunkFrames);
        // Each piece is a full render call, so renders_ is bumped once per piece.
        render(mix_, n);
        std::transform(mix_, mix_ + size_t(n) * kChannels, out + size_t(done) * kChannels, toS16);
        done += n;
    }
}

} // namespace cad::audio
