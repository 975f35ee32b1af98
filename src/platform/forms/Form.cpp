#include "forms/Form.h"

#include <QBackingStore>

#include "forms/Control.h"
#include "forms/Keys.h"
#include "shell/Screen.h"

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

void installKeyRouter()
{
    static KeyRouter* router = nullptr;
    if (!router && qApp) {
        router = new KeyRouter;
        router->setParent(qApp);
        qApp->installEventFilter(router);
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
        show();
        raise();
        activateWindow();
        return;
    }
    if (isVisible())
        QWidget::hide();
    setWindowModality(Qt::ApplicationModal);
    keepAboveOpener();
    show();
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
    // The screen that opened a modal one is the active one, or else the one
    // shown last; a window transient for it stays above it when it is clicked.
    Form* opener = dynamic_cast<Form*>(QApplication::activeWindow());
    if (!opener || opener == this) {
        opener = nullptr;
        for (Form* f : loadedForms())
            if (f != this && f->isVisible())
                opener = f;
    }
    winId();
    if (!windowHandle())
        return;
    if (opener) {
        opener->winId();
        windowHandle()->setTransientParent(opener->windowHandle());
    } else {
        windowHandle()->setTransientParent(nullptr);
    }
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
