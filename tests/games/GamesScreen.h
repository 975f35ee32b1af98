// The games screen under test: a game folder with a style of 561 motifs, the
// music and the answer sounds rendered into memory, a player record of plain
// values, a scripted random source and the ends of games recorded.
#pragma once

#include "GameFolder.h"
#include "HostScreen.h"
#include "games/Form_jeux.h"
#include "MenuStandIn.h"

#include <deque>
#include <map>
#include <string>

namespace cad::testing {

class GamesScreen : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the screen (with the style written first unless told otherwise).
    Form_jeux& load(bool withStyle = true);
    // Launches a game of the given key, as its game button does, with figures
    // 101..114 (cell k holds 100 + k) and the stand-in menu's names (Alice, Bruno).
    Form_jeux& launch(bool twoPlayers, const QString& key = QString());
    // Presses "Jouer/Rejouer" with the start position the draw r gives.
    void start(double r = 0.99);
    // Seconds of the manual clock.
    void seconds(int n) { clock->advance(n * 1000); }
    // Motifs that started since the last call (their index).
    std::vector<int> motifsStarted();
    // A key as the keyboard sends it to the screen.
    void press(int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier);
    Form_jeux& screen() { return forms::get<Form_jeux>(); }
    // Puts a player's cursor on a cell.
    void cursorTo(int player, int cell);

    GameFolder folder;
    std::map<std::string, QString> record;
    std::deque<double> draws;
    std::vector<GameEnd> endings;
};

} // namespace cad::testing
