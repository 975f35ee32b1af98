/*
 * Fills the slots in turn, redrawing each until it differs from every earlier slot; reseededDraw
 * reseeds the shell generator before each value it gives.
 */
#include "games/FigureDraw.h"

#include "shell/Random.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace cad::games {

DrawnFigures drawFigures(FigurePool pool, const std::function<double()>& random)
{
    if (pool.count < kDrawnFigures)
        throw std::invalid_argument("a figure pool holds at least 14 figures");
    DrawnFigures drawn{};
    for (size_t k = 0; k < drawn.size(); ++k) {
        const auto earlier = drawn.begin() + std::ptrdiff_t(k);
        // Example: first 100, count 32 and r 0.5 give 100 + floor(16) = 116; if an earlier slot
        // already holds 116, only this slot draws again.
        do
            drawn[k] = pool.first + int(std::floor(random() * pool.count));
        while (std::find(drawn.begin(), earlier, drawn[k]) != earlier);
    }
    return drawn;
}

double reseededDraw()
{
    shell::Randomize();
    return shell::Rnd();
}

} // namespace cad::games
