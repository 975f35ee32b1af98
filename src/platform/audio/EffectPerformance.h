// A sound-effect performance: plays one sound at a time (a new sound takes the place
// of the one still playing) at its own master volume, in hundredths of a decibel.
//
// Threads: the callers' side owns every sound it hands over. The audio thread takes
// the latest request from a one-place mailbox, only reads the sound it took, and
// gives it back through a lock-free queue once it has moved on; the callers' side
// frees it at its next call. Neither side waits for the other, and the audio thread
// never allocates or frees.
#pragma once

#include "audio/Gain.h"
#include "audio/Source.h"
#include "audio/SpscQueue.h"
#include "audio/Wav.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace cad::audio {

class EffectPerformance : public Source {
public:
    EffectPerformance();
    ~EffectPerformance() override;
    EffectPerformance(const EffectPerformance&) = delete;
    EffectPerformance& operator=(const EffectPerformance&) = delete;

    // Starts `sound` at once in place of whatever this performance plays.
    void play(std::shared_ptr<const Sound> sound);
    // Decodes a WAV image and plays it; false (nothing changes) when it cannot be decoded.
    bool playWav(const std::vector<uint8_t>& bytes, std::string* error = nullptr);
    void stop();
    bool isPlaying() const;

    // Full level (0) until set. Clamped to -10000..+2000.
    void setMasterVolume(int32_t mB);
    int32_t masterVolume() const { return volume_.load(); }

    void render(float* out, int frames) override;

private:
    // The mailbox holds either a request (a sound's address, or kStop) or, once the
    // audio thread has taken it, that thread's state (kIdle, kSounding: odd values,
    // which no sound's address is).
    static constexpr uintptr_t kStop = 0;
    static constexpr uintptr_t kIdle = 1;
    static constexpr uintptr_t kSounding = 3;

    // Callers' side.
    void request(std::shared_ptr<const Sound> sound);
    void collect() const;               // frees what the audio thread gave back
    void forget(const Sound* sound) const;

    mutable std::mutex ownersMutex_;  // between callers only; the audio thread never takes it
    mutable std::vector<std::shared_ptr<const Sound>> held_;  // handed over, not given back yet

    // Between the threads.
    std::atomic<uintptr_t> mailbox_{kIdle};
    // At most three sounds are out at once (the one playing, the one given back, the
    // one waiting in the mailbox), so this never fills.
    mutable SpscQueue<const Sound*, 16> givenBack_;
    std::atomic<int32_t> volume_{0};

    // Audio side.
    const Sound* sound_ = nullptr;
    size_t position_ = 0;  // next frame of sound_
    float appliedGain_ = 1.0f;
};

} // namespace cad::audio
