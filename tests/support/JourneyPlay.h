// Playing as a player does on the real screens: keys delivered to the control
// that has the focus, the way to an answer cell walked with a player's keys,
// and a screen saved as PNG in $CAD_SHOTS when that is set.
#pragma once

#include "FormsTestSupport.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "games/Form_jeux.h"
#include "games/GameRules.h"
#include "menu/Form_choix_rythme.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace cad::testing {

// A key as the window system delivers it: to the control that has the focus.
inline void press(forms::Form& screen, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget* target = screen.focusWidget() ? screen.focusWidget() : &screen;
    QTest::keyClick(target, Qt::Key(key), mods);
    QCoreApplication::processEvents();
}

// The screen as shown, saved under `name` in $CAD_SHOTS when set.
inline void shoot(QWidget& screen, const QString& name)
{
    const QString shots = qEnvironmentVariable("CAD_SHOTS");
    if (!shots.isEmpty() && QDir().mkpath(shots))
        screen.grab().save(shots + "/" + name);
}

// The way from the exercise's red frame (cell 1..9) to the cell of an answer
// slot of level 1a (slots 6, 7, 8: the bottom row), as the player walks it.
inline std::vector<int> levelOneAKeys(int from, int slot)
{
    std::vector<int> keys;
    const int to = slot + 1;
    if (from <= 6)
        keys.push_back(Qt::Key_Down);
    const int column = (from - 1) % 3, target = (to - 1) % 3;
    for (int c = column; c < target; ++c)
        keys.push_back(Qt::Key_Right);
    for (int c = column; c > target; --c)
        keys.push_back(Qt::Key_Left);
    return keys;
}

// Row and column of each cell of the games' answer grid (the listen-again
// cell, 0, in the middle of the third row).
inline constexpr std::pair<int, int> kGameCellPlaces[games::kCellCount] = {
    {2, 1}, {0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0},
    {2, 2}, {3, 0}, {3, 1}, {3, 2}, {4, 0}, {4, 1}, {4, 2}};

// Walks a player's cursor on the games screen to a cell with that player's
// keys (arrows for player 1, the keypad's 5/1/2/3 for player 2), then
// validates (Space, or the keypad's 0).
inline void answerGame(Form_jeux& f, int player, int cell)
{
    const bool one = player == 1;
    const auto mods = one ? Qt::NoModifier : Qt::KeypadModifier;
    for (int step = 0; step < 12 && f.cursorCell(player) != cell; ++step) {
        const auto [row, column] = kGameCellPlaces[f.cursorCell(player).value_or(0)];
        const auto [toRow, toColumn] = kGameCellPlaces[cell];
        if (row != toRow)
            press(f, row < toRow ? (one ? Qt::Key_Down : Qt::Key_2) : (one ? Qt::Key_Up : Qt::Key_5), mods);
        else
            press(f, column < toColumn ? (one ? Qt::Key_Right : Qt::Key_3) : (one ? Qt::Key_Left : Qt::Key_1), mods);
    }
    EXPECT_EQ(f.cursorCell(player), cell) << "the cursor reaches the asked cell";
    press(f, one ? Qt::Key_Space : Qt::Key_0, mods);
}

// A game button of the menu, clicked: the games screen comes up for the game.
inline Form_jeux& launchGame(Form_choix_rythme& menu, const char* button)
{
    mouseClick(menu.control<forms::Label>(button).widget());
    QCoreApplication::processEvents();
    Form_jeux& f = forms::get<Form_jeux>();
    EXPECT_TRUE(f.isVisible()) << button << " shows the games screen";
    return f;
}

} // namespace cad::testing
