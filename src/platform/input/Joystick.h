// Game controllers through SDL2's joystick subsystem: the attached controllers, and one
// chosen controller whose state is read with a dead zone, a saturation and a range per
// axis, and whose changes are notified on the user-interface thread. A Qt timer polls
// the device about every 10 ms while it is acquired; nothing ever waits in a loop.
#pragma once

#include <QObject>
#include <QTimer>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct _SDL_Joystick;

namespace cad::input {

// The axes of a joystick state, in the order of its record.
enum class Axis { X, Y, Z, Rx, Ry, Rz, Slider0, Slider1 };
inline constexpr int kAxisCount = 8;
inline constexpr int kButtonCount = 32;
inline constexpr int kHatCount = 4;
inline constexpr int32_t kHatCentred = -1;
inline constexpr uint8_t kButtonDown = 0x80;

// The axis at a byte offset of the joystick state record (X at 0, Y at 4, ... slider 1
// at 28); nothing for any other offset.
std::optional<Axis> axisAtOffset(int offset);

struct ControllerInfo {
    std::string name;
    int32_t instanceId = -1;  // identifies the device while it stays attached
};

// Starts SDL's joystick subsystem (once). False when it cannot start: the program then
// simply has no controllers.
bool initialize();
// The attached controllers, in SDL's order; empty when there are none or no subsystem.
std::vector<ControllerInfo> attachedControllers();

struct JoyState {
    std::array<int32_t, kAxisCount> axes{};  // scaled to the range; absent axes read 0
    std::array<uint8_t, kButtonCount> buttons{};  // kButtonDown or 0
    std::array<int32_t, kHatCount> hats{kHatCentred, kHatCentred, kHatCentred, kHatCentred};  // hundredths of a degree clockwise from forward

    int32_t axis(Axis a) const { return axes[size_t(a)]; }
    bool operator==(const JoyState&) const = default;
};

struct Capabilities {
    int axes = 0;     // axes the device has (at most kAxisCount are read)
    int buttons = 0;  // as the device reports them, may pass kButtonCount
    int hats = 0;     // as the device reports them, may pass kHatCount
    std::array<bool, kAxisCount> axisPresent{};
};

enum class ReadResult { Ok, NotAcquired, InputLost, NoDevice };

class Joystick : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultPollMs = 10;
    static constexpr int32_t kDefaultRangeMax = 65535;

    explicit Joystick(QObject* parent = nullptr);
    ~Joystick() override;

    // Opens the controller; false (no device chosen) when it is gone or cannot open.
    bool open(int32_t instanceId);
    // Unacquires and closes the device: polling stops, nothing more is notified.
    void close();
    bool isOpen() const { return joy_ != nullptr; }
    std::string name() const;
    Capabilities capabilities() const;

    // Dead zone and saturation of one axis in ten-thousandths of its travel (0..10000).
    // Defaults: no dead zone, full saturation.
    void setDeadZone(Axis axis, int32_t value);
    void setSaturation(Axis axis, int32_t value);
    int32_t deadZone(Axis axis) const { return deadZone_[size_t(axis)]; }
    int32_t saturation(Axis axis) const { return saturation_[size_t(axis)]; }
    // Range of every axis (default 0..65535); false when max <= min.
    bool setRange(int32_t min, int32_t max);
    int32_t rangeMin() const { return rangeMin_; }
    int32_t rangeMax() const { return rangeMax_; }

    // Acquiring starts polling; unacquiring stops it (the device stays open).
    bool acquire();
    void unacquire();
    bool isAcquired() const { return acquired_; }
    bool isPolling() const { return timer_.isActive(); }
    void setPollInterval(int ms) { timer_.setInterval(ms); }

    // Reads the device now.
    ReadResult readState(JoyState& state);
    // Reads the device and notifies when the state differs from the last one seen
    // (the timer calls it; tests may too).
    void poll();

    // The scaling rule applied to a raw SDL axis value (-32768..32767).
    static int32_t scaleAxis(int16_t raw, int32_t deadZone, int32_t saturation, int32_t min, int32_t max);
    // An SDL hat position as hundredths of a degree, kHatCentred when centred.
    static int32_t hatAngle(uint8_t sdlHat);

signals:
    // The device's state changed (or the device was lost). Delivered on the thread
    // that owns this object, between other events.
    void changed();

private:
    _SDL_Joystick* joy_ = nullptr;
    int32_t instanceId_ = -1;
    bool acquired_ = false;
    bool lost_ = false;
    std::array<int32_t, kAxisCount> deadZone_{};
    std::array<int32_t, kAxisCount> saturation_{};
    int32_t rangeMin_ = 0;
    int32_t rangeMax_ = kDefaultRangeMax;
    JoyState last_;
    QTimer timer_;
};

} // namespace cad::input
