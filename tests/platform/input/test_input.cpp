// Game controllers: the axis, hat and button rules, and the polling and notifications of
// a chosen controller, on SDL's virtual joystick.
#include "EndsOnSignal.h"

#include "input/Joystick.h"

#include <SDL.h>

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/resource.h>

using namespace cad::input;

// ---------------------------------------------------------------- rules

TEST(JoystickRules, AxisScalingWithDeadZoneSaturationAndRange)
{
    struct Case { int16_t raw; int32_t dz, sat, min, max, expected; };
    const Case cases[] = {
        {0, 0, 10000, 0, 10000, 5000},
        {32767, 0, 10000, 0, 10000, 10000},
        {-32768, 0, 10000, 0, 10000, 0},
        {3000, 1000, 9500, 0, 10000, 5000},     // within 10% of the centre
        {-3200, 1000, 9500, 0, 10000, 5000},
        {31500, 1000, 9500, 0, 10000, 10000},   // beyond 95% of the travel
        {-31500, 1000, 9500, 0, 10000, 0},
        {16383, 1000, 9500, 0, 10000, 7353},    // halfway: scaled between the two
        {-16384, 1000, 9500, 0, 10000, 2647},
        {32767, 0, 10000, 0, 65535, 65535},
        {-32768, 0, 10000, 0, 65535, 0},
        {0, 0, 10000, 0, 65535, 32767},
        {16383, 0, 10000, 0, 65535, 49151},
        {8000, 5000, 5000, 0, 10000, 5000},     // saturation at the dead zone: a switch
        {20000, 5000, 5000, 0, 10000, 10000},
        {32767, 0, 10000, -1000, 1000, 1000},
        {0, 0, 10000, -1000, 1000, 0},
        {-32768, 0, 10000, -1000, 1000, -1000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Joystick::scaleAxis(c.raw, c.dz, c.sat, c.min, c.max), c.expected)
            << c.raw << " dz " << c.dz << " sat " << c.sat << " range " << c.min << ".." << c.max;
}

TEST(JoystickRules, HatPositionsInHundredthsOfADegree)
{
    struct Case { uint8_t hat; int32_t angle; };
    const Case cases[] = {
        {SDL_HAT_CENTERED, -1}, {SDL_HAT_UP, 0}, {SDL_HAT_RIGHTUP, 4500}, {SDL_HAT_RIGHT, 9000},
        {SDL_HAT_RIGHTDOWN, 13500}, {SDL_HAT_DOWN, 18000}, {SDL_HAT_LEFTDOWN, 22500},
        {SDL_HAT_LEFT, 27000}, {SDL_HAT_LEFTUP, 31500}, {SDL_HAT_UP | SDL_HAT_DOWN, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(Joystick::hatAngle(c.hat), c.angle) << int(c.hat);
}

TEST(JoystickRules, AxesByRecordOffset)
{
    struct Case { int offset; std::optional<Axis> axis; };
    const Case cases[] = {{0, Axis::X}, {4, Axis::Y}, {8, Axis::Z}, {12, Axis::Rx}, {20, Axis::Rz},
                          {24, Axis::Slider0}, {28, Axis::Slider1}, {2, std::nullopt},
                          {32, std::nullopt}, {-4, std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(axisAtOffset(c.offset), c.axis) << c.offset;
}

TEST(JoystickRules, PropertiesAreKeptInTheirBounds)
{
    Joystick j;
    EXPECT_EQ(j.rangeMin(), 0);
    EXPECT_EQ(j.rangeMax(), 65535);
    EXPECT_EQ(j.deadZone(Axis::X), 0);
    EXPECT_EQ(j.saturation(Axis::Y), 10000);
    j.setDeadZone(Axis::X, 20000);
    j.setSaturation(Axis::Y, -5);
    EXPECT_EQ(j.deadZone(Axis::X), 10000);
    EXPECT_EQ(j.saturation(Axis::Y), 0);
    EXPECT_FALSE(j.setRange(100, 100));
    EXPECT_TRUE(j.setRange(0, 10000));
    EXPECT_EQ(j.rangeMax(), 10000);
}

// ---------------------------------------------------------------- virtual joystick

namespace {

constexpr int kVirtualAxes = 6;
constexpr int kVirtualButtons = 40;
constexpr int kVirtualHats = 4;

class VirtualJoystick : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(initialize());
        index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, kVirtualAxes, kVirtualButtons,
                                          kVirtualHats);
        ASSERT_GE(index, 0) << SDL_GetError();
        device = SDL_JoystickOpen(index);
        ASSERT_TRUE(device) << SDL_GetError();
        instance = SDL_JoystickInstanceID(device);
        ASSERT_TRUE(joy.open(instance));
        // As the exercise screen sets it up.
        joy.setRange(0, 10000);
        for (Axis a : {Axis::X, Axis::Y}) {
            joy.setDeadZone(a, 1000);
            joy.setSaturation(a, 9500);
        }
        ASSERT_TRUE(joy.acquire());
    }

    void TearDown() override
    {
        joy.close();
        if (device)
            SDL_JoystickClose(device);
        if (index >= 0 && attached)
            SDL_JoystickDetachVirtual(index);
    }

    JoyState read()
    {
        JoyState s;
        EXPECT_EQ(joy.readState(s), ReadResult::Ok);
        return s;
    }

    void resetAll()
    {
        for (int i = 0; i < kVirtualAxes; ++i)
            SDL_JoystickSetVirtualAxis(device, i, 0);
        for (int i = 0; i < kVirtualButtons; ++i)
            SDL_JoystickSetVirtualButton(device, i, 0);
        for (int i = 0; i < kVirtualHats; ++i)
            SDL_JoystickSetVirtualHat(device, i, SDL_HAT_CENTERED);
    }

    // Lets the poll timer run until `count` notifications came (for a minute at
    // most, however busy the machine), then a little longer, so that one too
    // many would show.
    static void settle(QSignalSpy& spy, int count)
    {
        QTest::qWaitFor([&] { return spy.count() >= count; }, 60000);
        QTest::qWait(40);
    }

    int index = -1;
    bool attached = true;
    SDL_Joystick* device = nullptr;
    SDL_JoystickID instance = -1;
    Joystick joy;
};

} // namespace

TEST_F(VirtualJoystick, IsListedAndReportsItsCapabilities)
{
    const auto list = attachedControllers();
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& c) { return c.instanceId == instance; });
    ASSERT_NE(it, list.end());
    EXPECT_FALSE(it->name.empty());
    EXPECT_EQ(joy.name(), it->name);
    const Capabilities caps = joy.capabilities();
    EXPECT_EQ(caps.axes, kVirtualAxes);
    EXPECT_EQ(caps.buttons, kVirtualButtons);
    EXPECT_EQ(caps.hats, kVirtualHats);
    const std::array<bool, kAxisCount> present{true, true, true, true, true, true, false, false};
    EXPECT_EQ(caps.axisPresent, present);
}

// Each axis on its own: its ends and centre, and where X and Y have a dead zone and a
// saturation, what a small push or a push short of the end reads. The other axes stay
// centred and the absent sliders at 0.
TEST_F(VirtualJoystick, EachAxisReadsOnItsOwnWithItsDeadZoneAndSaturation)
{
    struct Case { int axis; int16_t raw; int32_t expected; };
    const Case cases[] = {
        // Ends and centre.
        {0, 32767, 10000}, {0, -32768, 0}, {0, 0, 5000},
        {1, 32767, 10000}, {1, -32768, 0}, {1, 0, 5000},
        {2, 32767, 10000}, {2, -32768, 0}, {3, 32767, 10000}, {3, -32768, 0},
        {4, 32767, 10000}, {4, -32768, 0}, {5, 32767, 10000}, {5, -32768, 0},
        // X and Y: a small push is in the dead zone, a push near the end saturates.
        {0, 3000, 5000}, {0, -3200, 5000}, {0, 31500, 10000}, {0, -31500, 0}, {0, 16383, 7353},
        {1, 3000, 5000}, {1, 31500, 10000},
        // Z has neither: a small push shows, a push short of the end is not the end.
        {2, 3000, 5458}, {2, 31500, 9807}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "axis " << c.axis << " raw " << c.raw);
        resetAll();
        SDL_JoystickSetVirtualAxis(device, c.axis, c.raw);
        const JoyState s = read();
        EXPECT_EQ(s.axes[size_t(c.axis)], c.expected);
        for (int other = 0; other < kVirtualAxes; ++other)
            if (other != c.axis)
                EXPECT_EQ(s.axes[size_t(other)], 5000) << "axis " << other;
        EXPECT_EQ(s.axes[6], 0);  // absent sliders
    }
}

TEST_F(VirtualJoystick, DefaultRangeWithoutDeadZone)
{
    Joystick plain;
    ASSERT_TRUE(plain.open(instance));
    ASSERT_TRUE(plain.acquire());
    struct Case { int16_t raw; int32_t expected; };
    for (const Case& c : {Case{32767, 65535}, Case{-32768, 0}, Case{0, 32767}}) {
        SDL_JoystickSetVirtualAxis(device, 0, c.raw);
        JoyState s;
        ASSERT_EQ(plain.readState(s), ReadResult::Ok);
        EXPECT_EQ(s.axis(Axis::X), c.expected) << c.raw;
    }
}

TEST_F(VirtualJoystick, HatsIncludingDiagonals)
{
    struct Case { uint8_t hat; int32_t angle; };
    const Case cases[] = {{SDL_HAT_UP, 0}, {SDL_HAT_RIGHTUP, 4500}, {SDL_HAT_RIGHT, 9000},
                          {SDL_HAT_RIGHTDOWN, 13500}, {SDL_HAT_DOWN, 18000}, {SDL_HAT_LEFTDOWN, 22500},
                          {SDL_HAT_LEFT, 27000}, {SDL_HAT_LEFTUP, 31500}, {SDL_HAT_CENTERED, -1}};
    for (int hat = 0; hat < kVirtualHats; ++hat) {
        for (const auto& c : cases) {
            resetAll();
            SDL_JoystickSetVirtualHat(device, hat, c.hat);
            const JoyState s = read();
            for (int h = 0; h < kHatCount; ++h)
                EXPECT_EQ(s.hats[size_t(h)], h == hat ? c.angle : kHatCentred) << "hat " << hat << " value " << int(c.hat);
        }
    }
}

TEST_F(VirtualJoystick, TwoButtonsHeldTogether)
{
    resetAll();
    SDL_JoystickSetVirtualButton(device, 0, 1);
    SDL_JoystickSetVirtualButton(device, 5, 1);
    SDL_JoystickSetVirtualButton(device, 35, 1);  // past the 32 of the state record
    const JoyState s = read();
    for (int i = 0; i < kButtonCount; ++i)
        EXPECT_EQ(s.buttons[size_t(i)], (i == 0 || i == 5) ? kButtonDown : 0) << "button " << i;
    SDL_JoystickSetVirtualButton(device, 0, 0);
    EXPECT_EQ(read().buttons[0], 0);
    EXPECT_EQ(read().buttons[5], kButtonDown);
}

TEST_F(VirtualJoystick, NotifiesOnChangesOnly)
{
    resetAll();
    joy.unacquire();
    ASSERT_TRUE(joy.acquire());  // the state at acquisition is not a change
    QSignalSpy spy(&joy, &Joystick::changed);
    QTest::qWait(60);
    EXPECT_EQ(spy.count(), 0);
    SDL_JoystickSetVirtualAxis(device, 0, 32767);
    settle(spy, 1);
    EXPECT_EQ(spy.count(), 1);
    SDL_JoystickSetVirtualAxis(device, 0, 32767);  // same value: no change
    SDL_JoystickSetVirtualAxis(device, 1, 2000);   // inside the dead zone: reads the same
    QTest::qWait(60);
    EXPECT_EQ(spy.count(), 1);
    SDL_JoystickSetVirtualButton(device, 3, 1);
    settle(spy, 2);
    EXPECT_EQ(spy.count(), 2);
    // Two changes made between two polls are one notification.
    SDL_JoystickSetVirtualButton(device, 3, 0);
    SDL_JoystickSetVirtualHat(device, 1, SDL_HAT_LEFT);
    settle(spy, 3);
    EXPECT_EQ(spy.count(), 3);
}

TEST_F(VirtualJoystick, ReleaseStopsPollingAndNotifying)
{
    QSignalSpy spy(&joy, &Joystick::changed);
    EXPECT_TRUE(joy.isPolling());
    joy.unacquire();
    EXPECT_FALSE(joy.isPolling());
    SDL_JoystickSetVirtualButton(device, 1, 1);
    QTest::qWait(40);
    EXPECT_EQ(spy.count(), 0);
    JoyState s;
    EXPECT_EQ(joy.readState(s), ReadResult::NotAcquired);
    ASSERT_TRUE(joy.acquire());  // the held button is the state at acquisition
    SDL_JoystickSetVirtualButton(device, 1, 0);
    settle(spy, 1);
    EXPECT_EQ(spy.count(), 1);
    joy.close();
    EXPECT_FALSE(joy.isPolling());
    EXPECT_FALSE(joy.isOpen());
    SDL_JoystickSetVirtualButton(device, 1, 1);
    QTest::qWait(40);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(joy.readState(s), ReadResult::NoDevice);
    EXPECT_FALSE(joy.acquire());
}

TEST_F(VirtualJoystick, UnpluggedDeviceIsToldOnceAndStopsPolling)
{
    QSignalSpy spy(&joy, &Joystick::changed);
    SDL_JoystickClose(device);
    device = nullptr;
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
    attached = false;
    settle(spy, 1);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_FALSE(joy.isPolling());
    JoyState s;
    EXPECT_EQ(joy.readState(s), ReadResult::InputLost);
    EXPECT_FALSE(joy.acquire());
    const auto list = attachedControllers();
    EXPECT_TRUE(std::none_of(list.begin(), list.end(), [this](const auto& c) { return c.instanceId == instance; }));
}

TEST_F(VirtualJoystick, PollingLeavesTheProcessorIdle)
{
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    QTest::qWait(500);
    getrusage(RUSAGE_SELF, &after);
    auto us = [](const timeval& t) { return double(t.tv_sec) * 1e6 + double(t.tv_usec); };
    const double cpu = us(after.ru_utime) - us(before.ru_utime) + us(after.ru_stime) - us(before.ru_stime);
    EXPECT_LT(cpu, 0.25 * 500000) << "CPU microseconds over half a second";
    EXPECT_TRUE(joy.isPolling());
}

TEST(JoystickOpen, UnknownControllerIsNoDevice)
{
    Joystick j;
    EXPECT_FALSE(j.open(987654));
    EXPECT_FALSE(j.isOpen());
    EXPECT_FALSE(j.acquire());
    j.poll();  // harmless
    JoyState s;
    EXPECT_EQ(j.readState(s), ReadResult::NoDevice);
    EXPECT_EQ(j.capabilities().buttons, 0);
}

// Starting the controllers leaves the program's signals alone: SIGTERM from a
// desktop's logout and SIGINT from a terminal still end it.
TEST(JoystickSignals, TheProgramStillEndsOnSigtermAndSigint)
{
    for (const int signal : {SIGTERM, SIGINT})
        EXPECT_EQ(cad::testing::endsOnSignalAfter([] { return initialize(); }, signal), "") << "signal " << signal;
}
