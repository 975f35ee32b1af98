// The high scores as a player meets them on a real display: a new player
// starts the first one-player game from the menu, answers a few questions with
// the arrow keys and Space, and when the clock runs out the high-score screen
// opens with the player's entry in its place; a two-player game ends on the
// result naming the winner; the player quits. The program is then started
// again, as a new process in the same game folder, and the menu's first score
// button shows the same table. Screens are saved as PNG in $CAD_SHOTS when set.
#include "JourneyPlay.h"
#include "JourneySupport.h"

#include "games/Form_jeux.h"
#include "games/Form_score.h"
#include "games/Form_score2.h"
#include "games/GameRules.h"
#include "menu/Form_choix_rythme.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <cstdio>

using namespace cad::forms;
using namespace cad::testing;

namespace {

const char* const kFolderVariable = "CAD_SCORES_JOURNEY_FOLDER";
const QString kPlayer = QString::fromUtf8("Zoé");

class ScoresJourney : public JourneyTest {
protected:
    std::vector<QString> modal;          // the end screens shown, in order
    std::vector<QString> tableAtEnd;     // the rows of the high-score screen at the end of the game
    QString scoreAtEnd;                  // the games screen's score then
    std::vector<QString> result;         // J1, J2, both scores, the heading and the winner

    void SetUp() override
    {
        JourneyTest::SetUp();
        const auto previous = modalObserver();
        setModalObserver([this, previous](Form& shown) {
            if (auto* s = dynamic_cast<Form_score*>(&shown)) {
                modal.push_back(s->Name());
                for (int i = 0; i < s->lstScores->ListCount(); ++i)
                    tableAtEnd.push_back(s->lstScores->List(i));
                scoreAtEnd = get<Form_jeux>().Label_score->Caption();
                shoot(*s, "journey_Form_score.png");
                mouseClick(s->Image_cacher_options->widget());
                return;
            }
            if (auto* s = dynamic_cast<Form_score2*>(&shown)) {
                modal.push_back(s->Name());
                result = {s->J1->Caption(),           s->J2->Caption(),       s->Label_score->Caption(),
                          s->Label_scoreB->Caption(), s->Label_vainqueur->Caption(), s->vainqueur->Caption()};
                shoot(*s, "journey_Form_score2.png");
                mouseClick(s->Image_cacher_options->widget());
                return;
            }
            previous(shown);
        });
    }

    // Player 1 walks to the asked cell with the arrow keys and answers with
    // Space; the next question comes 2 seconds later.
    void answerRight(Form_jeux& f)
    {
        answerGame(f, 1, f.Label_question->Caption().toInt());
        EXPECT_TRUE(f.Label_vrai->Visible()) << "a right answer";
        clock->advance(2000);
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(ScoresJourney, AOnePlayerScoreIsFoundAgainFromTheMenuAfterARestart)
{
    start();
    create(kPlayer);
    Form_choix_rythme& menu = enter(kPlayer);
    ASSERT_TRUE(menu.isVisible());

    // The first one-player game of the quarter-note series: table 1.
    Form_jeux& f = launchGame(menu, "Label15a");
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.J1->Caption(), kPlayer + " :");
    mouseClick(f.question->widget());
    ASSERT_TRUE(f.Timer2->Enabled()) << "\"Jouer/Rejouer\" starts the game";
    for (int k = 0; k < 5; ++k)
        answerRight(f);
    clock->advance(300 * 1000);
    QCoreApplication::processEvents();
    ASSERT_EQ(modal, std::vector<QString>{"Form_score"}) << "the game ends on the high-score screen";
    ASSERT_EQ(tableAtEnd.size(), 30u);
    EXPECT_GT(scoreAtEnd.toInt(), 0);
    EXPECT_TRUE(tableAtEnd[0].startsWith("1. " + kPlayer + " :")) << tableAtEnd[0].toStdString();
    EXPECT_TRUE(tableAtEnd[0].endsWith("\t\t\t" + scoreAtEnd)) << tableAtEnd[0].toStdString();
    EXPECT_TRUE(tableAtEnd[1].startsWith("2. *****************"));
    EXPECT_FALSE(isLoaded<Form_score>()) << "its back arrow closed it";
    EXPECT_TRUE(f.isVisible()) << "the games screen stays with the final score";
    mouseClick(f.Image_retour->widget());
    ASSERT_FALSE(f.isVisible()) << "back to the menu";

    // Two players, named in the menu: the result names the winner and
    // nothing is stored.
    const QByteArray table1 = bytes("Score1.bln");
    menu.Text_nom3->setText("Max");
    Form_jeux& two = launchGame(menu, "Label15b");
    mouseClick(two.question->widget());
    ASSERT_TRUE(two.Timer2->Enabled());
    answerRight(two);
    clock->advance(two.Label_timer->Caption().toInt() * 1000);
    QCoreApplication::processEvents();
    ASSERT_EQ(modal, (std::vector<QString>{"Form_score", "Form_score2"})) << "the game ends on the result";
    ASSERT_EQ(result.size(), 6u);
    EXPECT_EQ(result[0], kPlayer);
    EXPECT_EQ(result[1], "Max");
    EXPECT_GT(result[2].toInt(), result[3].toInt());
    EXPECT_EQ(result[5], kPlayer) << "player 1 wins";
    EXPECT_EQ(bytes("Score1.bln"), table1);

    mouseClick(two.Image_retour->widget());
    mouseClick(menu.Image_quitter->widget());
    flushDeletes();
    EXPECT_TRUE(loadedForms().empty());

    // Started again: a new process in the same game folder.
    QProcess again;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kFolderVariable, folder.path());
    again.setProcessEnvironment(env);
    again.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=ScoresJourney.StartedAgainTheMenuShowsTheTable", "-platform",
                 QGuiApplication::platformName()});
    ASSERT_TRUE(again.waitForFinished(120000));
    const QString out = QString::fromUtf8(again.readAllStandardOutput());
    EXPECT_EQ(again.exitCode(), 0) << out.toStdString() << again.readAllStandardError().toStdString();
    std::vector<QString> shown;
    for (const QString& line : out.split('\n'))
        if (line.startsWith("row: "))
            shown.push_back(line.mid(5));
    EXPECT_EQ(shown, tableAtEnd) << "the first score button shows the table entered at the end of the game";
}

// The second start of the program in the journey above, in its game folder.
TEST_F(ScoresJourney, StartedAgainTheMenuShowsTheTable)
{
    const QString game = qEnvironmentVariable(kFolderVariable);
    if (game.isEmpty())
        GTEST_SKIP() << "run by the journey above as the program started again";
    ASSERT_TRUE(QDir::setCurrent(game));
    start();
    Form_choix_rythme& menu = enter(kPlayer);
    ASSERT_TRUE(menu.isVisible());

    mouseClick(menu.control<Label>("Label_score1").widget());
    ASSERT_TRUE(isLoaded<Form_score>());
    Form_score& s = get<Form_score>();
    EXPECT_TRUE(s.isVisible());
    ASSERT_EQ(s.lstScores->ListCount(), 30);
    for (int i = 0; i < s.lstScores->ListCount(); ++i)
        std::printf("row: %s\n", s.lstScores->List(i).toUtf8().constData());
    std::fflush(stdout);
    EXPECT_TRUE(s.lstScores->List(0).startsWith("1. " + kPlayer + " :"));
    shoot(s, "journey_Form_score_from_menu.png");

    // Another score button while the table is open only brings it to the front.
    menu.raise();
    mouseClick(menu.control<Label>("Label_score2").widget());
    EXPECT_TRUE(get<Form_score>().lstScores->List(0).startsWith("1. " + kPlayer + " :"));
    mouseClick(s.Image_cacher_options->widget());
    flushDeletes();
    mouseClick(menu.control<Label>("Label_score2").widget());
    EXPECT_TRUE(get<Form_score>().lstScores->List(0).startsWith("1. *****************")) << "table 2 is empty";
    mouseClick(get<Form_score>().Image_cacher_options->widget());
    mouseClick(menu.Image_quitter->widget());
    flushDeletes();
    EXPECT_TRUE(loadedForms().empty());
}
