// Test support for screens: a manual clock, a fixed screen size, and the
// message box, error path and end of program recorded instead of acted on.
#pragma once

#include "forms/Form.h"
#include "forms/Runtime.h"
#include "shell/Clock.h"
#include "shell/Screen.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace cad::testing {

// Each test starts with a new manual clock, a 1024x768 screen and the ended flag cleared. The end
// action, message box and error sink only record into the fields below.
class ScreensTest : public ::testing::Test {
protected:
    // Installed as the shell clock in SetUp and cleared in TearDown; tests advance it by hand.
    std::shared_ptr<shell::ManualClock> clock;
    // Counts calls of the end action during a test. TearDown's own End runs with a do-nothing
    // action, so it is never counted here.
    int ends = 0;
    std::vector<QString> messages;       // MsgBox texts
    std::vector<QString> messageTitles;  // MsgBox titles
    // The error's title is dropped; only the text is kept.
    std::vector<QString> errors;         // standard error messages

    void SetUp() override
    {
        clock = std::make_shared<shell::ManualClock>();
        shell::setClock(clock);
        shell::setScreenSize(1024, 768);
        // Cleared before the handlers are installed, so a program end left over from an earlier
        // test does not carry into this one.
        forms::resetProgramEnded();
        forms::setEndAction([this] { ++ends; });
        forms::setMsgBoxHandler([this](const QString& text, const QString& title) {
            messages.push_back(text);
            messageTitles.push_back(title);
        });
        forms::setErrorSink([this](const QString& text, const QString&) { errors.push_back(text); });
    }

    void TearDown() override
    {
        forms::setEndAction([] {});
        // End unloads whatever the test left loaded. The unloaded screens are deleted by posted
        // deferred deletes, so flushDeletes runs next, while the handlers are still set.
        forms::End();
        flushDeletes();
        forms::setEndAction({});
        // Each handler captures this fixture, so all are reset to empty before the fixture is
        // destroyed.
        forms::setMsgBoxHandler({});
        forms::setErrorSink({});
        forms::setModalObserver({});
        forms::resetProgramEnded();
        shell::setScreenProvider({});
        shell::setClock(nullptr);
    }

    // Destroys what was unloaded (what the event loop does between events).
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

inline void sendMouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton b,
                      Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // A release leaves no button held; a press holds the pressed one. For example, mouseUp with
    // LeftButton sends button Left with held buttons NoButton.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(b);
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), b, held, mods);
    // sendEvent hands the event straight to the widget and returns once it is handled; the window
    // system is not involved.
    QApplication::sendEvent(w, &e);
}

inline void mouseDown(QWidget* w, QPoint p = {2, 2}, Qt::MouseButton b = Qt::LeftButton,
                      Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    sendMouse(w, QEvent::MouseButtonPress, p, b, mods);
}

inline void mouseUp(QWidget* w, QPoint p = {2, 2}, Qt::MouseButton b = Qt::LeftButton,
                    Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    sendMouse(w, QEvent::MouseButtonRelease, p, b, mods);
}

inline void mouseClick(QWidget* w, QPoint p = {2, 2}) { mouseDown(w, p); mouseUp(w, p); }

inline void keyPress(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {})
{
    // The text is empty by default; pass one for controls that read typed characters.
    QKeyEvent e(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &e);
}

} // namespace cad::testing
