#include "shell/WindowManagerHints.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace cad::shell {

namespace {

Display* x11Display()
{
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
    const Atom state = XInternAtom(dpy, "_NET_WM_STATE", False);
    const Atom skips[2] = {XInternAtom(dpy, "_NET_WM_STATE_SKIP_TASKBAR", False),
                           XInternAtom(dpy, "_NET_WM_STATE_SKIP_PAGER", False)};
    if (mapped) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = state;
        e.xclient.format = 32;
        e.xclient.data.l[0] = skip ? 1 : 0;  // add or remove
        e.xclient.data.l[1] = long(skips[0]);
        e.xclient.data.l[2] = long(skips[1]);
        e.xclient.data.l[3] = 1;  // from an application
        XSendEvent(dpy, DefaultRootWindow(dpy), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    }
    // The property too, read by the window manager when it (re)maps the window.
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<Atom> atoms;
    if (XGetWindowProperty(dpy, w, state, 0, 1024, False, XA_ATOM, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        if (type == XA_ATOM && format == 32)
            atoms.assign(reinterpret_cast<Atom*>(data), reinterpret_cast<Atom*>(data) + count);
        XFree(data);
    }
    std::erase_if(atoms, [&](Atom a) { return a == skips[0] || a == skips[1]; });
    if (skip)
        atoms.insert(atoms.end(), std::begin(skips), std::end(skips));
    if (!mapped)
        XChangeProperty(dpy, w, state, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(atoms.data()),
                        int(atoms.size()));
}

}  // namespace

void setWindowOpener(QWindow* window, QWindow* opener)
{
    if (!window)
        return;
    window->setTransientParent(opener);
    Display* dpy = x11Display();
    if (!dpy)
        return;
    const Window w = Window(window->winId());
    const bool mapped = window->isVisible();
    if (opener) {
        const Window parent = Window(opener->winId());
        XSetTransientForHint(dpy, w, parent);
    } else {
        XDeleteProperty(dpy, w, XA_WM_TRANSIENT_FOR);
    }
    setSkipStates(dpy, w, opener != nullptr, mapped);
    XFlush(dpy);
}

}  // namespace cad::shell
