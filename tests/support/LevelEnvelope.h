// Reading the loudness of rendered sound over time, to check that a listener
// hears every attack: the level in short windows and how far it falls and rises
// again around each note's onset.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace cad::test {

// Level of interleaved stereo in windows of `window` frames, one starting every
// `hop` frames (level i covers frames i * hop onwards), in dB: RMS of the mean
// of both channels; silence reads as -120 dB. Overlapping windows keep a short
// gap between notes from falling across two windows and going unseen.
inline std::vector<double> levelDb(const std::vector<float>& stereo, int window, int hop)
{
    std::vector<double> level;
    const size_t frames = stereo.size() / 2;
    for (size_t start = 0; start + size_t(window) <= frames; start += size_t(hop)) {
        double sum = 0;
        for (size_t f = start; f < start + size_t(window); ++f) {
            const double mono = 0.5 * (double(stereo[2 * f]) + double(stereo[2 * f + 1]));
            sum += mono * mono;
        }
        level.push_back(10.0 * std::log10(sum / window + 1e-12));
    }
    return level;
}

// For each onset after the first (frames, ascending): the dip and rise that
// mark it as a new attack, in dB, from levels read every `hop` frames. Between
// the loudest level after the previous onset and this onset the level falls to
// a trough; from the trough it rises again before the next onset. The result is the smaller of the
// fall and the rise, so a note heard as a separate attack scores high on both.
inline std::vector<double> attackContrasts(const std::vector<double>& level, const std::vector<int64_t>& onsets,
                                           int hop)
{
    std::vector<double> contrasts;
    const auto at = [&](int64_t frame) { return std::min<int64_t>(frame / hop, int64_t(level.size()) - 1); };
    for (size_t k = 1; k < onsets.size(); ++k) {
        const int64_t a = at(onsets[k - 1]);
        if (a + 2 > int64_t(level.size())) {  // the render ends before this attack
            contrasts.push_back(0.0);
            continue;
        }
        const int64_t b = std::max(at(onsets[k]), a + 1);
        const int64_t c = k + 1 < onsets.size() ? std::max(at(onsets[k + 1]), b + 1)
                                                : std::min<int64_t>(b + (b - a), int64_t(level.size()));
        int64_t peak = a;
        for (int64_t i = a; i < b; ++i)
            if (level[size_t(i)] > level[size_t(peak)])
                peak = i;
        double trough = level[size_t(peak)];
        for (int64_t i = peak; i <= b; ++i)
            trough = std::min(trough, level[size_t(i)]);
        double after = trough;
        for (int64_t i = b; i < c; ++i)
            after = std::max(after, level[size_t(i)]);
        contrasts.push_back(std::min(level[size_t(peak)] - trough, after - trough));
    }
    return contrasts;
}

} // namespace cad::test
