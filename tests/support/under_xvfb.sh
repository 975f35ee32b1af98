#!/usr/bin/env bash
# Runs a test program on a virtual 1024 x 768 X screen with a window manager,
# on Qt's xcb platform.
set -euo pipefail
program=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
. "$here/x_session.sh"
run() {
  local rc=0
  start_window_manager || return 1
  QT_QPA_PLATFORM=xcb "$program" "$@" || rc=$?
  if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
  return "$rc"
}
on_virtual_display "-screen 0 1024x768x24" run "$@"
