#include "audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace cad::audio {

Mixer::Mixer() = default;

void Mixer::addSource(std::shared_ptr<Source> source)
{
    if (!source)
        return;
    std::lock_guard lock(mutex_);
    sources_.push_back(std::move(source));
}

void Mixer::removeSource(const Source* source)
{
    std::lock_guard lock(mutex_);
    std::erase_if(sources_, [source](const auto& s) { return s.get() == source; });
}

size_t Mixer::sourceCount() const
{
    std::lock_guard lock(mutex_);
    return sources_.size();
}

void Mixer::render(float* out, int frames)
{
    const size_t samples = size_t(frames) * kChannels;
    std::fill(out, out + samples, 0.0f);
    std::lock_guard lock(mutex_);
    if (scratch_.size() < samples)
        scratch_.resize(samples);
    for (const auto& source : sources_) {
        source->render(scratch_.data(), frames);
        for (size_t i = 0; i < samples; ++i)
            out[i] += scratch_[i];
    }
    limiter_.process(out, frames);
}

int16_t toS16(float v)
{
    const float c = std::clamp(v, -1.0f, 1.0f);
    return int16_t(std::lrint(c * 32767.0f));
}

void Mixer::renderS16(int16_t* out, int frames)
{
    std::vector<float> buffer(size_t(frames) * kChannels);
    render(buffer.data(), frames);
    for (size_t i = 0; i < buffer.size(); ++i)
        out[i] = toS16(buffer[i]);
}

} // namespace cad::audio
