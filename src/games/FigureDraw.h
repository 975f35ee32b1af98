// The draw of a game's 14 figures: distinct figures taken at random from the
// game's pool, in the order they are drawn; drawn figure k becomes the figure
// of answer cell k.
//
// Slot k takes first + floor(r x count) for a fresh random r (0 <= r < 1,
// drawn after a reseed from the clock). When it repeats a figure of slots
// 1..k-1, slot k alone is drawn again, the earlier slots staying as they are.
// Every ordered choice of 14 distinct figures is then equally likely.
#pragma once

#include "games/GameButtons.h"

#include <array>
#include <functional>

namespace cad::games {

inline constexpr int kDrawnFigures = 14;
using DrawnFigures = std::array<int, kDrawnFigures>;

// `random` gives one r per draw, redraws included. The pool must hold at least
// 14 figures (every game's holds 32 or more): a smaller one raises
// std::invalid_argument rather than drawing for ever.
DrawnFigures drawFigures(FigurePool pool, const std::function<double()>& random);

// The program's generator, reseeded from the clock before each draw.
double reseededDraw();

} // namespace cad::games
