// The music style file reader: any bytes are refused or read into a style
// that writes back and reads again as the same style.
#include "style/Style.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    std::string error;
    const auto style = cad::style::parseStyle(bytes, &error);
    if (!style) {
        if (error.empty())
            std::abort();  // a refusal always says why
        return 0;
    }
    const auto again = cad::style::parseStyle(cad::style::serializeStyle(*style), &error);
    if (!again || again->motifs.size() != style->motifs.size() || again->bands.size() != style->bands.size())
        std::abort();
    return 0;
}
