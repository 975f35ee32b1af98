// One player's game controller on a screen: the list of attached controllers,
// the "Oui"/"Non" options, the chosen device with its dead zone, saturation and
// range, and the notification handler that turns the stick's ends, the hats and
// the buttons into the screen's cursor moves and validation while its gate is
// open. The device is polled by a timer: nothing waits in a loop.
#pragma once

#include "input/Joystick.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace cad::forms {
class Form;
class Label;
class ListBox;
class OptionButton;
} // namespace cad::forms

namespace cad::engine {

// The given names of one player's controls.
struct JoystickControlNames {
    QString list;        // lstJoySticks
    QString yes;         // Option_joystick1 ("Oui")
    QString no;          // Option_joystick2 ("Non")
    QString swatch;      // Label_test1
    QString axisList;    // lstJoyAxis
    QString buttonList;  // lstButton
    QString hatList;     // lstHat

    static JoystickControlNames player1();
    static JoystickControlNames player2();
};

struct JoystickOptions {
    // Sets the range 0..10000 on the device; without it the axes keep the default
    // range 0..65535 (the games screen's player 1).
    bool setRange = true;
    // A failure to clear the diagnostic lists shows "erreur joysticks".
    bool reportListFailure = true;
    // The diagnostic axis lines show their values; otherwise they stay empty.
    bool axisValues = true;
};

// What the controller drives on its screen.
struct JoystickActions {
    std::function<void()> right, left, up, down, validate;
    // Open while the answers are taken (the right mark hidden and the clock running).
    std::function<bool()> gate;
};

inline constexpr uint32_t kSwatchRed = 0x0000FF;
inline constexpr uint32_t kSwatchBlue = 0xFF0000;

// What one notification asks of the screen.
enum class JoystickAction { Right, Left, Up, Down, Validate, Swatch };

// What the notification reads of the chosen device besides its state.
struct JoystickShape {
    int buttons = 0;  // as the device reports them
    int hats = 0;
    std::array<bool, input::kAxisCount> axes{};  // the axes the device has
    int32_t axisEnd = 10000;                     // the value of a stick pushed to its end
};

// The actions a change of the controller's state from `previous` to `now` brings, in
// the order they apply. While the gate is open: X at its end moves right, at 0 left;
// Y at its end moves down, at 0 up; a button pressed since `previous` validates (once
// per press, not while held); a hat at 0, 9000, 18000 or 27000 moves up, right, down
// or left. Whatever the gate, every button held down turns the test swatch once.
std::vector<JoystickAction> joystickActions(const input::JoyState& previous, const input::JoyState& now,
                                            const JoystickShape& shape, bool gateOpen);

class JoystickInput : public QObject {
public:
    // Wires the options' and the list's Click handlers.
    JoystickInput(forms::Form& form, const JoystickControlNames& names, JoystickOptions options,
                  JoystickActions actions);
    ~JoystickInput() override;

    // Lists the attached controllers (none when the subsystem fails: the list and
    // "Oui" are then disabled); the list stays disabled until "Oui".
    void InitDirectInput();
    // "Oui": enables the list and chooses its first controller.
    void Option_joystick1_Click();
    // "Non": disables the list, clears its selection and releases the device.
    void Option_joystick2_Click();
    // Chooses the selected controller: opens and sets it up, then reads it once.
    void lstJoySticks_Click();
    // A notification of the chosen device.
    void DirectXEvent8_DXCallback(int eventid);
    // Releases the device: nothing is polled or notified any more.
    void Form_Unload();

    // The other player's controller on the same screen: a lost device makes both
    // be acquired again.
    void setPartner(JoystickInput* other) { partner_ = other; }

    input::Joystick* device() const { return device_.get(); }
    bool running() const { return running_; }
    // The value of a stick pushed to its end.
    int32_t axisEnd() const { return options_.setRange ? kRangeMax : input::Joystick::kDefaultRangeMax; }

    static constexpr int32_t kRangeMax = 10000;

private:
    void CLRLISTS();
    void SetPropRange();
    void IdentifyAxes();
    void release();
    void reacquire();
    void handle();
    void writeDiagnostics(const input::JoyState& s);
    void apply(JoystickAction action);

    forms::Form& form_;
    JoystickControlNames names_;
    JoystickOptions options_;
    JoystickActions actions_;
    forms::ListBox& list_;
    forms::OptionButton& yes_;
    forms::OptionButton& no_;
    forms::Label& swatch_;
    forms::ListBox& axisList_;
    forms::ListBox& buttonList_;
    forms::ListBox& hatList_;

    std::vector<input::ControllerInfo> controllers_;
    std::unique_ptr<input::Joystick> device_;
    input::Capabilities caps_;
    std::array<bool, input::kAxisCount> axisFlags_{};
    input::JoyState state_;  // as the last notification read it
    bool running_ = false;
    JoystickInput* partner_ = nullptr;
};

} // namespace cad::engine
