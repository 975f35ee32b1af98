// Program-wide services of the forms layer: routing handler errors, the message
// box, ending the program and processing pending events.
#pragma once

#include <QString>

class QObject;
class QMessageBox;
#include <functional>
#include <memory>
#include <stdexcept>

namespace cad::forms {

class Form;

// An error with a number, as the standard error message shows it.
class RuntimeError : public std::runtime_error {
public:
    RuntimeError(int number, const QString& description);
    int number() const { return number_; }
    QString description() const { return QString::fromUtf8(what()); }
private:
    int number_;
};

// Runs an event handler. Called by the layer for every event it raises. At the
// outermost level (an event from the event loop) an escaping exception takes
// the standard error path; inside another handler (a value set from code, a
// press) it goes on to that handler's caller.
void dispatch(const std::function<void()>& handler);

namespace detail {
// Deletes an unloaded screen once no handler is running any more, so that a
// handler that unloads its own screen, directly or from a nested loop
// (DoEvents, a modal show), never runs on a deleted screen.
void deleteWhenNoHandlerRuns(QObject* object);
} // namespace detail

// While alive, events dispatched count as outermost again (nested event loops).
class NestedLoopScope {
public:
    NestedLoopScope();
    ~NestedLoopScope();
    NestedLoopScope(const NestedLoopScope&) = delete;
    NestedLoopScope& operator=(const NestedLoopScope&) = delete;
private:
    int saved_;
};

// The standard error message for an exception.
QString standardErrorText(const std::exception& e);
// The standard error path: shows the message, then ends the program.
void reportError(const std::exception& e);
// Replaces how the standard error message is shown (tests); empty restores the dialog.
void setErrorSink(std::function<void(const QString& text, const QString& title)> sink);

// The application's title (message box titles); the application name by default.
QString applicationTitle();
void setApplicationTitle(const QString& title);

// Message box styles: the buttons (OK only) plus one icon.
inline constexpr int vbOKOnly = 0;
inline constexpr int vbCritical = 16;
inline constexpr int vbQuestion = 32;
inline constexpr int vbExclamation = 48;
inline constexpr int vbInformation = 64;

// Modal message with an OK button; the caller waits until it is closed. The
// style adds an icon (vbCritical, vbQuestion, vbExclamation, vbInformation);
// a style with any other bits throws std::invalid_argument.
void MsgBox(const QString& text, const QString& title = QString());
void MsgBox(const QString& text, int style, const QString& title = QString());
// The dialog a message box shows, not yet shown (for pictures of it).
std::unique_ptr<QMessageBox> makeMessageBox(const QString& text, int style, const QString& title);
// Replaces how messages are shown (tests observe texts without a dialog); empty restores.
void setMsgBoxHandler(std::function<void(const QString& text, const QString& title)> handler);
// The same, also told the style.
void setMsgBoxHandlerWithStyle(std::function<void(const QString& text, const QString& title, int style)> handler);

// Ends the program now, whatever screens are loaded: every screen is discarded
// without its unload handler and the end action runs. Code after the call goes
// on running, so callers return right after it.
void End();
// What ending the program does; by default it leaves the application's event loops.
void setEndAction(std::function<void()> action);
// Runs the end action (used when the last screen is unloaded).
void endProgram();
// Whether the program has been ended since the last reset.
bool programEnded();
void resetProgramEnded();

// The status the program exits with: 0, or non-zero once it has ended on an
// error (the standard error path).
int exitStatus();

// Runs the program: the first screen's load goes through the same dispatch as
// every handler (so a screen unloaded in a nested loop during that load is not
// deleted under it, and an error takes the standard error path), then the
// event loop runs until the program ends. Returns the exit status.
int run(const std::function<void()>& firstLoad);

// Processes pending events; may be called from inside a handler.
void DoEvents();

// Called (from inside the nested loop) each time a screen is shown modally.
// Tests use it to answer a modal screen; empty by default.
void setModalObserver(std::function<void(Form&)> observer);
const std::function<void(Form&)>& modalObserver();

} // namespace cad::forms
