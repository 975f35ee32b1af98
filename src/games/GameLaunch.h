// Starts a game the way a game button of the menu does: writes the launch key,
// lays the games screen out for one or two players, writes the game into it
// (beat picture, meter code, names, cursor frames, two-player flag, for one
// player the fixed 300-second duration), shows it and puts the 14 figures with
// their pictures into the grid. Until the menu's game buttons exist it is the
// way in for tests, journeys and tools; it takes the launch key over in
// Form_jeux::links().
#pragma once

#include <QString>

#include <array>

namespace cad::games {

struct GameSetup {
    QString launchKey;            // "score1".."score14" (one player) or "1", "2", "3" (two players)
    std::array<int, 14> figures;  // the figure of each cell, 1..560
    bool twoPlayers = false;
    QString name1, name2;         // the players' names
};

void launchGame(const GameSetup& setup);

} // namespace cad::games
