/*
 * Builds the two-player result screen from kLayout and, on each load, fills it from the games
 * screen. Both final score captions are copied as shown, and each name comes from links() when
 * that function is set, otherwise from the games screen's name label without its " :". winnerOf
 * then compares the copied scores to put the winner's name in vainqueur, or to replace
 * Label_vainqueur's text with the equal-scores text. The back arrow and the screen's way out both
 * unload it.
 */
#include "games/Form_score2.h"

#include "design/Design.h"
#include "forms/Layout.h"
#include "games/Form_jeux.h"
#include "games/Form_score.h"
#include "texts/Texts.h"
#include "games/HighScoreList.h"


using namespace cad::forms;

namespace {

const VbFont kName{"Times New Roman", 12, true};
const VbFont kScore{"Times New Roman", 14.25, true};

// From back to front.
const ControlRow kLayout[] = {
    {.kind = Kind::Shape, .name = "Shape3", .left = 2753, .top = 2633, .width = 6495, .height = 3735,
     .backColor = 0xFFFFFF, .flags = FillSolid},
    {.kind = Kind::Label, .name = "J1", .left = 3293, .top = 3113, .width = 2715, .height = 375, .font = kName,
     .foreColor = 0x000000, .flags = Center | Transparent},
    {.kind = Kind::Label, .name = "J2", .left = 6053, .top = 3113, .width = 2535, .height = 375, .font = kName,
     .foreColor = 0x000000, .flags = Center | Transparent},
    {.kind = Kind::Label, .name = "Label_score", .left = 3893, .top = 3713, .width = 1575, .height = 375,
     .caption = "0", .font = kScore, .foreColor = 0x0000FF, .flags = Center | Transparent},
    {.kind = Kind::Label, .name = "Label_scoreB", .left = 6533, .top = 3713, .width = 1575, .height = 375,
     .caption = "0", .font = kScore, .foreColor = 0x0000FF, .flags = Center | Transparent},
    {.kind = Kind::Label, .name = "Label_vainqueur", .left = 3660, .top = 4320, .width = 4695, .height = 1815,
     .font = VbFont{"Times New Roman", 20.25, true}, .foreColor = 0x0000FF, .flags = Center | Transparent | WordWrap},
    {.kind = Kind::Label, .name = "vainqueur", .left = 3233, .top = 5033, .width = 5535, .height = 1035,
     .font = VbFont{"Times New Roman", 24, true}, .foreColor = 0x000000, .flags = Center | Transparent},
    {.kind = Kind::Image, .name = "Image_cacher_options", .left = 60, .top = 8460, .width = 600, .height = 480,
     .toolTip = "Retour"},
};

// Removes the " :" that a launch appends to a name label, so "Player :" shows as "Player"; a
// caption without that exact ending, such as "Player:", comes back unchanged.
QString withoutColon(const QString& shown)
{
    return shown.endsWith(QStringLiteral(" :")) ? shown.chopped(2) : shown;
}

} // namespace

Form_score2::Links& Form_score2::links()
{
    // One Links for the whole program, made on the first call; its functions stay empty until a
    // caller assigns them, and Form_Load falls back for each empty one.
    static Links l;
    return l;
}

Form_score2::Form_score2() : Form("Form_score2", 12000, 9000, BorderStyle::None)
{
    setCaption("Cadencello");
    setBackColor(0xFFFFFF);
    // The controls must exist before the lookups below, which find them by the names given in
    // kLayout.
    build(*this, kLayout);
    Shape3 = &control<Shape>("Shape3");
    J1 = &control<Label>("J1");
    J2 = &control<Label>("J2");
    Label_score = &control<Label>("Label_score");
    Label_scoreB = &control<Label>("Label_scoreB");
    Label_vainqueur = &control<Label>("Label_vainqueur");
    vainqueur = &control<Label>("vainqueur");
    Image_cacher_options = &control<Image>("Image_cacher_options");
    Image_cacher_options->setPicture(cad::design::picture("retour.png"));
    Image_cacher_options->setMousePointer(cad::design::handCursor());
    Image_cacher_options->Click = [this] { Image_cacher_options_Click(); };
    // The screen's way out is given the same unload as the back arrow.
    setWayOut([this] { Image_cacher_options_Click(); });
}

void Form_score2::Form_Load()
{
    centreOnScreen();
    cad::games::themeBackground(*this);
    // Set again on every load because an earlier tie may have replaced this caption with the
    // equal-scores text.
    Label_vainqueur->setCaption(cad::texts::text("Label_vainqueur"));
    const Form_jeux& game = get<Form_jeux>();
    Label_score->setCaption(game.Label_score->Caption());
    Label_scoreB->setCaption(game.Label_scoreB->Caption());
    J1->setCaption(links().name1 ? links().name1() : withoutColon(game.J1->Caption()));
    J2->setCaption(links().name2 ? links().name2() : withoutColon(game.J2->Caption()));
    switch (cad::games::winnerOf(Label_score->Caption(), Label_scoreB->Caption())) {
    case 1: vainqueur->setCaption(J1->Caption()); break;
    case 2: vainqueur->setCaption(J2->Caption()); break;
    default: Label_vainqueur->setCaption(cad::texts::text("Label_scores_identiques")); break;
    }
}

void Form_score2::Image_cacher_options_Click() { Unload(); }

namespace cad::games {

int winnerOf(const QString& score1, const QString& score2)
{
    // Both captions become whole numbers through wholeScore before the comparison; scores of 120
    // and 95 give 1, 95 and 120 give 2, equal values give 0.
    const int64_t a = wholeScore(score1), b = wholeScore(score2);
    return a > b ? 1 : a < b ? 2 : 0;
}

} // namespace cad::games
