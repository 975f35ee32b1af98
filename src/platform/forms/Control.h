// What every control shares: a given name on its screen, a place in twips in
// its container, Visible, Enabled, Tag, a tooltip, a mouse cursor and the mouse
// events MouseDown -> MouseUp -> Click. Timers are named controls too.
#pragma once

#include "forms/Fonts.h"
#include "forms/Runtime.h"
#include "forms/Units.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace cad::shell {
class Ticker;
}

namespace cad::forms {

class Form;

// Handlers: empty means no handler.
using Handler = std::function<void()>;
// button: 1 left, 2 right, 4 middle; shift: 1 shift, 2 ctrl, 4 alt; x, y in twips.
using MouseHandler = std::function<void(int button, int shift, double x, double y)>;

// A named member of a screen.
class ControlBase {
public:
    ControlBase(Form* form, const QString& name);
    virtual ~ControlBase();
    ControlBase(const ControlBase&) = delete;
    ControlBase& operator=(const ControlBase&) = delete;

    const QString& Name() const { return name_; }
    Form* form() const { return form_; }
    QString Tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

private:
    Form* form_;
    QString name_;
    QString tag_;
};

// The screen a container widget belongs to.
Form* formOf(QWidget* container);

// A visible control. Concrete controls derive from a Qt widget and from this.
class Control : public ControlBase {
public:
    Control(QWidget* self, QWidget* container, const QString& name);

    QWidget* widget() const { return self_; }

    // Place and size in twips, relative to the container.
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void setLeft(int v) { Move(v, top_, width_, height_); }
    void setTop(int v) { Move(left_, v, width_, height_); }
    void setWidth(int v) { Move(left_, top_, v, height_); }
    void setHeight(int v) { Move(left_, top_, width_, v); }
    void Move(int left, int top, int width, int height);

    // The control's own setting, independent of its screen being shown.
    bool Visible() const { return !self_->isHidden(); }
    void setVisible(bool v) { self_->setVisible(v); }
    bool Enabled() const { return !self_->testAttribute(Qt::WA_ForceDisabled); }
    void setEnabled(bool v) { self_->setEnabled(v); }
    QString ToolTipText() const { return self_->toolTip(); }
    void setToolTipText(const QString& t) { self_->setToolTip(t); }
    void setMousePointer(const QCursor& cursor) { self_->setCursor(cursor); }
    void setFont(const VbFont& f) { self_->setFont(makeFont(f)); }
    void SetFocus() { self_->setFocus(Qt::OtherFocusReason); }
    // The place in the screen's tab order: the controls that take the focus
    // follow their TabIndex, lowest first (it takes the focus when the screen
    // comes up); those without one (-1) follow in the order they were built.
    // Tab passes over hidden and disabled controls.
    int TabIndex() const { return tabIndex_; }
    void setTabIndex(int index);
    void ZOrder() { self_->raise(); }

    // Pressed look: raised 3D and the given background while a mouse button
    // (any of them) is down, flat again when it is released. Used by labels and pictures that act
    // as buttons.
    void setPressedLook(std::optional<VbColor> colour) { pressedColour_ = colour; }
    std::optional<VbColor> pressedLook() const { return pressedColour_; }

    MouseHandler MouseDown;
    MouseHandler MouseUp;
    MouseHandler MouseMove;
    Handler Click;
    Handler DblClick;

protected:
    // For the widget's own mouse handlers. Click on release is raised here for
    // controls whose widget has no click of its own.
    void mousePressed(QMouseEvent* e);
    void mouseReleased(QMouseEvent* e, bool raiseClick);
    void mouseMoved(QMouseEvent* e);
    void mouseDoubleClicked(QMouseEvent* e);
    // Applies or removes the pressed look.
    virtual void showPressed(bool down, VbColor colour) { (void)down; (void)colour; }
    // Raises an event handler (synchronously, through the dispatcher).
    static void raiseEvent(const Handler& h) { dispatch(h); }

private:
    QWidget* self_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    std::optional<VbColor> pressedColour_;
    int tabIndex_ = -1;
};

// The glue between a Qt widget class and Control: mouse events become the
// control's events, in the order MouseDown, MouseUp, Click. A disabled widget
// receives no mouse events at all.
template <class Base> class ControlWidget : public Base, public Control {
public:
    ControlWidget(QWidget* container, const QString& name)
        : Base(container), Control(this, container, name)
    {
    }

    // The control's own meaning of these names wins over the widget's.
    using Control::setEnabled;
    using Control::setVisible;
    using Base::setFont;
    using Control::setFont;

protected:
    // True when the Qt widget raises its own click (buttons, check boxes).
    virtual bool hasOwnClick() const { return false; }

    void mousePressEvent(QMouseEvent* e) override
    {
        QPointer<QWidget> guard(this);
        mousePressed(e);
        if (guard)
            Base::mousePressEvent(e);
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        QPointer<QWidget> guard(this);
        mouseReleased(e, !hasOwnClick());
        if (guard)
            Base::mouseReleaseEvent(e);
        e->accept();
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        mouseMoved(e);
        Base::mouseMoveEvent(e);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        mouseDoubleClicked(e);
        Base::mouseDoubleClickEvent(e);
    }
};

// A timer: ticks every Interval milliseconds while Enabled (Interval 0 = never),
// on the UI thread, from the shell's clock. Enabling an enabled timer keeps its
// phase; a new Interval restarts the count.
class Timer : public QObject, public ControlBase {
public:
    Timer(Form* form, const QString& name, int intervalMs = 0, bool enabled = true);
    ~Timer() override;

    int Interval() const { return interval_; }
    void setInterval(int ms);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Whether ticks are due to come.
    bool running() const;

    Handler Tick;

    // Called when the screen unloads.
    void stopForUnload();

private:
    void update(bool restart);
    void fire();
    int interval_;
    bool enabled_;
    bool dead_ = false;
    std::unique_ptr<shell::Ticker> ticker_;
};

} // namespace cad::forms
