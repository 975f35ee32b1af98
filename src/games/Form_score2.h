// The two-player result: 800 x 600 pixels without border. The end of a
// two-player game shows it modally; its load copies both players' names and
// final scores, names the winner or says that the scores are equal, and puts
// the player's theme behind them. Only its back arrow closes it (unload).
// Nothing of the result is stored.
#pragma once

#include "forms/Controls.h"
#include "forms/Form.h"

#include <cstdint>
#include <functional>

class Form_score2 : public cad::forms::Form {
public:
    struct Links {
        // The players' names as typed in the menu (Text_nom2, Text_nom3); when
        // empty, the games screen's name labels without the " :" it adds.
        std::function<QString()> name1, name2;
    };
    static Links& links();

    Form_score2();

    void Form_Load() override;
    void Image_cacher_options_Click();

    cad::forms::Shape* Shape3 = nullptr;
    cad::forms::Label* J1 = nullptr;
    cad::forms::Label* J2 = nullptr;
    cad::forms::Label* Label_score = nullptr;
    cad::forms::Label* Label_scoreB = nullptr;
    cad::forms::Label* Label_vainqueur = nullptr;
    cad::forms::Label* vainqueur = nullptr;
    cad::forms::Image* Image_cacher_options = nullptr;
};

namespace cad::games {

// Which player the scores name: 1, 2, or 0 for equal scores.
int winnerOf(const QString& score1, const QString& score2);

} // namespace cad::games
