#include "forms/Units.h"

#include <array>

namespace cad::forms {

namespace {

// Fixed stand-ins for the desktop's system colours, indexed by the low byte.
constexpr std::array<uint32_t, 25> kSystemRgb = {
    0xC8C8C8, // 0 scroll bars
    0x3A6EA5, // 1 desktop
    0x0A246A, // 2 active title bar
    0x808080, // 3 inactive title bar
    0xF0F0F0, // 4 menu bar
    0xFFFFFF, // 5 window background
    0x646464, // 6 window frame
    0x000000, // 7 menu text
    0x000000, // 8 window text
    0xFFFFFF, // 9 active title text
    0xB4B4B4, // 10 active border
    0xF4F7FC, // 11 inactive border
    0xABABAB, // 12 application workspace
    0x3399FF, // 13 highlight
    0xFFFFFF, // 14 highlight text
    0xF0F0F0, // 15 button face
    0xA0A0A0, // 16 button shadow
    0x6D6D6D, // 17 grey text
    0x000000, // 18 button text
    0x434E54, // 19 inactive title text
    0xFFFFFF, // 20 button highlight
    0x696969, // 21 3D dark shadow
    0xE3E3E3, // 22 3D light
    0x000000, // 23 tooltip text
    0xFFFFE1, // 24 tooltip background
};

} // namespace

QColor toQColor(VbColor value)
{
    if (value & 0x80000000u) {
        const uint32_t index = value & 0xFFu;
        const uint32_t rgb = index < kSystemRgb.size() ? kSystemRgb[index] : 0x000000u;
        return QColor::fromRgb((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }
    return QColor::fromRgb(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

VbColor fromQColor(const QColor& c)
{
    return static_cast<VbColor>(c.red()) | (static_cast<VbColor>(c.green()) << 8) |
           (static_cast<VbColor>(c.blue()) << 16);
}

} // namespace cad::forms
