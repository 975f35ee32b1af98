/*
 * Holds the forms layer's program-wide state and the paths through it. dispatch runs handlers and
 * counts their nesting in g_depth, so only the outermost handler catches exceptions. Those
 * exceptions go to reportError, which shows the standard text, sets exit status 1 and ends the
 * program. Running counts the handlers on the stack, so deleteWhenNoHandlerRuns can hold unloaded
 * objects until the last handler returns. NestedLoopScope zeroes the depth around message boxes
 * and DoEvents, so handlers run inside them count as outermost.
 */
#include "forms/Runtime.h"

#include "forms/Form.h"
#include "shell/WindowManagerHints.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <stdexcept>
#include <string>
#include <vector>

namespace cad::forms {

namespace {

// Depth of dispatch calls since the current loop level began; 0 means the next handler is
// outermost and catches its own errors.
int g_depth = 0;
// Handlers on the stack right now, nested loops included (never reset).
int g_running = 0;
// Objects to delete once no handler runs any more.
std::vector<QPointer<QObject>>& pendingDeletes()
{
    static std::vector<QPointer<QObject>> p;
    return p;
}
// Set by endProgram and cleared only by resetProgramEnded.
bool g_ended = false;
// The status that run returns after an error; reportError sets it to 1.
int g_exitStatus = 0;
QString g_title;

// Each replaceable hook is a function-local static, so it is constructed on first use, whatever
// order the globals start in.
std::function<void(const QString&, const QString&)>& errorSink()
{
    static std::function<void(const QString&, const QString&)> s;
    return s;
}

std::function<void(const QString&, const QString&, int)>& msgBoxHandler()
{
    static std::function<void(const QString&, const QString&, int)> h;
    return h;
}

std::function<void()>& endAction()
{
    static std::function<void()> a;
    return a;
}

std::function<void(Form&)>& observer()
{
    static std::function<void(Form&)> o;
    return o;
}

// Shows a message box and waits for its button. The screens take no input
// meanwhile, so the box may not go out of sight: it belongs to the screen the
// user works in (the window manager keeps it above that screen), and where
// the window manager minimises it, it comes straight back.
void execMessageBox(QMessageBox& box)
{
    // winId() creates the native window, so windowHandle() is available for the opener hint.
    box.winId();
    if (Form* owner = detail::screenOnTop())
        cad::shell::setWindowOpener(box.windowHandle(), owner->windowHandle());
    detail::neverLeftMinimised(&box);
    // Handlers run from the box's own event loop count as outermost, so their errors are reported
    // instead of escaping into exec().
    NestedLoopScope scope;
    box.exec();
}

} // namespace

RuntimeError::RuntimeError(int number, const QString& description)
    : std::runtime_error(description.toStdString()), number_(number)
{
}

namespace {

// Counts a running handler; when the last one returns, what was unloaded
// meanwhile may really be deleted.
struct Running {
    Running() { ++g_running; }
    ~Running()
    {
        // Only the last Running to end flushes the list. The list is moved out and cleared first
        // so it starts empty again, and QPointer entries whose object is already gone are null and
        // skipped.
        if (--g_running == 0 && !pendingDeletes().empty()) {
            auto pending = std::move(pendingDeletes());
            pendingDeletes().clear();
            for (auto& o : pending)
                if (o)
                    o->deleteLater();
        }
    }
};

} // namespace

void detail::deleteWhenNoHandlerRuns(QObject* object)
{
    // With no handler running, deletion can happen at the next loop turn; otherwise the object
    // waits for the last Running to end.
    if (g_running == 0)
        object->deleteLater();
    else
        pendingDeletes().emplace_back(object);
}

void dispatch(const std::function<void()>& handler)
{
    if (!handler)
        return;
    Running running;
    // When nested inside another handler, the exception is not caught here and goes on to the
    // caller; Leave still restores the depth.
    if (g_depth > 0) {
        ++g_depth;
        struct Leave { ~Leave() { --g_depth; } } leave;
        handler();
        return;
    }
    ++g_depth;
    struct Leave { ~Leave() { --g_depth; } } leave;
    try {
        handler();
    } catch (const std::exception& e) {
        reportError(e);
    } catch (...) {
        // A non-standard exception is reported as RuntimeError number 440.
        reportError(RuntimeError(440, QStringLiteral("Unknown error")));
    }
}

// The constructor saves the depth and zeroes it, and the destructor restores it, so nested scopes
// stack correctly.
NestedLoopScope::NestedLoopScope() : saved_(g_depth) { g_depth = 0; }
NestedLoopScope::~NestedLoopScope() { g_depth = saved_; }

QString standardErrorText(const std::exception& e)
{
    // A RuntimeError shows its number, so RuntimeError(440, "Unknown error") gives "Run-time error
    // '440':", a blank line, then the text. Other exceptions show only what().
    if (auto* r = dynamic_cast<const RuntimeError*>(&e))
        return QStringLiteral("Run-time error '%1':\n\n%2").arg(r->number()).arg(r->description());
    return QStringLiteral("Run-time error:\n\n%1").arg(QString::fromUtf8(e.what()));
}

void reportError(const std::exception& e)
{
    const QString text = standardErrorText(e);
    if (errorSink())
        errorSink()(text, applicationTitle());
    else
        execMessageBox(*makeMessageBox(text, vbCritical, applicationTitle()));
    // Both the sink path and the dialog path end the program with status 1, so installing a sink
    // does not stop the program from ending.
    g_exitStatus = 1;
    End();
}

void setErrorSink(std::function<void(const QString&, const QString&)> sink) { errorSink() = std::move(sink); }

QString applicationTitle()
{
    // An empty title falls back to the application name, so setting an empty title restores the
    // default.
    return g_title.isEmpty() ? QCoreApplication::applicationName() : g_title;
}

void setApplicationTitle(const QString& title) { g_title = title; }

namespace {

QMessageBox::Icon iconOfStyle(int style)
{
    switch (style) {
    case vbOKOnly: return QMessageBox::NoIcon;
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    // Styles must match exactly; for example, 17 throws.
    default: throw std::invalid_argument("message box style " + std::to_string(style) + " is not one of the styles shown");
    }
}

} // namespace

std::unique_ptr<QMessageBox> makeMessageBox(const QString& text, int style, const QString& title)
{
    auto box = std::make_unique<QMessageBox>(iconOfStyle(style), title.isEmpty() ? applicationTitle() : title,
                                             text, QMessageBox::Ok);
    // Application-modal, so no screen takes input while the box is open.
    box->setWindowModality(Qt::ApplicationModal);
    return box;
}

void MsgBox(const QString& text, const QString& title) { MsgBox(text, vbOKOnly, title); }

void MsgBox(const QString& text, int style, const QString& title)
{
    // The box is built before the handler is consulted, so an invalid style throws even under a
    // test handler, and the handler receives the resolved title.
    auto box = makeMessageBox(text, style, title);
    if (msgBoxHandler()) {
        msgBoxHandler()(text, box->windowTitle(), style);
        return;
    }
    execMessageBox(*box);
}

void setMsgBoxHandler(std::function<void(const QString&, const QString&)> handler)
{
    if (!handler) {
        msgBoxHandler() = nullptr;
        return;
    }
    // The two-argument handler is wrapped so it ignores the style; an empty handler clears the
    // hook instead of being wrapped.
    msgBoxHandler() = [handler = std::move(handler)](const QString& text, const QString& title, int) {
        handler(text, title);
    };
}

void setMsgBoxHandlerWithStyle(std::function<void(const QString&, const QString&, int)> handler)
{
    msgBoxHandler() = std::move(handler);
}

void End()
{
    detail::discardAllForms();
    endProgram();
}

void setEndAction(std::function<void()> action) { endAction() = std::move(action); }

void endProgram()
{
    g_ended = true;
    if (endAction()) {
        endAction()();
        return;
    }
    // Leaves every running loop; the queued exit covers a main loop not started yet.
    QCoreApplication::exit(g_exitStatus);
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(g_exitStatus); });
}

bool programEnded() { return g_ended; }
void resetProgramEnded()
{
    // The exit status is reset together with the flag, so a new run starts from 0.
    g_ended = false;
    g_exitStatus = 0;
}

int exitStatus() { return g_exitStatus; }

int run(const std::function<void()>& firstLoad)
{
    // If the first load already ended the program, for example through an error, the event loop is
    // never entered.
    dispatch(firstLoad);
    if (!programEnded()) {
        const int code = QCoreApplication::exec();
        // A non-zero status set by an error takes precedence over the code that exec returns.
        if (g_exitStatus == 0)
            return code;
    }
    return g_exitStatus;
}

void DoEvents()
{
    // Handlers run by these events count as outermost, so their errors take the standard error
    // path.
    NestedLoopScope scope;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void setModalObserver(std::function<void(Form&)> o) { observer() = std::move(o); }
const std::function<void(Form&)>& modalObserver() { return observer(); }

} // namespace cad::forms
