// Games as a player takes them on a real display: a new player, the menu, one
// game of each series for one player and one for two, each started from its
// game button with the mouse, answered with the keys and played until the
// clock runs out; a one-player score is then found in its game's table, and a
// two-player game ends on the result screen.
#include "JourneyPlay.h"
#include "JourneySupport.h"

#include "games/Form_jeux.h"
#include "games/Form_score.h"
#include "games/Form_score2.h"
#include "games/GameButtons.h"
#include "games/GameRules.h"
#include "menu/Form_choix_rythme.h"

#include <QTest>

using namespace cad::forms;
using namespace cad::testing;

namespace {

struct Ending {
    QString screen;
    std::vector<QString> rows;  // the high-score table as shown
    QString winner;             // the two-player result
};

class GamesJourney : public JourneyTest {
protected:
    std::vector<Ending> endings;

    void SetUp() override
    {
        JourneyTest::SetUp();
        const auto previous = modalObserver();
        setModalObserver([this, previous](Form& shown) {
            if (auto* s = dynamic_cast<Form_score*>(&shown)) {
                Ending e{"Form_score", {}, {}};
                for (int i = 0; i < s->lstScores->ListCount(); ++i)
                    e.rows.push_back(s->lstScores->List(i));
                endings.push_back(e);
                mouseClick(s->Image_cacher_options->widget());
                return;
            }
            if (auto* s = dynamic_cast<Form_score2*>(&shown)) {
                endings.push_back({"Form_score2", {}, s->vainqueur->Caption()});
                mouseClick(s->Image_cacher_options->widget());
                return;
            }
            previous(shown);
        });
    }

    Form_choix_rythme& enter(const QString& name)
    {
        Form_joueurs& j = get<Form_joueurs>();
        j.DBCombo1->setListIndex(indexOf(j, name));
        mouseClick(j.Label_jouer);
        EXPECT_TRUE(isLoaded<Form_choix_rythme>());
        return get<Form_choix_rythme>();
    }

    // "Jouer/Rejouer", `rights` questions answered right (by the players in
    // turn), then the clock runs out.
    void play(Form_jeux& f, int rights, bool two)
    {
        mouseClick(f.question->widget());
        ASSERT_TRUE(f.Timer2->Enabled());
        EXPECT_EQ(f.Label_timer->Caption(), f.Text_chrono->Text()) << "the start counts the whole duration";
        for (int i = 0; i < rights; ++i) {
            const int player = two ? 1 + i % 2 : 1;
            answerGame(f, player, f.Label_question->Caption().toInt());
            ASSERT_TRUE(f.Label_vrai->Visible()) << "answer " << i;
            clock->advance(2000);
        }
        clock->advance(1000 * 1000);
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(GamesJourney, OneGameOfEachSeriesForOneAndForTwoPlayersFromTheMenu)
{
    start();
    create("Zoé");
    Form_choix_rythme& menu = enter("Zoé");
    ASSERT_TRUE(menu.isVisible());
    menu.Text_nom3->setText("Max");

    struct Game {
        const char* button;
        const char* key;
        bool two;
    } games[] = {
        {"Label23a", "score4", false}, {"LabelB2", "score10", false}, {"LabelT3", "score14", false},
        {"Label12b", "1", true},       {"LabelB6", "2", true},        {"LabelT4", "3", true},
    };
    for (const Game& g : games) {
        SCOPED_TRACE(g.button);
        endings.clear();
        mouseClick(menu.control<Label>(g.button).widget());
        Form_jeux& f = get<Form_jeux>();
        ASSERT_TRUE(f.isVisible());
        EXPECT_EQ(menu.Label_NN->Caption(), g.key);
        // One player: the launcher fixes 300 seconds. Two players: it writes
        // no duration; the countdown of the game before, run out at "0",
        // stays until the start, and the box keeps the one-player "300".
        EXPECT_EQ(f.Label_timer->Caption(), g.two ? "0" : "300");
        EXPECT_EQ(f.Text_chrono->Text(), "300");
        play(f, 8, g.two);
        ASSERT_EQ(endings.size(), 1u) << "the game ends once";
        if (!g.two) {
            // Eight right answers, their bonuses, and a point a second for the mascot.
            const QString score = f.Label_score->Caption();
            EXPECT_GE(score.toInt(), 800 - 300);
            EXPECT_EQ(endings[0].screen, "Form_score");
            const auto found = std::find_if(endings[0].rows.begin(), endings[0].rows.end(), [&](const QString& row) {
                return row.startsWith("1. ") && row.contains("Zoé :") && row.endsWith("\t" + score);
            });
            EXPECT_NE(found, endings[0].rows.end()) << "the score heads the game's table";
        } else {
            EXPECT_EQ(endings[0].screen, "Form_score2");
            // Four right answers each.
            EXPECT_GE(f.Label_score->Caption().toInt(), 400 - 300);
            EXPECT_GE(f.Label_scoreB->Caption().toInt(), 400 - 300);
            EXPECT_FALSE(endings[0].winner.isEmpty());
        }
        // Back to the menu.
        mouseClick(f.Image_retour->widget());
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(menu.isVisible());
    }

    mouseClick(menu.Image_quitter->widget());
    flushDeletes();
    EXPECT_TRUE(loadedForms().empty());
}
