// What a window manager is told about the program's windows, so that it treats
// them as one application: a screen opened by another stays above its opener
// (WM_TRANSIENT_FOR) and is left out of the taskbar and of the window
// switcher (_NET_WM_STATE_SKIP_TASKBAR and _PAGER); only the screen at the
// root of the program's windows is listed. On X11 only; nothing elsewhere.
#pragma once

#include <functional>

class QWindow;

namespace cad::shell {

// Tells the window manager that `window` belongs to `opener` (nullptr: to
// none, a window of its own), and that it is to be listed only when it has no
// opener. Works on a window not yet shown as on one that is shown.
void setWindowOpener(QWindow* window, QWindow* opener);

// Asks the window manager to bring `window` forward and give it the focus, on
// the user's behalf: the program asks this only as the result of the user's
// own action (a screen the user closed leaves to the screen below), which a
// window manager's focus-stealing prevention would otherwise refuse for a
// moment after the user's last key or click. Without a window manager the
// toolkit's own activation.
void bringForward(QWindow* window);

// Whether the program's windows are under a window manager (X11).
bool windowManagerRuns();

// Runs `handler` (on the event loop, after the event) each time the window
// manager offers the focus to one of the program's windows that takes none
// itself (WM_TAKE_FOCUS: the window switcher chose it, or the window that had
// the focus went away), so that the program can pass it on to the window that
// is to have it. One handler for the program; an empty one removes it. X11 only.
void setFocusOfferHandler(std::function<void(QWindow* offered)> handler);

}  // namespace cad::shell
