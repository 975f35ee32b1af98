/*
 * Scales interleaved stereo in place by one running gain, which is cut at once when a frame would
 * pass the threshold and eased back toward 1 after each frame.
 */
#include "audio/Limiter.h"
#include "audio/Source.h"

#include <algorithm>
#include <cmath>

namespace cad::audio {

Limiter::Limiter(float threshold, float releaseSeconds)
    : threshold_(threshold)
    , releaseCoef_(1.0f - std::exp(-1.0f / (releaseSeconds * kSampleRate)))
{
}

void Limiter::process(float* stereo, int frames)
{
    for (int i = 0; i < frames; ++i) {
        float& l = stereo[2 * i];
        float& r = stereo[2 * i + 1];
        // A non-finite sample would poison the gain for good: treat it as silence.
        if (!std::isfinite(l)) l = 0.0f;
        if (!std::isfinite(r)) r = 0.0f;
        const float peak = std::max(std::fabs(l), std::fabs(r));
        if (peak * gain_ > threshold_)
            gain_ = threshold_ / peak;
        l *= gain_;
        r *= gain_;
        gain_ += (1.0f - gain_) * releaseCoef_;
    }
}

} // namespace cad::audio
