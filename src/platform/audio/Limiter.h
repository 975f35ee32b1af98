// A peak limiter: keeps every sample within the threshold. The gain drops at once
// when a frame would pass the threshold and recovers smoothly afterwards.
#pragma once

namespace cad::audio {

class Limiter {
public:
    explicit Limiter(float threshold = 0.97f, float releaseSeconds = 0.15f);
    // Processes interleaved stereo frames in place.
    void process(float* stereo, int frames);
    float threshold() const { return threshold_; }
    float currentGain() const { return gain_; }
    void reset() { gain_ = 1.0f; }

private:
    float threshold_;
    float releaseCoef_;
    float gain_ = 1.0f;
};

} // namespace cad::audio
