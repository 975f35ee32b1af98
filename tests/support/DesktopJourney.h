// The real screens on a virtual X server with a window manager (openbox),
// driven with the desktop's tools as a player's keys and the window manager
// would: what the window manager stacks on top, which window it made active,
// which window has the keyboard focus, and keys pressed with xdotool.
// Every wait is for what it checks, up to one deadline.
#pragma once

#include "JourneySupport.h"

#include "forms/Form.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <functional>
#include <string>
#include <vector>

#include <xcb/xcb.h>

namespace cad::testing {

// Counts the times the window manager takes a window off the screen (an
// unmapping, as a minimise does), as the X server tells the program. The
// toolkit's own window state may miss a minimise that follows a restore
// quickly: it reads the window manager's state only once it handles the news.
class UnmapWatch : public QAbstractNativeEventFilter {
public:
    explicit UnmapWatch(WId window) : window_(xcb_window_t(window))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~UnmapWatch() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if ((e->response_type & 0x7f) == XCB_UNMAP_NOTIFY &&
            reinterpret_cast<const xcb_unmap_notify_event_t*>(e)->window == window_)
            ++seen;
        return false;
    }
    int seen = 0;

private:
    xcb_window_t window_;
};

class DesktopJourneyTest : public JourneyTest {
protected:
    void SetUp() override
    {
        JourneyTest::SetUp();
        if (QGuiApplication::platformName() != "xcb" || tool("xdotool", {"version"}).isEmpty())
            GTEST_SKIP() << "needs an X server with a window manager and xdotool";
    }

    // Runs a desktop tool and returns what it printed (empty when it failed).
    static QString tool(const QString& program, const QStringList& args)
    {
        QProcess p;
        p.start(program, args);
        if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return {};
        return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    }

    // The window manager's list of windows, bottom to top.
    static std::vector<WId> stacking()
    {
        std::vector<WId> out;
        const QString line = tool("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
        const auto hash = line.indexOf('#');
        if (hash < 0)
            return out;
        for (const QString& id : line.mid(hash + 1).split(',', Qt::SkipEmptyParts))
            out.push_back(WId(id.trimmed().toULongLong(nullptr, 16)));
        return out;
    }

    // The window the window manager made active.
    static WId activeWindow()
    {
        const QString line = tool("xprop", {"-root", "_NET_ACTIVE_WINDOW"});
        const auto hash = line.indexOf('#');
        return hash < 0 ? 0 : WId(line.mid(hash + 1).split(',').first().trimmed().toULongLong(nullptr, 16));
    }

    // The window that has the keyboard focus, as the X server says.
    static WId focusedWindow() { return WId(tool("xdotool", {"getwindowfocus"}).toULongLong()); }

    // The loaded screen a window belongs to, or its number.
    static QString screenOf(WId id)
    {
        for (forms::Form* f : forms::loadedForms())
            if (f->isVisible() && f->winId() == id)
                return f->Name();
        return QStringLiteral("window 0x%1").arg(qulonglong(id), 0, 16);
    }

    // Lets the program handle its events until `done` holds or the deadline passes.
    static bool waitFor(const std::function<bool()>& done)
    {
        QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            if (done())
                return true;
            QThread::msleep(20);
        }
        return false;
    }

    // The screen is on top of the window manager's stack (and active).
    static bool onTop(forms::Form& f, bool active = false)
    {
        return waitFor([&] {
            if (!f.isLoaded() || !f.isVisible())
                return false;
            const auto stack = stacking();
            return !stack.empty() && stack.back() == f.winId() && (!active || activeWindow() == f.winId());
        });
    }

    // The screen is the active window and has the keyboard focus.
    static bool hasKeyboard(forms::Form& f)
    {
        return waitFor([&] {
            return f.isLoaded() && f.isVisible() && activeWindow() == f.winId() && focusedWindow() == f.winId() &&
                   QApplication::activeWindow() == &f;
        });
    }

    // The screen made the active one, as a click on it does.
    static void activate(forms::Form& f)
    {
        QProcess p;
        p.start("xdotool", {"windowactivate", "--sync", QString::number(f.winId())});
        p.waitForFinished(20000);
        EXPECT_TRUE(onTop(f, true)) << "activated, " << whatIsOnTop();
    }

    static std::string whatIsOnTop()
    {
        const auto stack = stacking();
        return "on top: " + (stack.empty() ? QString("nothing") : screenOf(stack.back())).toStdString() +
               ", active: " + screenOf(activeWindow()).toStdString() +
               ", keyboard: " + screenOf(focusedWindow()).toStdString() + ", the program's active window: " +
               (QApplication::activeWindow() ? QApplication::activeWindow()->objectName() : QString("none")).toStdString();
    }

    // Keys pressed on the desktop: they go where the X server sends them.
    static void key(const char* keys)
    {
        QProcess p;
        p.start("xdotool", {"key", "--clearmodifiers", keys});
        EXPECT_TRUE(p.waitForFinished(20000) && p.exitCode() == 0) << "xdotool key " << keys;
        QCoreApplication::processEvents();
    }

    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
};

} // namespace cad::testing
