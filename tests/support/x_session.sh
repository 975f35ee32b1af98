# A virtual X display with a window manager for the tests that run on a real
# display. Sourced.
#
# Anything a test waits for (the server, the window manager, a window, the end
# of a process) it waits for up to $CAD_DEADLINE seconds (60 by default) and
# goes on as soon as it happens: a busy machine only makes a test slower.
CAD_DEADLINE=${CAD_DEADLINE:-60}

# on_virtual_display "<Xvfb arguments>" <command> [arguments...]
# Runs a command on a display of its own. The server picks a free display
# number itself, so tests of several checkouts may start servers at once. It
# never resets: a server resets when its last client leaves, and a client
# that connects meanwhile (the window manager, while a check has just looked
# at the screen) is refused.
on_virtual_display() {
  local args=$1 dir xvfb n rc=0
  shift
  dir=$(mktemp -d)
  # shellcheck disable=SC2086
  Xvfb -displayfd 3 -nolisten tcp -noreset $args 3>"$dir/display" >"$dir/log" 2>&1 &
  xvfb=$!
  local end=$((SECONDS + CAD_DEADLINE))
  until [ -s "$dir/display" ]; do
    if [ "$SECONDS" -ge "$end" ] || ! kill -0 "$xvfb" 2>/dev/null; then
      echo "the virtual X server did not start:" >&2
      cat "$dir/log" >&2
      kill "$xvfb" 2>/dev/null
      rm -rf "$dir"
      return 1
    fi
    sleep 0.1
  done
  n=$(tr -dc 0-9 < "$dir/display")
  DISPLAY=":$n" "$@" || rc=$?
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  rm -rf "$dir"
  return "$rc"
}

# Starts the window manager (openbox), when there is one, on the current
# display and waits until it has taken the screen (it names itself on the
# root window), so that the test's first window is placed by it. Sets $wm to
# its process id (empty without a window manager).
start_window_manager() {
  wm=
  command -v openbox >/dev/null || return 0
  command -v xprop >/dev/null || { echo "no xprop to see the window manager start" >&2; return 1; }
  local log
  log=$(mktemp)
  openbox >"$log" 2>&1 &
  wm=$!
  local end=$((SECONDS + CAD_DEADLINE))
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    if [ "$SECONDS" -ge "$end" ] || ! kill -0 "$wm" 2>/dev/null; then
      echo "the window manager did not start:" >&2
      cat "$log" >&2
      rm -f "$log"
      return 1
    fi
    sleep 0.1
  done
  rm -f "$log"
}
