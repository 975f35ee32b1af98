#include "forms/Form.h"

#include <QBackingStore>

#include "forms/Control.h"
#include "forms/Keys.h"
#include "shell/Screen.h"
#include "shell/WindowManagerHints.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <climits>

namespace cad::forms {

namespace {

struct Entry {
    std::type_index type;
    Form* form;
};

std::vector<Entry>& registry()
{
    static std::vector<Entry> r;
    return r;
}

// Delivers key presses to the screen's Form_KeyDown whatever child has the
// focus: the press is taken where the window system delivers it (the focused
// control, or the window when nothing has focus), before that control sees it.
class KeyRouter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        auto* form = dynamic_cast<Form*>(w->window());
        if (!form || !form->isLoaded())
            return false;
        QWidget* focus = form->focusWidget();
        const bool target = focus ? (w == focus) : (w == form);
        if (!target)
            return false;
        auto* ke = static_cast<QKeyEvent*>(e);
        const int code = keyCodeOf(*ke);
        if (code == 0)
            return false;
        const int shift = shiftOf(*ke);
        QPointer<Form> guard(form);
        dispatch([form, code, shift] { form->Form_KeyDown(code, shift); });
        // A screen unloaded by its own key handler takes no further part.
        return guard.isNull() || !guard->isLoaded();
    }
};

// Screens in the order they were last shown.
std::vector<QPointer<Form>>& shownOrder()
{
    static std::vector<QPointer<Form>> order;
    return order;
}

void noteShown(Form* f)
{
    auto& order = shownOrder();
    std::erase_if(order, [f](const QPointer<Form>& p) { return p.isNull() || p == f; });
    order.emplace_back(f);
}

// The backdrop: kept below the other screens, at the root of them.
bool isRoot(const Form* f) { return f->windowFlags() & Qt::WindowStaysOnBottomHint; }

// Whether `opener` is `screen` or one of the screens it opened, however deep.
bool opens(const Form* opener, const Form* screen)
{
    const QWindow* target = opener->windowHandle();
    for (const QWindow* w = screen->windowHandle(); w; w = w->transientParent())
        if (w == target)
            return true;
    return false;
}

// The screens that `form` opened and that stay go to its own opener.
void handOverScreensOpenedHere(Form* form)
{
    QWindow* self = form->windowHandle();
    if (!self)
        return;
    for (Form* f : loadedForms())
        if (f != form && f->windowHandle() && f->windowHandle()->transientParent() == self)
            cad::shell::setWindowOpener(f->windowHandle(), self->transientParent());
}

// The toolkit clears WM_TRANSIENT_FOR of an ordinary window when it maps it:
// the opener is told again once the window is shown.
void tellOpenerAfterMap(Form* form)
{
    if (QWindow* w = form->windowHandle(); w && w->transientParent())
        cad::shell::setWindowOpener(w, w->transientParent());
}

// When a screen that may be the active one is hidden or unloaded, the screen it leaves to (its
// opener, or else the one shown last) becomes the active one: a window manager
// gives the focus back only to windows it lists, and it lists the root only.
// The screen that `form` leaves to: its opener, or else the one shown last.
Form* screenBelow(Form* form)
{
    const auto usable = [form](Form* f) {
        return f && f != form && f->isLoaded() && f->isVisible() && !isRoot(f);
    };
    Form* next = nullptr;
    if (QWindow* w = form->windowHandle(); w && w->transientParent())
        for (Form* f : loadedForms())
            if (f->windowHandle() == w->transientParent() && usable(f))
                next = f;
    auto& order = shownOrder();
    for (auto it = order.rbegin(); it != order.rend() && !next; ++it)
        if (usable(*it))
            next = *it;
    return next;
}

// The screen being hidden while it has the keyboard: the toolkit forgets
// the active window before the hide is over.
QPointer<Form>& closingWithKeyboard()
{
    static QPointer<Form> form;
    return form;
}

void activateScreenBelow(Form* form)
{
    // Another shown screen that is active keeps the focus. (The toolkit may not
    // know the active window at all when a window manager moves the focus.)
    if (QWidget* active = QApplication::activeWindow(); active && active != form && active->isVisible())
        return;
    Form* next = screenBelow(form);
    if (!next)
        return;
    // A screen the user was working in leaves the focus to the next one on
    // the user's behalf; one that goes while the user works in another
    // program (a clock ran out) leaves it to the window manager to judge.
    if (QApplication::activeWindow() == form || closingWithKeyboard() == form)
        cad::shell::bringForward(next->windowHandle());
    else
        next->activateWindow();
}

// Brings a window that the window manager minimised back on the screen.
class ComesBackWhenMinimised : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::WindowStateChange || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!(w->windowState() & Qt::WindowMinimized))
            return false;
        // After the event: the toolkit is still taking the new state in.
        QTimer::singleShot(0, w, [w] {
            // A window the program hid meanwhile stays hidden.
            if (w->isVisible() && (w->windowState() & Qt::WindowMinimized)) {
                w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
                w->show();
                w->raise();
                w->activateWindow();
            }
        });
        return false;
    }
};

void installKeyRouter()
{
    static KeyRouter* router = nullptr;
    if (!router && qApp) {
        router = new KeyRouter;
        router->setParent(qApp);
        qApp->installEventFilter(router);
        // The backdrop takes no focus. The window manager offers it the
        // focus when the window switcher brings the program back, or when
        // the window that had the focus went away: the screen on top takes it.
        cad::shell::setFocusOfferHandler([](QWindow*) {
            if (Form* top = detail::screenOnTop())
                cad::shell::bringForward(top->windowHandle());
        });
    }
}

} // namespace

namespace detail {

Form* findForm(std::type_index type)
{
    for (auto& e : registry())
        if (e.type == type)
            return e.form;
    return nullptr;
}

void addForm(std::type_index type, Form* form) { registry().push_back({type, form}); }

void removeForm(Form* form)
{
    auto& r = registry();
    r.erase(std::remove_if(r.begin(), r.end(), [form](const Entry& e) { return e.form == form; }), r.end());
}

Form* screenOnTop()
{
    auto& order = shownOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (Form* f = *it; f && f->isLoaded() && f->isVisible() && !isRoot(f))
            return f;
    return nullptr;
}

void neverLeftMinimised(QWidget* window) { window->installEventFilter(new ComesBackWhenMinimised(window)); }

void discardAllForms()
{
    auto all = registry();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        it->form->discard();
    registry().clear();
}

} // namespace detail

std::vector<Form*> loadedForms()
{
    std::vector<Form*> out;
    for (auto& e : registry())
        out.push_back(e.form);
    return out;
}

Form::Form(const QString& name, int widthTwips, int heightTwips, BorderStyle border)
    : QWidget(nullptr), name_(name), border_(border), scaleWidth_(widthTwips), scaleHeight_(heightTwips)
{
    installKeyRouter();
    setObjectName(name);
    if (border == BorderStyle::None) {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    } else {
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    }
    // A fixed dialog cannot be minimised. Some window managers offer it
    // anyway, whatever the window's hints say (openbox does for every
    // dialog), and a minimised dialog that is the program's only window would
    // leave nothing on the screen.
    if (border == BorderStyle::FixedDialog)
        detail::neverLeftMinimised(this);
    setFixedSize(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
    setAutoFillBackground(true);
    setBackColor(backColor_);
    // The desktop's window list shows the program's title, never a class name.
    setWindowTitle(applicationTitle());
}

Form::~Form()
{
    detail::removeForm(this);
    // Controls go first, while the name table they unregister from still exists.
    const auto children = findChildren<QObject*>(Qt::FindDirectChildrenOnly);
    for (QObject* c : children)
        delete c;
    controls_.clear();
}

int Form::Left() const { return pixelsToTwips(frameGeometry().x()); }
int Form::Top() const { return pixelsToTwips(frameGeometry().y()); }
void Form::setLeft(int twips) { move(twipsToPixels(twips), frameGeometry().y()); }
void Form::setTop(int twips) { move(frameGeometry().x(), twipsToPixels(twips)); }
void Form::Move(int leftTwips, int topTwips) { move(twipsToPixels(leftTwips), twipsToPixels(topTwips)); }
int Form::Width() const { return pixelsToTwips(frameGeometry().width()); }
int Form::Height() const { return pixelsToTwips(frameGeometry().height()); }

void Form::centreOnScreen()
{
    const double sw = shell::screenWidthTwips();
    const double sh = shell::screenHeightTwips();
    Move(static_cast<int>((sw - Width()) / 2), static_cast<int>((sh - Height()) / 2));
}

void Form::setBackColor(VbColor c)
{
    backColor_ = c;
    QPalette p = palette();
    p.setColor(QPalette::Window, toQColor(c));
    setPalette(p);
}

void Form::setPicture(const QPixmap& p)
{
    picture_ = p;
    update();
}

void Form::paintEvent(QPaintEvent* e)
{
    QWidget::paintEvent(e);
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

void Form::Show(int modal)
{
    if (!loaded_)
        return;
    if (!modal) {
        keepAboveOpener();
        show();
        tellOpenerAfterMap(this);
        noteShown(this);
        raise();
        activateWindow();
        return;
    }
    if (isVisible())
        QWidget::hide();
    setWindowModality(Qt::ApplicationModal);
    keepAboveOpener();
    show();
    tellOpenerAfterMap(this);
    noteShown(this);
    raise();
    activateWindow();
    QPointer<Form> self(this);
    QEventLoop loop;
    connect(this, &Form::hiddenOrUnloaded, &loop, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    ++modalDepth_;
    if (const auto& observe = modalObserver()) {
        QTimer::singleShot(0, &loop, [self, observe] {
            if (self && self->isLoaded() && self->isVisible())
                dispatch([&] { observe(*self); });
        });
    }
    if (isVisible() && loaded_) {
        NestedLoopScope scope;
        loop.exec(QEventLoop::DialogExec);
    }
    if (self) {
        --self->modalDepth_;
        self->setWindowModality(Qt::NonModal);
    }
}

void Form::keepAboveOpener()
{
    // The screens are one application under a window manager: each is
    // transient for the screen that opened it, the backdrop (kept below the
    // others) at the root, and only a screen at the root is listed by the
    // window switcher. The opener is the screen shown last that is still
    // shown, never one that was itself opened from this screen. A screen that
    // is hidden or unloaded hands the screens it opened to its own opener.
    winId();
    QWindow* self = windowHandle();
    if (!self)
        return;
    if (isRoot(this)) {
        cad::shell::setWindowOpener(self, nullptr);
        // The screens shown before it on their own (the player screen) come under it.
        for (Form* f : loadedForms())
            if (f != this && f->isVisible() && f->windowHandle() && !f->windowHandle()->transientParent())
                cad::shell::setWindowOpener(f->windowHandle(), self);
        return;
    }
    // A screen shown already keeps its opener.
    if (isVisible() && self->transientParent())
        return;
    const auto usable = [this](Form* f) { return f && f != this && f->isLoaded() && f->isVisible() && !opens(this, f); };
    // The screen shown last: the one whose control opens this screen (the
    // active window is told late by the window system, and not at all offscreen).
    Form* opener = nullptr;
    auto& order = shownOrder();
    for (auto it = order.rbegin(); it != order.rend() && !opener; ++it)
        if (usable(*it))
            opener = *it;
    if (opener)
        opener->winId();
    cad::shell::setWindowOpener(self, opener ? opener->windowHandle() : nullptr);
}

void Form::keepBelowOtherScreens()
{
    // Below the other windows, and never focused by a click: a window manager
    // may lift a focused borderless window the size of the screen above every
    // other one, taking it for a full-screen window.
    setWindowFlag(Qt::WindowStaysOnBottomHint, true);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
}

void Form::requestClose()
{
    if (!loaded_ || !wayOut_ || !isEnabled())
        return;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != this)
        return;
    // A copy: the way out may unload the screen and with it this member.
    const auto wayOut = wayOut_;
    dispatch(wayOut);
}

void Form::Hide() { hide(); }

void Form::setVisible(bool visible)
{
    // Under a window manager the screen that has the keyboard hands it on
    // while it still has it: the window manager moves the focus at once, and
    // then takes the unmapping of a window without the focus for no reason to
    // pick another window (which may belong to another program). The hide
    // asks again, on the user's behalf too, once the window is gone: the
    // opener of a modal screen cannot take the focus while the modal screen
    // is still there, and the window manager then falls back to the window
    // it focused last before, which after Alt+Tab is another program's.
    const bool hasKeyboard = !visible && isVisible() && QApplication::activeWindow() == this;
    if (hasKeyboard && cad::shell::windowManagerRuns())
        if (Form* next = screenBelow(this))
            cad::shell::bringForward(next->windowHandle());
    if (hasKeyboard)
        closingWithKeyboard() = this;
    QWidget::setVisible(visible);
    if (closingWithKeyboard() == this)
        closingWithKeyboard() = nullptr;
}

void Form::Unload()
{
    if (!loaded_)
        return;
    int cancel = 0;
    Form_Unload(cancel);
    if (cancel != 0 || !loaded_)
        return;
    discard();
    if (registry().empty())
        endProgram();
}

void Form::discard()
{
    if (!loaded_)
        return;
    loaded_ = false;
    detail::removeForm(this);
    stopTimers();
    handOverScreensOpenedHere(this);
    hide();
    emit hiddenOrUnloaded();
    detail::deleteWhenNoHandlerRuns(this);
}

void Form::runLoad() { Form_Load(); }

void Form::stopTimers()
{
    for (Timer* t : timers())
        t->stopForUnload();
}

ControlBase* Form::findControl(const QString& name) const
{
    auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second;
}

std::vector<ControlBase*> Form::controls() const
{
    std::vector<ControlBase*> out;
    for (auto& [n, c] : controls_)
        out.push_back(c);
    return out;
}

std::vector<Timer*> Form::timers() const
{
    std::vector<Timer*> out;
    for (auto& [n, c] : controls_)
        if (auto* t = dynamic_cast<Timer*>(c))
            out.push_back(t);
    return out;
}

void Form::applyTabOrder()
{
    // The focus chain as it stands (the order the controls were built in),
    // controls that take the focus from the keyboard only.
    std::vector<Control*> chain;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        auto* c = dynamic_cast<Control*>(w);
        if (c && c->widget() == w && (w->focusPolicy() & Qt::TabFocus) && formOf(w) == this)
            chain.push_back(c);
    }
    std::stable_sort(chain.begin(), chain.end(), [](const Control* a, const Control* b) {
        const auto key = [](const Control* c) { return c->TabIndex() < 0 ? INT_MAX : c->TabIndex(); };
        return key(a) < key(b);
    });
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1]->widget(), chain[i]->widget());
}

void Form::registerControl(ControlBase* c)
{
    if (controls_.count(c->Name()))
        throw std::invalid_argument("two controls named " + c->Name().toStdString() + " on " +
                                    name_.toStdString());
    controls_[c->Name()] = c;
}

void Form::unregisterControl(ControlBase* c)
{
    auto it = controls_.find(c->Name());
    if (it != controls_.end() && it->second == c)
        controls_.erase(it);
}

void Form::closeEvent(QCloseEvent* e)
{
    // A window is never closed from outside: the request runs the screen's way
    // out, which unloads what it must the way the screen's own control does.
    e->ignore();
    requestClose();
}

void Form::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    if (!e->spontaneous()) {
        handOverScreensOpenedHere(this);
        activateScreenBelow(this);
    }
    // Only a hide asked for by the program ends a modal show: a window the
    // desktop minimises is still open and its caller still waits.
    if (!e->spontaneous()) {
        emit hiddenOrUnloaded();
        // A hidden screen keeps no window buffer: the next paint after a show
        // makes one of the window's size again.
        if (isWindow())
            QMetaObject::invokeMethod(this, [this] {
                if (isHidden())
                    if (QBackingStore* store = backingStore())
                        store->resize(QSize(1, 1));
            }, Qt::QueuedConnection);
    }
}

bool Form::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate && loaded_)
        dispatch([this] { Form_Activate(); });
    return QWidget::event(e);
}

} // namespace cad::forms
