// Events: mouse order, disabled controls, the pressed look, keys for the
// screen, timers on the manual clock, DoEvents, the message box and the
// standard error path.
#include "FormsTestSupport.h"

#include "forms/Controls.h"
#include "forms/Keys.h"
#include "forms/Layout.h"

#include <QMessageBox>
#include <QTimer>

using namespace cad::forms;
using cad::testing::ScreensTest;

namespace {

// Board is a 4000 by 3000 form whose rows give one pressable label, an image, a text box and two
// timers, and it keeps every KeyDown it receives as a code and shift pair.
class Board : public Form {
public:
    Board() : Form("Board", 4000, 3000)
    {
        // The rows are static and built once; the timers have no geometry, and their value is the
        // interval in milliseconds, which the tick times in the timer test bear out (400, 800,
        // then 1000).
        static const ControlRow rows[] = {
            {.kind = Kind::Label, .name = "Label_jouer", .left = 150, .top = 150, .width = 1500, .height = 375,
             .caption = "Jouer", .backColor = 0x00FFFF, .flags = BorderSingle | Center | Pressable},
            {.kind = Kind::Image, .name = "Image1", .left = 1800, .top = 150, .width = 540, .height = 375},
            {.kind = Kind::TextBox, .name = "Text1", .left = 150, .top = 900, .width = 2000, .height = 285},
            {.kind = Kind::Timer, .name = "Timer1", .value = 1000},
            {.kind = Kind::Timer, .name = "Timer2", .value = 400},
        };
        build(*this, rows);
    }
    // Every key the form sees is appended here; the key test clears the list before each case so
    // that exactly one entry means one delivery.
    void Form_KeyDown(int keyCode, int shift) override { keys.push_back({keyCode, shift}); }
    std::vector<std::pair<int, int>> keys;
};

class EventsTest : public ScreensTest {
protected:
    // Each test reaches the one Board through get<Board>(), which loads it on first reference.
    Board& board() { return get<Board>(); }
};

} // namespace

TEST_F(EventsTest, MouseDownUpClickInOrderWithTwipsAndButtons)
{
    auto& l = board().control<Label>("Label_jouer");
    std::vector<QString> log;
    l.MouseDown = [&](int b, int s, double x, double y) { log.push_back(QString("down %1 %2 %3 %4").arg(b).arg(s).arg(x).arg(y)); };
    l.MouseUp = [&](int b, int s, double x, double y) { log.push_back(QString("up %1 %2 %3 %4").arg(b).arg(s).arg(x).arg(y)); };
    l.Click = [&] { log.push_back("click"); };
    // Pixels become twips at 15 per pixel, so {10, 4} is logged as 150 and 60; the left button is
    // 1 and Shift gives a shift of 1.
    cad::testing::mouseDown(&l, {10, 4}, Qt::LeftButton, Qt::ShiftModifier);
    // No modifier is passed on release, so the up entry has a shift of 0, and the click follows
    // the up only for the left button.
    cad::testing::mouseUp(&l, {10, 4});
    EXPECT_EQ(log, (std::vector<QString>{"down 1 1 150 60", "up 1 0 150 60", "click"}));
    log.clear();
    cad::testing::mouseDown(&l, {3, 3}, Qt::RightButton);
    // The right button is reported as 2, and the expected log has no click after it.
    cad::testing::mouseUp(&l, {3, 3}, Qt::RightButton);
    EXPECT_EQ(log, (std::vector<QString>{"down 2 0 45 45", "up 2 0 45 45"})) << "no click for the right button";
    log.clear();
    cad::testing::mouseDown(&l, {3, 3});
    // The label is 1500 twips, or 100 pixels, wide, so a release at x = 500 lands outside it: down
    // and up are logged but no click.
    cad::testing::mouseUp(&l, {500, 3});
    EXPECT_EQ(log.size(), 2u) << "released outside: no click";
}

TEST_F(EventsTest, DisabledControlGetsNoMouseEvents)
{
    Board& b = board();
    auto& l = b.control<Label>("Label_jouer");
    int events = 0;
    l.MouseDown = [&](int, int, double, double) { ++events; };
    l.MouseUp = [&](int, int, double, double) { ++events; };
    l.Click = [&] { ++events; };
    l.setEnabled(false);
    // While disabled, none of the three handlers runs; once it is enabled again, one click gives
    // down, up and click, hence 3.
    cad::testing::mouseClick(&l);
    EXPECT_EQ(events, 0);
    l.setEnabled(true);
    cad::testing::mouseClick(&l);
    EXPECT_EQ(events, 3);
}

TEST_F(EventsTest, PressedLookIsRaisedAndWindowColouredWhileDownFlatAfter)
{
    auto& l = board().control<Label>("Label_jouer");
    EXPECT_EQ(l.Appearance(), 0);
    EXPECT_EQ(l.BackColor(), 0x00FFFFu);
    int appearanceSeenInMouseDown = -1;
    // The value seen inside MouseDown must already be 1, so the pressed look is applied before the
    // handler runs.
    l.MouseDown = [&](int, int, double, double) { appearanceSeenInMouseDown = l.Appearance(); };
    cad::testing::mouseDown(&l);
    EXPECT_EQ(l.Appearance(), 1);
    EXPECT_EQ(l.BackColor(), kWindowBackground);
    EXPECT_EQ(appearanceSeenInMouseDown, 1);
    cad::testing::mouseUp(&l);
    // Only the appearance is checked after release; the back colour is not.
    EXPECT_EQ(l.Appearance(), 0);

    // A picture used as a button, with a colour of its own.
    auto& img = board().control<Image>("Image1");
    // The colour is written with blue in the high byte, so 0xFF8080 is drawn as RGB 128, 128, 255,
    // which the grabbed centre pixel must show.
    makePressable(img, 0xFF8080);
    cad::testing::mouseDown(&img);
    EXPECT_EQ(img.Appearance(), 1);
    EXPECT_EQ(img.backFill().value_or(0), 0xFF8080u);
    const QImage shot = img.grab().toImage();
    EXPECT_EQ(shot.pixelColor(img.width() / 2, img.height() / 2), QColor(128, 128, 255));
    cad::testing::mouseUp(&img);
    EXPECT_EQ(img.Appearance(), 0);
    // Not pressable: no change of look.
    img.setPressedLook(std::nullopt);
    cad::testing::mouseDown(&img);
    EXPECT_EQ(img.Appearance(), 0);
}

TEST_F(EventsTest, PressedLookAnswersEveryMouseButtonWhileOnlyTheLeftOneClicks)
{
    auto& l = board().control<Label>("Label_jouer");
    int clicks = 0;
    l.Click = [&] { ++clicks; };
    const struct {
        Qt::MouseButton button;
        int clicks;
    } cases[] = {{Qt::RightButton, 0}, {Qt::MiddleButton, 0}, {Qt::LeftButton, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.button));
        clicks = 0;
        // The previous press left the window background in place, so each case sets the label's
        // own colour again first.
        l.setBackColor(0x00FFFF);
        cad::testing::mouseDown(&l, {2, 2}, c.button);
        EXPECT_EQ(l.Appearance(), 1);
        EXPECT_EQ(l.BackColor(), kWindowBackground);
        cad::testing::mouseUp(&l, {2, 2}, c.button);
        EXPECT_EQ(l.Appearance(), 0);
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST_F(EventsTest, ScreenGetsKeyCodesWhateverControlHasFocus)
{
    Board& b = board();
    b.Show();
    auto& t = b.control<TextBox>("Text1");
    // Focus is on the text box, yet every key must still reach the form's KeyDown handler.
    t.SetFocus();
    ASSERT_EQ(b.focusWidget(), &t);
    // Expected codes: arrows 37 to 40, keypad digits 96 plus the digit (5 gives 101), keypad Enter
    // is 13 like Return, F1 is 112; shift bits are Shift 1, Control 2, Alt 4.
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers mods;
        int code, shift;
    } cases[] = {
        {Qt::Key_Left, Qt::NoModifier, 37, 0},   {Qt::Key_Up, Qt::NoModifier, 38, 0},
        {Qt::Key_Right, Qt::NoModifier, 39, 0},  {Qt::Key_Down, Qt::NoModifier, 40, 0},
        {Qt::Key_Space, Qt::NoModifier, 32, 0},  {Qt::Key_Return, Qt::NoModifier, 13, 0},
        {Qt::Key_Enter, Qt::KeypadModifier, 13, 0},
        {Qt::Key_0, Qt::KeypadModifier, 96, 0},  {Qt::Key_5, Qt::KeypadModifier, 101, 0},
        {Qt::Key_9, Qt::KeypadModifier, 105, 0}, {Qt::Key_7, Qt::NoModifier, '7', 0},
        {Qt::Key_A, Qt::ShiftModifier, 'A', 1},  {Qt::Key_Q, Qt::ControlModifier, 'Q', 2},
        {Qt::Key_F1, Qt::AltModifier, 112, 4},
    };
    for (const Case& k : cases) {
        b.keys.clear();
        cad::testing::keyPress(&t, k.qtKey, k.mods);
        ASSERT_EQ(b.keys.size(), 1u) << "key " << k.qtKey;
        EXPECT_EQ(b.keys[0], std::make_pair(k.code, k.shift)) << "key " << k.qtKey;
    }
    // With nothing focused the window itself receives the key.
    t.clearFocus();
    b.keys.clear();
    // Once focus is cleared, the key is sent to the form itself and still arrives as 40 with no
    // shift.
    cad::testing::keyPress(&b, Qt::Key_Down);
    EXPECT_EQ(b.keys, (std::vector<std::pair<int, int>>{{40, 0}}));
}

TEST_F(EventsTest, TimersTickInTimeOrderAndKeepTheirPhase)
{
    Board& b = board();
    auto& t1 = b.control<Timer>("Timer1");
    auto& t2 = b.control<Timer>("Timer2");
    std::vector<std::pair<char, int64_t>> log;
    t1.Tick = [&] { log.push_back({'1', clock->nowMs()}); };
    t2.Tick = [&] { log.push_back({'2', clock->nowMs()}); };
    // After 1200 ms, Timer2 has ticked at 400, 800 and 1200 and Timer1 at 1000; the log is in time
    // order, not in timer order.
    clock->advance(1200);
    using L = std::vector<std::pair<char, int64_t>>;
    EXPECT_EQ(log, (L{{'2', 400}, {'2', 800}, {'1', 1000}, {'2', 1200}}));

    // Enabling an enabled timer does not restart its count.
    log.clear();
    t2.setEnabled(false);
    clock->advance(300);  // now 1500
    // Timer1 is already enabled, so this call keeps its phase: its next tick is at 2000, a full
    // 1000 after its last one, not at 2500.
    t1.setEnabled(true);
    clock->advance(500);  // now 2000
    EXPECT_EQ(log, (L{{'1', 2000}}));

    // Disabling and enabling restarts it; a new interval restarts it too.
    log.clear();
    t1.setEnabled(false);
    t1.setEnabled(true);  // next at 3000
    t2.setEnabled(true);  // next at 2400
    // Enabled at 2000, Timer2 would tick at 2400; the new 250 interval counts from now and gives
    // 2250, 2500, 2750, 3000. At 3000 Timer1 is expected before Timer2.
    t2.setInterval(250);  // next at 2250
    clock->advance(1000);
    EXPECT_EQ(log, (L{{'2', 2250}, {'2', 2500}, {'2', 2750}, {'1', 3000}, {'2', 3000}}));

    // Interval 0 means no ticks even while enabled.
    log.clear();
    // With interval 0 the timer stays Enabled but is not running, so 5000 ms pass without any
    // tick.
    t1.setInterval(0);
    t2.setEnabled(false);
    clock->advance(5000);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(t1.Enabled());
    EXPECT_FALSE(t1.running());
}

TEST_F(EventsTest, FiveMinutesOfTicksPassAtOnce)
{
    auto& t1 = board().control<Timer>("Timer1");
    int ticks = 0;
    t1.Tick = [&] {
        ++ticks;
        if (ticks == 300) t1.setEnabled(false);  // a clock that stops itself at 0
    };
    // At 1000 ms, 400 seconds would give 400 ticks; disabling from inside the 300th tick stops the
    // rest within the same advance, so exactly 300.
    clock->advance(400 * 1000);
    EXPECT_EQ(ticks, 300);
}

TEST_F(EventsTest, DoEventsRunsPendingEventsAndCanNest)
{
    std::vector<int> order;
    // The outer task queues a second one and calls DoEvents from inside, which runs the inner task
    // before the outer task goes on: 1, 3, 2.
    QTimer::singleShot(0, [&] {
        order.push_back(1);
        QTimer::singleShot(0, [&] { order.push_back(3); });
        DoEvents();  // from inside a handler
        order.push_back(2);
    });
    DoEvents();
    EXPECT_EQ(order, (std::vector<int>{1, 3, 2}));
}

TEST_F(EventsTest, MessageBoxIsObservableWithTheApplicationTitle)
{
    setApplicationTitle("Cadencello");
    // With no title given, the application title is used; a second argument replaces it for that
    // box alone.
    MsgBox("Bonjour");
    MsgBox("Salut", "Autre");
    EXPECT_EQ(messages, (std::vector<QString>{"Bonjour", "Salut"}));
    EXPECT_EQ(messageTitles, (std::vector<QString>{"Cadencello", "Autre"}));
    // The application title is cleared so that later tests start with the default.
    setApplicationTitle(QString());
}

TEST_F(EventsTest, MessageBoxStylesGiveTheIconWithTheOkButton)
{
    const struct {
        int style;
        QMessageBox::Icon icon;
    } cases[] = {{0, QMessageBox::NoIcon},          {16, QMessageBox::Critical},
                 {32, QMessageBox::Question},       {48, QMessageBox::Warning},
                 {64, QMessageBox::Information}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        const auto box = makeMessageBox("Le navigateur", c.style, "Erreur!");
        EXPECT_EQ(box->icon(), c.icon);
        EXPECT_EQ(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        EXPECT_EQ(box->windowTitle(), "Erreur!");
        EXPECT_EQ(box->text(), "Le navigateur");
        EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    }
    // The observer is told the style; the title defaults to the application's.
    setApplicationTitle("Cadencello");
    MsgBox("Attention", 48);
    MsgBox("Bonjour");
    // Style 48 is recorded as given, and a call without a style records 0.
    EXPECT_EQ(messageStyles, (std::vector<int>{48, 0}));
    EXPECT_EQ(messageTitles, (std::vector<QString>{"Cadencello", "Cadencello"}));
    setApplicationTitle(QString());
    // Other buttons than OK are not shown by this program.
    EXPECT_THROW(MsgBox("Oui ou non ?", 4 + 32), std::invalid_argument);
    EXPECT_EQ(messages.size(), 2u);
}

TEST_F(EventsTest, ErrorEscapingAUserEventShowsTheStandardMessageAndEnds)
{
    Board& b = board();
    b.Show();
    auto& l = b.control<Label>("Label_jouer");
    l.Click = [] { throw RuntimeError(13, "Type mismatch"); };
    // The error stops at the edge of the event: it never reaches the code that
    // delivered the click.
    EXPECT_NO_THROW(cad::testing::mouseClick(&l));
    ASSERT_EQ(errors.size(), 1u);
    // A RuntimeError gives the number in quotes, then a blank line and the text; the program ends
    // once and Board is unloaded.
    EXPECT_EQ(errors[0], "Run-time error '13':\n\nType mismatch");
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(isLoaded<Board>());
}

TEST_F(EventsTest, ErrorInATimerTickTakesTheStandardPath)
{
    auto& t1 = board().control<Timer>("Timer1");
    t1.Tick = [] { throw std::runtime_error("disk full"); };
    clock->advance(1000);
    ASSERT_EQ(errors.size(), 1u);
    // A std::runtime_error has no number, so the quoted part is left out.
    EXPECT_EQ(errors[0], "Run-time error:\n\ndisk full");
    EXPECT_EQ(ends, 1);
    // After the end no timer runs, so 5000 more ms add no second error.
    clock->advance(5000);
    EXPECT_EQ(errors.size(), 1u) << "the ended program's timers are stopped";
}

TEST_F(EventsTest, ErrorInAnEventRaisedFromCodeReachesTheCallingHandler)
{
    Board& b = board();
    auto& t = b.control<TextBox>("Text1");
    // Change is raised by setText from code, not by the user, so its error goes back to the
    // caller.
    t.Change = [] { throw RuntimeError(5, "Invalid procedure call"); };
    auto& timer = b.control<Timer>("Timer1");
    int caught = 0;
    timer.Tick = [&] {
        try {
            t.setText("x");
        } catch (const RuntimeError&) {
            ++caught;
        }
    };
    clock->advance(1000);
    EXPECT_EQ(caught, 1);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(ends, 0);
}
