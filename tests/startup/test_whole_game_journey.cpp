// The whole game as a player meets it, on a real display, in a game folder of
// its own: two players made (one with a password), the language switched,
// level 1a climbed to 1b, every setting of the exercise's options panel changed, a one-player
// game of each series played to its end and its score entered, a game for
// two, the listening catalogue browsed, a change of player and a login with
// the password; every level, score and setting is then checked to be there,
// the program quits, and a second process started in the same game folder
// checks it all once more. Screens are saved as PNG in $CAD_SHOTS when set.
#include "JourneyPlay.h"
#include "JourneySupport.h"

#include "exercise/Form_resultat.h"
#include "exercise/Form_rythme.h"
#include "games/Form_jeux.h"
#include "games/Form_score.h"
#include "games/Form_score2.h"
#include "levels/LevelTable.h"
#include "listen/Form_ecouter.h"
#include "listen/ListenPages.h"
#include "menu/Form_choix_rythme.h"
#include "options/PanelLayout.h"
#include "texts/TextTable.h"
#include "texts/Texts.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace cad::forms;
using namespace cad::testing;
using cad::texts::TextTable;

namespace {

const char* const kFolderVariable = "CAD_WHOLE_GAME_FOLDER";
const QString kFirst = QString::fromUtf8("Zoé");
const QString kPassword = "Do-Re-Mi";
const QString kSecond = "Max";
const int kEnglish = 2;  // the second flag's language

// One one-player game of each series: its menu button and the score button
// of its table.
struct SeriesGame {
    const char* button;
    const char* scoreButton;
};
constexpr SeriesGame kSeriesGames[] = {
    {"Label23a", "Label_score4"}, {"LabelB2", "Label_score10"}, {"LabelT3", "Label_score14"}};

class WholeGameJourney : public JourneyTest {
protected:
    std::vector<QString> endings;   // the end screens shown, in order
    std::vector<QString> table;     // the high-score table at the end of the last game
    QString winner;                 // the two-player result's winner
    int levelResults = 0;
    int tablesShown = 0;

    void SetUp() override
    {
        // The program's sound goes to SDL's disk driver, into the game folder.
        if (qEnvironmentVariable("SDL_AUDIODRIVER") == "disk")
            setenv("SDL_DISKAUDIOFILE", folder.filePath("sdlaudio.raw").toLocal8Bit().constData(), 1);
        JourneyTest::SetUp();
        const auto previous = modalObserver();
        setModalObserver([this, previous](Form& shown) {
            if (auto* r = dynamic_cast<Form_resultat*>(&shown)) {
                ++levelResults;
                shoot(*r, "whole_Form_resultat.png");
                mouseClick(r->Image_cacher_options->widget());
                return;
            }
            if (auto* s = dynamic_cast<Form_score*>(&shown)) {
                endings.push_back(s->Name());
                table.clear();
                for (int i = 0; i < s->lstScores->ListCount(); ++i)
                    table.push_back(s->lstScores->List(i));
                shoot(*s, QString("whole_Form_score_%1.png").arg(++tablesShown));
                mouseClick(s->Image_cacher_options->widget());
                return;
            }
            if (auto* s = dynamic_cast<Form_score2*>(&shown)) {
                endings.push_back(s->Name());
                winner = s->vainqueur->Caption();
                shoot(*s, "whole_Form_score2.png");
                mouseClick(s->Image_cacher_options->widget());
                return;
            }
            previous(shown);
        });
    }

    // Clicks in the middle of a control, as the window system delivers it.
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

    // A text typed into a box: a click in it, what was there selected and replaced.
    static void type(QWidget* box, const QString& text)
    {
        click(box);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    }

    static Label& menuLabel(Form_choix_rythme& menu, const QString& name) { return menu.control<Label>(name); }

    // A player picked with the keys in the open list, the password typed,
    // "Next": the menu when the login goes through.
    Form_choix_rythme* logIn(const QString& name, const QString& typed)
    {
        Form_joueurs& j = get<Form_joueurs>();
        login(j, indexOf(j, name), typed);
        if (!isLoaded<Form_choix_rythme>() || !get<Form_choix_rythme>().isVisible())
            return nullptr;
        return &get<Form_choix_rythme>();
    }

    // Level 1a played with the arrow keys and Space until it ends at 1000 points.
    void climbLevelOneA(Form_choix_rythme& menu)
    {
        click(menuLabel(menu, "Label_1a").widget());
        Form_rythme& ex = get<Form_rythme>();
        ASSERT_TRUE(ex.isVisible());
        shoot(ex, "whole_Form_rythme.png");
        click(ex.question->widget());
        for (int answers = 0; answers < 40 && levelResults == 0; ++answers) {
            const int slot = ex.Label_question->Caption().toInt();
            for (int key : levelOneAKeys(ex.cursorCell(), slot))
                press(ex, key);
            press(ex, Qt::Key_Space);
            clock->advance(2000);
            QCoreApplication::processEvents();
        }
        ASSERT_EQ(levelResults, 1) << "the level ends once, at 1000 points";
        if (ex.isVisible())
            click(ex.Image_retour->widget());
        ASSERT_TRUE(menu.isVisible());
    }

    // A game from its menu button: "Play", `rights` questions answered right
    // (by the players in turn), then the clock runs out.
    Form_jeux& playGame(Form_choix_rythme& menu, const char* button, int rights, bool two)
    {
        click(menuLabel(menu, button).widget());
        Form_jeux& f = get<Form_jeux>();
        EXPECT_TRUE(f.isVisible()) << button;
        click(f.question->widget());
        EXPECT_TRUE(f.Timer2->Enabled()) << "\"Play\" starts the game";
        for (int i = 0; i < rights; ++i) {
            answerGame(f, two ? 1 + i % 2 : 1, f.Label_question->Caption().toInt());
            EXPECT_TRUE(f.Label_vrai->Visible()) << button << " answer " << i;
            clock->advance(2000);
            QCoreApplication::processEvents();
        }
        shoot(f, QString("whole_Form_jeux_%1.png").arg(button));
        clock->advance(1000 * 1000);
        QCoreApplication::processEvents();
        return f;
    }

    // Every page of the listening catalogue turned, a figure played on each.
    void browseCatalogue(Form_choix_rythme& menu)
    {
        click(menu.Image_ecoute->widget());
        ASSERT_TRUE(isLoaded<Form_ecouter>());
        Form_ecouter& f = get<Form_ecouter>();
        ASSERT_TRUE(f.isVisible());
        ASSERT_TRUE(f.music().performance());
        int played = 0;
        for (const cad::listen::Page& page : cad::listen::pages()) {
            SCOPED_TRACE(page.button);
            click(f.PageButton[size_t(page.button)]->widget());
            EXPECT_EQ(f.pageStart(), page.start);
            clock->advance(2000);
            QCoreApplication::processEvents();
            click(f.Image[size_t(page.shown)]->widget());
            played += f.music().performance()->playingSegments() == 1;
            shoot(f, QString("whole_Form_ecouter_%1.png").arg(page.button));
        }
        EXPECT_EQ(played, cad::listen::kPageButtons);
        click(f.Image_cacher_options->widget());
        flushDeletes();
        EXPECT_FALSE(isLoaded<Form_ecouter>());
        EXPECT_TRUE(menu.isVisible());
    }

    // The exercise's options panel open, with its check boxes (the sound switches).
    static std::vector<CheckBox*> switches(Form_rythme& ex)
    {
        std::vector<CheckBox*> out;
        for (CheckBox* box : ex.Picture_option->findChildren<CheckBox*>())
            if (box->isVisibleTo(ex.Picture_option) && box->objectName().startsWith("Check_"))
                out.push_back(box);
        return out;
    }

    // Every setting of the exercise's options panel changed as a player does:
    // another theme, the mascot, countdown and score hidden, each sound switch
    // turned over, a volume and a duration typed, the tempo raised on its
    // spin's arrow, another instrument; the panel closed.
    void changeEverySetting(Form_choix_rythme& menu)
    {
        click(menuLabel(menu, "Label_1b").widget());
        Form_rythme& ex = get<Form_rythme>();
        ASSERT_TRUE(ex.isVisible());
        click(ex.Label_option->widget());
        ASSERT_TRUE(ex.Picture_option->Visible()) << "the options panel opens";
        const Row was = record(kFirst);
        ASSERT_NE(was.at("fond"), "cowboy");
        click(&ex.control<Image>("Image_cowboy"));
        for (const char* no : {"Option_MN", "Option_CN", "Option_RN"})
            click(&ex.control<OptionButton>(no));
        const std::vector<CheckBox*> boxes = switches(ex);
        EXPECT_EQ(boxes.size(), 16u) << "two sound switches for each of the eight themes";
        std::map<std::string, std::string> turned;
        for (CheckBox* box : boxes) {
            const int before = box->Value();
            click(box);
            EXPECT_EQ(box->Value(), 1 - before) << box->objectName().toStdString();
            turned[box->objectName().mid(6).toLower().toStdString()] = std::to_string(box->Value());
        }
        type(&ex.control<TextBox>("EDIT_Volume"), "70");
        QTest::keyClick(&ex.control<TextBox>("EDIT_Volume"), Qt::Key_Return);
        type(&ex.control<TextBox>("Text_chrono"), "45");
        QTest::keyClick(&ex.control<TextBox>("Text_chrono"), Qt::Key_Return);
        UpDown& tempo = ex.control<UpDown>("UpDown_Tempo");
        const int tempoWas = tempo.Value();
        for (int i = 0; i < 3; ++i)
            click(tempo.upArrow());
        click(&ex.control<Image>("Image_instrument_7"));
        shoot(ex, "whole_Form_rythme_options.png");
        click(&ex.control<Image>("Image_cacher_options"));
        EXPECT_FALSE(ex.Picture_option->Visible());

        const Row now = record(kFirst);
        std::map<std::string, std::string> expected = {
            {"fond", "cowboy"}, {"balancino", "0"}, {"compteur", "0"}, {"reponse", "0"}, {"volume", "70"},
            {"chrono", "45"},   {"tempo", std::to_string(tempoWas + 3)}, {"instruments", "7"}};
        expected.insert(turned.begin(), turned.end());
        for (const auto& [field, value] : expected)
            EXPECT_EQ(now.at(field), value) << field;
        for (const auto& [field, value] : was)
            if (!expected.count(field))
                EXPECT_EQ(now.at(field), value) << field << " is no setting of the panel";
        click(ex.Image_retour->widget());
        EXPECT_TRUE(menu.isVisible());
    }

    // The options panel as the player finds it on the exercise screen.
    void lookAtPanel(Form_choix_rythme& menu, std::vector<QString>& seen)
    {
        click(menuLabel(menu, "Label_1a").widget());
        Form_rythme& ex = get<Form_rythme>();
        click(ex.Label_option->widget());
        if (!ex.Picture_option->Visible()) {
            ADD_FAILURE() << "the options panel opens";
            return;
        }
        for (const char* spin : {"UpDown_Volume", "UpDown_Tempo", "UpDown_chrono"})
            seen.push_back(QString("panel %1: %2").arg(spin).arg(ex.control<UpDown>(spin).Value()));
        for (const char* option : {"Option_MO", "Option_MN", "Option_CO", "Option_CN", "Option_RO", "Option_RN"})
            seen.push_back(QString("panel %1: %2").arg(option).arg(ex.control<OptionButton>(option).Value()));
        for (CheckBox* box : switches(ex))
            seen.push_back(QString("panel %1: %2").arg(box->objectName()).arg(box->Value()));
        seen.push_back(QString("panel instrument: %1").arg(ex.LIST_Bands->ListIndex()));
        click(&ex.control<Image>("Image_cacher_options"));
        click(ex.Image_retour->widget());
    }

    // What the player finds from the menu, one line each: the language, the
    // level buttons open, the three tables played (from their score buttons),
    // and the player's record.
    std::vector<QString> look(Form_choix_rythme& menu, const QString& player)
    {
        std::vector<QString> seen;
        seen.push_back("language: " + cad::texts::text("suivant"));
        for (const cad::levels::LevelRow& row : cad::levels::levelRows())
            if (menuLabel(menu, row.button).Enabled())
                seen.push_back("open: " + row.button);
        for (const SeriesGame& g : kSeriesGames) {
            click(menuLabel(menu, g.scoreButton).widget());
            if (!isLoaded<Form_score>()) {
                ADD_FAILURE() << g.scoreButton << " opens no table";
                continue;
            }
            Form_score& s = get<Form_score>();
            for (int i = 0; i < s.lstScores->ListCount(); ++i)
                seen.push_back(QString(g.scoreButton) + ": " + s.lstScores->List(i));
            click(s.Image_cacher_options->widget());
            flushDeletes();
        }
        for (const auto& [column, value] : record(player))
            seen.push_back(QString("record %1: %2").arg(column.c_str(), value.c_str()));
        lookAtPanel(menu, seen);
        return seen;
    }

    Row record(const QString& player) const
    {
        for (const Row& r : rows())
            if (QString::fromStdString(r.at("Nom")) == player)
                return r;
        return {};
    }

    static std::vector<QString> startingWith(const std::vector<QString>& lines, const QString& head)
    {
        std::vector<QString> out;
        for (const QString& l : lines)
            if (l.startsWith(head))
                out.push_back(l);
        return out;
    }
};

} // namespace

TEST_F(WholeGameJourney, EverythingAPlayerDidIsThereAfterAChangeOfPlayerAndARestart)
{
    // Two players, the first with a password; the English flag.
    start();
    create(kFirst, kPassword);
    Form_joueurs& j = create(kSecond);
    ASSERT_EQ(rows().size(), 2u);
    click(&j.control<Image>(Form_joueurs::flagName(1)));
    EXPECT_EQ(bytes("langue.bln"), QByteArray::number(kEnglish) + "\r\n");
    EXPECT_EQ(j.Label_jouer->Caption(), TextTable::textIn(kEnglish, "suivant"));
    shoot(j, "whole_Form_joueurs.png");

    Form_choix_rythme* entered = logIn(kFirst, kPassword);
    ASSERT_TRUE(entered) << "the password lets the first player in";
    Form_choix_rythme& menu = *entered;
    EXPECT_TRUE(boxes.empty());
    shoot(menu, "whole_Form_choix_rythme.png");

    // Level 1a to 1000 points: level 1b opens.
    EXPECT_FALSE(menuLabel(menu, "Label_1b").Enabled());
    climbLevelOneA(menu);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(menuLabel(menu, "Label_1b").Enabled());

    // Every setting of the exercise's options panel.
    changeEverySetting(menu);
    ASSERT_FALSE(HasFatalFailure());

    // One game of each series for one player, its score entered in its table.
    for (const SeriesGame& g : kSeriesGames) {
        SCOPED_TRACE(g.button);
        endings.clear();
        Form_jeux& f = playGame(menu, g.button, 6, false);
        ASSERT_EQ(endings, std::vector<QString>{"Form_score"}) << "the game ends on its high-score table";
        ASSERT_EQ(table.size(), 30u);
        EXPECT_TRUE(table[0].startsWith("1. " + kFirst + " :")) << table[0].toStdString();
        EXPECT_TRUE(table[0].endsWith("\t" + f.Label_score->Caption())) << table[0].toStdString();
        click(f.Image_retour->widget());
        EXPECT_TRUE(menu.isVisible());
    }

    // A game for two, the second player named in the menu.
    type(menu.Text_nom3, kSecond);
    endings.clear();
    {
        Form_jeux& f = playGame(menu, "Label12b", 6, true);
        ASSERT_EQ(endings, std::vector<QString>{"Form_score2"}) << "a game for two ends on the result";
        EXPECT_TRUE(winner == kFirst || winner == kSecond) << winner.toStdString();
        click(f.Image_retour->widget());
    }

    browseCatalogue(menu);
    ASSERT_FALSE(HasFatalFailure());

    const std::vector<QString> before = look(menu, kFirst);
    EXPECT_EQ(startingWith(before, "language: "),
              std::vector<QString>{"language: " + TextTable::textIn(kEnglish, "suivant")});
    // Level 1b opened by the climb; the first level of the two other series is open from the start.
    EXPECT_EQ(startingWith(before, "open: "),
              (std::vector<QString>{"open: Label_1a", "open: Label_1b", "open: Niveau01B", "open: Niveau01T"}));
    for (const SeriesGame& g : kSeriesGames) {
        const auto shown = startingWith(before, QString(g.scoreButton) + ": ");
        ASSERT_EQ(shown.size(), 30u) << g.scoreButton;
        EXPECT_TRUE(shown[0].startsWith(QString(g.scoreButton) + ": 1. " + kFirst + " :")) << shown[0].toStdString();
        EXPECT_TRUE(shown[1].contains("2. *****************")) << "one score in " << g.scoreButton;
    }
    for (const char* held : {"record jeu_binaire: 1b", "record fond: cowboy", "record volume: 70", "record chrono: 45",
                             "record instruments: 7", "panel UpDown_Volume: 70", "panel UpDown_chrono: 45",
                             "panel Option_MN: 1", "panel Option_CN: 1", "panel Option_RN: 1", "panel instrument: 7"})
        EXPECT_EQ(std::count(before.begin(), before.end(), QString(held)), 1) << held;

    // The other player: none of the first player's progress.
    click(menu.Image_retour->widget());
    flushDeletes();
    ASSERT_TRUE(get<Form_joueurs>().isVisible()) << "back on the player screen";
    Form_choix_rythme* other = logIn(kSecond, "");
    ASSERT_TRUE(other);
    EXPECT_FALSE(menuLabel(*other, "Label_1b").Enabled());
    click(other->Image_retour->widget());
    flushDeletes();

    // The first player again: a wrong password is refused, the right one lets her in.
    boxes.clear();
    EXPECT_FALSE(logIn(kFirst, "do-re-mi"));
    EXPECT_EQ(boxes, std::vector<QString>{TextTable::textIn(kEnglish, "passe_incorret")});
    Form_choix_rythme* again = logIn(kFirst, kPassword);
    ASSERT_TRUE(again);
    EXPECT_EQ(look(*again, kFirst), before) << "every level, score and setting is still there";

    click(again->Image_quitter->widget());
    flushDeletes();
    EXPECT_TRUE(loadedForms().empty());
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(errors.empty());
    if (qEnvironmentVariable("SDL_AUDIODRIVER") == "disk")
        EXPECT_GT(QFileInfo(path("sdlaudio.raw")).size(), 0) << "the game's sound reached the disk driver";

    // Started again: a new process in the same game folder.
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kFolderVariable, folder.path());
    second.setProcessEnvironment(env);
    second.start(QCoreApplication::applicationFilePath(),
                 {"--gtest_filter=WholeGameJourney.StartedAgainEverythingIsThere"});
    ASSERT_TRUE(second.waitForFinished(120000));
    const QString out = QString::fromUtf8(second.readAllStandardOutput());
    EXPECT_EQ(second.exitCode(), 0) << out.toStdString() << second.readAllStandardError().toStdString();
    std::vector<QString> seen;
    for (const QString& line : out.split('\n'))
        if (line.startsWith("seen: "))
            seen.push_back(line.mid(6));
    EXPECT_EQ(seen, before) << "the program started again shows the same";
}

// The second start of the program in the journey above, in its game folder.
TEST_F(WholeGameJourney, StartedAgainEverythingIsThere)
{
    const QString game = qEnvironmentVariable(kFolderVariable);
    if (game.isEmpty())
        GTEST_SKIP() << "run by the journey above as the program started again";
    ASSERT_TRUE(QDir::setCurrent(game));
    Form_joueurs& j = start();
    EXPECT_EQ(j.Label_jouer->Caption(), TextTable::textIn(kEnglish, "suivant")) << "the language chosen last";
    shoot(j, "whole_Form_joueurs_again.png");
    EXPECT_FALSE(logIn(kFirst, ""));
    Form_choix_rythme* menu = logIn(kFirst, kPassword);
    ASSERT_TRUE(menu);
    for (const QString& line : look(*menu, kFirst))
        std::printf("seen: %s\n", line.toUtf8().constData());
    std::fflush(stdout);
    click(menu->Image_quitter->widget());
    flushDeletes();
    EXPECT_TRUE(loadedForms().empty());
}
