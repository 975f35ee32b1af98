// A screen: a top-level window with a given name, a design size in twips, its
// controls by name and its handlers. Screens derive from Form, build their
// controls in their constructor (usually from a layout table) and override the
// handlers they need. They are reached through the registry: forms::get<T>().
#pragma once

#include "forms/Runtime.h"
#include "forms/Units.h"

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <vector>

namespace cad::forms {

class ControlBase;
class Timer;

enum class BorderStyle {
    None,        // no border and no title bar
    FixedDialog  // a fixed-size dialog with a title bar
};

inline constexpr int vbModeless = 0;
inline constexpr int vbModal = 1;

class Form : public QWidget {
    Q_OBJECT
public:
    // widthTwips x heightTwips is the drawing area.
    Form(const QString& name, int widthTwips, int heightTwips, BorderStyle border = BorderStyle::None);
    ~Form() override;

    const QString& Name() const { return name_; }
    BorderStyle borderStyle() const { return border_; }

    // Window position and outer size in twips; ScaleWidth/ScaleHeight is the drawing area.
    int Left() const;
    int Top() const;
    void setLeft(int twips);
    void setTop(int twips);
    void Move(int leftTwips, int topTwips);
    int Width() const;
    int Height() const;
    int ScaleWidth() const { return scaleWidth_; }
    int ScaleHeight() const { return scaleHeight_; }
    // Places the window in the middle of the screen (the shell's screen size).
    void centreOnScreen();

    // The window's title; the application's title unless a screen sets its own.
    QString Caption() const { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }
    void setIcon(const QIcon& icon) { setWindowIcon(icon); }
    VbColor BackColor() const { return backColor_; }
    void setBackColor(VbColor c);
    // The screen's picture, drawn unscaled from the top-left corner over the back
    // colour; what falls outside the drawing area is not seen.
    const QPixmap& Picture() const { return picture_; }
    void setPicture(const QPixmap& p);
    void setPicture(const QImage& i) { setPicture(QPixmap::fromImage(i)); }

    // Shows the screen (raised and activated). Modal: waits in a nested event loop
    // until the screen is hidden or unloaded; other screens take no input meanwhile
    // but their timers keep ticking.
    void Show(int modal = vbModeless);
    void Hide();
    bool Visible() const { return isVisible(); }
    // Runs Form_Unload (which may cancel), hides the screen, stops its timers and
    // destroys it once control is back in the event loop. The next reference to
    // the screen builds a fresh one. When no screen is left the program ends.
    void Unload();
    bool isLoaded() const { return loaded_; }
    bool isModal() const { return modalDepth_ > 0; }

    // The screen's way out: what a close request that the program did not ask
    // for (the title bar's close button, Alt+F4, the desktop's close) runs, as
    // a click on the screen's own quit, cancel or return control would. A
    // screen without one ignores such requests and stays as it is; a disabled
    // screen, or one behind a modal screen, ignores them like any click.
    void setWayOut(std::function<void()> wayOut) { wayOut_ = std::move(wayOut); }
    bool hasWayOut() const { return bool(wayOut_); }
    // Runs the way out as a close request would (a screen may pass a request on).
    void requestClose();

    // Keeps the window below every other window of the program, also when it
    // is clicked (a full-screen backdrop). Call before the first show.
    void keepBelowOtherScreens();

    // Controls by their given name ("Label1", "Niveau12").
    ControlBase* findControl(const QString& name) const;
    template <class T> T& control(const QString& name) const
    {
        auto* c = dynamic_cast<T*>(findControl(name));
        if (!c)
            throw std::out_of_range("no control named " + name.toStdString() + " of that kind on " +
                                    name_.toStdString());
        return *c;
    }
    std::vector<ControlBase*> controls() const;
    // Puts the controls that take the focus in their TabIndex order (see
    // Control::setTabIndex).
    void applyTabOrder();
    std::vector<Timer*> timers() const;

    // Handlers.
    virtual void Form_Load() {}
    virtual void Form_Unload(int& cancel) { (void)cancel; }
    virtual void Form_KeyDown(int keyCode, int shift) { (void)keyCode; (void)shift; }
    virtual void Form_Activate() {}

    // Used by the controls and the registry.
    void registerControl(ControlBase* c);
    void unregisterControl(ControlBase* c);
    void runLoad();
    void discard();

    // Hiding a screen that has the keyboard hands it to the screen below.
    void setVisible(bool visible) override;

signals:
    // Emitted when the screen is hidden or unloaded (ends a modal show).
    void hiddenOrUnloaded();

protected:
    void closeEvent(QCloseEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void stopTimers();
    void keepAboveOpener();
    QString name_;
    BorderStyle border_;
    int scaleWidth_;
    int scaleHeight_;
    VbColor backColor_ = kButtonFace;
    QPixmap picture_;
    bool loaded_ = true;
    int modalDepth_ = 0;
    std::function<void()> wayOut_;
    std::map<QString, ControlBase*> controls_;
};

namespace detail {
Form* findForm(std::type_index type);
void addForm(std::type_index type, Form* form);
void removeForm(Form* form);
void discardAllForms();
// The screen shown last that is still shown, the backdrop apart (the screen
// the user works in), or nullptr.
Form* screenOnTop();
// Where a window manager minimises `window` while it is shown, it comes
// straight back, on top and active: for a modal window that the screens below
// wait on (a fixed dialog, a message box), which out of sight would leave the
// program taking no input.
void neverLeftMinimised(QWidget* window);
} // namespace detail

// The screen of type T: loads it (constructs it and runs Form_Load) when it is
// not loaded, without showing it. The screen counts as loaded from the start of
// its load, so references made during Form_Load return the same screen. An
// exception thrown by Form_Load reaches the caller and the screen is discarded.
template <class T> T& get()
{
    if (Form* f = detail::findForm(typeid(T)))
        return static_cast<T&>(*f);
    T* form = new T();
    detail::addForm(typeid(T), form);
    try {
        form->runLoad();
    } catch (...) {
        form->discard();
        throw;
    }
    return *form;
}

template <class T> bool isLoaded() { return detail::findForm(typeid(T)) != nullptr; }

// Unloads the screen of type T when it is loaded; does nothing otherwise.
template <class T> void unload()
{
    if (Form* f = detail::findForm(typeid(T)))
        f->Unload();
}

// Screens loaded now, in load order.
std::vector<Form*> loadedForms();

} // namespace cad::forms
