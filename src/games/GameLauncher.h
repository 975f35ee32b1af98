// The one launcher of the 28 game buttons. It writes the game into the menu
// (launch key) and into the games screen (layout for one or two players, beat
// picture, meter code, names, cursor frames, the two-player flag, for one
// player the fixed 300-second duration), shows the games screen, draws the
// game's 14 figures from its pool and puts their numbers and pictures into the
// answer cells. It starts nothing: the player starts the game with
// "Jouer/Rejouer". The caller stops a game or exercise still running first.
//
// The menu is reached through the given names of its controls (GameMenu), so
// that any screen carrying them can stand for it.
#pragma once

#include "games/FigureDraw.h"
#include "games/GameButtons.h"

#include <QImage>
#include <QStringList>

#include <functional>

class Form_jeux;

namespace cad::forms {
class Form;
class Image;
class Label;
class TextBox;
} // namespace cad::forms

namespace cad::games {

// The menu's controls that a launch reads and writes.
struct GameMenu {
    forms::Label& Label_NN;           // launch key
    forms::Label& Label_jeux;         // its Visible: the menu has loaded
    forms::Label& Label_instruments;  // the instrument demo gate, "ok" when open
    forms::TextBox& Text_nom1;        // the one player's name
    forms::TextBox& Text_nom2;        // the two players' names
    forms::TextBox& Text_nom3;
    forms::Image& Image_noire;        // beat pictures: quarter note, half note, dotted quarter
    forms::Image& Image_blanche;
    forms::Image& Image_noire_pointee;

    static GameMenu of(forms::Form& menu);
    forms::Image& beatPicture(Series series) const;
};

// The games screen's set-up for one or two players (the menu's un_joueur and
// Deux_joueurs): opens the instrument demo gate, lays the screen out, and
// presses the tempo button last, which sends the tempo of the launch key then
// in Label_NN. Running it twice gives the same screen as running it once.
void layOutForPlayers(const GameMenu& menu, Form_jeux& games, bool twoPlayers);

// The launch of one game button. `random` gives the draw's random numbers.
// The quarter-note buttons go no further than the layout while the menu is
// still loading (Label_jeux hidden).
void launchGame(const GameButton& row, const GameMenu& menu, const std::function<double()>& random = reseededDraw);

// The picture of a figure, decoded in memory from the program's own resources
// (type IMAGES, number figure + 100). A picture that cannot be read or decoded
// gives the blank picture (number 100), and is logged and named in `unreadable`
// when given.
QImage figurePicture(int figure, QStringList* unreadable = nullptr);

// The one message of a launch whose pictures could not all be read: it names them.
QString unreadablePicturesMessage(const QStringList& unreadable);

} // namespace cad::games
