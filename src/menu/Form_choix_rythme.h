// The main menu: 800 x 600 pixels without border, centred over the backdrop.
// Four panels: the 72 progressive-level buttons of the three series on the
// left, the one-player games and the 14 score tables at the top right, the
// two-player games below them; the commands (change of player, listening,
// help, web site) at the bottom left, quit in the corner.
//
// Below the drawing area lie the menu's hidden variables, which other screens
// read: the launch key `Label_NN`, the menu-loaded flag `Label_jeux` (its
// Visible), the picture numbers `Label_image_jeu1..8` of the level being
// launched, the instrument demo gate `Label_instruments` and the three beat
// pictures. The menu is loaded once per player choice; every load starts
// from this design state. The screen's Picture is its theme background (white
// until the load sets it; the theme procedures set it again).
#pragma once

#include "forms/Controls.h"
#include "forms/Form.h"

#include <array>

namespace cad::levels {
struct LevelRow;
}
namespace cad::games {
struct GameButton;
}

class Form_choix_rythme : public cad::forms::Form {
public:
    Form_choix_rythme();

    void Form_Load() override;

    // Set-up of the exercise screen for a level: the demo gate and the eight
    // figure pictures named by Label_image_jeu1..8; the full grid, the
    // countdown and the tempo of the level key in Label_NN.
    void Images_jeux();
    void Un_joueur_tous_rythmes();

    // The click of a level button (Label_1a, Label_1b, Niveau1..46,
    // Niveau01B..12B, Niveau01T..12T).
    void levelButton_Click(const cad::levels::LevelRow& level);
    // The click of a game button (the 28 rows of the game button table).
    void gameButton_Click(const cad::games::GameButton& game);
    // Score table button n (1..14).
    void Label_score_Click(int n);
    void Image_ecoute_Click();
    void Image_retour_Click();
    void Image_web_Click();
    void Label_aide_Click();
    void Image_quitter_Click();

    // The browser found when the menu loaded; empty when there is none.
    QString browserCommand() const { return browserCommand_; }

    // The web site's address: a setting of the program (CADENCELLO_WEB_ADDRESS
    // at build time); tests may replace it.
    static QString webAddress();
    static void setWebAddress(const QString& address);

    cad::forms::Label* Label_titre = nullptr;
    cad::forms::Label* Label_version = nullptr;
    cad::forms::Label* Label_aide = nullptr;
    cad::forms::Image* Image_retour = nullptr;
    cad::forms::Image* Image_ecoute = nullptr;
    cad::forms::Image* Image_web = nullptr;
    cad::forms::Image* Image_quitter = nullptr;
    cad::forms::TextBox* Text_nom1 = nullptr;
    cad::forms::TextBox* Text_nom2 = nullptr;
    cad::forms::TextBox* Text_nom3 = nullptr;

    // Hidden variables.
    cad::forms::Label* Label_NN = nullptr;
    cad::forms::Label* Label_jeux = nullptr;
    cad::forms::Label* Label_instruments = nullptr;
    std::array<cad::forms::Label*, 8> Label_image_jeu{};  // Label_image_jeu1..8
    cad::forms::CommandButton* Command1 = nullptr;
    cad::forms::Image* Image_noire = nullptr;
    cad::forms::Image* Image_blanche = nullptr;
    cad::forms::Image* Image_noire_pointee = nullptr;

private:
    void copyTexts();
    // The 6/8 heading of the level panel at its place, one line high, or two
    // lines high over the room above when its caption needs two lines there.
    void placeTernaryHeading();
    // The games screen reads the launch key and the instrument demo gate here.
    static void wireGamesScreen();
    void loadBackground();
    QString browserCommand_;
};
