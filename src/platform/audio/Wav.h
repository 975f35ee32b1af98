// WAV files decoded into the mixer's format (stereo float at 44100 frames per second).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cad::audio {

struct Sound {
    std::vector<float> samples;  // interleaved stereo, 44100 frames per second
    size_t frames() const { return samples.size() / 2; }
};

// Decodes integer PCM (8, 16, 24, 32 bits) and float (32, 64 bits) WAV data, mono or
// stereo (more channels: the first two are kept), at 8000 to 384000 frames per second
// (resampled to 44100), at most two minutes (the rest is cut). On any failure, running
// out of memory included, returns nothing and puts a reason in *error; it never throws.
std::optional<Sound> decodeWav(const std::vector<uint8_t>& bytes, std::string* error = nullptr);

// Writes a 16-bit PCM WAV file image (used by the sound generators and test fixtures).
std::vector<uint8_t> encodeWav16(const std::vector<int16_t>& interleaved, int channels, int rate);

} // namespace cad::audio
