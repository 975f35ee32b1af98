// The game's screens as one application on a desktop: the real screens on a
// virtual X server with openbox, Alt+Tab and Alt+F4 pressed with xdotool on
// every screen of the road (player screen, menu, exercise, level result,
// games screen with its options panel open, high-score table, listening
// catalogue, two-player result, menu), each made active first as a click on
// it would. After Alt+Tab the same screen is on top and active (Alt+Tab never
// brings another of the game's own screens forward); after Alt+F4 the screen
// its way out leads to is on top; and
// never more than one exercise or game is loaded (shown, running or paused).
#include "DesktopJourney.h"
#include "JourneyPlay.h"

#include "exercise/Form_resultat.h"
#include "exercise/Form_rythme.h"
#include "games/Form_jeux.h"
#include "games/Form_score.h"
#include "games/Form_score2.h"
#include "listen/Form_ecouter.h"
#include "menu/Form_choix_rythme.h"
#include "shell/Screen.h"
#include "startup/Form_resolution.h"

using namespace cad::forms;
using namespace cad::testing;

namespace {

class OneApplicationJourney : public DesktopJourneyTest {
protected:
    void SetUp() override
    {
        DesktopJourneyTest::SetUp();
        if (IsSkipped())
            return;
        const auto previous = modalObserver();
        setModalObserver([this, previous](Form& shown) {
            if (dynamic_cast<Form_resultat*>(&shown) || dynamic_cast<Form_score*>(&shown) ||
                dynamic_cast<Form_score2*>(&shown)) {
                modalSeen.push_back(shown.Name());
                altTabThenAltF4(shown, afterModal);
                return;
            }
            previous(shown);
        });
    }

    // Never more than one exercise or game loaded: shown, running or paused.
    static int exercisesAndGamesLoaded()
    {
        int n = 0;
        const auto count = [&n](Form& f, Timer* clock, Control* panel) {
            n += f.isVisible() || clock->Enabled() || panel->Visible();
        };
        if (isLoaded<Form_rythme>()) {
            Form_rythme& ex = get<Form_rythme>();
            count(ex, ex.Timer2, ex.Picture_option);
        }
        if (isLoaded<Form_jeux>()) {
            Form_jeux& g = get<Form_jeux>();
            count(g, g.Timer2, g.Picture_option);
        }
        return n;
    }

    // Alt+Tab on a screen keeps it on top; Alt+F4 runs its way out, after
    // which `next` (when given) is on top.
    void altTab(Form& f)
    {
        SCOPED_TRACE(f.Name().toStdString());
        ASSERT_TRUE(onTop(f)) << "before Alt+Tab, " << whatIsOnTop();
        activate(f);
        key("alt+Tab");
        EXPECT_TRUE(onTop(f, true)) << "after Alt+Tab, " << whatIsOnTop();
        EXPECT_LE(exercisesAndGamesLoaded(), 1);
    }
    void altF4(Form& f, Form* next)
    {
        const std::string name = f.Name().toStdString();
        SCOPED_TRACE(name);
        ASSERT_TRUE(onTop(f)) << "before Alt+F4, " << whatIsOnTop();
        activate(f);
        QPointer<Form> screen(&f);
        key("alt+F4");
        EXPECT_TRUE(waitFor([&] { return !screen || !screen->isLoaded() || !screen->isVisible(); }))
            << name << " ran its way out";
        if (next)
            EXPECT_TRUE(onTop(*next)) << "after Alt+F4 on " << name << ", " << whatIsOnTop();
        EXPECT_LE(exercisesAndGamesLoaded(), 1);
    }
    void altTabThenAltF4(Form& f, Form* next)
    {
        altTab(f);
        altF4(f, next);
    }

    std::vector<QString> modalSeen;
    Form* afterModal = nullptr;  // the screen on top once a modal screen is left
};

} // namespace

TEST_F(OneApplicationJourney, AltTabAndAltF4OnEveryScreenOfTheRoad)
{
    start();
    create("Léa");
    Form_joueurs& players = get<Form_joueurs>();
    altTab(players);

    Form_choix_rythme& menu = enter("Léa");
    ASSERT_TRUE(menu.isVisible());
    altTab(menu);

    // An exercise left by Alt+F4, then one played to its end: the result, left
    // by Alt+F4 too, leaves the menu on top and the finished exercise hidden.
    click(menu.control<Label>("Label_1a").widget());
    Form_rythme& exercise = get<Form_rythme>();
    altTabThenAltF4(exercise, &menu);
    click(menu.control<Label>("Label_1a").widget());
    ASSERT_TRUE(onTop(exercise)) << whatIsOnTop();
    click(exercise.question->widget());
    afterModal = &menu;
    clock->advance(1000 * 1000);
    QCoreApplication::processEvents();
    EXPECT_EQ(modalSeen, std::vector<QString>{"Form_resultat"});
    EXPECT_FALSE(exercise.isVisible()) << "the finished exercise is not left behind the menu";
    EXPECT_TRUE(onTop(menu)) << whatIsOnTop();

    // A two-player game paused by its options panel, left by Alt+F4; a level
    // launched next ends it.
    click(menu.control<Label>("LabelB4").widget());
    Form_jeux& games = get<Form_jeux>();
    ASSERT_TRUE(onTop(games)) << whatIsOnTop();
    click(games.question->widget());
    clock->advance(3000);
    click(games.Label_option->widget());
    ASSERT_TRUE(games.Picture_option->Visible());
    altTabThenAltF4(games, &menu);
    click(menu.control<Label>("Label_1a").widget());
    EXPECT_TRUE(onTop(exercise)) << whatIsOnTop();
    EXPECT_FALSE(games.Picture_option->Visible());
    EXPECT_FALSE(games.Timer2->Enabled());
    EXPECT_EQ(exercisesAndGamesLoaded(), 1);
    altF4(exercise, &menu);

    // A high-score table from the menu.
    click(menu.control<Label>("Label_score9").widget());
    ASSERT_TRUE(isLoaded<Form_score>());
    altTabThenAltF4(get<Form_score>(), &menu);

    // The listening catalogue.
    click(menu.Image_ecoute->widget());
    ASSERT_TRUE(isLoaded<Form_ecouter>());
    altTabThenAltF4(get<Form_ecouter>(), &menu);

    // A one-player game and a two-player game to their ends: the high-score
    // table and the two-player result, each left by Alt+F4, back on the game.
    modalSeen.clear();
    afterModal = &games;
    click(menu.control<Label>("LabelT1").widget());
    ASSERT_TRUE(onTop(games)) << whatIsOnTop();
    click(games.question->widget());
    clock->advance(1000 * 1000);
    QCoreApplication::processEvents();
    click(menu.control<Label>("LabelT4").widget());
    games.Text_chrono->setText("1");
    click(games.question->widget());
    clock->advance(5000);
    QCoreApplication::processEvents();
    EXPECT_EQ(modalSeen, (std::vector<QString>{"Form_score", "Form_score2"}));
    altTabThenAltF4(games, &menu);

    // The menu last: its way out is the quit.
    altTab(menu);
    key("alt+F4");
    EXPECT_TRUE(waitFor([&] { return ends == 1; })) << "the menu's Alt+F4 quits";
}

// The width warning is a fixed dialog: the window manager may offer to
// minimise it, but it stays on the screen (it is the program's only window),
// and it offers no maximise.
TEST_F(OneApplicationJourney, TheWidthWarningStaysOnTheScreenAndCannotBeMaximised)
{
    cad::shell::setScreenSize(640, 480);
    Form_resolution& warning = get<Form_resolution>();
    ASSERT_TRUE(onTop(warning)) << whatIsOnTop();
    const QString id = QString::number(warning.winId());
    const QString actions = tool("xprop", {"-id", id, "_NET_WM_ALLOWED_ACTIONS"});
    EXPECT_TRUE(actions.contains("_NET_WM_ACTION_CLOSE")) << actions.toStdString();
    EXPECT_FALSE(actions.contains("MAXIMIZE")) << actions.toStdString();
    // What the window asks of any window manager: its Motif hints allow
    // neither minimise nor maximise, as function or as button, and keep the
    // close. Openbox honours only part of them; others honour all.
    const QString motif = tool("xprop", {"-id", id, "_MOTIF_WM_HINTS"});
    const QStringList fields = motif.section('=', 1).split(',', Qt::SkipEmptyParts);
    ASSERT_GE(fields.size(), 3) << motif.toStdString();
    bool ok[3] = {};
    const uint flags = fields[0].trimmed().toUInt(&ok[0], 0);
    const uint functions = fields[1].trimmed().toUInt(&ok[1], 0);
    const uint decorations = fields[2].trimmed().toUInt(&ok[2], 0);
    ASSERT_TRUE(ok[0] && ok[1] && ok[2]) << motif.toStdString();
    EXPECT_EQ(flags & 0x3u, 0x3u) << "functions and decorations both given: " << motif.toStdString();
    EXPECT_EQ(functions & (0x01u | 0x08u | 0x10u), 0u) << "no all, minimise or maximise function: " << motif.toStdString();
    EXPECT_NE(functions & 0x20u, 0u) << "the close function: " << motif.toStdString();
    EXPECT_EQ(decorations & (0x01u | 0x20u | 0x40u), 0u) << "no all, minimise or maximise button: " << motif.toStdString();
    EXPECT_NE(decorations & 0x08u, 0u) << "a title bar: " << motif.toStdString();
    // The window manager takes it off the screen each time.
    UnmapWatch taken(warning.winId());
    for (int round = 0; round < 2; ++round) {
        activate(warning);
        const int before = taken.seen;
        tool("xdotool", {"windowminimize", id});
        ASSERT_TRUE(waitFor([&] { return taken.seen > before; })) << "the window manager minimised it";
        EXPECT_TRUE(waitFor([&] {
            return tool("xwininfo", {"-id", id}).contains("IsViewable") && warning.isVisible() &&
                   !(warning.windowState() & Qt::WindowMinimized);
        })) << "minimised, round " << round << ": " << tool("xwininfo", {"-id", id}).toStdString();
        EXPECT_TRUE(onTop(warning, true)) << whatIsOnTop();
    }
}
