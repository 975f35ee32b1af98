# Helpers of the journeys that drive the real program on a virtual X screen
# with xdotool. Sourced by a journey's inner script, which sets $pid (the
# program) and $wm (the window manager) first.
#
# Every wait is for what the journey checks next (a window of a size shown or
# gone, a list dropped down, the screen drawn), for at most $CAD_DEADLINE
# seconds, and goes on as soon as it holds: a busy machine only makes the
# journey slower. Clicks are placed in the window itself, wherever the window
# manager put it.
. "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"

fail() { echo "FAILED: $*"; xwininfo -root -tree | grep -F '"' | grep -v "has no name" || true; kill "$pid" "$wm" 2>/dev/null; exit 1; }
# Until a check holds, for at most the deadline.
within() {
  local end=$((SECONDS + CAD_DEADLINE))
  until "$@"; do
    [ "$SECONDS" -ge "$end" ] && return 1
    sleep 0.1
  done
}
# The program's mapped windows of a size ("WxH"), one id a line.
shown() {
  local id
  for id in $(xdotool search --onlyvisible --classname '^cadencello$' 2>/dev/null); do
    if xdotool getwindowgeometry "$id" 2>/dev/null | grep -q "Geometry: $1\$"; then echo "$id"; fi
  done
}
# The topmost mapped window of a size: its id, or its top-left corner.
window() {
  local ids w
  ids=" $(shown "$1" | tr '\n' ' ')"
  for w in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,/ /g'); do
    case "$ids" in *" $((w)) "*) echo "$((w))" ;; esac
  done | tail -1
}
corner() {
  local id
  id=$(window "$1")
  [ -n "$id" ] && xdotool getwindowgeometry "$id" | sed -n 's/.*Position: \([0-9-]*\),\([0-9-]*\).*/\1 \2/p'
}
count() { shown "$1" | wc -l; }
at_least() { [ "$(count "$1")" -ge "$2" ]; }
at_most() { [ "$(count "$1")" -le "$2" ]; }
# Waits for a window of a size ("WxH"), or for a number of them.
wait_for() {
  within at_least "$1" "${2:-1}" || fail "no window $1"
}
# Waits until no more than a number of windows of a size show (none by default).
wait_gone() {
  within at_most "$1" "${2:-0}" || fail "the window $1 stayed"
}
# A click at a place inside the newest window of a size: click <WxH> <x> <y>.
click() {
  local id
  id=$(window "$1")
  [ -n "$id" ] || fail "no window $1 to click"
  xdotool mousemove --window "$id" "$2" "$3" click 1
}
# The program's shown windows that are none of the given sizes (a list
# dropped down), one id a line.
others() {
  local id size
  for id in $(xdotool search --onlyvisible --classname '^cadencello$' 2>/dev/null); do
    size=$(xdotool getwindowgeometry "$id" 2>/dev/null | sed -n 's/.*Geometry: //p')
    case " $* " in *" $size "*) ;; *) echo "$id" ;; esac
  done
}
# Picks the first name of the player screen's list: the list is clicked open,
# its first row clicked once it shows, and it is waited for until it closes.
pick_first_player() {
  local list
  click 293x190 146 78
  list_shown() { list=$(others 293x190 293x156 800x600 800x599 1024x768 | head -n 1); [ -n "$list" ]; }
  within list_shown || fail "the player list did not drop down"
  xdotool mousemove --window "$list" 40 8 click 1
  list_gone() { ! xdotool search --onlyvisible --classname '^cadencello$' 2>/dev/null | grep -qx "$list"; }
  within list_gone || fail "the player list stayed down"
}
# The frame buffer ($1, Xvfb's -fbdir file) the same at two looks one poll
# apart: the program has drawn what it was asked to. Waited for.
drawn() {
  local a b
  still() { a=$(md5sum < "$1"); sleep 0.2; b=$(md5sum < "$1"); [ "$a" = "$b" ]; }
  within still "$1" || fail "the screen kept changing"
}
# Makes the newest window of a size the active one and waits until it is, so
# that typed keys reach it.
activate() {
  local id
  id=$(window "$1")
  [ -n "$id" ] || fail "no window $1 to type in"
  is_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$id" ]; }
  is_active && return 0
  xdotool windowactivate "$id" 2>/dev/null
  within is_active || fail "the window $1 did not become active"
}
# A new player without a password, made from the player screen.
new_player() {
  wait_for 293x190
  # "Nouveau joueur", clicked again while no new-player screen shows: a click
  # that reaches the screen before it takes input is lost. A click that comes
  # late meets the new-player screen, which blocks the player screen.
  holder_shown() { at_least 293x156 1 || { click 293x190 146 168; sleep 2; at_least 293x156 1; }; }
  within holder_shown || fail "the new-player screen did not come up"
  activate 293x156
  click 293x156 144 41                       # the name box
  xdotool type --delay 50 "$1"
  click 293x156 216 72                       # no password
  click 293x156 74 132                       # "Valider"
  wait_gone 293x156
}
