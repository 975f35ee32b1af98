/*
 * Measures the screen through an optional provider function. Without one, it uses the primary
 * QScreen's geometry at the default 15 twips per pixel, and the sizes stay 0 when there is no
 * primary screen. Those metrics convert to twips and back to 16-bit pixel sizes.
 */
#include "shell/Screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <limits>

namespace cad::shell {

namespace {

std::function<ScreenMetrics()>& provider()
{
    static std::function<ScreenMetrics()> p;
    return p;
}

int16_t to16(int64_t v)
{
    // Clamping before the cast keeps out-of-range values at the 16-bit limits instead of wrapping.
    return static_cast<int16_t>(std::clamp<int64_t>(v, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}

// Rounds half to even, as the original platform's conversion to integers does.
int64_t roundEven(double v) { return static_cast<int64_t>(std::nearbyint(v)); }

} // namespace

ScreenMetrics screenMetrics()
{
    if (provider())
        return provider()();
    ScreenMetrics m;
    if (auto* s = QGuiApplication::primaryScreen()) {
        m.widthPx = s->geometry().width();
        m.heightPx = s->geometry().height();
    }
    return m;
}

void setScreenProvider(std::function<ScreenMetrics()> p) { provider() = std::move(p); }

void setScreenSize(int widthPx, int heightPx)
{
    setScreenProvider([widthPx, heightPx] {
        ScreenMetrics m;
        m.widthPx = widthPx;
        m.heightPx = heightPx;
        return m;
    });
}

double screenWidthTwips()
{
    auto m = screenMetrics();
    return m.widthPx * m.twipsPerPixelX;
}

double screenHeightTwips()
{
    auto m = screenMetrics();
    return m.heightPx * m.twipsPerPixelY;
}

ScreenSizePx ScreenSize(const ScreenMetrics& m)
{
    ScreenSizePx s;
    // At 15 twips per pixel, 1920 pixels give 28800 twips and 28800 / 15 = 1920. At 13.5 the
    // factor rounds to 14 (half to even), and 25920 / 14 truncates to 1851.
    const int64_t tx = roundEven(m.twipsPerPixelX);
    const int64_t ty = roundEven(m.twipsPerPixelY);
    const int64_t wt = roundEven(m.widthPx * m.twipsPerPixelX);
    const int64_t ht = roundEven(m.heightPx * m.twipsPerPixelY);
    // A factor that rounds to 0 or below gives a size of 0 instead of a division by zero.
    s.width = tx > 0 ? to16(wt / tx) : 0;
    s.height = ty > 0 ? to16(ht / ty) : 0;
    return s;
}

ScreenSizePx ScreenSize() { return ScreenSize(screenMetrics()); }

} // namespace cad::shell
