// The menu's 28 game buttons: each opens its game on the games screen, which
// reads the menu's launch key and demo gate; a game or an exercise still
// running stops first; the buttons are open to a new player and take the
// pressed look.
#include "MenuTestSupport.h"

#include "exercise/Form_rythme.h"
#include "games/Form_jeux.h"
#include "games/GameButtons.h"
#include "games/Form_score.h"
#include "startup/Form_accueil.h"

#include <QWindow>

using namespace cad::forms;
using namespace cad::testing;

namespace {

class MenuGames : public MenuTest {
protected:
    // "Suivant" for a new player: the menu, the exercise and the games screens loaded.
    Form_choix_rythme& playing()
    {
        pickPlayer();
        mouseClick(get<Form_joueurs>().Label_jouer);
        EXPECT_TRUE(isLoaded<Form_choix_rythme>());
        return get<Form_choix_rythme>();
    }
    static void click(Form_choix_rythme& menu, const cad::games::GameButton& b)
    {
        mouseClick(menu.control<Label>(QString::fromLatin1(b.button)).widget());
    }
};

} // namespace

TEST_F(MenuGames, EveryGameButtonOpensItsGameForANewPlayer)
{
    Form_choix_rythme& menu = playing();
    menu.Text_nom3->setText("Tom");
    Form_jeux& games = get<Form_jeux>();
    for (const cad::games::GameButton& b : cad::games::gameButtons()) {
        SCOPED_TRACE(b.button);
        Label& button = menu.control<Label>(QString::fromLatin1(b.button));
        EXPECT_TRUE(button.Enabled());
        EXPECT_EQ(button.Caption(), QString::number(b.game));
        games.Hide();
        mouseDown(button.widget());
        EXPECT_EQ(button.Appearance(), 1);
        EXPECT_EQ(button.BackColor(), 0xFFFFFFu);
        mouseUp(button.widget());
        EXPECT_EQ(button.Appearance(), 0);
        EXPECT_EQ(button.BackColor(), 0xFFFFFFu) << "it stays white";
        EXPECT_TRUE(games.isVisible());
        EXPECT_EQ(menu.Label_NN->Caption(), cad::games::launchKey(b));
        EXPECT_EQ(Form_jeux::links().launchKey(), menu.Label_NN->Caption()) << "the games screen reads the menu's key";
        EXPECT_EQ(games.J1->Caption(), "Léa :");
        if (b.twoPlayers)
            EXPECT_EQ(games.J2->Caption(), "Tom :");
        EXPECT_EQ(games.Label_joueur2->Visible(), b.twoPlayers);
        const int first = games.c<Label>("NB1").Caption().toInt();
        EXPECT_GE(first, b.pool.first);
        EXPECT_LT(first, b.pool.first + b.pool.count);
    }
}

TEST_F(MenuGames, AnyMouseButtonGivesThePressedLookOnlyTheLeftOneLaunches)
{
    Form_choix_rythme& menu = playing();
    Form_jeux& games = get<Form_jeux>();
    // A game button, a level button and a score-table button of the menu.
    for (const char* name : {"LabelT2", "LabelB5", "Niveau01T", "Label_score12"}) {
        for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
            SCOPED_TRACE(std::string(name) + (button == Qt::RightButton ? " right" : " middle"));
            Label& b = menu.control<Label>(name);
            const QString key = menu.Label_NN->Caption();
            mouseDown(b.widget(), {2, 2}, button);
            EXPECT_EQ(b.Appearance(), 1);
            EXPECT_EQ(b.BackColor(), 0xFFFFFFu);
            mouseUp(b.widget(), {2, 2}, button);
            EXPECT_EQ(b.Appearance(), 0);
            EXPECT_EQ(b.BackColor(), 0xFFFFFFu) << "it stays white";
            EXPECT_EQ(menu.Label_NN->Caption(), key) << "no launch";
            EXPECT_FALSE(games.isVisible());
        }
    }
}

TEST_F(MenuGames, TheInstrumentDemoGateOpensWithTheFirstGame)
{
    Form_choix_rythme& menu = playing();
    EXPECT_EQ(menu.Label_instruments->Caption(), "Label1");
    EXPECT_EQ(Form_jeux::links().demoGate(), "Label1");
    click(menu, *cad::games::gameButton("LabelT3"));
    EXPECT_EQ(menu.Label_instruments->Caption(), "ok");
    EXPECT_EQ(Form_jeux::links().demoGate(), "ok");
}

TEST_F(MenuGames, AGameButtonStopsAGameOrAnExerciseStillRunning)
{
    Form_choix_rythme& menu = playing();
    Form_jeux& games = get<Form_jeux>();
    click(menu, *cad::games::gameButton("Label15b"));
    games.question_Click();
    clock->advance(5000);
    ASSERT_TRUE(games.Timer2->Enabled());
    click(menu, *cad::games::gameButton("LabelB1"));
    EXPECT_FALSE(games.Timer2->Enabled()) << "the game left running is stopped";
    EXPECT_EQ(games.Label_timer->Caption(), "300");
    clock->advance(400 * 1000);
    EXPECT_EQ(games.Label_timer->Caption(), "300");

    // An exercise started and left behind the menu.
    mouseClick(menu.control<Label>("Label_1a").widget());
    Form_rythme& exercise = get<Form_rythme>();
    exercise.question_Click();
    ASSERT_TRUE(exercise.Timer2->Enabled());
    exercise.Hide();
    click(menu, *cad::games::gameButton("LabelT6"));
    EXPECT_FALSE(exercise.Timer2->Enabled());
    EXPECT_TRUE(games.isVisible());
}

TEST_F(MenuGames, ALaunchEndsAGameOrAnExercisePausedByItsOptionsPanel)
{
    Form_choix_rythme& menu = playing();
    Form_jeux& games = get<Form_jeux>();
    Form_rythme& exercise = get<Form_rythme>();

    // A two-player game running, then paused by its options panel.
    click(menu, *cad::games::gameButton("LabelB4"));
    games.question_Click();
    clock->advance(5000);
    mouseClick(games.Label_option->widget());
    ASSERT_TRUE(games.Picture_option->Visible());
    ASSERT_FALSE(games.Timer2->Enabled()) << "the panel pauses the game";
    const QString left = games.Label_timer->Caption();

    // Level 1a from the menu: the panel closes as by its own closing, the clock stops.
    mouseClick(menu.control<Label>("Label_1a").widget());
    EXPECT_FALSE(games.Picture_option->Visible());
    EXPECT_FALSE(games.Timer2->Enabled());
    EXPECT_TRUE(exercise.isVisible());
    const QString after = games.Label_timer->Caption();
    clock->advance(60 * 1000);
    EXPECT_EQ(games.Label_timer->Caption(), after) << "no second clock runs (it showed " << left.toStdString() << ")";

    // The exercise running, then paused by its panel; a game launched from the menu ends it.
    exercise.question_Click();
    clock->advance(3000);
    mouseClick(exercise.Label_option->widget());
    ASSERT_TRUE(exercise.Picture_option->Visible());
    ASSERT_FALSE(exercise.Timer2->Enabled());
    click(menu, *cad::games::gameButton("LabelT1"));
    EXPECT_FALSE(exercise.Picture_option->Visible());
    EXPECT_FALSE(exercise.Timer2->Enabled());
    const QString countdown = exercise.Label_timer->Caption();
    clock->advance(60 * 1000);
    EXPECT_EQ(exercise.Label_timer->Caption(), countdown);
    EXPECT_TRUE(games.isVisible());
}

TEST_F(MenuGames, EveryScreenIsTransientForItsOpenerWithTheBackdropAtTheRoot)
{
    Form_choix_rythme& menu = playing();
    Form_accueil& backdrop = get<Form_accueil>();
    ASSERT_TRUE(backdrop.isVisible());
    QWindow* root = backdrop.windowHandle();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->transientParent(), nullptr);
    // Every shown screen leads to the backdrop through its openers.
    const auto leadsToRoot = [&](Form& f) {
        for (QWindow* w = f.windowHandle() ? f.windowHandle()->transientParent() : nullptr; w; w = w->transientParent())
            if (w == root)
                return true;
        return false;
    };
    EXPECT_TRUE(leadsToRoot(get<Form_joueurs>())) << "the player screen comes under the backdrop";
    EXPECT_TRUE(leadsToRoot(menu));

    mouseClick(menu.control<Label>("Label_1a").widget());
    Form_rythme& exercise = get<Form_rythme>();
    ASSERT_TRUE(exercise.isVisible());
    EXPECT_EQ(exercise.windowHandle()->transientParent(), menu.windowHandle());
    mouseClick(exercise.control<Image>("Image_retour").widget());  // back to the menu
    ASSERT_FALSE(exercise.isVisible());

    click(menu, *cad::games::gameButton("LabelT2"));
    Form_jeux& games = get<Form_jeux>();
    ASSERT_TRUE(games.isVisible());
    EXPECT_EQ(games.windowHandle()->transientParent(), menu.windowHandle());
    EXPECT_TRUE(leadsToRoot(games));
    games.Hide();

    mouseClick(menu.control<Label>("Label_score3").widget());
    ASSERT_TRUE(isLoaded<Form_score>());
    EXPECT_EQ(get<Form_score>().windowHandle()->transientParent(), menu.windowHandle());

    // Back to the player screen: the backdrop is gone, the player screen is on its own again.
    get<Form_score>().Unload();
    menu.Image_retour_Click();
    flushDeletes();
    ASSERT_FALSE(isLoaded<Form_accueil>());
    EXPECT_EQ(get<Form_joueurs>().windowHandle()->transientParent(), nullptr);
}
