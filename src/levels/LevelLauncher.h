// The one launcher of the 72 level buttons: it sets the exercise screen up for
// a row of the level table and shows it over the menu. It starts nothing: the
// player starts the exercise with "Jouer/Rejouer".
#pragma once

namespace cad::levels {

struct LevelRow;

// Writes, in this order: the beat picture, the launch key, the picture
// numbers and pictures, the figures of the answer slots, the cursor on the
// centre cell, score "0", both marks hidden, the title, the grid layout, the
// countdown and the tempo; then shows the exercise screen. The introductory
// levels lay the grid out before their pictures, as the player first sees it.
// A run still going on the exercise or games screen is stopped first.
void launchLevel(const LevelRow& level);

} // namespace cad::levels
