// The options panel during a running game, and a high-score name that survives
// its file, as a player meets them on a real display. A new player named
// "Élodie Ñoño-Çelik" sets her own duration to 120 in the panel of a
// two-player game, then plays a one-player game (which lasts 300 seconds and
// leaves "300" in the duration box) and enters its high-score table. A
// two-player game then runs; the panel is opened and closed twice while it
// runs, and the game ends at its own time, 300 seconds after its start, on the
// result with both scores. The program is then started again, as a new process
// whose current folder is another one; the game folder is named as the program
// names it at its start, and the menu's first score button shows her name and
// score. Screens are saved as PNG in $CAD_SHOTS when set.
#include "JourneyPlay.h"
#include "JourneySupport.h"

#include "games/Form_jeux.h"
#include "games/Form_score.h"
#include "games/Form_score2.h"
#include "menu/Form_choix_rythme.h"
#include "shell/GameFolder.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace cad::forms;
using namespace cad::testing;

namespace {

const char* const kFolderVariable = "CADENCELLO_GAME_FOLDER";
const char* const kElsewhereVariable = "CAD_PANEL_JOURNEY_ELSEWHERE";
const QString kPlayer = QString::fromUtf8("Élodie Ñoño-Çelik");

class GamePanelJourney : public JourneyTest {
protected:
    std::vector<QString> modal;       // the end screens shown, in order
    std::vector<QString> tableAtEnd;  // the rows of the high-score screen at the end of the game
    std::vector<QString> result;      // J1, J2 and both scores of the two-player result
    std::vector<QString> scoresAtEnd;  // the games screen's two scores then

    void SetUp() override
    {
        JourneyTest::SetUp();
        const auto previous = modalObserver();
        setModalObserver([this, previous](Form& shown) {
            if (auto* s = dynamic_cast<Form_score*>(&shown)) {
                modal.push_back(s->Name());
                for (int i = 0; i < s->lstScores->ListCount(); ++i)
                    tableAtEnd.push_back(s->lstScores->List(i));
                shoot(*s, "panel_journey_Form_score.png");
                mouseClick(s->Image_cacher_options->widget());
                return;
            }
            if (auto* s = dynamic_cast<Form_score2*>(&shown)) {
                modal.push_back(s->Name());
                result = {s->J1->Caption(), s->J2->Caption(), s->Label_score->Caption(), s->Label_scoreB->Caption()};
                const Form_jeux& g = get<Form_jeux>();
                scoresAtEnd = {g.Label_score->Caption(), g.Label_scoreB->Caption()};
                shoot(*s, "panel_journey_Form_score2.png");
                mouseClick(s->Image_cacher_options->widget());
                return;
            }
            previous(shown);
        });
    }

    void seconds(int n)
    {
        clock->advance(qint64(n) * 1000);
        QCoreApplication::processEvents();
    }

    // A player walks to the asked cell and answers; the next question comes 2 seconds later.
    void answerRight(Form_jeux& f, int player)
    {
        answerGame(f, player, f.Label_question->Caption().toInt());
        EXPECT_TRUE(f.Label_vrai->Visible()) << "a right answer of player " << player;
        seconds(2);
    }

    static void openPanel(Form_jeux& f) { mouseClick(f.Label_option->widget()); }
    static void closePanel(Form_jeux& f) { mouseClick(f.control<Image>("Image_cacher_options").widget()); }
};

} // namespace

TEST_F(GamePanelJourney, TheGameGoesOnBehindThePanelAndTheNameComesBackAfterARestartFromElsewhere)
{
    start();
    create(kPlayer);
    Form_choix_rythme& menu = enter(kPlayer);
    ASSERT_TRUE(menu.isVisible());
    menu.Text_nom3->setText("Max");

    // Her own duration, 120, set in the panel of a two-player game.
    Form_jeux& f = launchGame(menu, "LabelB4");
    openPanel(f);
    f.Text_chrono->selectAll();
    QTest::keyClick(f.Text_chrono, Qt::Key_Backspace);
    QTest::keyClicks(f.Text_chrono, "120");
    QTest::keyClick(f.Text_chrono, Qt::Key_Return);
    closePanel(f);
    EXPECT_EQ(holder().field("chrono"), "120");
    mouseClick(f.Image_retour->widget());

    // The first one-player game of the quarter-note series: table 1, 300 seconds.
    launchGame(menu, "Label15a");
    EXPECT_EQ(f.J1->Caption(), kPlayer + " :");
    mouseClick(f.question->widget());
    ASSERT_TRUE(f.Timer2->Enabled());
    for (int k = 0; k < 4; ++k)
        answerRight(f, 1);
    seconds(300);
    ASSERT_EQ(modal, std::vector<QString>{"Form_score"}) << "the game ends on the high-score screen";
    ASSERT_EQ(tableAtEnd.size(), 30u);
    const QString score = f.Label_score->Caption();
    EXPECT_GT(score.toInt(), 0);
    EXPECT_TRUE(tableAtEnd[0].startsWith("1. " + kPlayer + " :")) << tableAtEnd[0].toStdString();
    EXPECT_TRUE(tableAtEnd[0].endsWith("\t\t\t" + score)) << tableAtEnd[0].toStdString();
    mouseClick(f.Image_retour->widget());

    // The two-player game: the box keeps the "300" the one-player game left.
    launchGame(menu, "LabelB4");
    ASSERT_EQ(f.Text_chrono->Text(), "300");
    mouseClick(f.question->widget());
    ASSERT_TRUE(f.Timer2->Enabled());
    answerRight(f, 1);
    answerRight(f, 2);
    answerRight(f, 1);
    int played = 6;
    seconds(40);
    played += 40;
    for (int k = 0; k < 2; ++k) {
        const QString left = f.Label_timer->Caption();
        ASSERT_EQ(left, QString::number(300 - played));
        openPanel(f);
        EXPECT_FALSE(f.Timer2->Enabled()) << "the clock waits while the panel is open";
        shoot(f, QStringLiteral("panel_journey_panel_%1.png").arg(k + 1));
        seconds(30);
        EXPECT_EQ(f.Label_timer->Caption(), left);
        closePanel(f);
        EXPECT_TRUE(f.Timer2->Enabled()) << "closing " << k + 1 << " lets the game go on";
        EXPECT_EQ(f.Label_timer->Caption(), left);
        EXPECT_EQ(f.Text_chrono->Text(), "300");
        seconds(20);
        played += 20;
    }
    ASSERT_TRUE(modal.size() == 1u) << "the game is still running";
    seconds(300 - played - 1);
    EXPECT_EQ(modal.size(), 1u) << "one second before its end the game still runs";
    EXPECT_EQ(f.Label_timer->Caption(), "1");
    seconds(1);
    ASSERT_EQ(modal, (std::vector<QString>{"Form_score", "Form_score2"})) << "the game ends at its own time";
    ASSERT_EQ(result.size(), 4u);
    EXPECT_EQ(result[0], kPlayer);
    EXPECT_EQ(result[1], "Max");
    EXPECT_EQ(result[2], scoresAtEnd[0]);
    EXPECT_EQ(result[3], scoresAtEnd[1]);
    EXPECT_EQ(holder().field("chrono"), "300") << "the two-player closings store the game's duration";

    mouseClick(f.Image_retour->widget());
    mouseClick(menu.Image_quitter->widget());
    flushDeletes();
    EXPECT_TRUE(loadedForms().empty());

    // Started again from another current folder.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    QProcess again;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kFolderVariable, folder.path());
    env.insert(kElsewhereVariable, elsewhere.path());
    again.setProcessEnvironment(env);
    again.setWorkingDirectory(elsewhere.path());
    again.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=GamePanelJourney.StartedAgainFromElsewhereTheTableHoldsTheName", "-platform",
                 QGuiApplication::platformName()});
    ASSERT_TRUE(again.waitForFinished(120000));
    const QString out = QString::fromUtf8(again.readAllStandardOutput());
    EXPECT_EQ(again.exitCode(), 0) << out.toStdString() << again.readAllStandardError().toStdString();
    std::vector<QString> shown;
    for (const QString& line : out.split('\n'))
        if (line.startsWith("row: "))
            shown.push_back(line.mid(5));
    EXPECT_EQ(shown, tableAtEnd) << "the first score button shows the table entered at the end of the game";
    EXPECT_TRUE(QDir(elsewhere.path()).entryList(QDir::Files).isEmpty()) << "nothing written in that folder";
}

// The second start of the program in the journey above.
TEST_F(GamePanelJourney, StartedAgainFromElsewhereTheTableHoldsTheName)
{
    const QString game = qEnvironmentVariable(kFolderVariable);
    if (game.isEmpty())
        GTEST_SKIP() << "run by the journey above as the program started again";
    // Started from another folder; the game folder named as the program names it at its start.
    ASSERT_TRUE(QDir::setCurrent(qEnvironmentVariable(kElsewhereVariable)));
    cad::shell::useProgramGameFolder();
    ASSERT_EQ(cad::shell::gameFolder(), QDir(game).absolutePath());
    ASSERT_NE(QDir::current().absolutePath(), QDir(game).absolutePath());
    start();
    Form_choix_rythme& menu = enter(kPlayer);
    ASSERT_TRUE(menu.isVisible());
    mouseClick(menu.control<Label>("Label_score1").widget());
    ASSERT_TRUE(isLoaded<Form_score>());
    Form_score& s = get<Form_score>();
    ASSERT_EQ(s.lstScores->ListCount(), 30);
    for (int i = 0; i < s.lstScores->ListCount(); ++i)
        std::printf("row: %s\n", s.lstScores->List(i).toUtf8().constData());
    std::fflush(stdout);
    EXPECT_TRUE(s.lstScores->List(0).startsWith("1. " + kPlayer + " :"));
    shoot(s, "panel_journey_Form_score_again.png");
    mouseClick(s.Image_cacher_options->widget());
    mouseClick(menu.Image_quitter->widget());
    flushDeletes();
    EXPECT_TRUE(loadedForms().empty());
    cad::shell::setGameFolder({});
}
