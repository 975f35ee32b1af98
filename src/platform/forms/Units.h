// Twips and colours as the screens write them.
#pragma once

#include <QColor>
#include <cmath>
#include <cstdint>

namespace cad::forms {

// 15 twips make one pixel; every position and size of a screen is written in twips.
inline constexpr int kTwipsPerPixel = 15;

// Twips to pixels, rounded to the nearest pixel.
inline int twipsToPixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }
inline int pixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

// Colours are written as 0x00BBGGRR (255 is red, 0xFF8080 light blue), or as a
// system colour 0x800000nn. These are the written values a control keeps.
using VbColor = uint32_t;

inline constexpr VbColor kWindowBackground = 0x80000005;  // window colour
inline constexpr VbColor kWindowText = 0x80000008;        // window text colour
inline constexpr VbColor kButtonFace = 0x8000000F;        // button face colour
inline constexpr VbColor kButtonText = 0x80000012;

// The colour to paint for a written value; system colours map to fixed colours.
QColor toQColor(VbColor value);
// The written value of a plain colour (no system colours).
VbColor fromQColor(const QColor& c);

} // namespace cad::forms
