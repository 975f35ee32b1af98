// Sums every attached source into one stereo stream and keeps it within full scale.
#pragma once

#include "audio/Limiter.h"
#include "audio/Source.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace cad::audio {

class Mixer {
public:
    static constexpr int kMaxSources = 32;

    Mixer();

    // Sources are added and removed on the user-interface side, never waiting for the
    // audio thread except that removeSource returns only once the source can no longer
    // be called: a render that started before it finishes first. The mixer holds a
    // reference to each source, dropped on the remover's thread. False when full.
    bool addSource(std::shared_ptr<Source> source);
    void removeSource(const Source* source);
    size_t sourceCount() const;

    // Renders the sum of all sources, limited to full scale (audio thread). Neither
    // locks nor allocates.
    void render(float* out, int frames);
    void renderS16(int16_t* out, int frames);

    const Limiter& limiter() const { return limiter_; }

private:
    // A device buffer larger than this is mixed in pieces of this size.
    static constexpr int kChunkFrames = 4096;

    mutable std::mutex ownersMutex_;  // the owners' side only
    std::vector<std::shared_ptr<Source>> owned_;
    std::array<std::atomic<Source*>, kMaxSources> live_{};  // what render reads
    std::atomic<uint64_t> renders_{0};  // odd while a render runs
    float scratch_[kChunkFrames * kChannels] = {};
    float mix_[kChunkFrames * kChannels] = {};
    Limiter limiter_;
};

// Float sample (full scale 1.0) to 16-bit, clamped.
int16_t toS16(float v);

} // namespace cad::audio
