// The 28 game buttons of the menu, one row per button: eight quarter-note games
// and three half-note and three 6/8 games, each for one player and for two.
//
// A row says everything a launch needs: the button's given name, its series
// (which gives the meter code, the beat picture and the two-player key), its
// game number within the series, the number of players and the figure pool
// the 14 figures are drawn from. The one-player and two-player buttons of a
// game share its pool.
#pragma once

#include "engine/TempoFactor.h"

#include <QString>

#include <span>

namespace cad::games {

using engine::Series;

struct FigurePool {
    int first = 1;   // figure number of the pool's first figure
    int count = 14;  // figures first .. first + count - 1
};

struct GameButton {
    const char* button;  // "Label15a", "LabelB4"
    Series series;
    int game;            // 1..8 (quarter-note), 1..3 (half-note, 6/8): the caption on the menu
    bool twoPlayers;
    FigurePool pool;
};

// The 28 rows in menu order: the one-player quarter-note, half-note and 6/8
// rows, then the same three rows for two players.
std::span<const GameButton> gameButtons();
// The row of a button name; nullptr for any other name.
const GameButton* gameButton(const QString& name);

// The launch key of a row: "score1".."score14" for one player (it names the
// game's high-score table: 1..8 quarter-note, 9..11 half-note, 12..14 6/8),
// "1", "2" or "3" for two players of the quarter-note, half-note or 6/8 series.
QString launchKey(const GameButton& row);
// "44", "22" or "68".
QString meterCode(Series series);

} // namespace cad::games
