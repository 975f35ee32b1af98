// Test support for screens: a manual clock, a fixed screen size, and the
// message box, error path and end of program recorded instead of acted on.
#pragma once

#include "forms/Form.h"
#include "forms/Runtime.h"
#include "shell/Clock.h"
#include "shell/Screen.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace cad::testing {

class ScreensTest : public ::testing::Test {
protected:
    std::shared_ptr<shell::ManualClock> clock;
    int ends = 0;
    std::vector<QString> messages;       // MsgBox texts
    std::vector<QString> messageTitles;  // MsgBox titles
    std::vector<int> messageStyles;      // MsgBox styles (icon and buttons)
    std::vector<QString> errors;         // standard error messages

    void SetUp() override
    {
        clock = std::make_shared<shell::ManualClock>();
        shell::setClock(clock);
        shell::setScreenSize(1024, 768);
        forms::resetProgramEnded();
        forms::setEndAction([this] { ++ends; });
        forms::setMsgBoxHandlerWithStyle([this](const QString& text, const QString& title, int style) {
            messages.push_back(text);
            messageTitles.push_back(title);
            messageStyles.push_back(style);
        });
        forms::setErrorSink([this](const QString& text, const QString&) { errors.push_back(text); });
    }

    void TearDown() override
    {
        forms::setEndAction([] {});
        forms::End();
        flushDeletes();
        forms::setEndAction({});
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
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(b);
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), b, held, mods);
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
    QKeyEvent e(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &e);
}

// Picking in a list as a user does, never through the list's index property.
// A list box: a click on the item's row.
inline void clickItem(QListWidget* list, int row)
{
    QListWidgetItem* item = list->item(row);
    list->scrollToItem(item);
    mouseClick(list->viewport(), list->visualItemRect(item).center());
}

// A drop-down list: a click on its arrow opens it; then a click on the item's row,
// or the arrow keys and Enter, choose and close it.
inline QAbstractItemView* openList(QComboBox* box)
{
    QStyleOptionComboBox opt;
    opt.initFrom(box);
    opt.editable = box->isEditable();
    opt.subControls = QStyle::SC_All;
    const QRect arrow = box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, box);
    // What the screens posted before (their showing and activation) is handled
    // first, as on a desktop before a user's click; it would close the list.
    QCoreApplication::processEvents();
    mouseClick(box, arrow.center());
    QAbstractItemView* view = box->view();
    return view->isVisible() ? view : nullptr;
}

// Lets `ms` milliseconds of real time pass, handling events meanwhile.
inline void waitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

inline void clickItem(QComboBox* box, int row)
{
    QAbstractItemView* view = openList(box);
    if (!view)
        return;
    const QPoint p = view->visualRect(view->model()->index(row, 0)).center();
    sendMouse(view->viewport(), QEvent::MouseMove, p, Qt::NoButton);
    // An open list takes no release that comes within a double-click time of the
    // click that opened it: a user's second click comes later.
    waitMs(QApplication::doubleClickInterval() + 50);
    mouseClick(view->viewport(), p);
}

inline void keyToItem(QComboBox* box, int row)
{
    QAbstractItemView* view = openList(box);
    if (!view)
        return;
    keyPress(view, Qt::Key_Home);
    for (int i = 0; i < row; ++i)
        keyPress(view, Qt::Key_Down);
    keyPress(view, Qt::Key_Return);
}

} // namespace cad::testing
