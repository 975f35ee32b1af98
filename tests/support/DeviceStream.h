// The program's own audio device written to a file by SDL's disk driver, and
// the note onsets read back from it: tests that check when sounds start in the
// stream a player would hear.
#pragma once

#include "audio/Source.h"
#include "style/Style.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace cad::testing {

constexpr int kOnsetBlock = 64;

// Sends the audio device's stream to `raw`. Call before anything opens the
// device.
inline void streamDeviceTo(const QString& raw)
{
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.toLocal8Bit().constData(), 1);
}

// The interleaved stereo samples the device wrote; empty when there is no file.
inline std::vector<float> readDeviceStream(const QString& raw)
{
    QFile file(raw);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    std::vector<float> stereo(size_t(bytes.size()) / sizeof(float));
    std::memcpy(stereo.data(), bytes.constData(), stereo.size() * sizeof(float));
    return stereo;
}

// The first frame of every block whose level jumps above the blocks before it:
// the stream's note onsets, found to the frame within their block.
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

// The exact frames, from the motif's start, at which its notes begin at
// `tempo` quarters a minute; notes starting together count once.
inline std::vector<int64_t> exactOnsets(const style::Style& style, const style::Motif& motif, int tempo)
{
    std::vector<int64_t> exact;
    for (const auto& n : motif.notes)
        exact.push_back(int64_t(n.tick) * 60 * audio::kSampleRate / (int64_t(style.ticksPerQuarter) * tempo));
    std::sort(exact.begin(), exact.end());
    exact.erase(std::unique(exact.begin(), exact.end()), exact.end());
    return exact;
}

} // namespace cad::testing
