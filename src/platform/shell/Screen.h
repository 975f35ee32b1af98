// Screen metrics: the size of the screen in pixels and in twips, for centring
// windows and for the start-up width check. Injectable so tests can pretend
// any screen size.
#pragma once

#include <cstdint>
#include <functional>

namespace cad::shell {

struct ScreenMetrics {
    int widthPx = 0;
    int heightPx = 0;
    double twipsPerPixelX = 15.0;
    double twipsPerPixelY = 15.0;
};

// Width and height of the screen in pixels, as 16-bit integers.
struct ScreenSizePx {
    int16_t width = 0;
    int16_t height = 0;
};

// The current metrics: the installed provider's, else the primary QScreen's.
ScreenMetrics screenMetrics();
// Installs a provider (called at each measure); an empty function restores QScreen.
void setScreenProvider(std::function<ScreenMetrics()> provider);
// Convenience for tests: a fixed size at 15 twips per pixel.
void setScreenSize(int widthPx, int heightPx);

// Screen width and height in twips (pixels times twips per pixel).
double screenWidthTwips();
double screenHeightTwips();

// The screen size in pixels computed from twips: the size in twips and the twips
// per pixel are each rounded to whole numbers, then divided with whole-number
// division. Results outside the 16-bit range are clamped to it.
ScreenSizePx ScreenSize();
ScreenSizePx ScreenSize(const ScreenMetrics& m);

} // namespace cad::shell
