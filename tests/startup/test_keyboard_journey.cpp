// The keyboard stays with the game on a desktop: the real screens on a virtual
// X server with openbox. Every screen of the road is closed by its own way out
// (a click on it) and by Alt+F4; after each close the screen below is the
// active window and has the keyboard focus, and the next key pressed on the
// desktop, without a click, acts on it: a letter goes into the player
// screen's password box, an arrow moves the exercise's answer cursor, and on
// the menu and the finished game, which have no key of their own, the key
// reaches the screen. Another program brought forward and then left by
// Alt+Tab, or closed, gives the keyboard back to the game's screen on top. A
// message box that the window manager minimises comes straight back with the
// keyboard, and its close leaves the keyboard to the screen below.
#include "DesktopJourney.h"
#include "JourneyPlay.h"

#include "exercise/Form_resultat.h"
#include "exercise/Form_rythme.h"
#include "games/Form_jeux.h"
#include "games/Form_score.h"
#include "games/Form_score2.h"
#include "listen/Form_ecouter.h"
#include "menu/Form_choix_rythme.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>

using namespace cad::forms;
using namespace cad::testing;

namespace {

// The screens that keys pressed on the desktop reached, in order.
class KeyWatch : public QObject {
public:
    KeyWatch() { qApp->installEventFilter(this); }
    ~KeyWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && e->spontaneous() && watched->isWidgetType())
            if (auto* form = dynamic_cast<Form*>(static_cast<QWidget*>(watched)->window()))
                reached.push_back(form->Name());
        return false;
    }
    std::vector<QString> reached;
};

class KeyboardJourney : public DesktopJourneyTest {
protected:
    void SetUp() override
    {
        DesktopJourneyTest::SetUp();
        if (IsSkipped())
            return;
        const auto previous = modalObserver();
        setModalObserver([this, previous](Form& shown) {
            if (whileUp)
                whileUp(shown);
            else if (auto* result = dynamic_cast<Form_resultat*>(&shown))
                leave(shown, result->Image_cacher_options);
            else if (auto* scores = dynamic_cast<Form_score*>(&shown))
                leave(shown, scores->Image_cacher_options);
            else if (auto* winner = dynamic_cast<Form_score2*>(&shown))
                leave(shown, winner->Image_cacher_options);
            else
                previous(shown);
        });
    }

    // How the next screen is left: its own way out, or the window manager's close.
    enum class Close { WayOut, AltF4 };
    Close closing = Close::WayOut;

    // Leaves a screen the way `closing` says; `wayOut` is the control whose
    // click is its way out.
    void leave(Form& f, Control* wayOut)
    {
        const std::string name = f.Name().toStdString();
        SCOPED_TRACE(name);
        ASSERT_TRUE(hasKeyboard(f)) << name << " came up with the keyboard, " << whatIsOnTop();
        QPointer<Form> screen(&f);
        if (closing == Close::AltF4)
            key("alt+F4");
        else
            click(wayOut->widget());
        EXPECT_TRUE(waitFor([&] { return !screen || !screen->isLoaded() || !screen->isVisible(); }))
            << name << " ran its way out";
        left.push_back(name);
    }

    // The screen has the keyboard, and a key pressed on the desktop reaches it.
    void keyReaches(Form& f)
    {
        ASSERT_TRUE(hasKeyboard(f)) << "after " << (left.empty() ? "" : left.back()) << ": " << whatIsOnTop();
        KeyWatch watch;
        key("shift");
        EXPECT_TRUE(waitFor([&] { return !watch.reached.empty(); })) << "a key reaches " << f.Name().toStdString();
        EXPECT_EQ(watch.reached, std::vector<QString>{f.Name()});
    }

    // An arrow pressed on the desktop moves the running exercise's cursor.
    void arrowMovesCursor(Form_rythme& exercise)
    {
        ASSERT_TRUE(hasKeyboard(exercise)) << whatIsOnTop();
        const int from = exercise.cursorCell();
        const bool rightEdge = (from - 1) % 3 == 2;
        key(rightEdge ? "Left" : "Right");
        const int to = rightEdge ? from - 1 : from + 1;
        EXPECT_TRUE(waitFor([&] { return exercise.cursorCell() == to; }))
            << "the cursor went from " << from << " to " << exercise.cursorCell() << ", not " << to;
    }

    // An arrow pressed on the desktop picks another player in the player list.
    void arrowPicksPlayer()
    {
        Form_joueurs& players = get<Form_joueurs>();
        ASSERT_TRUE(hasKeyboard(players)) << "after " << (left.empty() ? "" : left.back()) << ": " << whatIsOnTop();
        ASSERT_EQ(players.DBCombo1->ListCount(), 2);
        const int from = players.DBCombo1->ListIndex();
        key(from < 1 ? "Down" : "Up");
        const int to = from < 1 ? from + 1 : from - 1;
        EXPECT_TRUE(waitFor([&] { return players.DBCombo1->ListIndex() == to; }))
            << "the list stayed on row " << players.DBCombo1->ListIndex() << ", not " << to;
    }

    std::vector<std::string> left;  // the screens left, in order
    // What is done with the next screen that comes up, in place of leaving it.
    std::function<void(Form&)> whileUp;
};

const char* closeName(int close) { return close == 0 ? "way out" : "Alt+F4"; }

} // namespace

TEST_F(KeyboardJourney, EveryCloseLeavesTheKeyboardToTheScreenBelow)
{
    start();
    create("Léa");
    create("Max");
    // The new-player screen left on top of the player screen, opened once the
    // player screen has come up, as a player sees it.
    for (int close : {0, 1}) {
        SCOPED_TRACE(closeName(close));
        closing = Close(close);
        ASSERT_TRUE(hasKeyboard(get<Form_joueurs>())) << whatIsOnTop();
        click(get<Form_joueurs>().Command_nouveau->widget());
        Form_nouveau_joueur& newPlayer = holder();
        leave(newPlayer, newPlayer.Label_cancel);
        arrowPicksPlayer();
    }

    Form_choix_rythme& menu = enter("Léa");
    keyReaches(menu);

    for (int close : {0, 1}) {
        SCOPED_TRACE(closeName(close));
        closing = Close(close);

        // An exercise left at once, and one with its options panel open.
        click(menu.control<Label>("Label_1a").widget());
        Form_rythme& exercise = get<Form_rythme>();
        leave(exercise, exercise.Image_retour);
        keyReaches(menu);
        click(menu.control<Label>("Label_1a").widget());
        click(exercise.question->widget());
        click(exercise.Label_option->widget());
        ASSERT_TRUE(exercise.Picture_option->Visible());
        leave(exercise, exercise.Image_retour);
        keyReaches(menu);

        // An exercise played to its end: the level result over the menu.
        click(menu.control<Label>("Label_1a").widget());
        click(exercise.question->widget());
        arrowMovesCursor(exercise);
        clock->advance(1000 * 1000);
        QCoreApplication::processEvents();
        ASSERT_EQ(left.back(), "Form_resultat");
        keyReaches(menu);

        // The games screen left at once; a one-player and a two-player game
        // played to their ends: the high-score table and the two-player
        // result over the games screen.
        click(menu.control<Label>("LabelT1").widget());
        Form_jeux& games = get<Form_jeux>();
        leave(games, games.Image_retour);
        keyReaches(menu);
        click(menu.control<Label>("LabelT1").widget());
        click(games.question->widget());
        clock->advance(1000 * 1000);
        QCoreApplication::processEvents();
        ASSERT_EQ(left.back(), "Form_score");
        keyReaches(games);
        click(menu.control<Label>("LabelT4").widget());
        games.Text_chrono->setText("1");
        click(games.question->widget());
        clock->advance(5000);
        QCoreApplication::processEvents();
        ASSERT_EQ(left.back(), "Form_score2");
        keyReaches(games);
        leave(games, games.Image_retour);
        keyReaches(menu);

        // A high-score table from the menu, and the listening catalogue.
        click(menu.control<Label>("Label_score9").widget());
        Form_score& table = get<Form_score>();
        leave(table, table.Image_cacher_options);
        keyReaches(menu);
        click(menu.Image_ecoute->widget());
        Form_ecouter& listening = get<Form_ecouter>();
        leave(listening, listening.Image_cacher_options);
        keyReaches(menu);
    }

    // The menu's change of player leaves to the player screen.
    click(menu.Image_retour->widget());
    left.push_back("the menu");
    arrowPicksPlayer();
}

TEST_F(KeyboardJourney, AnotherProgramLeftByAltTabOrClosedGivesTheKeyboardBack)
{
    start();
    create("Léa");
    Form_choix_rythme& menu = enter("Léa");
    click(menu.control<Label>("Label_1a").widget());
    Form_rythme& exercise = get<Form_rythme>();
    click(exercise.question->widget());
    arrowMovesCursor(exercise);

    // Another program over the game, made the active one as a click on it does.
    QProcess other;
    other.start("xmessage", {"-geometry", "1000x740+0+0", "another program"});
    ASSERT_TRUE(other.waitForStarted(20000));
    const QString id = tool("xdotool", {"search", "--sync", "--onlyvisible", "--classname", "^xmessage$"})
                           .split('\n')
                           .value(0);
    ASSERT_FALSE(id.isEmpty()) << "the other program's window";
    for (int round = 0; round < 2; ++round) {
        tool("xdotool", {"windowactivate", "--sync", id});
        ASSERT_TRUE(waitFor([&] { return focusedWindow() == id.toULongLong(); })) << whatIsOnTop();
        key("alt+Tab");
        arrowMovesCursor(exercise);
    }

    // The other program active, then the exercise, as a click on it does; the
    // exercise left by Alt+F4: the menu below has the keyboard, not the other
    // program, which had it last before the game.
    tool("xdotool", {"windowactivate", "--sync", id});
    ASSERT_TRUE(waitFor([&] { return focusedWindow() == id.toULongLong(); })) << whatIsOnTop();
    activate(exercise);
    closing = Close::AltF4;
    leave(exercise, exercise.Image_retour);
    keyReaches(menu);
    click(menu.control<Label>("Label_1a").widget());
    click(exercise.question->widget());
    arrowMovesCursor(exercise);

    // The other program active, then closed.
    tool("xdotool", {"windowactivate", "--sync", id});
    ASSERT_TRUE(waitFor([&] { return focusedWindow() == id.toULongLong(); })) << whatIsOnTop();
    other.kill();
    other.waitForFinished(20000);
    arrowMovesCursor(exercise);
}

// The level result comes up over the exercise; the player goes to another
// program and comes back with Alt+Tab to the level result, which has the
// keyboard; when it is left (its way out, Alt+F4), the menu below has it, not
// the other program (the window manager's own choice once the screen it gave
// the focus last goes).
TEST_F(KeyboardJourney, AModalScreenBroughtBackByAltTabLeavesTheKeyboardToTheScreenBelow)
{
    start();
    create("Léa");
    Form_choix_rythme& menu = enter("Léa");
    QProcess other;
    QString id;
    for (int close : {0, 1}) {
        SCOPED_TRACE(closeName(close));
        closing = Close(close);
        click(menu.control<Label>("Label_1a").widget());
        Form_rythme& exercise = get<Form_rythme>();
        click(exercise.question->widget());
        arrowMovesCursor(exercise);
        if (id.isEmpty()) {
            other.start("xmessage", {"-geometry", "1000x740+0+0", "another program"});
            ASSERT_TRUE(other.waitForStarted(20000));
            id = tool("xdotool", {"search", "--sync", "--onlyvisible", "--classname", "^xmessage$"})
                     .split('\n')
                     .value(0);
            ASSERT_FALSE(id.isEmpty()) << "the other program's window";
            activate(exercise);
            arrowMovesCursor(exercise);
        }
        const WId otherWindow = id.toULongLong();

        bool seen = false;
        whileUp = [&](Form& shown) {
            seen = true;
            auto& result = dynamic_cast<Form_resultat&>(shown);
            [&] {
                ASSERT_TRUE(hasKeyboard(result)) << whatIsOnTop();
                tool("xdotool", {"windowactivate", "--sync", id});
                // The player has moved to the other program, and the game has seen it.
                ASSERT_TRUE(waitFor([&] { return focusedWindow() == otherWindow && !QApplication::activeWindow(); }))
                    << whatIsOnTop();
                key("alt+Tab");
                leave(result, result.Image_cacher_options);
            }();
            // However the checks went, the level result goes.
            if (result.isVisible())
                click(result.Image_cacher_options->widget());
        };
        clock->advance(1000 * 1000);
        ASSERT_TRUE(waitFor([&] { return seen; })) << "the level ended";
        whileUp = {};
        ASSERT_EQ(left.back(), "Form_resultat");
        keyReaches(menu);
    }
}

// The menu's help with no help file in the game folder: the message box comes
// up over the menu and belongs to it. The window manager minimises it twice
// (as its title bar's button does); each time it is straight back on the
// screen, on top of the menu, with the keyboard, since the menu takes no
// input while the box waits for its button. Its Return closes it, and the
// menu below has the keyboard and takes a click on a level.
TEST_F(KeyboardJourney, AMinimisedMessageBoxComesBackAndItsCloseLeavesTheKeyboardToTheMenu)
{
    start();
    create("Léa");
    Form_choix_rythme& menu = enter("Léa");
    keyReaches(menu);
    ASSERT_FALSE(QFile::exists(path("aide.pdf")));
    setMsgBoxHandler({});  // the real message box

    const auto box = [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); };
    bool shown = false;
    bool closed = false;
    // Runs while the box waits for its button, in its own loop.
    QTimer::singleShot(0, qApp, [&] {
        [&] {
            ASSERT_TRUE(waitFor([&] { return box() && box()->isVisible(); })) << "the message box came up";
            shown = true;
            QMessageBox& b = *box();
            // The window manager takes it off the screen each time.
            UnmapWatch taken(b.winId());
            const QString id = QString::number(b.winId());
            EXPECT_EQ(tool("xprop", {"-id", id, "WM_TRANSIENT_FOR"}),
                      QStringLiteral("WM_TRANSIENT_FOR(WINDOW): window id # 0x%1").arg(qulonglong(menu.winId()), 0, 16))
                << "the box belongs to the menu";
            const auto upWithKeyboard = [&] {
                const auto stack = stacking();
                const auto menuAt = std::find(stack.begin(), stack.end(), menu.winId());
                return tool("xwininfo", {"-id", id}).contains("IsViewable") && b.isVisible() &&
                       tool("xwininfo", {"-id", QString::number(menu.winId())}).contains("IsViewable") &&
                       !(b.windowState() & Qt::WindowMinimized) && !stack.empty() && stack.back() == b.winId() &&
                       menuAt != stack.end() && activeWindow() == b.winId() && focusedWindow() == b.winId() &&
                       QApplication::activeWindow() == &b;
            };
            ASSERT_TRUE(waitFor(upWithKeyboard)) << "the box came up with the keyboard, " << whatIsOnTop();
            for (int round = 0; round < 2; ++round) {
                const int before = taken.seen;
                tool("xdotool", {"windowminimize", id});
                ASSERT_TRUE(waitFor([&] { return taken.seen > before; })) << "the window manager minimised it";
                EXPECT_TRUE(waitFor(upWithKeyboard))
                    << "minimised, round " << round << ": " << whatIsOnTop() << "; "
                    << tool("xwininfo", {"-id", id}).toStdString();
            }
            key("Return");
            EXPECT_TRUE(waitFor([&] { return !b.isVisible(); })) << "Return closed the box";
            closed = true;
        }();
        // However the checks went, the box goes.
        if (QMessageBox* b = box(); b && !closed)
            b->button(QMessageBox::Ok)->click();
    });
    click(menu.Label_aide->widget());
    ASSERT_TRUE(shown);
    ASSERT_TRUE(closed);

    ASSERT_TRUE(hasKeyboard(menu)) << "after the message box: " << whatIsOnTop();
    QWidget* level = menu.control<Label>("Label_1a").widget();
    const QPoint at = level->mapTo(&menu, level->rect().center());
    tool("xdotool", {"mousemove", "--window", QString::number(menu.winId()), QString::number(at.x()),
                     QString::number(at.y()), "click", "1"});
    EXPECT_TRUE(waitFor([] { return isLoaded<Form_rythme>() && get<Form_rythme>().isVisible(); }))
        << "a click on level 1a opened the exercise, " << whatIsOnTop();
}
