#!/usr/bin/env bash
# Starts the program on a virtual X screen of the given size and checks that a
# window with the given title and size is mapped, waited for as long as a
# journey waits for anything ($CAD_DEADLINE seconds, 60 by default).
# usage: first_screen_under_xvfb.sh <program> <WxH> <title> <WxH of the window>
set -euo pipefail
program=$1 screen=$2 title=$3 size=$4
. "$(cd "$(dirname "$0")/../support" && pwd)/x_session.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
run() {
  local pid found=1 end=$((SECONDS + CAD_DEADLINE))
  unset QT_QPA_PLATFORM
  # The program's own folder is the build's; its game folder is this one.
  (cd "$work" && CADENCELLO_GAME_FOLDER="$work" exec "$program" -platform xcb >/dev/null 2>&1) &
  pid=$!
  until xwininfo -root -tree 2>/dev/null | grep -F "\"$title\"" | grep -q " ${size}+"; do
    if [ "$SECONDS" -ge "$end" ] || ! kill -0 "$pid" 2>/dev/null; then break; fi
    sleep 0.1
  done
  xwininfo -root -tree 2>/dev/null | grep -F "\"$title\"" | grep -q " ${size}+" && found=0
  xwininfo -root -tree 2>/dev/null | grep -F "\"" | grep -v "has no name" || true
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  return $found
}
on_virtual_display "-screen 0 ${screen}x24" run
