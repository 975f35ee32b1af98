// Sums every attached source into one stereo stream and keeps it within full scale.
#pragma once

#include "audio/Limiter.h"
#include "audio/Source.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace cad::audio {

class Mixer {
public:
    Mixer();

    // Sources may be added and removed from any thread; a removed source is never
    // called again once removeSource has returned.
    void addSource(std::shared_ptr<Source> source);
    void removeSource(const Source* source);
    size_t sourceCount() const;

    // Renders the sum of all sources, limited to full scale (audio thread).
    void render(float* out, int frames);
    void renderS16(int16_t* out, int frames);

    const Limiter& limiter() const { return limiter_; }

private:
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Source>> sources_;
    std::vector<float> scratch_;
    Limiter limiter_;
};

// Float sample (full scale 1.0) to 16-bit, clamped.
int16_t toS16(float v);

} // namespace cad::audio
