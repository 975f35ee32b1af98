/*
 * Connects Qt widgets and timers to screen controls with event-style callbacks. ControlBase
 * registers each control with its Form when constructed and unregisters it when destroyed. Control
 * turns Qt mouse events into MouseDown, MouseUp, MouseMove, Click and DblClick callbacks, with
 * button codes, shift masks and positions in twips, and keeps its geometry in twips. Timer drives
 * Tick from a shell clock ticker, which stays stopped while the timer is disabled, has a
 * non-positive interval, or is being unloaded.
 */
#include "forms/Control.h"

#include "forms/Form.h"
#include "forms/Keys.h"
#include "shell/Clock.h"

#include <stdexcept>

namespace cad::forms {

namespace {

// Other buttons give 0, which skips the pressed look and never clicks.
int buttonOf(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

// A mask of held buttons; for example, left and right together give 3.
int buttonsOf(Qt::MouseButtons b)
{
    int v = 0;
    if (b & Qt::LeftButton) v |= 1;
    if (b & Qt::RightButton) v |= 2;
    if (b & Qt::MiddleButton) v |= 4;
    return v;
}

int shiftOfModifiers(Qt::KeyboardModifiers m)
{
    int s = 0;
    if (m & Qt::ShiftModifier) s |= kShiftMask;
    if (m & Qt::ControlModifier) s |= kCtrlMask;
    if (m & Qt::AltModifier) s |= kAltMask;
    return s;
}

} // namespace

// Refusing a null form guarantees that every control is registered with a screen.
ControlBase::ControlBase(Form* form, const QString& name) : form_(form), name_(name)
{
    if (!form_)
        throw std::invalid_argument("control " + name.toStdString() + " has no screen");
    form_->registerControl(this);
}

ControlBase::~ControlBase()
{
    if (form_)
        form_->unregisterControl(this);
}

// Walks up the parent chain; null when the container is not inside a Form, which makes ControlBase
// throw.
Form* formOf(QWidget* container)
{
    for (QWidget* w = container; w; w = w->parentWidget())
        if (auto* f = dynamic_cast<Form*>(w))
            return f;
    return nullptr;
}

Control::Control(QWidget* self, QWidget* container, const QString& name)
    : ControlBase(formOf(container), name), self_(self)
{
    self_->setObjectName(name);
}

void Control::Move(int left, int top, int width, int height)
{
    // Positions are stored in twips, with negative sizes clamped to 0; pixels are derived only for
    // the widget.
    left_ = left;
    top_ = top;
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    self_->setGeometry(twipsToPixels(left_), twipsToPixels(top_), twipsToPixels(width_),
                       twipsToPixels(height_));
}

void Control::setTabIndex(int index)
{
    tabIndex_ = index;
    // The whole screen's tab order is rebuilt on every change.
    form()->applyTabOrder();
}

void Control::mousePressed(QMouseEvent* e)
{
    const int button = buttonOf(e->button());
    // The pressed look answers every mouse button; only the left one clicks.
    if (button != 0 && pressedColour_)
        showPressed(true, *pressedColour_);
    if (MouseDown) {
        const QPointF p = e->position();
        const int shift = shiftOfModifiers(e->modifiers());
        raiseEvent([&] { MouseDown(button, shift, p.x() * kTwipsPerPixel, p.y() * kTwipsPerPixel); });
    }
}

void Control::mouseReleased(QMouseEvent* e, bool raiseClick)
{
    const int button = buttonOf(e->button());
    const QPointF p = e->position();
    // Computed before any callback runs, since a handler may move or resize the widget.
    const bool inside = self_->rect().contains(p.toPoint());
    // A MouseUp handler may delete the widget; Click is raised only if the widget still exists.
    QPointer<QWidget> guard(self_);
    if (button != 0 && pressedColour_)
        showPressed(false, *pressedColour_);
    if (MouseUp) {
        const int shift = shiftOfModifiers(e->modifiers());
        raiseEvent([&] { MouseUp(button, shift, p.x() * kTwipsPerPixel, p.y() * kTwipsPerPixel); });
    }
    if (raiseClick && button == 1 && inside && guard && Click)
        raiseEvent(Click);
}

void Control::mouseMoved(QMouseEvent* e)
{
    if (!MouseMove)
        return;
    const QPointF p = e->position();
    raiseEvent([&] {
        MouseMove(buttonsOf(e->buttons()), shiftOfModifiers(e->modifiers()), p.x() * kTwipsPerPixel,
                  p.y() * kTwipsPerPixel);
    });
}

void Control::mouseDoubleClicked(QMouseEvent*)
{
    if (DblClick)
        raiseEvent(DblClick);
}

Timer::Timer(Form* form, const QString& name, int intervalMs, bool enabled)
    : QObject(form), ControlBase(form, name), interval_(intervalMs), enabled_(enabled)
{
    setObjectName(name);
    ticker_ = shell::clock().createTicker([this] { fire(); });
    // Starts the ticker at once when the timer is enabled with a positive interval.
    update(true);
}

Timer::~Timer()
{
    // Set before the ticker is released, so a tick arriving during teardown does nothing.
    dead_ = true;
    ticker_.reset();
}

void Timer::setInterval(int ms)
{
    interval_ = std::max(0, ms);
    update(true);
}

void Timer::setEnabled(bool on)
{
    // An unchanged value returns early, so enabling a running timer does not restart its interval,
    // whereas setInterval always restarts it.
    if (on == enabled_)
        return;
    enabled_ = on;
    update(true);
}

bool Timer::running() const { return ticker_ && ticker_->active(); }

void Timer::stopForUnload()
{
    // dead_ is never cleared, so no later setEnabled or setInterval restarts the ticker.
    dead_ = true;
    if (ticker_)
        ticker_->stop();
}

void Timer::update(bool restart)
{
    if (!ticker_)
        return;
    if (dead_ || !enabled_ || interval_ <= 0) {
        ticker_->stop();
        return;
    }
    if (restart || !ticker_->active())
        ticker_->start(interval_);
}

void Timer::fire()
{
    // Checked again because a tick can arrive after the timer was disabled or unloaded.
    if (dead_ || !enabled_ || interval_ <= 0)
        return;
    if (Tick)
        dispatch(Tick);
}

} // namespace cad::forms
