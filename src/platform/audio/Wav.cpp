#include "audio/Wav.h"
#include "audio/Source.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace cad::audio {

namespace {

uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

bool fail(std::string* error, const char* why)
{
    if (error)
        *error = why;
    return false;
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// One sample of channel data at byte p as a float in -1..1.
float readSample(const uint8_t* p, uint16_t format, int bits)
{
    if (format == kFormatFloat) {
        if (bits == 32) {
            float f;
            std::memcpy(&f, p, 4);
            return std::isfinite(f) ? f : 0.0f;
        }
        double d;
        std::memcpy(&d, p, 8);
        // A double beyond the float range would become infinite.
        return std::isfinite(d) ? float(std::clamp(d, double(-FLT_MAX), double(FLT_MAX))) : 0.0f;
    }
    switch (bits) {
    case 8: return (float(p[0]) - 128.0f) / 128.0f;
    case 16: return float(int16_t(le16(p))) / 32768.0f;
    case 24: {
        int32_t v = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
        return float(v) / 8388608.0f;
    }
    default: return float(double(int32_t(le32(p))) / 2147483648.0);
    }
}

// Rates below this are not sound files anyone makes; accepting them would let
// a few bytes of header ask for gigabytes of resampled output.
constexpr uint32_t kMinimumRate = 8000;
// The longest sound decoded: answer sounds last a few seconds.
constexpr size_t kMaximumFrames = size_t(kSampleRate) * 120;

std::optional<Sound> decode(const std::vector<uint8_t>& bytes, std::string* error)
{
    const uint8_t* d = bytes.data();
    const size_t n = bytes.size();
    if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) {
        fail(error, "not a RIFF WAVE file");
        return std::nullopt;
    }
    uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    bool haveFmt = false;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    for (size_t pos = 12; pos + 8 <= n;) {
        const uint32_t size = le32(d + pos + 4);
        const size_t body = pos + 8;
        const size_t avail = n - body;
        if (std::memcmp(d + pos, "fmt ", 4) == 0) {
            if (size < 16 || avail < 16) {
                fail(error, "short format chunk");
                return std::nullopt;
            }
            format = le16(d + body);
            channels = le16(d + body + 2);
            rate = le32(d + body + 4);
            blockAlign = le16(d + body + 12);
            bits = le16(d + body + 14);
            if (format == kFormatExtensible && size >= 40 && avail >= 40)
                format = le16(d + body + 24);  // the sub-format's first two bytes
            haveFmt = true;
        } else if (std::memcmp(d + pos, "data", 4) == 0) {
            data = d + body;
            dataSize = std::min<size_t>(size, avail);  // a truncated file keeps what it has
        }
        pos = body + size + (size & 1);
        if (pos < body)  // overflow on a damaged size
            break;
    }
    if (!haveFmt || !data) {
        fail(error, "no format or no data chunk");
        return std::nullopt;
    }
    const bool intOk = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool floatOk = format == kFormatFloat && (bits == 32 || bits == 64);
    if (!intOk && !floatOk) {
        fail(error, "unsupported sample encoding");
        return std::nullopt;
    }
    if (channels == 0 || rate < kMinimumRate || rate > 384000 || blockAlign < channels * (bits / 8)) {
        fail(error, "bad channel count, rate or block size");
        return std::nullopt;
    }
    // Longer data is cut at the longest sound, counted at the file's own rate.
    const size_t inFrames =
        std::min<size_t>(dataSize / blockAlign, size_t(double(kMaximumFrames) * rate / kSampleRate));
    const int bytesPer = bits / 8;
    std::vector<float> in(inFrames * 2);
    for (size_t f = 0; f < inFrames; ++f) {
        const uint8_t* frame = data + f * blockAlign;
        const float l = readSample(frame, format, bits);
        const float r = channels > 1 ? readSample(frame + bytesPer, format, bits) : l;
        in[2 * f] = l;
        in[2 * f + 1] = r;
    }
    Sound sound;
    if (rate == uint32_t(kSampleRate)) {
        sound.samples = std::move(in);
        return sound;
    }
    // Linear interpolation is plenty for short effect sounds.
    const double step = double(rate) / kSampleRate;
    const size_t outFrames = inFrames == 0 ? 0 : size_t(std::floor(double(inFrames - 1) / step)) + 1;
    sound.samples.resize(outFrames * 2);
    for (size_t o = 0; o < outFrames; ++o) {
        const double x = double(o) * step;
        const size_t i = size_t(x);
        const double t = x - double(i);
        const size_t j = std::min(i + 1, inFrames - 1);
        for (int c = 0; c < 2; ++c)
            sound.samples[2 * o + c] = float(in[2 * i + c] * (1.0 - t) + in[2 * j + c] * t);
    }
    return sound;
}

} // namespace

std::optional<Sound> decodeWav(const std::vector<uint8_t>& bytes, std::string* error)
{
    // Nothing escapes: a failure of any kind, running out of memory included,
    // is reported as a file that cannot be decoded.
    try {
        return decode(bytes, error);
    } catch (const std::exception& e) {
        fail(error, e.what());
    } catch (...) {
        fail(error, "the sound cannot be decoded");
    }
    return std::nullopt;
}

std::vector<uint8_t> encodeWav16(const std::vector<int16_t>& interleaved, int channels, int rate)
{
    std::vector<uint8_t> out;
    auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i))); };
    auto put16 = [&](uint16_t v) { out.push_back(uint8_t(v)); out.push_back(uint8_t(v >> 8)); };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    const uint32_t dataBytes = uint32_t(interleaved.size() * 2);
    tag("RIFF");
    put32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(kFormatPcm);
    put16(uint16_t(channels));
    put32(uint32_t(rate));
    put32(uint32_t(rate * channels * 2));
    put16(uint16_t(channels * 2));
    put16(16);
    tag("data");
    put32(dataBytes);
    for (int16_t s : interleaved)
        put16(uint16_t(s));
    return out;
}

} // namespace cad::audio
