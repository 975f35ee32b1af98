#!/usr/bin/env bash
# Runs the games journey on a virtual X screen with a window manager.
# usage: games_under_xvfb.sh <games_journey> <source folder> [screenshot folder]
set -euo pipefail
. "$(cd "$(dirname "$0")/../support" && pwd)/x_session.sh"
run() {
  local status=0
  unset QT_QPA_PLATFORM
  start_window_manager || return 1
  "$@" -platform xcb || status=$?
  kill "$wm" 2>/dev/null || true
  return "$status"
}
SDL_AUDIODRIVER=dummy on_virtual_display "-screen 0 1024x768x24" run "$@"
