// The game launcher: the 28 game buttons' table as each launch writes it into
// the menu and the games screen, the layouts for one and two players, the draw
// of 14 distinct figures from a pool, and the pictures decoded in memory.
#include "GamesScreen.h"
#include "Language.h"

#include "engine/MusicEngine.h"
#include "games/FigureDraw.h"
#include "games/GameButtons.h"
#include "games/GameLauncher.h"
#include "shell/Clock.h"
#include "shell/Random.h"

#include <algorithm>
#include <QDir>
#include <QFileInfo>

#include <set>
#include <sys/stat.h>

using namespace cad;
using namespace cad::testing;
using games::drawFigures;
using games::FigurePool;

namespace {

// Tempo written before each launch, so that tempoOf reads back 77 when a launch sends no tempo of
// its own.
constexpr double kSentinel = 77;

// Fixture over GamesScreen: after the base setup it loads, wires the host menu and shows the
// menu's Label_jeux. The quarter-note buttons check that label, as
// WhileTheMenuLoadsAQuarterNoteButtonStopsAfterTheLayout shows by hiding it, so here every launch
// runs to the end.
class GameLauncher : public GamesScreen {
protected:
    void SetUp() override
    {
        GamesScreen::SetUp();
        load();
        Form_menu_hote::wire();
        menu().control<forms::Label>("Label_jeux").setVisible(true);
    }

    static Form_menu_hote& menu() { return forms::get<Form_menu_hote>(); }
    static forms::Label& menuLabel(const char* name) { return menu().control<forms::Label>(name); }
    // Finds a control of the games screen by name, typed as T (a plain Control unless the caller
    // asks for another type).
    template <class T = forms::Control> T& on(const char* name) { return screen().c<T>(name); }

    // Clicks a game button of the table, with the program's own draw.
    void click(const char* button) { games::launchGame(*games::gameButton(button), menu().menu()); }

    // The tempo a launch sends (the sentinel when it sends none).
    double tempoOf(const std::function<void()>& launch)
    {
        // The sentinel goes in first, so any other value read back from the performance after the
        // launch was sent by the launch itself.
        screen().music().ChangeTempo(int16_t(kSentinel));
        launch();
        return screen().music().performance()->tempo();
    }

    // Reads the figure numbers shown in the labels NB1..NB14, in cell order; a caption that is not
    // a number reads as 0 through toInt.
    std::vector<int> cellFigures()
    {
        std::vector<int> out;
        for (int k = 1; k <= 14; ++k)
            out.push_back(on<forms::Label>(("NB" + std::to_string(k)).c_str()).Caption().toInt());
        return out;
    }
};

// Scripted random numbers, counted as they are taken.
struct Script {
    // The scripted values, handed out front to back.
    std::vector<double> values;
    // How many values the draw has taken; tests compare it with values.size() to show that no
    // value was left over.
    size_t taken = 0;
    std::function<double()> source()
    {
        // The callable captures this, so the Script must outlive every draw that uses it; at()
        // throws once the values run out, so a draw that takes more values than scripted fails at
        // once instead of reading past the end.
        return [this] { return values.at(taken++); };
    }
};

// The r that draws figure `figure` of a pool.
double rFor(FigurePool pool, int figure) { return (figure - pool.first + 0.5) / pool.count; }

} // namespace

// ---- The 28 buttons -----------------------------------------------------------

TEST_F(GameLauncher, EachOfTheTwentyEightButtonsLaunchesItsGame)
{
    // One row per button: the key the launch writes to the menu's Label_NN, the meter caption, the
    // figure pool (first figure and count) and the two-player flag. The tempo pairs follow the
    // meter: 44 sends the spinner value as it is, 22 sends it doubled (101 gives 202), and 68
    // sends it times one and a half, with 151.5 giving 152 and 154.5 giving 154.
    struct Row {
        const char* button;
        const char* key;
        const char* meter;
        int first, count;
        bool two;
        int tempo101, tempo103;  // the tempo sent for a spinner at 101 and at 103
    } rows[] = {
        {"Label15a", "score1", "44", 1, 40, false, 101, 103},    {"Label12a", "score2", "44", 1, 96, false, 101, 103},
        {"Label18a", "score3", "44", 1, 144, false, 101, 103},   {"Label23a", "score4", "44", 1, 184, false, 101, 103},
        {"Label30a", "score5", "44", 1, 240, false, 101, 103},   {"Label38a", "score6", "44", 1, 304, false, 101, 103},
        {"Label43a", "score7", "44", 1, 344, false, 101, 103},   {"Label46a", "score8", "44", 1, 368, false, 101, 103},
        {"LabelB1", "score9", "22", 465, 32, false, 202, 206},   {"LabelB2", "score10", "22", 465, 64, false, 202, 206},
        {"LabelB3", "score11", "22", 465, 96, false, 202, 206},  {"LabelT1", "score12", "68", 369, 32, false, 152, 154},
        {"LabelT2", "score13", "68", 369, 64, false, 152, 154},  {"LabelT3", "score14", "68", 369, 96, false, 152, 154},
        {"Label15b", "1", "44", 1, 40, true, 101, 103},          {"Label12b", "1", "44", 1, 96, true, 101, 103},
        {"Label18b", "1", "44", 1, 144, true, 101, 103},         {"Label23b", "1", "44", 1, 184, true, 101, 103},
        {"Label30b", "1", "44", 1, 240, true, 101, 103},         {"Label38b", "1", "44", 1, 304, true, 101, 103},
        {"Label43b", "1", "44", 1, 344, true, 101, 103},         {"Label46b", "1", "44", 1, 368, true, 101, 103},
        {"LabelB4", "2", "22", 465, 32, true, 202, 206},         {"LabelB5", "2", "22", 465, 64, true, 202, 206},
        {"LabelB6", "2", "22", 465, 96, true, 202, 206},         {"LabelT4", "3", "68", 369, 32, true, 152, 154},
        {"LabelT5", "3", "68", 369, 64, true, 152, 154},         {"LabelT6", "3", "68", 369, 96, true, 152, 154},
    };
    // The table must match the program's list both in size and in names (the set drops
    // duplicates), so adding or removing a button in the program fails here first.
    ASSERT_EQ(games::gameButtons().size(), std::size(rows));
    std::set<QString> names;
    for (const games::GameButton& b : games::gameButtons())
        names.insert(QString::fromLatin1(b.button));
    EXPECT_EQ(names.size(), std::size(rows)) << "every button has a row of its own";

    auto& f = screen();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.button);
        // The button must exist in the program's table, and its pool must equal the row's pool.
        ASSERT_NE(games::gameButton(r.button), nullptr);
        EXPECT_EQ(games::gameButton(r.button)->pool.first, r.first);
        EXPECT_EQ(games::gameButton(r.button)->pool.count, r.count);
        // A game left in any state before: the other layout, a stale countdown.
        games::launchGame(*games::gameButton(r.two ? "LabelT2" : "LabelB6"), menu().menu());
        // A stale duration box and countdown: a two-player launch must keep them, and a one-player
        // launch must overwrite both with 300.
        f.Text_chrono->setText("120");
        f.Label_timer->setCaption("57");

        // 103 comes before 101 so the second reading cannot be the value left by the first. Each
        // click draws again, and the checks below see the second launch.
        f.UpDown_Tempo->setValue(103);
        EXPECT_DOUBLE_EQ(tempoOf([&] { click(r.button); }), r.tempo103);
        f.UpDown_Tempo->setValue(101);
        EXPECT_DOUBLE_EQ(tempoOf([&] { click(r.button); }), r.tempo101);

        // One-player rows write score1..score14, and two-player rows write 1, 2 or 3 by meter.
        EXPECT_EQ(menuLabel("Label_NN").Caption(), r.key);
        EXPECT_EQ(f.Label_mesure->Caption(), r.meter);
        const std::vector<int> figures = cellFigures();
        // 14 distinct figures, each in [first, first + count); for LabelB1 that is 465..496.
        EXPECT_EQ(std::set<int>(figures.begin(), figures.end()).size(), 14u);
        for (int figure : figures) {
            EXPECT_GE(figure, r.first);
            EXPECT_LT(figure, r.first + r.count);
        }
        // Player 2's frames and validations: the two-player flag.
        EXPECT_EQ(f.frame(2, games::kListenCell).Visible(), r.two);
        // Cell 7 stands for the ordinary cells, beside the listen cell above.
        EXPECT_EQ(f.frame(2, 7).Visible(), r.two);
        EXPECT_EQ(f.Label_joueur2->Visible(), r.two);
        EXPECT_EQ(f.J2->Visible(), r.two);
        EXPECT_EQ(f.Label_scoreB->Visible(), r.two);
        // One player: a fixed 300 seconds; two: the box and the countdown as they were.
        EXPECT_EQ(f.Text_chrono->Text(), r.two ? "120" : "300");
        EXPECT_EQ(f.Label_timer->Caption(), r.two ? "57" : "300");
        // The launch, not the layout, locks the duration inputs for one player;
        // TheOnePlayerLayoutLeavesNameScoreAndDurationInputsAlone shows that the layout leaves
        // them as they were.
        EXPECT_EQ(f.Text_chrono->Enabled(), r.two);
        EXPECT_EQ(f.UpDown_chrono->Enabled(), r.two);
        // A name caption is the name box's text followed by " :", as EmptyNamesGiveABlankAndAColon
        // shows with empty boxes.
        EXPECT_EQ(f.J1->Caption(), "Alice :");
        if (r.two)
            EXPECT_EQ(f.J2->Caption(), "Bruno :");
        EXPECT_TRUE(f.isVisible());
        // Written by the layout step; EachLayoutOpensTheDemoGateAndSendsTheTempoOfTheKeyLast
        // checks that it is rewritten on each call.
        EXPECT_EQ(menuLabel("Label_instruments").Caption(), "ok");
    }
}

// The buttons cover the three meters and both player counts, and each launch must show the beat
// picture of its own series.
TEST_F(GameLauncher, TheBeatPictureIsTheSeriesOne)
{
    for (const char* button : {"Label30a", "LabelB2", "LabelT6", "Label43b", "LabelB4", "LabelT1"}) {
        const games::GameButton& row = *games::gameButton(button);
        click(button);
        EXPECT_EQ(on<forms::Image>("Image_note").Picture().toImage(),
                  menu().menu().beatPicture(row.series).Picture().toImage())
            << button;
    }
    // The two pictures differ, so the comparisons above would fail if a launch showed the wrong
    // series' picture.
    EXPECT_NE(menu().menu().Image_noire.Picture().toImage(), menu().menu().Image_blanche.Picture().toImage());
}

TEST_F(GameLauncher, CursorsStartOnTheListenCellAndEveryOtherFrameIsWhite)
{
    auto& f = screen();
    // LabelT4 is a two-player launch, so player 2's frames are in play before they are moved.
    click("LabelT4");
    // Frames left anywhere by a game.
    for (int p = 1; p <= 2; ++p)
        cursorTo(p, 9);
    // A cursor colour left on a frame the cursor is not on must be whitened as well.
    f.frame(1, 3).setBorderColor(Form_jeux::kCursor1);
    // LabelB5, another two-player launch, must put both cursors back and whiten every other frame.
    click("LabelB5");
    for (int p = 1; p <= 2; ++p) {
        EXPECT_EQ(f.cursorCell(p), games::kListenCell) << p;
        // Starts at 1 because cell 0 is the listen cell, which now holds the cursor.
        for (int cell = 1; cell < games::kCellCount; ++cell)
            EXPECT_EQ(f.frame(p, cell).BorderColor(), Form_jeux::kWhite) << p << " " << cell;
    }
    // One player: player 1's frames reset; player 2's keep their colours, hidden.
    cursorTo(1, 9);
    cursorTo(2, 9);
    // Label12a is a one-player launch.
    click("Label12a");
    EXPECT_EQ(f.cursorCell(1), games::kListenCell);
    // The launch does not reset player 2's frame, so it keeps the cursor colour cursorTo gave it;
    // it is only hidden.
    EXPECT_EQ(f.frame(2, 9).BorderColor(), Form_jeux::kCursor2);
    EXPECT_FALSE(f.frame(2, 9).Visible());
}

TEST_F(GameLauncher, EmptyNamesGiveABlankAndAColon)
{
    // Empties the three name boxes on the menu.
    for (const char* box : {"Text_nom1", "Text_nom2", "Text_nom3"})
        menu().control<forms::TextBox>(box).setText("");
    // LabelT1 is one-player, so only J1 is written.
    click("LabelT1");
    EXPECT_EQ(screen().J1->Caption(), " :");
    // Label46b is two-player, so J1 and J2 both take the empty names.
    click("Label46b");
    EXPECT_EQ(screen().J1->Caption(), " :");
    EXPECT_EQ(screen().J2->Caption(), " :");
}

TEST_F(GameLauncher, WhileTheMenuLoadsAQuarterNoteButtonStopsAfterTheLayout)
{
    auto& f = screen();
    // A one-player 22 launch fills the cells and sets the meter to 22, the state the stopped
    // launch must leave alone.
    click("LabelB1");
    const std::vector<int> before = cellFigures();
    // With the screen hidden and Label_jeux hidden, a quarter-note button writes its key and the
    // layout, then returns.
    f.Hide();
    menuLabel("Label_jeux").setVisible(false);
    click("Label18b");
    EXPECT_EQ(menuLabel("Label_NN").Caption(), "1");
    EXPECT_TRUE(on("Check_prof_V2").Visible()) << "the two-player layout is applied";
    // The meter, the figures and the screen's visibility all stay as LabelB1 left them, so nothing
    // after the layout ran.
    EXPECT_EQ(f.Label_mesure->Caption(), "22");
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(cellFigures(), before);
    // The half-note and 6/8 buttons test no flag.
    click("LabelT2");
    // LabelT2 writes its meter and shows the screen even with Label_jeux still hidden.
    EXPECT_EQ(f.Label_mesure->Caption(), "68");
    EXPECT_TRUE(f.isVisible());
}

TEST_F(GameLauncher, EachLaunchDrawsAnewAndShowsEachCellsPicture)
{
    auto& f = screen();
    std::vector<std::vector<int>> draws;
    for (int i = 0; i < 3; ++i) {
        // Label46a has the largest pool, 368 figures.
        click("Label46a");
        draws.push_back(cellFigures());
        for (int k = 1; k <= 14; ++k) {
            const QImage shown = on<forms::Image>(("Image" + std::to_string(k)).c_str()).Picture().toImage();
            EXPECT_FALSE(shown.isNull()) << k;
            // Both sides are converted to ARGB32, so the comparison looks at pixels and not at the
            // stored image format.
            EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32),
                      games::figurePicture(draws.back()[size_t(k - 1)]).convertToFormat(QImage::Format_ARGB32))
                << k;
        }
    }
    // Passes when any two successive draws differ; a single repeat among the three draws does not
    // fail the test.
    EXPECT_TRUE(draws[0] != draws[1] || draws[1] != draws[2]);
    (void)f;
}

// ---- Pictures, decoded in memory -----------------------------------------------

TEST_F(GameLauncher, NoFileAppearsInTheCurrentFolderDuringALaunch)
{
    const QString here = QDir::currentPath();
    // The fixture runs with its temporary folder as the current folder, so the checks below look
    // at that folder.
    ASSERT_EQ(QDir(here).canonicalPath(), QDir(folder.path()).canonicalPath());
    // A file of that name left by someone else is no business of the launcher.
    {
        QFile old(folder.filePath("x.tmp"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("kept");
    }
    // The listing includes hidden entries, so a hidden temporary file would also be caught.
    const QStringList before = QDir(here).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    struct stat s0 {};
    // The folder's modification time is taken before the launches, to the nanosecond.
    ASSERT_EQ(stat(here.toLocal8Bit().constData(), &s0), 0);
    for (const char* button : {"Label15a", "LabelB6", "LabelT4"})
        click(button);
    struct stat s1 {};
    ASSERT_EQ(stat(here.toLocal8Bit().constData(), &s1), 0);
    // A file made and removed within the launch would still change the folder's time.
    EXPECT_EQ(s1.st_mtim.tv_sec, s0.st_mtim.tv_sec);
    EXPECT_EQ(s1.st_mtim.tv_nsec, s0.st_mtim.tv_nsec);
    EXPECT_EQ(QDir(here).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    // The file made before the launches is still there, with its content unchanged.
    QFile old(folder.filePath("x.tmp"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "kept");
}

TEST_F(GameLauncher, APictureThatCannotBeReadShowsTheBlankOneAndIsLogged)
{
    // Static, because the handler below captures nothing: only a lambda without captures converts
    // to the plain function pointer that qInstallMessageHandler takes.
    static QStringList warnings;
    warnings.clear();
    // Keeps only warnings; the previous handler is returned, so it can be put back.
    const auto previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg)
            warnings << text;
    });
    const QImage blank = games::figurePicture(0);  // picture 100 is the blank one
    // A figure whose picture does not exist must give the blank picture and exactly one warning.
    const QImage missing = games::figurePicture(700);
    const QImage figure = games::figurePicture(465);
    // The handler is restored before any ASSERT, so a failing assertion that leaves the test early
    // cannot leave the capture installed.
    qInstallMessageHandler(previous);
    ASSERT_FALSE(blank.isNull());
    EXPECT_EQ(missing, blank);
    EXPECT_NE(figure, blank);
    // Exactly one warning in all, from the missing figure; the blank and the real figure produce
    // none.
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains("700")) << warnings[0].toStdString();
}

// A game whose pictures cannot all be read opens with the blank picture in
// their place, and says so once, naming them.
TEST_F(GameLauncher, AGameWhosePicturesCannotBeReadSaysSoOnceNamingThem)
{
    auto& f = screen();
    click("LabelB4");
    // messages is the fixture's record of the messages shown to the player.
    EXPECT_TRUE(messages.empty()) << "every picture of a real game reads";

    const QImage blank = games::figurePicture(0);
    games::GameButton row = *games::gameButton("LabelB4");
    row.pool = {555, 14};  // figures 555..568: pictures 655..660 exist, 661..668 do not
    // A copy of the row with a changed pool is launched, so the program's own table is left as it
    // was.
    games::launchGame(row, menu().menu());
    ASSERT_EQ(messages.size(), 1u);
    int blanks = 0;
    for (int k = 1; k <= 14; ++k) {
        const int figure = f.c<forms::Label>(("NB" + QByteArray::number(k)).constData()).Caption().toInt();
        // A pool of 14 over 14 cells draws every figure once, so 555..560 (pictures 655..660)
        // read, and the 8 figures 561..568 do not.
        const bool readable = figure <= 560;
        const QString picture = QString::number(figure + 100);
        // The one message names a picture number (figure + 100) exactly when that picture cannot
        // be read.
        EXPECT_EQ(messages[0].contains(picture), !readable) << picture.toStdString();
        if (!readable) {
            ++blanks;
            EXPECT_EQ(f.c<forms::Image>(("Image" + QByteArray::number(k)).constData()).Picture().toImage().convertToFormat(QImage::Format_ARGB32), blank.convertToFormat(QImage::Format_ARGB32)) << k;
        }
    }
    // 568 - 560 = 8 cells fall back to the blank picture.
    EXPECT_EQ(blanks, 8);
    EXPECT_TRUE(f.isVisible()) << "the game still opens";
}

// That message is in the player's language.
TEST_F(GameLauncher, TheMessageOnPicturesThatCannotBeReadIsInThePlayersLanguage)
{
    // The whole message expected for each language, with its list of pictures.
    const struct {
        const char* language;
        const char* text;
    } cases[] = {
        {"anglais", "These figure pictures cannot be read; they stay blank: 661, 662, 663, 664, 665, 666, 667, 668"},
        {"italien", "Queste immagini di figure non possono essere lette; restano bianche: "
                    "661, 662, 663, 664, 665, 666, 667, 668"},
        {"allemand", "Diese Figurenbilder können nicht gelesen werden; sie bleiben leer: "
                     "661, 662, 663, 664, 665, 666, 667, 668"},
    };
    games::GameButton row = *games::gameButton("LabelB4");
    row.pool = {555, 14};  // figures 555..568 in order: pictures 661..668 do not exist
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        chooseLanguage(c.language);
        // Cleared for each language, so each case sees only the message of its own launch.
        messages.clear();
        // drawsInOrder(14) makes the draw give the pool in order, so the list of pictures in the
        // message is fixed.
        games::launchGame(row, menu().menu(), drawsInOrder(14));
        EXPECT_EQ(messages, std::vector<QString>{QString::fromUtf8(c.text)});
    }
}

// ---- Layouts for one and two players ---------------------------------------------

namespace {

// Every property the two layouts write, by control.
std::map<QString, QString> layoutState(const Form_jeux& f)
{
    // Maps each control name to a string of its properties, so two layouts compare as one map.
    std::map<QString, QString> out;
    for (const char* set : engine::kSoundSets) {
        // The prof set's preview control takes the name jaune; every other set uses its own name.
        const QString theme = QLatin1String(set) == QLatin1String("prof") ? "jaune" : set;
        for (const char* kind : {"V", "F"}) {
            // For each set and kind: player 1's switch, player 2's switch (suffix 2) and the
            // preview control.
            for (const QString& name : {QStringLiteral("Check_%1_%2").arg(set, kind),
                                        QStringLiteral("Check_%1_%2").arg(set, kind) + "2",
                                        QStringLiteral("Son_%1_%2").arg(theme, kind)}) {
                const auto& c = f.control<forms::Control>(name);
                // Left position and visibility.
                out[name] = QStringLiteral("%1 %2").arg(c.Left()).arg(c.Visible());
            }
        }
    }
    // Visibility, enabled state and height of the controls that depend on the number of players.
    for (const char* name : {"Label_testb", "Label_test2", "lstJoySticks", "lstJoySticksB", "Frame_manette2",
                             "Label_chronometre", "Text_chrono", "UpDown_chrono", "J2", "Label_scoreB"}) {
        const auto& c = f.control<forms::Control>(QString::fromLatin1(name));
        // The enabled state is recorded too, so a layout that changed the duration inputs would
        // show up here.
        out[name] = QStringLiteral("%1 %2 %3").arg(c.Visible()).arg(c.Enabled()).arg(c.Height());
    }
    return out;
}

} // namespace

TEST_F(GameLauncher, OneThenTwoThenOnePlayerRestoresEveryControlTheLayoutsTouch)
{
    auto& f = screen();
    const auto gameMenu = menu().menu();
    // Run twice, so that a layout whose result depends on the state before it would show here.
    games::layOutForPlayers(gameMenu, f, false);
    const auto one = layoutState(f);
    games::layOutForPlayers(gameMenu, f, false);
    EXPECT_EQ(layoutState(f), one) << "running it twice gives the same panel";

    // A sample of the one-player positions: a player-2 switch is hidden, the joystick list is 870
    // high and the duration box is hidden.
    EXPECT_EQ(on("Check_prof_V").Left(), 600);
    EXPECT_EQ(on("Check_coq_F").Left(), 6540);
    EXPECT_EQ(on("Son_jaune_V").Left(), 840);
    EXPECT_EQ(on("Son_coq_F").Left(), 6780);
    EXPECT_EQ(on("Check_cheval_V2").Left(), 2700);
    EXPECT_FALSE(on("Check_cheval_V2").Visible());
    EXPECT_EQ(on("lstJoySticks").Height(), 870);
    EXPECT_FALSE(on("Text_chrono").Visible());

    games::layOutForPlayers(gameMenu, f, true);
    const auto two = layoutState(f);
    games::layOutForPlayers(gameMenu, f, true);
    EXPECT_EQ(layoutState(f), two);
    // In two-player mode eight sets share four columns: set k and set k + 4 take the same column.
    const int switchLefts[] = {480, 2460, 4440, 6420};
    const int previewLefts[] = {960, 2940, 4920, 6900};
    for (int column = 0; column < 4; ++column) {
        for (const char* set : {engine::kSoundSets[size_t(column)], engine::kSoundSets[size_t(column + 4)]}) {
            EXPECT_EQ(on(("Check_" + std::string(set) + "_F").c_str()).Left(), switchLefts[column]) << set;
            EXPECT_TRUE(on(("Check_" + std::string(set) + "_F2").c_str()).Visible()) << set;
        }
    }
    // The first column's preview control is Son_jaune, the prof set's.
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(on(("Son_" + std::string(column == 0 ? "jaune" : engine::kSoundSets[size_t(column)]) + "_V").c_str())
                      .Left(),
                  previewLefts[column]);
    // ordinateur's F preview takes 960, the first column's left.
    EXPECT_EQ(on("Son_ordinateur_F").Left(), 960);
    // With two players the joystick list is 420 high, against 870 for one player.
    EXPECT_EQ(on("lstJoySticks").Height(), 420);
    for (const char* name : {"lstJoySticksB", "Label_testb", "Label_test2", "Frame_manette2", "Label_chronometre",
                             "Text_chrono", "UpDown_chrono"})
        EXPECT_TRUE(on(name).Visible()) << name;

    games::layOutForPlayers(gameMenu, f, false);
    // Back to one player, every recorded property returns to its first value.
    EXPECT_EQ(layoutState(f), one);
}

TEST_F(GameLauncher, TheOnePlayerLayoutLeavesNameScoreAndDurationInputsAlone)
{
    auto& f = screen();
    const auto gameMenu = menu().menu();
    for (bool enabled : {false, true})
        for (bool shown : {false, true}) {
            f.Text_chrono->setEnabled(enabled);
            f.UpDown_chrono->setEnabled(enabled);
            f.J2->setVisible(shown);
            f.Label_scoreB->setVisible(shown);
            f.J2->setCaption("Bruno :");
            games::layOutForPlayers(gameMenu, f, false);
            EXPECT_EQ(f.Text_chrono->Enabled(), enabled);
            EXPECT_EQ(f.UpDown_chrono->Enabled(), enabled);
            EXPECT_EQ(f.J2->Visible(), shown);
            EXPECT_EQ(f.Label_scoreB->Visible(), shown);
            EXPECT_EQ(f.J2->Caption(), "Bruno :");
        }
}

TEST_F(GameLauncher, TheTwoPlayerLayoutShowsPlayerTwosScoreOnlyWithTheScoreOptionOn)
{
    auto& f = screen();
    const auto gameMenu = menu().menu();
    for (bool scoreShown : {false, true}) {
        // LabelB2 is a one-player launch: J2 and Label_scoreB are hidden and the duration is 300.
        click("LabelB2");  // one player: J2 and Label_scoreB hidden
        // Option_RO shows player 2's score and Option_RN hides it.
        on<forms::OptionButton>(scoreShown ? "Option_RO" : "Option_RN").setValue(true);
        // The two-player layout enables the duration inputs but leaves the 300 written by the
        // launch.
        games::layOutForPlayers(gameMenu, f, true);
        EXPECT_EQ(f.J2->Visible(), scoreShown);
        EXPECT_EQ(f.Label_scoreB->Visible(), scoreShown);
        EXPECT_TRUE(f.Text_chrono->Enabled());
        EXPECT_TRUE(f.UpDown_chrono->Enabled());
        EXPECT_EQ(f.Text_chrono->Text(), "300") << "the two-player layout writes no duration";
    }
}

TEST_F(GameLauncher, EachLayoutOpensTheDemoGateAndSendsTheTempoOfTheKeyLast)
{
    auto& f = screen();
    const auto gameMenu = menu().menu();
    // Spinner 101 with key score13 (LabelT2's, meter 68) must send 152, as in the button table.
    f.UpDown_Tempo->setValue(101);
    menuLabel("Label_NN").setCaption("score13");
    // true is run twice, to check that a repeated two-player layout also sends the tempo.
    for (bool two : {false, true, true}) {
        // Reset before each call, so the "ok" checked below must come from this call.
        menuLabel("Label_instruments").setCaption("Label1");
        EXPECT_DOUBLE_EQ(tempoOf([&] { games::layOutForPlayers(gameMenu, f, two); }), 152) << two;
        EXPECT_EQ(menuLabel("Label_instruments").Caption(), "ok");
    }
    // A key that is no game key sends nothing.
    menuLabel("Label_NN").setCaption("12");
    // The sentinel reads back unchanged, so no tempo was sent.
    EXPECT_DOUBLE_EQ(tempoOf([&] { games::layOutForPlayers(gameMenu, f, false); }), kSentinel);
}

// ---- What earlier games leave ---------------------------------------------------

// A two-player launch leaves the countdown as it is, so a game left mid-way
// shows its countdown until the next start; a one-player launch writes "300". Nothing starts the left game's clock again,
// not even the options panel opened and closed before the start.
TEST_F(GameLauncher, ATwoPlayerLaunchLeavesAStaleCountdownAsItWas)
{
    const struct {
        const char* button;
        const char* countdown;  // right after the launch
        const char* duration;   // the duration box after the launch
    } rows[] = {
        {"LabelT5", "17", "90"},  {"LabelB4", "17", "90"},   {"Label46b", "17", "90"},
        {"LabelT1", "300", "300"}, {"Label15a", "300", "300"},
    };
    auto& f = screen();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.button);
        // A two-player game of 90 seconds, left with 17 seconds to go.
        click("LabelT4");
        f.Text_chrono->setText("90");
        // After 73 seconds a 90-second game shows 17.
        start();
        seconds(73);
        ASSERT_EQ(f.Label_timer->Caption(), "17");
        // Leaving the game stops Timer2, the clock that counts down.
        f.Image_retour_Click();
        ASSERT_FALSE(f.Timer2->Enabled());

        click(r.button);
        EXPECT_EQ(f.Label_timer->Caption(), r.countdown);
        EXPECT_EQ(f.Text_chrono->Text(), r.duration);
        EXPECT_FALSE(f.Timer2->Enabled());
        // The clock stays stopped, so five more seconds leave the countdown where the launch put
        // it.
        seconds(5);
        EXPECT_EQ(f.Label_timer->Caption(), r.countdown) << "the left game's clock does not run";

        // The options panel opened and closed: its opening paused no clock, so
        // its closing starts none; the countdown then shows the duration box.
        f.Label_option_Click();
        EXPECT_FALSE(f.optionsPanel().pausedClock());
        seconds(2);
        f.Image_cacher_options_Click();
        EXPECT_FALSE(f.Timer2->Enabled());
        seconds(5);
        // After the panel closes, the countdown shows the duration box (90 or 300).
        EXPECT_EQ(f.Label_timer->Caption(), r.duration);

        // The start counts the whole duration down.
        start();
        EXPECT_EQ(f.Label_timer->Caption(), r.duration);
        seconds(1);
        // One second after the start, the countdown is the duration minus 1: 89 or 299.
        EXPECT_EQ(f.Label_timer->Caption().toInt(), QString(r.duration).toInt() - 1);
        f.Label_arret_Click();
    }
}

TEST_F(GameLauncher, TheOnePlayerDurationIsNotStoredAsThePlayersOwn)
{
    auto& f = screen();
    // The fixture's stored duration is 120.
    ASSERT_EQ(record["chrono"], "120");
    click("LabelB3");
    ASSERT_EQ(f.Text_chrono->Text(), "300");
    f.Label_option_Click();
    // Closing the options panel must not store the one-player 300 as the player's duration.
    f.Image_cacher_options_Click();
    EXPECT_EQ(record["chrono"], "120");
    EXPECT_EQ(f.Text_chrono->Text(), "300") << "the game still lasts 300 seconds";
}

TEST_F(GameLauncher, AOnePlayerGameAfterATwoPlayerOneClearsTheTwoPlayerState)
{
    auto& f = screen();
    // A two-player game (Label23b) followed by a one-player game (LabelT2).
    click("Label23b");
    click("LabelT2");
    EXPECT_FALSE(f.frame(2, games::kListenCell).Visible());
    EXPECT_FALSE(f.Label_joueur2->Visible());
    EXPECT_FALSE(on("Check_prof_V2").Visible());
    EXPECT_FALSE(on("lstJoySticksB").Visible());
    EXPECT_EQ(f.Text_chrono->Text(), "300");
    EXPECT_FALSE(f.Text_chrono->Enabled());
    // Player 2's keys do nothing; the game ends on the high-score side.
    start();
    // Player 2's cursor is moved onto the asked cell, then player 2 presses validate (keypad 0).
    cursorTo(2, f.Label_question->Caption().toInt());
    press(Qt::Key_0, Qt::KeypadModifier);
    // Player 2 scores nothing, because player 2 plays no part in a one-player game.
    EXPECT_EQ(f.Label_scoreB->Caption(), "0");
    // The fixed 300 seconds run out.
    seconds(300);
    ASSERT_EQ(endings.size(), 1u);
    EXPECT_FALSE(endings[0].twoPlayers);
    // The game ends as a one-player game under LabelT2's key, score13.
    EXPECT_EQ(endings[0].launchKey, "score13");
}

// ---- The draw ----------------------------------------------------------------

TEST(FigureDraw, ADuplicateRedrawsOnlyItsOwnSlot)
{
    // Figures 1..368.
    const FigurePool pool{1, 368};
    const int first[] = {10, 20, 30, 40, 50, 60, 70, 80};
    Script script;
    for (int f : first)
        script.values.push_back(rFor(pool, f));
    // Slot 9 draws 30 and then 80, both already taken, so it draws again each time until 90 is
    // new.
    script.values.push_back(rFor(pool, 30));  // slot 9 repeats slot 3
    script.values.push_back(rFor(pool, 80));  // and slot 8
    script.values.push_back(rFor(pool, 90));  // then takes a new figure
    for (int f : {100, 110, 120, 130, 140})
        script.values.push_back(rFor(pool, f));
    const auto drawn = drawFigures(pool, script.source());
    // The first eight slots keep their figures, so only the repeating slot draws again.
    EXPECT_EQ(drawn, (games::DrawnFigures{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140}));
    // All 14 values are used, none left over: 13 slots took one value each and slot 9 took three.
    EXPECT_EQ(script.taken, script.values.size());
}

TEST(FigureDraw, ThePoolsEdges)
{
    // Edge r values and the figures they must give: r = 0 gives the pool's first figure, r just
    // below 1 gives its last, and 0.5 in {465, 96} gives 465 + 48 = 513.
    struct Case {
        FigurePool pool;
        double r;
        int figure;
    } cases[] = {
        {{1, 368}, 0.0, 1},        {{1, 368}, std::nextafter(1.0, 0.0), 368}, {{465, 32}, 0.0, 465},
        {{465, 32}, 0.99999, 496}, {{369, 96}, std::nextafter(1.0, 0.0), 464}, {{465, 96}, 0.5, 513},
    };
    for (const Case& c : cases) {
        // Slot 1 takes r; the others take draws that avoid it.
        Script script{{c.r}};
        // The other 13 slots get first + 1..first + 13 when slot 1 took the first figure, and
        // first..first + 12 otherwise, so none of them repeats slot 1 and no value is taken twice.
        for (int k = 1; k < 14; ++k)
            script.values.push_back(rFor(c.pool, c.figure == c.pool.first ? c.pool.first + k : c.pool.first + k - 1));
        // Only slot 1's figure is checked.
        EXPECT_EQ(drawFigures(c.pool, script.source())[0], c.figure) << c.pool.first << " " << c.r;
    }
}

TEST(FigureDraw, APoolOfFourteenGivesAPermutationAndASmallerOneIsRefused)
{
    // A fixed seed makes the 20 draws repeat from run to run.
    shell::random().seed(7);
    const FigurePool pool{465, 14};
    // With exactly 14 figures in the pool, every draw must use all 14 once.
    for (int i = 0; i < 20; ++i) {
        const auto drawn = drawFigures(pool, games::reseededDraw);
        EXPECT_EQ(std::set<int>(drawn.begin(), drawn.end()),
                  (std::set<int>{465, 466, 467, 468, 469, 470, 471, 472, 473, 474, 475, 476, 477, 478}));
    }
    // A pool of fewer than 14 figures cannot fill the cells, and drawFigures throws
    // invalid_argument.
    EXPECT_THROW(drawFigures({1, 13}, games::reseededDraw), std::invalid_argument);
}

TEST(FigureDraw, TwoGamesInARowDrawIndependentlyAndEachOverwritesAllFourteen)
{
    // The smallest pools of each series and the largest. A draw that avoided the
    // previous game's figures would never share one with it (two free draws from
    // 32 or 40 figures share none in 29 pairs in a row with a chance far below
    // one in 10^90); a draw that kept the previous game's slots would give its
    // figures again.
    struct Case {
        FigurePool pool;
        // The pool's last figure, first + count - 1.
        int last;
    } cases[] = {{{465, 32}, 496}, {{369, 32}, 400}, {{1, 40}, 40}, {{1, 368}, 368}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pool.first);
        std::set<int> previous;
        int sharing = 0;
        for (int game = 0; game < 30; ++game) {
            const auto drawn = drawFigures(c.pool, games::reseededDraw);
            const std::set<int> figures(drawn.begin(), drawn.end());
            EXPECT_EQ(figures.size(), 14u);
            EXPECT_GE(*figures.begin(), c.pool.first);
            EXPECT_LE(*figures.rbegin(), c.last);
            if (game > 0) {
                EXPECT_NE(figures, previous) << "game " << game << " drew the previous game's figures again";
                // Counts the games that share at least one figure with the game before them.
                sharing += std::any_of(figures.begin(), figures.end(), [&](int f) { return previous.count(f) > 0; });
            }
            previous = figures;
        }
        // Sharing is required only for pools of 40 figures or fewer, the case the note above
        // reckons for; the 368-figure pool is checked only for not repeating the previous set.
        if (c.pool.count <= 40)
            EXPECT_GT(sharing, 0) << "no game shared a figure with the game before it";
    }
}

TEST(FigureDraw, AReseedWithAnUnchangedClockGoesOnThroughTheSequence)
{
    // A manual clock that is never advanced, so every reseed sees the same clock value.
    auto clock = std::make_shared<shell::ManualClock>();
    shell::setClock(clock);
    shell::random().seed(1);
    std::set<double> values;
    for (int i = 0; i < 200; ++i)
        values.insert(games::reseededDraw());
    // 200 distinct values: if each reseed restarted the sequence, the same value would come back.
    EXPECT_EQ(values.size(), 200u) << "the same clock value never restarts the generator";
    // A whole draw within one clock tick ends, with 14 distinct figures.
    const auto drawn = drawFigures({465, 32}, games::reseededDraw);
    EXPECT_EQ(std::set<int>(drawn.begin(), drawn.end()).size(), 14u);
    shell::setClock(nullptr);
}
