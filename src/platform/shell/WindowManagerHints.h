// What a window manager is told about the program's windows, so that it treats
// them as one application: a screen opened by another stays above its opener
// (WM_TRANSIENT_FOR) and is left out of the taskbar and of the window
// switcher (_NET_WM_STATE_SKIP_TASKBAR and _PAGER); only the screen at the
// root of the program's windows is listed. On X11 only; nothing elsewhere.
#pragma once

class QWindow;

namespace cad::shell {

// Tells the window manager that `window` belongs to `opener` (nullptr: to
// none, a window of its own), and that it is to be listed only when it has no
// opener. Works on a window not yet shown as on one that is shown.
void setWindowOpener(QWindow* window, QWindow* opener);

}  // namespace cad::shell
