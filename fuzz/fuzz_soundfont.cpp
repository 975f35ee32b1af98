// The SoundFont reader behind the engine's views: any bytes are refused with a
// reason, or give a view whose every byte reads back, whose RIFF header gives its
// size, and which, read as a SoundFont again, gives itself as its view.
#include "MemFile.h"
#include "music/SoundFontSubset.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using cad::music::SoundFontSubset;
using cad::music::SoundFontView;
using cad::music::SoundFontVoice;

namespace {

std::vector<uint8_t> readView(const SoundFontView& view)
{
    const int fd = ::open(view.file.c_str(), O_RDONLY | O_CLOEXEC);
    std::vector<uint8_t> bytes(view.size());
    if (fd < 0 || !view.read(fd, 0, bytes.data(), bytes.size()))
        std::abort();
    ::close(fd);
    // Nothing reads past the end.
    uint8_t extra = 0;
    const int again = ::open(view.file.c_str(), O_RDONLY | O_CLOEXEC);
    if (view.read(again, view.size(), &extra, 1))
        std::abort();
    ::close(again);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cad::fuzz::MemFile file(data, size);
    std::string error;
    const auto soundFont = SoundFontSubset::open(file.path(), &error);
    if (!soundFont) {
        if (error.empty())
            std::abort();  // a refusal always says why
        return 0;
    }
    // The default voices, and one the input chooses.
    const std::vector<SoundFontVoice> voices = {
        {0, 0, 60}, {128, 0, 37}, {size > 0 && data[size - 1] & 1 ? 128 : 0, size > 0 ? data[size / 2] & 0x7F : 0,
                                   size > 0 ? data[size / 3] & 0x7F : 0}};
    const auto view = soundFont->view(voices);
    if (!view)
        return 0;
    const std::vector<uint8_t> bytes = readView(*view);
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0)
        std::abort();
    const uint32_t riff = uint32_t(bytes[4]) | uint32_t(bytes[5]) << 8 | uint32_t(bytes[6]) << 16 | uint32_t(bytes[7]) << 24;
    if (riff != bytes.size() - 8)
        std::abort();
    // The view's tables hold only what the voices need: its own view is itself.
    cad::fuzz::MemFile viewFile(bytes.data(), bytes.size());
    const auto reread = SoundFontSubset::open(viewFile.path(), &error);
    if (!reread)
        std::abort();
    const auto again = reread->view(voices);
    if (!again || readView(*again) != bytes)
        std::abort();
    return 0;
}
