// The WAV decoder: any bytes decode into whole stereo frames, at most two
// minutes of them, or are refused with a reason; it never throws.
#include "audio/Wav.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    std::string error;
    const auto sound = cad::audio::decodeWav(bytes, &error);
    if (!sound) {
        if (error.empty())
            std::abort();
        return 0;
    }
    if (sound->samples.size() % 2 != 0 || sound->frames() > size_t(44100) * 120 + 1)
        std::abort();
    for (float s : sound->samples)
        if (!std::isfinite(s))
            std::abort();
    return 0;
}
