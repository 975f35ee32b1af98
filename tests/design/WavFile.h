// A small RIFF/WAVE reader for checking the answer sounds: PCM only, 8 or 16 bits.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace cad::arttest {

struct WavFile {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<double> samples;  // interleaved, scaled to [-1, 1)
    int peakRaw = 0;              // largest absolute sample value as stored (16-bit scale)

    double seconds() const { return channels && sampleRate ? double(samples.size()) / channels / sampleRate : 0.0; }
    double peakDb() const;
    double rmsDb() const;
};

// Parses a whole WAV file; on failure returns nothing and tells why in *error.
std::optional<WavFile> parseWav(const QByteArray& bytes, QString* error = nullptr);

} // namespace cad::arttest
