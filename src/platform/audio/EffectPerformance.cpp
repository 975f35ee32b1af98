#include "audio/EffectPerformance.h"

#include <algorithm>
#include <cmath>

namespace cad::audio {

void EffectPerformance::play(std::shared_ptr<const Sound> sound)
{
    std::lock_guard lock(mutex_);
    sound_ = std::move(sound);
    position_ = 0;
}

bool EffectPerformance::playWav(const std::vector<uint8_t>& bytes, std::string* error)
{
    auto sound = decodeWav(bytes, error);
    if (!sound)
        return false;
    play(std::make_shared<const Sound>(std::move(*sound)));
    return true;
}

void EffectPerformance::stop()
{
    std::lock_guard lock(mutex_);
    sound_.reset();
    position_ = 0;
}

bool EffectPerformance::isPlaying() const
{
    std::lock_guard lock(mutex_);
    return sound_ && position_ < sound_->frames();
}

void EffectPerformance::setMasterVolume(int32_t mB)
{
    volume_.store(std::clamp(mB, -10000, 2000));
}

void EffectPerformance::render(float* out, int frames)
{
    std::fill(out, out + size_t(frames) * kChannels, 0.0f);
    const float target = gainFromMillibels(volume_.load());
    std::lock_guard lock(mutex_);
    if (!sound_ || position_ >= sound_->frames()) {
        appliedGain_ = target;
        return;
    }
    const size_t n = std::min(size_t(frames), sound_->frames() - position_);
    const float* src = sound_->samples.data() + position_ * kChannels;
    // A level change during a sound glides over this buffer instead of jumping
    // (no click); a sound that starts now starts at the level in force.
    if (position_ == 0)
        appliedGain_ = target;
    const float start = appliedGain_;
    for (size_t i = 0; i < n; ++i) {
        const float g = start + (target - start) * float(i + 1) / float(n);
        out[2 * i] = src[2 * i] * g;
        out[2 * i + 1] = src[2 * i + 1] * g;
    }
    appliedGain_ = target;
    position_ += n;
    if (position_ >= sound_->frames())
        sound_.reset();
}

} // namespace cad::audio
