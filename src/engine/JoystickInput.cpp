#include "engine/JoystickInput.h"

#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/Runtime.h"

#include <algorithm>

namespace cad::engine {

namespace {

constexpr int32_t kDeadZone = 1000;
constexpr int32_t kSaturation = 9500;

constexpr std::array<const char*, input::kAxisCount> kAxisPrefixes = {
    "X: ", "Y: ", "Z: ", "RX: ", "RY: ", "RZ: ", "Slider0: ", "Slider1: "};

void writeLine(forms::ListBox& list, int index, const QString& text)
{
    if (index < list.ListCount())
        list.setList(index, text);
    else
        list.AddItem(text);
}

void call(const std::function<void()>& f)
{
    if (f)
        f();
}

} // namespace

JoystickControlNames JoystickControlNames::player1()
{
    return {"lstJoySticks", "Option_joystick1", "Option_joystick2", "Label_test1",
            "lstJoyAxis",   "lstButton",        "lstHat"};
}

JoystickControlNames JoystickControlNames::player2()
{
    return {"lstJoySticksB", "Option_joystick1b", "Option_joystick2b", "Label_test2",
            "lstJoyAxisB",   "lstButtonB",        "lstHatB"};
}

JoystickInput::JoystickInput(forms::Form& form, const JoystickControlNames& names, JoystickOptions options,
                             JoystickActions actions)
    : form_(form), names_(names), options_(options), actions_(std::move(actions)),
      list_(form.control<forms::ListBox>(names.list)), yes_(form.control<forms::OptionButton>(names.yes)),
      no_(form.control<forms::OptionButton>(names.no)), swatch_(form.control<forms::Label>(names.swatch)),
      axisList_(form.control<forms::ListBox>(names.axisList)),
      buttonList_(form.control<forms::ListBox>(names.buttonList)),
      hatList_(form.control<forms::ListBox>(names.hatList))
{
    yes_.Click = [this] { Option_joystick1_Click(); };
    no_.Click = [this] { Option_joystick2_Click(); };
    list_.Click = [this] { lstJoySticks_Click(); };
}

JoystickInput::~JoystickInput() { release(); }

void JoystickInput::InitDirectInput()
{
    list_.setEnabled(false);
    running_ = true;
    // A subsystem that cannot start simply means no controllers.
    controllers_ = input::initialize() ? input::attachedControllers() : std::vector<input::ControllerInfo>{};
    if (controllers_.empty()) {
        list_.setEnabled(false);
        yes_.setEnabled(false);
    }
    for (const auto& c : controllers_)
        list_.AddItem(QString::fromStdString(c.name));
}

void JoystickInput::Option_joystick1_Click()
{
    list_.setEnabled(true);
    if (list_.ListCount() > 0)
        list_.setListIndex(0);
}

void JoystickInput::Option_joystick2_Click()
{
    list_.setEnabled(false);
    release();
    if (list_.ListIndex() >= 0)
        list_.setListIndex(-1);
}

void JoystickInput::CLRLISTS()
{
    bool failed = false;
    for (forms::ListBox* l : {&axisList_, &buttonList_, &hatList_}) {
        try {
            l->Clear();
        } catch (const std::exception&) {
            failed = true;
        }
    }
    if (failed && options_.reportListFailure)
        forms::MsgBox(QStringLiteral("erreur joysticks"));
}

void JoystickInput::SetPropRange()
{
    if (device_ && options_.setRange)
        device_->setRange(0, kRangeMax);
}

void JoystickInput::IdentifyAxes()
{
    axisFlags_.fill(false);
    if (device_)
        axisFlags_ = caps_.axisPresent;
}

void JoystickInput::release()
{
    if (device_) {
        device_->disconnect(this);
        device_->close();
        device_.reset();
    }
    held_.fill(false);
}

void JoystickInput::reacquire()
{
    if (device_)
        device_->acquire();
}

void JoystickInput::lstJoySticks_Click()
{
    CLRLISTS();
    release();
    const int line = list_.ListIndex();
    if (!running_ || line < 0 || line >= int(controllers_.size()))
        return;
    auto device = std::make_unique<input::Joystick>();
    if (!device->open(controllers_[size_t(line)].instanceId))
        return;
    device_ = std::move(device);
    caps_ = device_->capabilities();
    IdentifyAxes();
    state_ = input::JoyState{};
    connect(device_.get(), &input::Joystick::changed, this, [this] { DirectXEvent8_DXCallback(1); });
    for (input::Axis a : {input::Axis::X, input::Axis::Y}) {
        device_->setDeadZone(a, kDeadZone);
        device_->setSaturation(a, kSaturation);
    }
    SetPropRange();
    device_->acquire();
    DirectXEvent8_DXCallback(0);
}

void JoystickInput::DirectXEvent8_DXCallback(int eventid)
{
    (void)eventid;
    forms::dispatch([this] {
        try {
            handle();
        } catch (const std::exception&) {
            // An error ends this notification; the next one starts afresh.
        }
    });
}

void JoystickInput::handle()
{
    if (!device_)
        return;
    input::JoyState read;
    const auto result = device_->readState(read);
    if (result == input::ReadResult::NotAcquired || result == input::ReadResult::InputLost) {
        reacquire();
        if (partner_)
            partner_->reacquire();
        return;
    }
    if (result == input::ReadResult::Ok)
        state_ = read;
    // Copies: the actions may open other screens and let events run meanwhile.
    const input::JoyState s = state_;
    const int buttons = std::min(caps_.buttons, input::kButtonCount);
    const int hats = std::min(caps_.hats, input::kHatCount);
    const int32_t end = axisEnd();
    std::array<bool, input::kButtonCount> pressed{};
    for (int i = 0; i < buttons; ++i) {
        const bool down = s.buttons[size_t(i)] != 0;
        pressed[size_t(i)] = down && !held_[size_t(i)];
        held_[size_t(i)] = down;
    }

    // The gate is read once: what this notification does does not close it midway.
    const bool open = actions_.gate ? actions_.gate() : true;
    if (open) {
        int line = 0;
        for (int a = 0; a < input::kAxisCount; ++a) {
            if (!axisFlags_[size_t(a)])
                continue;
            const int32_t v = s.axes[size_t(a)];
            if (a == int(input::Axis::X)) {
                if (v == end)
                    call(actions_.right);
                if (v == 0)
                    call(actions_.left);
            } else if (a == int(input::Axis::Y)) {
                if (v == end)
                    call(actions_.down);
                if (v == 0)
                    call(actions_.up);
            }
            writeLine(axisList_, line++,
                      options_.axisValues ? QLatin1String(kAxisPrefixes[size_t(a)]) + QString::number(v) : QString());
        }
        for (int i = 0; i < buttons; ++i) {
            const bool down = s.buttons[size_t(i)] != 0;
            writeLine(buttonList_, i,
                      QStringLiteral("Button %1: %2").arg(i + 1).arg(down ? QStringLiteral("Down") : QStringLiteral("Up")));
            // A button validates once per press, not at every notification while held.
            if (pressed[size_t(i)])
                call(actions_.validate);
        }
        for (int i = 0; i < hats; ++i) {
            const int32_t v = s.hats[size_t(i)];
            writeLine(hatList_, i, QStringLiteral("POV %1: %2").arg(i + 1).arg(v));
            switch (v) {
            case 0: call(actions_.up); break;
            case 9000: call(actions_.right); break;
            case 18000: call(actions_.down); break;
            case 27000: call(actions_.left); break;
            default: break;
            }
        }
    }

    // The test swatch follows the buttons whatever the gate.
    for (int i = 0; i < buttons; ++i) {
        if (s.buttons[size_t(i)] == 0)
            continue;
        if (swatch_.BackColor() == kSwatchRed)
            swatch_.setBackColor(kSwatchBlue);
        else if (swatch_.BackColor() == kSwatchBlue)
            swatch_.setBackColor(kSwatchRed);
    }
}

void JoystickInput::Form_Unload()
{
    running_ = false;
    release();
}

} // namespace cad::engine
