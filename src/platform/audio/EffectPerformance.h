// A sound-effect performance: plays one sound at a time (a new sound takes the place
// of the one still playing) at its own master volume, in hundredths of a decibel.
#pragma once

#include "audio/Gain.h"
#include "audio/Source.h"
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
    mutable std::mutex mutex_;
    std::shared_ptr<const Sound> sound_;
    size_t position_ = 0;  // next frame of sound_
    std::atomic<int32_t> volume_{0};
    float appliedGain_ = 1.0f;
};

} // namespace cad::audio
