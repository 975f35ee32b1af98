// A player's controller on a host screen, driven through SDL's virtual joystick.
#include "HostScreen.h"
#include "engine/JoystickInput.h"

#include <SDL.h>

#include <QTest>
#include <gtest/gtest.h>

#include <sys/resource.h>

using namespace cad;
using namespace cad::engine;
using namespace cad::testing;

namespace {

// input::initialize must succeed before any player is built. Each player's actions append their
// name to moves. The gate is open only while Label_vrai is hidden and Timer2 is enabled.
class JoystickInputTest : public ScreensTest {
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        ASSERT_TRUE(input::initialize());
        form = std::make_unique<Form_hote>();
    }
    void TearDown() override
    {
        // Players and the form go first, then the opened virtual joystick is closed and detached.
        // Each step is skipped if attach never got that far.
        players.clear();
        form.reset();
        if (virtualDevice)
            SDL_JoystickClose(virtualDevice);
        if (virtualIndex >= 0)
            SDL_JoystickDetachVirtual(virtualIndex);
        ScreensTest::TearDown();
    }

    void attach(int buttons = 8)
    {
        // A virtual game controller with 6 axes, the given number of buttons and 2 hats. Its index
        // is kept for detaching in TearDown.
        virtualIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, buttons, 2);
        ASSERT_GE(virtualIndex, 0) << SDL_GetError();
        virtualDevice = SDL_JoystickOpen(virtualIndex);
        ASSERT_TRUE(virtualDevice);
    }

    JoystickInput& player(const JoystickControlNames& names, JoystickOptions options = {})
    {
        JoystickActions a;
        a.right = [this] { moves.push_back("right"); };
        a.left = [this] { moves.push_back("left"); };
        a.up = [this] { moves.push_back("up"); };
        a.down = [this] { moves.push_back("down"); };
        a.validate = [this] { moves.push_back("validate"); };
        a.gate = [this] { return !form->c<forms::Label>("Label_vrai").Visible() && form->c<forms::Timer>("Timer2").Enabled(); };
        // Players live in unique_ptrs, so the reference returned stays valid when more players are
        // added.
        players.push_back(std::make_unique<JoystickInput>(*form, names, options, a));
        return *players.back();
    }

    // A chosen controller with its gate open.
    JoystickInput& chosen(JoystickOptions options = {})
    {
        // InitDirectInput comes before selecting Option_joystick1, because selecting it is what
        // enables the list and picks the first controller.
        auto& p = player(JoystickControlNames::player1(), options);
        p.InitDirectInput();
        form->c<forms::Timer>("Timer2").setEnabled(true);
        form->c<forms::OptionButton>("Option_joystick1").setValue(true);
        return p;
    }

    void setAxis(int axis, int16_t v) { SDL_JoystickSetVirtualAxis(virtualDevice, axis, v); }
    void setButton(int b, bool down) { SDL_JoystickSetVirtualButton(virtualDevice, b, down ? 1 : 0); }
    void setHat(int h, uint8_t v) { SDL_JoystickSetVirtualHat(virtualDevice, h, v); }
    // Puts all six axes at raw 0, releases buttons 0 to 7 and centres both hats. Buttons above 7
    // are not touched.
    void centre()
    {
        for (int a = 0; a < 6; ++a)
            setAxis(a, 0);
        for (int b = 0; b < 8; ++b)
            setButton(b, false);
        setHat(0, SDL_HAT_CENTERED);
        setHat(1, SDL_HAT_CENTERED);
    }
    // Calls the notification handler directly, so the returned moves are exactly those produced by
    // this one call, with no timer involved.
    std::vector<std::string> notify(JoystickInput& p)
    {
        moves.clear();
        p.DirectXEvent8_DXCallback(1);
        return moves;
    }

    int virtualIndex = -1;
    SDL_Joystick* virtualDevice = nullptr;
    std::unique_ptr<Form_hote> form;
    std::vector<std::unique_ptr<JoystickInput>> players;
    std::vector<std::string> moves;
};

using Moves = std::vector<std::string>;

} // namespace

// With no controller the list stays empty and disabled, the "yes" option is disabled, and no
// device is held.
TEST_F(JoystickInputTest, NoControllerDisablesTheListAndYes)
{
    auto& p = player(JoystickControlNames::player1());
    p.InitDirectInput();
    EXPECT_EQ(form->c<forms::ListBox>("lstJoySticks").ListCount(), 0);
    EXPECT_FALSE(form->c<forms::ListBox>("lstJoySticks").Enabled());
    EXPECT_FALSE(form->c<forms::OptionButton>("Option_joystick1").Enabled());
    EXPECT_EQ(p.device(), nullptr);
}

// Choosing "yes" enables the list, selects entry 0 and opens a polling device. Its range max is
// 10000, the X dead zone 1000 and the Y saturation 9500. Choosing "no" disables the list, clears
// the selection and releases the device.
TEST_F(JoystickInputTest, YesChoosesTheFirstControllerAndNoReleasesIt)
{
    attach();
    auto& p = player(JoystickControlNames::player1());
    p.InitDirectInput();
    auto& list = form->c<forms::ListBox>("lstJoySticks");
    ASSERT_EQ(list.ListCount(), 1);
    EXPECT_FALSE(list.Enabled());
    form->c<forms::OptionButton>("Option_joystick1").setValue(true);
    EXPECT_TRUE(list.Enabled());
    EXPECT_EQ(list.ListIndex(), 0);
    ASSERT_NE(p.device(), nullptr);
    EXPECT_TRUE(p.device()->isPolling());
    EXPECT_EQ(p.device()->rangeMax(), 10000);
    EXPECT_EQ(p.device()->deadZone(input::Axis::X), 1000);
    EXPECT_EQ(p.device()->saturation(input::Axis::Y), 9500);
    form->c<forms::OptionButton>("Option_joystick2").setValue(true);
    EXPECT_FALSE(list.Enabled());
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(p.device(), nullptr);
}

// Raw SDL values run from −32768 to 32767. Only the ends move, along with 31500. 3000, −3200 and
// 20000 move nothing, and axes 2 and 3 never move. Whether the first option is set decides whether
// the device range is 10000 or 65535.
TEST_F(JoystickInputTest, StickEndsDeadZoneAndTheDeviceRange)
{
    attach();
    struct Case { int axis; int16_t raw; Moves moves; };
    const Case cases[] = {
        {0, 32767, {"right"}}, {0, -32768, {"left"}}, {1, 32767, {"down"}}, {1, -32768, {"up"}},
        {0, 3000, {}},         {1, -3200, {}},        {0, 31500, {"right"}}, {0, 20000, {}},
        {2, 32767, {}},        {3, -32768, {}},
    };
    for (bool wholeRange : {true, false}) {
        players.clear();
        auto& p = chosen(JoystickOptions{wholeRange, true, true});
        ASSERT_NE(p.device(), nullptr);
        EXPECT_EQ(p.device()->rangeMax(), wholeRange ? 10000 : 65535);
        for (const auto& c : cases) {
            centre();
            setAxis(c.axis, c.raw);
            EXPECT_EQ(notify(p), c.moves) << "axis " << c.axis << " raw " << c.raw << " range " << wholeRange;
        }
        // The stick held at its end moves at every notification.
        centre();
        setAxis(0, 32767);
        EXPECT_EQ(notify(p), Moves({"right"}));
        EXPECT_EQ(notify(p), Moves({"right"}));
        // Diagonal: right then down in one notification.
        setAxis(1, 32767);
        EXPECT_EQ(notify(p), Moves({"right", "down"}));
        // X and Y at their raw ends show axisEnd. RX, left at raw 0, shows the middle of the
        // range, for example 5000 when axisEnd is 10000.
        const QString end = QString::number(p.axisEnd());
        auto& axes = form->c<forms::ListBox>("lstJoyAxis");
        ASSERT_EQ(axes.ListCount(), 6);
        EXPECT_EQ(axes.List(0), "X: " + end);
        EXPECT_EQ(axes.List(1), "Y: " + end);
        EXPECT_EQ(axes.List(3), "RX: " + QString::number(p.axisEnd() / 2));
    }
}

TEST_F(JoystickInputTest, HatsMoveOnlyOnTheFourDirections)
{
    attach();
    auto& p = chosen();
    struct Case { uint8_t hat; Moves moves; const char* line; };
    // Hats are shown in hundredths of a degree, with −1 for centred. Only 0, 9000, 18000 and 27000
    // move; the diagonals only update the display row of that hat.
    const Case cases[] = {{SDL_HAT_UP, {"up"}, "POV 1: 0"},          {SDL_HAT_RIGHT, {"right"}, "POV 1: 9000"},
                          {SDL_HAT_DOWN, {"down"}, "POV 1: 18000"},  {SDL_HAT_LEFT, {"left"}, "POV 1: 27000"},
                          {SDL_HAT_RIGHTUP, {}, "POV 1: 4500"},      {SDL_HAT_RIGHTDOWN, {}, "POV 1: 13500"},
                          {SDL_HAT_LEFTDOWN, {}, "POV 1: 22500"},    {SDL_HAT_LEFTUP, {}, "POV 1: 31500"},
                          {SDL_HAT_CENTERED, {}, "POV 1: -1"}};
    for (int hat : {0, 1}) {
        for (const auto& c : cases) {
            centre();
            setHat(hat, c.hat);
            EXPECT_EQ(notify(p), c.moves) << "hat " << hat << " value " << int(c.hat);
            EXPECT_EQ(form->c<forms::ListBox>("lstHat").List(hat),
                      QString(c.line).replace("POV 1", QStringLiteral("POV %1").arg(hat + 1)));
        }
    }
}

TEST_F(JoystickInputTest, EachPressValidatesOnceAndTheSwatchFollowsTheButtons)
{
    attach();
    auto& p = chosen();
    auto& swatch = form->c<forms::Label>("Label_test1");
    // Starting red, two buttons held flip the swatch twice, so it ends red again. The button rows
    // show button 0 down and button 1 up.
    swatch.setBackColor(kSwatchRed);
    centre();
    setButton(0, true);
    setButton(3, true);
    EXPECT_EQ(notify(p), Moves({"validate", "validate"}));  // two buttons, two validations
    EXPECT_EQ(swatch.BackColor(), kSwatchRed);               // flipped twice
    EXPECT_EQ(form->c<forms::ListBox>("lstButton").List(0), "Button 1: Down");
    EXPECT_EQ(form->c<forms::ListBox>("lstButton").List(1), "Button 2: Up");
    // Held: no further validation while the stick moves.
    setAxis(0, 32767);
    EXPECT_EQ(notify(p), Moves({"right"}));
    // With one button still held, each notification flips the swatch once, from blue back to red,
    // while the held stick keeps moving.
    setButton(3, false);
    EXPECT_EQ(notify(p), Moves({"right"}));
    EXPECT_EQ(swatch.BackColor(), kSwatchBlue);  // one button down: one flip
    EXPECT_EQ(notify(p), Moves({"right"}));
    EXPECT_EQ(swatch.BackColor(), kSwatchRed);
    // Released and pressed again: a new press.
    setButton(0, false);
    notify(p);
    setButton(0, true);
    EXPECT_EQ(notify(p), Moves({"right", "validate"}));
    // A swatch of another colour keeps it.
    swatch.setBackColor(0x00FF00);
    notify(p);
    EXPECT_EQ(swatch.BackColor(), 0x00FF00u);
}

TEST_F(JoystickInputTest, ClosedGateStopsMovesButNotTheSwatch)
{
    attach();
    auto& p = chosen();
    auto& swatch = form->c<forms::Label>("Label_test1");
    swatch.setBackColor(kSwatchBlue);
    struct Case { bool vraiShown; bool clock; };
    // Each case closes the gate in a different way. No moves or validations come through, but the
    // held button still changes the swatch.
    for (const Case c : {Case{true, true}, Case{false, false}, Case{true, false}}) {
        form->c<forms::Label>("Label_vrai").setVisible(c.vraiShown);
        form->c<forms::Timer>("Timer2").setEnabled(c.clock);
        centre();
        setAxis(0, 32767);
        setHat(0, SDL_HAT_UP);
        setButton(1, true);
        const auto before = swatch.BackColor();
        EXPECT_TRUE(notify(p).empty());
        EXPECT_NE(swatch.BackColor(), before);
        setButton(1, false);
        notify(p);
    }
    // A press made while closed does not validate when the gate opens with it still held.
    setButton(1, true);
    notify(p);
    form->c<forms::Label>("Label_vrai").setVisible(false);
    form->c<forms::Timer>("Timer2").setEnabled(true);
    centre();
    setButton(1, true);
    EXPECT_TRUE(notify(p).empty());
}

TEST_F(JoystickInputTest, PollingNotifiesWithoutBusyWaitingAndUnloadStopsIt)
{
    attach();
    auto& p = chosen();
    centre();
    // The wait lets any polls of the centred state pass before moves is cleared, so the first move
    // seen comes from the axis change.
    QTest::qWait(50);
    moves.clear();
    setAxis(0, -32768);
    // The poll comes when the timer fires: waited for, however busy the machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !moves.empty(); }, 60000));
    EXPECT_EQ(moves, Moves({"left"}));

    // Idle with a controller chosen: little processor time over half a second.
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    QTest::qWait(500);
    getrusage(RUSAGE_SELF, &after);
    auto secs = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    const double cpu = secs(after.ru_utime) - secs(before.ru_utime) + secs(after.ru_stime) - secs(before.ru_stime);
    EXPECT_LT(cpu, 0.15);

    // Unloading stops polling and releases the device. After that, stick changes give no moves and
    // a list click opens nothing.
    p.Form_Unload();
    EXPECT_FALSE(p.running());
    EXPECT_EQ(p.device(), nullptr);
    moves.clear();
    setAxis(0, 32767);
    QTest::qWait(60);
    EXPECT_TRUE(moves.empty());
    // A list click after the unload chooses nothing.
    form->c<forms::ListBox>("lstJoySticks").setListIndex(0);
    EXPECT_EQ(p.device(), nullptr);
}

TEST_F(JoystickInputTest, PlayerTwoHasItsOwnControlsAndRange)
{
    // Both players as the games screen sets them up: player 1 keeps the
    // device's own range, player 2's is 0..10000; neither reports a list failure.
    attach();
    auto& p1 = player(JoystickControlNames::player1(), JoystickOptions{.setRange = false, .reportListFailure = false});
    auto& p2 = player(JoystickControlNames::player2(), JoystickOptions{.setRange = true, .reportListFailure = false});
    p1.setPartner(&p2);
    p2.setPartner(&p1);
    p1.InitDirectInput();
    p2.InitDirectInput();
    form->c<forms::Timer>("Timer2").setEnabled(true);
    // Option_joystick1b chooses for player 2 only, so player 1 holds no device.
    form->c<forms::OptionButton>("Option_joystick1b").setValue(true);
    EXPECT_EQ(p1.device(), nullptr);
    ASSERT_NE(p2.device(), nullptr);
    EXPECT_EQ(p2.device()->rangeMax(), 10000);
    form->c<forms::Label>("Label_test1").setBackColor(kSwatchBlue);
    form->c<forms::Label>("Label_test2").setBackColor(kSwatchBlue);
    centre();
    setAxis(1, -32768);
    setButton(2, true);
    // Axis 1 at its low end gives "up", and the new press of button 2 gives "validate". Player 2's
    // swatch flips once, from blue to red.
    EXPECT_EQ(notify(p2), Moves({"up", "validate"}));
    // Player 2's swatch and lists take the state; player 1's stay as they were.
    EXPECT_EQ(form->c<forms::Label>("Label_test2").BackColor(), kSwatchRed);
    EXPECT_EQ(form->c<forms::Label>("Label_test1").BackColor(), kSwatchBlue);
    EXPECT_EQ(form->c<forms::ListBox>("lstJoyAxisB").ListCount(), 6);
    const auto& buttons = form->c<forms::ListBox>("lstButtonB");
    ASSERT_EQ(buttons.ListCount(), 8);
    EXPECT_EQ(buttons.List(1), "Button 2: Up");
    EXPECT_EQ(buttons.List(2), "Button 3: Down");
    EXPECT_EQ(form->c<forms::ListBox>("lstHatB").ListCount(), 2);
    for (const char* mine : {"lstJoyAxis", "lstButton", "lstHat"})
        EXPECT_EQ(form->c<forms::ListBox>(mine).ListCount(), 0) << mine;
}

TEST_F(JoystickInputTest, ManyButtonsStillLeaveTheHatsWorking)
{
    // 40 buttons, with button 35 held. The button list stops at 32 rows and button 35 gives no
    // validation, yet the hat still moves right.
    attach(40);
    auto& p = chosen();
    centre();
    setButton(35, true);  // past the 32 of the state
    setHat(0, SDL_HAT_RIGHT);
    EXPECT_EQ(notify(p), Moves({"right"}));
    EXPECT_EQ(form->c<forms::ListBox>("lstButton").ListCount(), 32);
}

// ---------------------------------------------------------------- the actions of a state change

namespace {

using A = JoystickAction;

// A state from a short description: X and Y, the buttons held, the first hat.
input::JoyState joy(int32_t x, int32_t y, std::initializer_list<int> buttons = {}, int32_t hat = input::kHatCentred)
{
    // Builds a state with the given X, Y and first hat, marking the listed buttons kButtonDown.
    // Every other field keeps its default.
    input::JoyState s;
    s.axes[size_t(input::Axis::X)] = x;
    s.axes[size_t(input::Axis::Y)] = y;
    for (int b : buttons)
        s.buttons[size_t(b)] = input::kButtonDown;
    s.hats[0] = hat;
    return s;
}

// The stick flag covers X and Y only, and Z is always present. axisEnd is the value an axis must
// reach to count as an end.
JoystickShape shape(int buttons = 4, int hats = 1, int32_t end = 10000, bool stick = true)
{
    JoystickShape s;
    s.buttons = buttons;
    s.hats = hats;
    s.axisEnd = end;
    s.axes[size_t(input::Axis::X)] = stick;
    s.axes[size_t(input::Axis::Y)] = stick;
    s.axes[size_t(input::Axis::Z)] = true;
    return s;
}

} // namespace

TEST(JoystickActions, FollowFromThePreviousAndTheNewState)
{
    // 5000 is the middle of the 0..10000 range, so joy(mid, mid) is a stick at rest.
    const int32_t mid = 5000;
    struct Case {
        const char* what;
        input::JoyState previous;
        input::JoyState now;
        JoystickShape shape;
        bool gate;
        std::vector<A> actions;
    };
    // Actions come in a fixed order: X, then Y, then new presses, then the hat, then one swatch
    // per held button. Only exactly 0 or axisEnd count as an end, so 9999 and 1 do nothing.
    // Buttons beyond the shape's count are ignored, while button 31 still counts with 128.
    const Case cases[] = {
        {"at rest", joy(mid, mid), joy(mid, mid), shape(), true, {}},
        {"stick ends", joy(mid, mid), joy(10000, mid), shape(), true, {A::Right}},
        {"stick held at an end repeats", joy(10000, mid), joy(10000, mid), shape(), true, {A::Right}},
        {"left and up", joy(mid, mid), joy(0, 0), shape(), true, {A::Left, A::Up}},
        {"down", joy(mid, mid), joy(mid, 10000), shape(), true, {A::Down}},
        {"short of the end", joy(mid, mid), joy(9999, 1), shape(), true, {}},
        {"the default range's end", joy(mid, mid), joy(65535, mid), shape(4, 1, 65535), true, {A::Right}},
        {"10000 is no end in the default range", joy(mid, mid), joy(10000, mid), shape(4, 1, 65535), true, {}},
        {"a device without a stick", joy(mid, mid), joy(0, 10000), shape(4, 1, 10000, false), true, {}},
        {"a press validates and turns the swatch", joy(mid, mid), joy(mid, mid, {2}), shape(), true,
         {A::Validate, A::Swatch}},
        {"a held button only turns the swatch", joy(mid, mid, {2}), joy(mid, mid, {2}), shape(), true, {A::Swatch}},
        {"two presses", joy(mid, mid, {0}), joy(mid, mid, {0, 1, 3}), shape(), true,
         {A::Validate, A::Validate, A::Swatch, A::Swatch, A::Swatch}},
        {"a release does nothing", joy(mid, mid, {1}), joy(mid, mid), shape(), true, {}},
        {"buttons past the device's count", joy(mid, mid), joy(mid, mid, {5}), shape(4), true, {}},
        {"hat forward", joy(mid, mid), joy(mid, mid, {}, 0), shape(), true, {A::Up}},
        {"hat right", joy(mid, mid), joy(mid, mid, {}, 9000), shape(), true, {A::Right}},
        {"hat back", joy(mid, mid), joy(mid, mid, {}, 18000), shape(), true, {A::Down}},
        {"hat left", joy(mid, mid), joy(mid, mid, {}, 27000), shape(), true, {A::Left}},
        {"hat on a diagonal", joy(mid, mid), joy(mid, mid, {}, 4500), shape(), true, {}},
        {"a device without hats", joy(mid, mid), joy(mid, mid, {}, 9000), shape(4, 0), true, {}},
        {"stick, press and hat in order", joy(mid, mid), joy(10000, 0, {0}, 18000), shape(), true,
         {A::Right, A::Up, A::Validate, A::Down, A::Swatch}},
        {"closed gate: only the swatch", joy(mid, mid), joy(10000, 0, {0, 1}, 18000), shape(), false,
         {A::Swatch, A::Swatch}},
        {"more buttons than the state holds", joy(mid, mid), joy(mid, mid, {31}), shape(128), true,
         {A::Validate, A::Swatch}},
    };
    // joystickActions depends only on the two states, the shape and the gate, so each case is
    // checked without a device.
    for (const Case& c : cases)
        EXPECT_EQ(joystickActions(c.previous, c.now, c.shape, c.gate), c.actions) << c.what;
}
