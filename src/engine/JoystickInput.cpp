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

std::vector<JoystickAction> joystickActions(const input::JoyState& previous, const input::JoyState& now,
                                            const JoystickShape& shape, bool gateOpen)
{
    std::vector<JoystickAction> actions;
    const int buttons = std::clamp(shape.buttons, 0, input::kButtonCount);
    const int hats = std::clamp(shape.hats, 0, input::kHatCount);
    if (gateOpen) {
        struct StickMove {
            input::Axis axis;
            JoystickAction atEnd;
            JoystickAction atZero;
        };
        for (const StickMove& m : {StickMove{input::Axis::X, JoystickAction::Right, JoystickAction::Left},
                                   StickMove{input::Axis::Y, JoystickAction::Down, JoystickAction::Up}}) {
            if (!shape.axes[size_t(m.axis)])
                continue;
            const int32_t v = now.axis(m.axis);
            if (v == shape.axisEnd)
                actions.push_back(m.atEnd);
            if (v == 0)
                actions.push_back(m.atZero);
        }
        for (int i = 0; i < buttons; ++i)
            if (now.buttons[size_t(i)] != 0 && previous.buttons[size_t(i)] == 0)
                actions.push_back(JoystickAction::Validate);
        for (int i = 0; i < hats; ++i) {
            switch (now.hats[size_t(i)]) {
            case 0: actions.push_back(JoystickAction::Up); break;
            case 9000: actions.push_back(JoystickAction::Right); break;
            case 18000: actions.push_back(JoystickAction::Down); break;
            case 27000: actions.push_back(JoystickAction::Left); break;
            default: break;
            }
        }
    }
    for (int i = 0; i < buttons; ++i)
        if (now.buttons[size_t(i)] != 0)
            actions.push_back(JoystickAction::Swatch);
    return actions;
}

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
    // A device chosen again starts with every button up: a button held meanwhile
    // validates at its first notification.
    state_ = input::JoyState{};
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
    // A copy of the state: the actions may open other screens and let events run meanwhile.
    const input::JoyState previous = state_;
    if (result == input::ReadResult::Ok)
        state_ = read;
    const input::JoyState s = state_;
    JoystickShape shape;
    shape.buttons = caps_.buttons;
    shape.hats = caps_.hats;
    shape.axes = axisFlags_;
    shape.axisEnd = axisEnd();
    // The gate is read once: what this notification does does not close it midway.
    const bool open = actions_.gate ? actions_.gate() : true;
    if (open)
        writeDiagnostics(s);
    for (JoystickAction a : joystickActions(previous, s, shape, open))
        apply(a);
}

// The diagnostic lists: the axes the device has, every button, every hat.
void JoystickInput::writeDiagnostics(const input::JoyState& s)
{
    int line = 0;
    for (int a = 0; a < input::kAxisCount; ++a)
        if (axisFlags_[size_t(a)])
            writeLine(axisList_, line++,
                      options_.axisValues ? QLatin1String(kAxisPrefixes[size_t(a)]) + QString::number(s.axes[size_t(a)])
                                          : QString());
    const int buttons = std::min(caps_.buttons, input::kButtonCount);
    for (int i = 0; i < buttons; ++i)
        writeLine(buttonList_, i,
                  QStringLiteral("Button %1: %2")
                      .arg(i + 1)
                      .arg(s.buttons[size_t(i)] != 0 ? QStringLiteral("Down") : QStringLiteral("Up")));
    const int hats = std::min(caps_.hats, input::kHatCount);
    for (int i = 0; i < hats; ++i)
        writeLine(hatList_, i, QStringLiteral("POV %1: %2").arg(i + 1).arg(s.hats[size_t(i)]));
}

void JoystickInput::apply(JoystickAction action)
{
    switch (action) {
    case JoystickAction::Right: call(actions_.right); break;
    case JoystickAction::Left: call(actions_.left); break;
    case JoystickAction::Up: call(actions_.up); break;
    case JoystickAction::Down: call(actions_.down); break;
    case JoystickAction::Validate: call(actions_.validate); break;
    case JoystickAction::Swatch:
        // Red and blue swap; a swatch of any other colour stays as it is.
        if (swatch_.BackColor() == kSwatchRed)
            swatch_.setBackColor(kSwatchBlue);
        else if (swatch_.BackColor() == kSwatchBlue)
            swatch_.setBackColor(kSwatchRed);
        break;
    }
}

void JoystickInput::Form_Unload()
{
    running_ = false;
    release();
}

} // namespace cad::engine
