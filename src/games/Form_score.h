// The high-score screen: 800 x 600 pixels without border, one table of 30
// entries in its list, the player's theme behind it and a back arrow. The
// menu's score-table buttons show it for the table of their key; the end of a
// one-player game hands it the player's name and score (txtName, txtScore),
// presses its hidden "Add Score" button, which enters the score in the game's
// table, and shows it modally. Its load fills the list from the table's file.
//
// showEndOfGame is what the games screen calls at the end of each game: for one
// player this screen with the score entered (a high-score screen already open
// is closed first, so the score goes into the game's own table), for two the
// two-player result screen.
#pragma once

#include "forms/Controls.h"
#include "forms/Form.h"
#include "games/HighScoreList.h"

#include <functional>

struct GameEnd;

class Form_score : public cad::forms::Form {
public:
    struct Links {
        // The menu's launch key (Label_NN); the games screen's key when empty.
        // The end of a game opens the table of the game's own key.
        std::function<QString()> launchKey;
        // How tables are written; the shell's atomic write when empty.
        cad::games::HighScoreList::Writer writer;
    };
    static Links& links();

    Form_score();

    void Form_Load() override;
    void Command1_Click();
    void Image_cacher_options_Click();

    cad::forms::Label* Label_score = nullptr;
    cad::forms::ListBox* lstScores = nullptr;
    cad::forms::Image* Image_cacher_options = nullptr;
    cad::forms::Label* Label2 = nullptr;
    cad::forms::TextBox* txtName = nullptr;
    cad::forms::TextBox* txtScore = nullptr;
    cad::forms::CommandButton* Command1 = nullptr;

    // The screen's table, made at its first use and kept while the program runs.
    static cad::games::HighScoreList& scoreList();
};

namespace cad::games {

// The end of a game: the high-score screen for one player, the two-player
// result screen for two, each shown modally.
void showEndOfGame(const GameEnd& end);

// Puts the player's theme picture (type "fond", named by the theme word) behind
// a screen; a word outside the eight themes leaves its background as it is.
void themeBackground(cad::forms::Form& screen);

// The score of a typed text as a table takes it: its leading number rounded
// (halves to even), 0 when it starts with none, kept within 32 bits.
int32_t enteredScore(const QString& text);

} // namespace cad::games
