# Helpers of the journeys that drive the real program on a virtual X screen
# with xdotool. Sourced by a journey's inner script, which sets $pid (the
# program) and $wm (the window manager) first.

fail() { echo "FAILED: $*"; xwininfo -root -tree | grep -F '"' | grep -v "has no name" || true; kill "$pid" "$wm" 2>/dev/null; exit 1; }
# The top-left corner of the newest shown window of a size ("WxH"), or nothing.
corner() {
  xwininfo -root -tree | grep -F '"Cadencello"' | grep " $1+" | tail -1 |
    sed -E 's/.* [0-9]+x[0-9]+\+-?[0-9]+\+-?[0-9]+ +\+(-?[0-9]+)\+(-?[0-9]+).*/\1 \2/'
}
count() { xwininfo -root -tree | grep -F '"Cadencello"' | grep -c " $1+" || true; }
# Waits for a window of a size ("WxH"), or for a number of them.
wait_for() {
  for _ in $(seq 1 300); do
    [ "$(count "$1")" -ge "${2:-1}" ] && return 0
    kill -0 "$pid" 2>/dev/null || fail "the program ended while waiting for $1"
    sleep 0.1
  done
  fail "no window $1"
}
# True once a window of a size ("WxH") shows, within a number of tenths of a
# second (50 by default); false otherwise.
appears() {
  for _ in $(seq 1 "${2:-50}"); do
    [ "$(count "$1")" -ge 1 ] && return 0
    sleep 0.1
  done
  return 1
}
# Waits until the newest window of a size keeps its place for half a second:
# the window manager has placed it and it takes clicks where they are aimed.
settle() {
  local last="" now
  for _ in $(seq 1 40); do
    now=$(corner "$1")
    [ -n "$now" ] && [ "$now" = "$last" ] && return 0
    last=$now
    sleep 0.5
  done
}
# A click at a place inside a window: click <window x> <window y> <x> <y>.
click() { xdotool mousemove "$(($1 + $3))" "$(($2 + $4))" click 1; sleep 0.4; }
# A new player without a password, made from the player screen; leaves the
# player screen's corner in $x $y.
new_player() {
  wait_for 293x190
  # "Nouveau joueur"; on a busy machine a click can reach the screen before it
  # takes input, so it is tried again while no new-player screen comes.
  for _ in 1 2 3; do
    settle 293x190
    read -r x y <<<"$(corner 293x190)"
    click "$x" "$y" 146 168
    appears 293x156 && break
  done
  wait_for 293x156
  settle 293x156
  local nx ny
  read -r nx ny <<<"$(corner 293x156)"
  click "$nx" "$ny" 144 41                   # the name box
  xdotool type --delay 50 "$1"
  click "$nx" "$ny" 216 72                   # no password
  click "$nx" "$ny" 74 132                   # "Valider"
  sleep 0.5
}
