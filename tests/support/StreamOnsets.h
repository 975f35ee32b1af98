// Reading note onsets from a rendered stream: the frame where each new attack
// starts, found block by block as the synthesizer renders (64 frames), to the
// frame within its block.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace cad::test {

inline constexpr int kOnsetBlock = 64;

// The first frame of every block whose level (left channel of interleaved
// stereo) jumps above the two blocks before it; onsets closer than 8 blocks
// to the previous one belong to it.
inline std::vector<int64_t> streamOnsets(const std::vector<float>& stereo)
{
    const int64_t frames = int64_t(stereo.size() / 2);
    std::vector<float> peak(size_t(frames / kOnsetBlock + 1), 0.0f);
    for (int64_t f = 0; f < frames; ++f)
        peak[size_t(f / kOnsetBlock)] = std::max(peak[size_t(f / kOnsetBlock)], std::fabs(stereo[size_t(2 * f)]));
    std::vector<int64_t> onsets;
    for (size_t b = 2; b < peak.size(); ++b) {
        const float before = std::max(peak[b - 1], peak[b - 2]);
        if (peak[b] > 0.02f && peak[b] > 3 * before) {
            // The first sample of the block that stands out from what came before.
            int64_t f = int64_t(b) * kOnsetBlock;
            while (f < frames && std::fabs(stereo[size_t(2 * f)]) <= before + 1e-4f)
                ++f;
            if (onsets.empty() || f - onsets.back() > 8 * kOnsetBlock)
                onsets.push_back(f);
        }
    }
    return onsets;
}

} // namespace cad::test
