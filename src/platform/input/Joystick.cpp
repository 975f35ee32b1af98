/*
 * Reads one game controller through SDL by polling rather than events, and turns its raw axes,
 * buttons and hats into a scaled state. Calls go in order: open() finds the device by instance id,
 * then acquire() records a baseline and starts the Qt timer, and each timeout runs poll(). poll()
 * calls readState() and emits changed() only when the state differs from the last one seen. A
 * detached device clears acquired_ inside readState(); poll() then stops the timer and emits
 * changed() once, guarded by lost_. close() unacquires before releasing the handle.
 */
#include "input/Joystick.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace cad::input {

// Offsets are four bytes apart: 12 gives Axis(3), which is Rx, while 30, 32 or -4 give nothing.
std::optional<Axis> axisAtOffset(int offset)
{
    if (offset < 0 || offset % 4 != 0 || offset / 4 >= kAxisCount)
        return std::nullopt;
    return Axis(offset / 4);
}

bool initialize()
{
    // The static lambda runs once, so a failed start is never retried.
    static const bool ok = [] {
        // SDL would otherwise catch SIGINT and SIGTERM for an event queue the
        // program never reads, and a desktop's logout could no longer end it.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0)
            return false;
        // The state is read by polling: no event queue fills up unread.
        SDL_JoystickEventState(SDL_IGNORE);
        return true;
    }();
    return ok;
}

std::vector<ControllerInfo> attachedControllers()
{
    std::vector<ControllerInfo> list;
    if (!initialize())
        return list;
    SDL_JoystickUpdate();  // notices controllers plugged in since the last look
    const int n = SDL_NumJoysticks();
    for (int i = 0; i < n; ++i) {
        const char* name = SDL_JoystickNameForIndex(i);
        // A null SDL name becomes an empty string.
        list.push_back({name ? name : "", SDL_JoystickGetDeviceInstanceID(i)});
    }
    return list;
}

Joystick::Joystick(QObject* parent)
    : QObject(parent)
{
    // Full saturation (10000) with a zero dead zone makes scaling linear across the whole travel.
    saturation_.fill(10000);
    timer_.setInterval(kDefaultPollMs);
    connect(&timer_, &QTimer::timeout, this, &Joystick::poll);
}

Joystick::~Joystick()
{
    close();
}

bool Joystick::open(int32_t instanceId)
{
    // Closing first drops any earlier handle and stops polling, so reopening does not leak the
    // device.
    close();
    if (!initialize())
        return false;
    SDL_JoystickUpdate();
    // An id that no index matches returns false with nothing open.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) != instanceId)
            continue;
        joy_ = SDL_JoystickOpen(i);
        if (!joy_)
            return false;
        instanceId_ = instanceId;
        lost_ = false;
        return true;
    }
    return false;
}

void Joystick::close()
{
    // The timer stops before the handle is closed, so poll() never runs against a closed device.
    unacquire();
    if (joy_) {
        SDL_JoystickClose(joy_);
        joy_ = nullptr;
    }
    instanceId_ = -1;
}

std::string Joystick::name() const
{
    const char* n = joy_ ? SDL_JoystickName(joy_) : nullptr;
    return n ? n : "";
}

Capabilities Joystick::capabilities() const
{
    Capabilities c;
    if (!joy_)
        return c;
    // Taking the max with 0 turns SDL's negative error returns into zero counts.
    c.axes = std::max(0, SDL_JoystickNumAxes(joy_));
    c.buttons = std::max(0, SDL_JoystickNumButtons(joy_));
    c.hats = std::max(0, SDL_JoystickNumHats(joy_));
    for (int i = 0; i < kAxisCount; ++i)
        c.axisPresent[size_t(i)] = i < c.axes;
    return c;
}

void Joystick::setDeadZone(Axis axis, int32_t value)
{
    deadZone_[size_t(axis)] = std::clamp(value, 0, 10000);
}

void Joystick::setSaturation(Axis axis, int32_t value)
{
    saturation_[size_t(axis)] = std::clamp(value, 0, 10000);
}

bool Joystick::setRange(int32_t min, int32_t max)
{
    if (max <= min)
        return false;
    rangeMin_ = min;
    rangeMax_ = max;
    return true;
}

bool Joystick::acquire()
{
    if (!joy_ || !SDL_JoystickGetAttached(joy_))
        return false;
    acquired_ = true;
    lost_ = false;
    JoyState now;
    // The current state becomes last_, so poll() notifies only changes made after acquiring.
    if (readState(now) == ReadResult::Ok)
        last_ = now;  // only later changes are notified
    timer_.start();
    return true;
}

void Joystick::unacquire()
{
    acquired_ = false;
    timer_.stop();
}

// Example: raw 16384, dead zone 1000, saturation 10000, range 0..65535. Here amount is about 5000,
// m is (5000-1000)/9000, about 0.444, and v is 32767.5 + 0.444 × 32767.5, which rounds to 47331.
// At rest the result is 32767, from integer halving. When saturation is at or below the dead zone,
// any deflection past the dead zone jumps to min or max.
int32_t Joystick::scaleAxis(int16_t raw, int32_t deadZone, int32_t saturation, int32_t min, int32_t max)
{
    // Deflection from the centre (raw 0) as a fraction of that side's travel.
    const double d = raw >= 0 ? double(raw) / 32767.0 : double(raw) / 32768.0;
    const double amount = std::fabs(d) * 10000.0;
    double m;
    if (amount <= deadZone)
        return min + (max - min) / 2;
    if (amount >= saturation || saturation <= deadZone)
        m = 1.0;
    else
        m = (amount - deadZone) / double(saturation - deadZone);
    if (m >= 1.0)
        return d < 0 ? min : max;
    const double half = (double(max) - double(min)) / 2.0;
    const double centre = double(min) + half;
    const double v = centre + (d < 0 ? -m : m) * half;
    return int32_t(std::clamp<long long>(std::llround(v), min, max));
}

int32_t Joystick::hatAngle(uint8_t hat)
{
    switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    // Any other bit pattern, including impossible combinations, reads as centred.
    default: return kHatCentred;
    }
}

ReadResult Joystick::readState(JoyState& state)
{
    if (!joy_)
        return ReadResult::NoDevice;
    if (!SDL_JoystickGetAttached(joy_)) {
        // Clearing acquired_ makes later reads report NotAcquired until acquire() is called again.
        acquired_ = false;
        return ReadResult::InputLost;
    }
    if (!acquired_)
        return ReadResult::NotAcquired;
    SDL_JoystickUpdate();
    JoyState s;
    // At most kAxisCount axes are read. Fields past the device's count keep their defaults: axes
    // 0, buttons up, hats centred.
    const int axes = std::min(SDL_JoystickNumAxes(joy_), kAxisCount);
    for (int i = 0; i < axes; ++i)
        s.axes[size_t(i)] = scaleAxis(SDL_JoystickGetAxis(joy_, i), deadZone_[size_t(i)], saturation_[size_t(i)],
                                      rangeMin_, rangeMax_);
    const int buttons = std::min(SDL_JoystickNumButtons(joy_), kButtonCount);
    for (int i = 0; i < buttons; ++i)
        s.buttons[size_t(i)] = SDL_JoystickGetButton(joy_, i) ? kButtonDown : 0;
    const int hats = std::min(SDL_JoystickNumHats(joy_), kHatCount);
    for (int i = 0; i < hats; ++i)
        s.hats[size_t(i)] = hatAngle(SDL_JoystickGetHat(joy_, i));
    // The caller's state is written only on Ok and is left untouched for every other result.
    state = s;
    return ReadResult::Ok;
}

void Joystick::poll()
{
    if (!joy_ || !acquired_)
        return;
    JoyState now;
    const ReadResult r = readState(now);
    if (r == ReadResult::InputLost) {
        // Told once; the device is no longer acquired, so polling stops.
        timer_.stop();
        if (!lost_) {
            lost_ = true;
            emit changed();
        }
        return;
    }
    // The defaulted == compares every axis, button and hat.
    if (r == ReadResult::Ok && !(now == last_)) {
        last_ = now;
        emit changed();
    }
}

} // namespace cad::input
