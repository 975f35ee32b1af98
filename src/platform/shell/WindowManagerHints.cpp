/*
 * Sends X11 window-manager hints for Qt windows when the platform is xcb, using Qt's Xlib display.
 * On other platforms the functions fall back to Qt calls or do nothing. bringForward asks a
 * running window manager for activation with a _NET_ACTIVE_WINDOW message, and otherwise calls
 * requestActivate. setWindowOpener sets the transient-for hint and keeps the skip-taskbar and
 * skip-pager states in step with whether there is an opener. setFocusOfferHandler installs a
 * native event filter once; the filter reports WM_TAKE_FOCUS messages for windows that refuse
 * focus by posting the handler to the event loop.
 */
#include "shell/WindowManagerHints.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace cad::shell {

namespace {

Display* x11Display()
{
    // Checked first because the X11 native interface exists only on the xcb plugin.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

// Adds or removes the skip states of a window: on a window not yet mapped the
// property itself (the toolkit keeps states it does not know when it maps the
// window), on a mapped one a request to the window manager.
void setSkipStates(Display* dpy, Window w, bool skip, bool mapped)
{
    // only_if_exists is False, so the atoms are created if the server lacks them.
    const Atom state = XInternAtom(dpy, "_NET_WM_STATE", False);
    const Atom skips[2] = {XInternAtom(dpy, "_NET_WM_STATE_SKIP_TASKBAR", False),
                           XInternAtom(dpy, "_NET_WM_STATE_SKIP_PAGER", False)};
    if (mapped) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = state;
        e.xclient.format = 32;
        // A _NET_WM_STATE message carries the action in l[0] and up to two properties in l[1] and
        // l[2], so both skip states fit in one request.
        e.xclient.data.l[0] = skip ? 1 : 0;  // add or remove
        e.xclient.data.l[1] = long(skips[0]);
        e.xclient.data.l[2] = long(skips[1]);
        e.xclient.data.l[3] = 1;  // from an application
        // Sent to the root window with the redirect and notify masks, which is where the window
        // manager listens.
        XSendEvent(dpy, DefaultRootWindow(dpy), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    }
    // The property too, read by the window manager when it (re)maps the window.
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<Atom> atoms;
    // Reads up to 1024 atoms; a missing property, or one of another type or format, leaves the
    // list empty.
    if (XGetWindowProperty(dpy, w, state, 0, 1024, False, XA_ATOM, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        if (type == XA_ATOM && format == 32)
            atoms.assign(reinterpret_cast<Atom*>(data), reinterpret_cast<Atom*>(data) + count);
        XFree(data);
    }
    // Removing both states first avoids duplicates when skip is set again, and leaves every other
    // state in place.
    std::erase_if(atoms, [&](Atom a) { return a == skips[0] || a == skips[1]; });
    if (skip)
        atoms.insert(atoms.end(), std::begin(skips), std::end(skips));
    // The property is written only for an unmapped window; for a mapped one, the message above is
    // the request.
    if (!mapped)
        XChangeProperty(dpy, w, state, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(atoms.data()),
                        int(atoms.size()));
}

// Whether a window manager that takes _NET_ACTIVE_WINDOW requests runs.
bool windowManagerRuns(Display* dpy)
{
    const Atom check = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The root property must hold exactly one WINDOW id; if it does, a window manager is taken to
    // be running.
    const bool found = XGetWindowProperty(dpy, DefaultRootWindow(dpy), check, 0, 1, False, XA_WINDOW, &type, &format,
                                          &count, &after, &data) == Success &&
                       data && type == XA_WINDOW && count == 1;
    if (data)
        XFree(data);
    return found;
}

std::function<void(QWindow*)>& focusOfferHandler()
{
    static std::function<void(QWindow*)> handler;
    return handler;
}

// Watches the window manager's WM_TAKE_FOCUS messages to windows that take no
// focus themselves; the toolkit passes those on only to a modal window.
class FocusOfferFilter : public QAbstractNativeEventFilter {
public:
    explicit FocusOfferFilter(Display* dpy)
        : protocols_(XInternAtom(dpy, "WM_PROTOCOLS", False)), takeFocus_(XInternAtom(dpy, "WM_TAKE_FOCUS", False))
    {
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks an event sent with SendEvent; masking it off lets such client messages
        // through too.
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* m = static_cast<const xcb_client_message_event_t*>(message);
        // WM_TAKE_FOCUS arrives as a WM_PROTOCOLS client message, with the protocol atom in the
        // first 32-bit field.
        if (m->format != 32 || m->type != protocols_ || m->data.data32[0] != takeFocus_)
            return false;
        for (QWindow* w : QGuiApplication::topLevelWindows()) {
            // handle() is tested first because winId() on a window without a platform window would
            // create one.
            if (w->handle() && xcb_window_t(w->winId()) == m->window && (w->flags() & Qt::WindowDoesNotAcceptFocus)) {
                // The QPointer becomes null if the window is destroyed before the queued call
                // runs.
                QPointer<QWindow> offered(w);
                // Queued, so the handler runs from the event loop after the native event is done,
                // outside the filter.
                QMetaObject::invokeMethod(qGuiApp, [offered] {
                    if (offered && focusOfferHandler())
                        focusOfferHandler()(offered);
                }, Qt::QueuedConnection);
            }
        }
        // Returning false lets Qt handle the message as usual.
        return false;
    }

private:
    xcb_atom_t protocols_;
    xcb_atom_t takeFocus_;
};

}  // namespace

void setFocusOfferHandler(std::function<void(QWindow* offered)> handler)
{
    focusOfferHandler() = std::move(handler);
    // The filter is created once, for the first non-empty handler on X11, and is never removed.
    // Later calls only swap the handler, and an empty handler makes queued offers do nothing.
    static FocusOfferFilter* filter = nullptr;
    if (filter || !focusOfferHandler())
        return;
    if (Display* dpy = x11Display()) {
        filter = new FocusOfferFilter(dpy);
        qGuiApp->installNativeEventFilter(filter);
    }
}

bool windowManagerRuns()
{
    Display* dpy = x11Display();
    return dpy && windowManagerRuns(dpy);
}

void bringForward(QWindow* window)
{
    if (!window)
        return;
    Display* dpy = x11Display();
    if (!dpy || !windowManagerRuns(dpy)) {
        window->requestActivate();
        return;
    }
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = Window(window->winId());
    e.xclient.message_type = XInternAtom(dpy, "_NET_ACTIVE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2;  // on the user's behalf
    // CurrentTime passes no user-event timestamp with the request.
    e.xclient.data.l[1] = CurrentTime;
    e.xclient.data.l[2] = 0;
    XSendEvent(dpy, DefaultRootWindow(dpy), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    // XFlush sends the request without waiting for the server.
    XFlush(dpy);
}

void setWindowOpener(QWindow* window, QWindow* opener)
{
    if (!window)
        return;
    // Qt's transient parent is set on every platform; on X11 the properties below are also written
    // directly.
    window->setTransientParent(opener);
    Display* dpy = x11Display();
    if (!dpy)
        return;
    const Window w = Window(window->winId());
    // A visible window counts as mapped, so its skip states go to the window manager as a message
    // instead of a property.
    const bool mapped = window->isVisible();
    if (opener) {
        const Window parent = Window(opener->winId());
        XSetTransientForHint(dpy, w, parent);
    } else {
        XDeleteProperty(dpy, w, XA_WM_TRANSIENT_FOR);
    }
    // A window with an opener is kept off the taskbar and pager; clearing the opener removes both
    // states.
    setSkipStates(dpy, w, opener != nullptr, mapped);
    XFlush(dpy);
}

}  // namespace cad::shell
