/*
 * The high-score screen and the end-of-game routing. Its load themes the background, picks the
 * table's key, and fills lstScores from the table's file for that key. Command1 adds the typed
 * name and score, and the back image or the way out unloads the screen. showEndOfGame sends a
 * two-player end to Form_score2 and a one-player end to this screen. For one player it loads this
 * screen afresh with the finished game's key and fills the entry boxes with player 1's name and
 * score.
 */
#include "games/Form_score.h"

#include "design/Design.h"
#include "forms/Layout.h"
#include "games/Form_jeux.h"
#include "games/Form_score2.h"
#include "startup/Form_nouveau_joueur.h"
#include "startup/ProgramFile.h"
#include "startup/ResPicture.h"
#include "startup/SharedPicture.h"
#include "texts/Texts.h"

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace cad::forms;

namespace {

const VbFont kSmall{"Arial", 8.25, true};

// From back to front. The entry controls lie below the visible area.
const ControlRow kLayout[] = {
    {.kind = Kind::Label, .name = "Label_score", .left = 4260, .top = 120, .width = 3255, .height = 555,
     .font = VbFont{"MS Sans Serif", 18, true}, .foreColor = 0x0000FF, .flags = Center | Transparent},
    {.kind = Kind::ListBox, .name = "lstScores", .left = 713, .top = 652, .width = 10575, .height = 7680,
     .font = VbFont{"Times New Roman", 11.25, true}, .foreColor = 0x000000, .backColor = 0xFFFFFF},
    {.kind = Kind::Image, .name = "Image_cacher_options", .left = 60, .top = 8460, .width = 600, .height = 480},
    {.kind = Kind::Label, .name = "Label2", .left = 960, .top = 11220, .width = 1635, .height = 195,
     .caption = "Enter In New Score:", .font = kSmall},
    {.kind = Kind::TextBox, .name = "txtName", .left = 960, .top = 11460, .width = 1815, .height = 255,
     .caption = "Your Name", .font = VbFont{"Arial", 8.25}},
    {.kind = Kind::TextBox, .name = "txtScore", .left = 2880, .top = 11460, .width = 1815, .height = 255,
     .caption = "Your Score", .font = VbFont{"Arial", 8.25}},
    {.kind = Kind::CommandButton, .name = "Command1", .left = 960, .top = 11820, .width = 1815, .height = 255,
     .caption = "Add Score", .flags = Disabled},
};

// While the end of a one-player game opens the screen: the game's key.
QString& endOfGameKey()
{
    // Empty except while showEndOfGame creates the screen; its guard clears the key again, so
    // later plain openings fall back to the launch key.
    static QString key;
    return key;
}

// Only these theme names select a "fond" picture; any other theme caption leaves the background as
// it was.
const char* const kThemes[] = {"espace", "jaune", "cowboy", "voiture", "ordinateur", "cheval", "train", "coq"};

} // namespace

Form_score::Links& Form_score::links()
{
    static Links l;
    return l;
}

cad::games::HighScoreList& Form_score::scoreList()
{
    static cad::games::HighScoreList list;
    return list;
}

Form_score::Form_score() : Form("Form_score", 12000, 9000, BorderStyle::None)
{
    setCaption("Cadencello");
    setBackColor(0xFFFFFF);
    build(*this, kLayout);
    Label_score = &control<Label>("Label_score");
    lstScores = &control<ListBox>("lstScores");
    Image_cacher_options = &control<Image>("Image_cacher_options");
    Label2 = &control<Label>("Label2");
    txtName = &control<TextBox>("txtName");
    txtScore = &control<TextBox>("txtScore");
    Command1 = &control<CommandButton>("Command1");
    Image_cacher_options->setPicture(cad::design::picture("retour.png"));
    Image_cacher_options->setMousePointer(cad::design::handCursor());
    Image_cacher_options->Click = [this] { Image_cacher_options_Click(); };
    // Leaving by the way out behaves like the back image: the screen unloads.
    setWayOut([this] { Image_cacher_options_Click(); });
    Command1->Click = [this] { Command1_Click(); };
}

void Form_score::Form_Load()
{
    centreOnScreen();
    Label_score->setCaption(cad::texts::text("Label_scores"));
    cad::games::themeBackground(*this);
    // The key of the table: the finished game's own at the end of a game,
    // else the menu's launch key (the games screen's when there is no menu).
    QString key = endOfGameKey();
    // An empty key means no end of game is loading the screen, so the key is the menu's, then the
    // games screen's, and an empty string when neither link is set.
    if (key.isEmpty())
        key = links().launchKey ? links().launchKey()
                                : Form_jeux::links().launchKey ? Form_jeux::links().launchKey() : QString();
    cad::games::HighScoreList& table = scoreList();
    // The lambda holds its own copy of the key, so a later change to the launch key does not
    // switch this table.
    table.setLaunchKey([key] { return key; });
    table.setWriter(links().writer);
    table.SetListCount(30);
    table.FileName(table.DefaultFileName());
    table.FillScoreList(*lstScores);
}

void Form_score::Command1_Click()
{
    // The score text goes through enteredScore, so text that is out of range cannot overflow the
    // stored int32_t.
    scoreList().AddHighScore(*lstScores, txtName->Text(), cad::games::enteredScore(txtScore->Text()));
}

void Form_score::Image_cacher_options_Click() { Unload(); }

namespace cad::games {

void themeBackground(forms::Form& screen)
{
    cad::ResPicture loader;
    loader.setFileName(cad::startup::programFile());
    const QString theme = get<Form_nouveau_joueur>().Label_fond->Caption();
    // Compares the caption against every listed theme name.
    if (std::any_of(std::begin(kThemes), std::end(kThemes), [&](const char* t) { return theme == QLatin1String(t); }))
        screen.setPicture(cad::startup::sharedResPicture(loader.FileName(), "fond", theme.toStdString()));
}

int32_t enteredScore(const QString& text)
{
    // Holds wholeScore's value within int32_t: for example, 5000000000 becomes 2147483647 and
    // -5000000000 becomes -2147483648.
    return int32_t(std::clamp<int64_t>(wholeScore(text), INT32_MIN, INT32_MAX));
}

void showEndOfGame(const GameEnd& end)
{
    if (end.twoPlayers) {
        // Unloading first means the get that follows builds a new screen, so its load runs again
        // for this game.
        forms::unload<Form_score2>();
        forms::get<Form_score2>().Show(forms::vbModal);
        return;
    }
    // Unloaded first for the same reason: Form_Load must run again and read the key that is set
    // below.
    forms::unload<Form_score>();
    // The load reads the game's key, whatever the menu's launch key says now.
    Form_score& screen = [&]() -> Form_score& {
        endOfGameKey() = end.launchKey;
        struct Forget {
            ~Forget() { endOfGameKey().clear(); }
        } forget;
        return forms::get<Form_score>();
    }();
    screen.txtName->setText(end.name1);
    screen.txtScore->setText(end.score1);
    screen.Command1->setValue(true);
    screen.Show(forms::vbModal);
}

} // namespace cad::games
