// The menu's 28 game buttons: each opens its game on the games screen, which
// reads the menu's launch key and demo gate; a game or an exercise still
// running stops first; the buttons are open to a new player and take the
// pressed look.
#include "MenuTestSupport.h"

#include "exercise/Form_rythme.h"
#include "games/Form_jeux.h"
#include "games/GameButtons.h"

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
