#include "audio/EffectPerformance.h"

#include <algorithm>

namespace cad::audio {

EffectPerformance::EffectPerformance()
{
    held_.reserve(8);
}

// Nothing renders this performance any more (the mixer lets a source go only once
// no render can reach it): whatever it still holds is freed with held_.
EffectPerformance::~EffectPerformance() = default;

void EffectPerformance::forget(const Sound* sound) const
{
    auto it = std::find_if(held_.begin(), held_.end(), [sound](const auto& h) { return h.get() == sound; });
    if (it != held_.end())
        held_.erase(it);
}

void EffectPerformance::collect() const
{
    const Sound* back = nullptr;
    while (givenBack_.pop(back))
        forget(back);
}

void EffectPerformance::request(std::shared_ptr<const Sound> sound)
{
    std::lock_guard lock(ownersMutex_);
    collect();
    uintptr_t req = kStop;
    // An empty sound plays as a stop, so that every sound request has frames to play.
    if (sound && sound->frames() > 0) {
        req = reinterpret_cast<uintptr_t>(sound.get());
        held_.push_back(std::move(sound));
    }
    const uintptr_t replaced = mailbox_.exchange(req, std::memory_order_acq_rel);
    // A request the audio thread never took comes straight back.
    if ((replaced & 1) == 0 && replaced != kStop)
        forget(reinterpret_cast<const Sound*>(replaced));
}

void EffectPerformance::play(std::shared_ptr<const Sound> sound)
{
    request(std::move(sound));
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
    request(nullptr);
}

bool EffectPerformance::isPlaying() const
{
    {
        std::lock_guard lock(ownersMutex_);
        collect();
    }
    const uintptr_t state = mailbox_.load(std::memory_order_acquire);
    if ((state & 1) != 0)
        return state == kSounding;
    return state != kStop;  // a sound waits to start
}

void EffectPerformance::setMasterVolume(int32_t mB)
{
    volume_.store(std::clamp(mB, -10000, 2000));
}

void EffectPerformance::render(float* out, int frames)
{
    std::fill(out, out + size_t(frames) * kChannels, 0.0f);
    // Take the latest request, telling the callers' side at once whether it sounds.
    uintptr_t mail = mailbox_.load(std::memory_order_acquire);
    while ((mail & 1) == 0) {
        const uintptr_t state = mail == kStop ? kIdle : kSounding;
        if (mailbox_.compare_exchange_weak(mail, state, std::memory_order_acq_rel, std::memory_order_acquire)) {
            if (sound_)
                static_cast<void>(givenBack_.push(sound_));
            sound_ = mail == kStop ? nullptr : reinterpret_cast<const Sound*>(mail);
            position_ = 0;
            break;
        }
    }
    const float target = gainFromMillibels(volume_.load());
    if (!sound_) {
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
    if (position_ >= sound_->frames()) {
        static_cast<void>(givenBack_.push(sound_));
        sound_ = nullptr;
        // Idle, unless a new request has arrived meanwhile.
        uintptr_t sounding = kSounding;
        mailbox_.compare_exchange_strong(sounding, kIdle, std::memory_order_acq_rel);
    }
}

} // namespace cad::audio
