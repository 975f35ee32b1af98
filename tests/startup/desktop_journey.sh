#!/usr/bin/env bash
# The real program on a virtual X screen with a window manager (openbox),
# driven with xdotool as a player on a desktop would: Alt+Tab and Alt+F4 on
# every start-up screen, clicks on the screens behind a modal one and on the
# backdrop, another program holding the player file during "Valider", and
# SIGTERM, as a logout sends, once a player plays.
# After each, the program must be usable or have ended cleanly, and the player
# file must hold exactly the players validated, with their own passwords.
#
# usage: desktop_journey.sh <program> <player_file_check> <close_request> [folder for screenshots]
set -euo pipefail
program=$1 checker=$2 closer=$3 shots=${4:-}
resources=$(cd "$(dirname "$0")/../../resources" && pwd)
support=$(cd "$(dirname "$0")/../support" && pwd)
. "$support/x_session.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/journey.sh" <<'INNER'
#!/usr/bin/env bash
set -uo pipefail
program=$1 checker=$2 closer=$3 shots=$4 work=$5 mode=$6 resources=$7 support=$8
unset QT_QPA_PLATFORM
. "$support/x_session.sh"
game="$work/game-$mode"
mkdir -p "$game" "$work/bin"
cd "$game"
# The desktop's opener, replaced by one that only notes what it was asked to open.
printf '#!/bin/sh\necho "$@" >> "%s/opened"\n' "$work" > "$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

start_window_manager || { echo "[$mode] FAIL: no window manager"; exit 1; }

say() { echo "[$mode] $*"; }
# The first failure ends the journey: later steps build on earlier ones.
fail() {
  say "FAIL: $*"
  windows
  [ -n "${pid:-}" ] && kill -KILL "$pid" 2>/dev/null
  [ -n "${locker:-}" ] && kill "$locker" 2>/dev/null
  exit 1
}
windows() { xwininfo -root -tree 2>/dev/null | grep -E '"(Cadencello|Balancino)"' | sed 's/^ */    /'; }
shot() { if [ -n "$shots" ] && command -v import >/dev/null; then import -window root "$shots/$mode-$1.png"; fi; }

# Mapped windows of the program of a given size (WxH), one id a line.
shown() {
  local id
  for id in $(xdotool search --onlyvisible --classname '^cadencello$' 2>/dev/null); do
    if xdotool getwindowgeometry "$id" 2>/dev/null | grep -q "Geometry: $1\$"; then echo "$id"; fi
  done
}
# Mapped windows of the program whose size is none of the given ones.
shown_other() {
  local id size
  for id in $(xdotool search --onlyvisible --classname '^cadencello$' 2>/dev/null); do
    size=$(xdotool getwindowgeometry "$id" 2>/dev/null | sed -n 's/.*Geometry: //p')
    case " $* " in *" $size "*) ;; *) echo "$id" ;; esac
  done
}
# Every wait of the journey: until a check holds, for at most $CAD_DEADLINE
# seconds; it goes on as soon as the check holds.
within() {
  local end=$((SECONDS + CAD_DEADLINE))
  until "$@"; do
    [ "$SECONDS" -ge "$end" ] && return 1
    sleep 0.1
  done
}
has() { [ -n "$(shown "$1")" ]; }
lacks() { [ -z "$(shown "$1")" ]; }
wait_for() { within has "$1"; }
wait_gone() { within lacks "$1"; }
running() { kill -0 "$pid" 2>/dev/null; }
ended() { ! running; }
# Waits for the program to end after a close; it may also stay, where a close
# does nothing, and then costs the whole deadline.
let_end() { within ended || true; }
# The window is the one the window manager made active.
active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
# Checks that something does not happen (a key that must not reach a screen)
# look once the keys are sent: no wait can tell when nothing will happen. They
# may miss a late fault on a slow machine, never fail a good program.

# Clicks at x, y inside the first window of size WxH.
click_in() {
  local id
  id=$(shown "$1" | head -n 1)
  [ -n "$id" ] || { fail "no $1 window to click"; return 1; }
  xdotool mousemove --window "$id" "$2" "$3" click 1
}
# Makes a window of size WxH the active one (through the window manager) and presses keys.
keys_on() {
  local size=$1 id
  shift
  id=$(shown "$size" | head -n 1)
  [ -n "$id" ] || { fail "no $size window for $*"; return 1; }
  activate "$id" || { fail "the $size window did not become active for $*"; return 1; }
  xdotool key --clearmodifiers "$@"
}
# Asks the window manager to make a window the active one and waits until it
# is. A window that takes no focus (the backdrop) is only asked: the window
# manager refuses it, and the keys go to the active window, as a desktop's do.
activate() {
  active "$1" && return 0
  xdotool windowactivate "$1" 2>/dev/null
  takes_focus "$1" || return 0
  within active "$1"
}
takes_focus() { ! xprop -id "$1" WM_HINTS 2>/dev/null | grep -q 'accepts input or input focus: False'; }
type_in() { click_in "$1" "$2" "$3" && xdotool type --delay 40 "$4"; }

# Position of a window in the window manager's stacking order (higher is above).
stack_index() {
  local want i=0 w
  want=$(printf '0x%x' "$1")
  for w in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,/ /g'); do
    i=$((i + 1))
    [ "$((w))" = "$((want))" ] && { echo "$i"; return; }
  done
  echo 0
}
# The window of size A is above the window of size B.
above() {
  local a b
  a=$(shown "$1" | head -n 1) b=$(shown "$2" | head -n 1)
  [ -n "$a" ] && [ -n "$b" ] && [ "$(stack_index "$a")" -gt "$(stack_index "$b")" ]
}
players() { "$checker" "$game/JOUEURS.MDB" "$@" | sed "s/^/[$mode]     /"; return "${PIPESTATUS[0]}"; }

# The game folder, laid out as the game's own: the program and its files.
install -m 755 "$program" "$game/cadencello"
for f in rythme.sty Change_res.txt; do
  [ -f "$resources/$f" ] && cp "$resources/$f" "$game/"
done
start() {
  ./cadencello -platform xcb > "$work/program-$mode.log" 2>&1 &
  pid=$!
}
# Waits for the program to end and sets status to its exit status,
# or to "running". Called in this shell, never in $( ): a subshell cannot wait
# for the program, and would read no status for one that ended late.
await_end() {
  within ended
  if running; then status=running; return; fi
  wait "$pid"; status=$?
}

PLAYER=293x190 HOLDER=293x156 BOX=426x161 MENU=800x600 BACKDROP=1024x768 WARNING=247x177
SCREENS="$PLAYER $HOLDER $BOX $MENU $BACKDROP $WARNING"
# The first mapped window of the program that is none of its screens (a
# drop-down list, a standard message box), waited for.
other_window() {
  local id
  local end=$((SECONDS + CAD_DEADLINE))
  until id=$(shown_other $SCREENS | head -n 1); [ -n "$id" ]; do
    [ "$SECONDS" -ge "$end" ] && return 1
    sleep 0.1
  done
  echo "$id"
}
# The window is no longer mapped.
unmapped() { ! xdotool search --onlyvisible --classname '^cadencello$' 2>/dev/null | grep -qx "$1"; }

case $mode in
journey)
  start
  wait_for $PLAYER || fail "the player screen did not come up"
  shot 01-player-screen
  say "Alt+Tab on the player screen: the record holder stays out of sight"
  keys_on $PLAYER alt+Tab
  [ -z "$(shown $HOLDER)" ] || fail "the record holder can be reached"
  [ -n "$(shown $PLAYER)" ] && running || fail "the player screen is gone"

  say "New player, then Alt+Tab and Alt+F4 on the new-player screen"
  click_in $PLAYER 146 168
  wait_for $HOLDER || fail "the new-player screen did not come up"
  keys_on $HOLDER alt+Tab
  [ -n "$(shown $HOLDER)" ] && running || fail "Alt+Tab lost the new-player screen"
  shot 02-new-player
  keys_on $HOLDER alt+F4
  wait_for $PLAYER || fail "Alt+F4 on the new-player screen did not bring the player screen back"
  wait_gone $HOLDER || fail "the new-player screen stayed after Alt+F4"
  players || fail "Alt+F4 on the new-player screen stored something"

  say "Create Ana with a password"
  click_in $PLAYER 146 168
  wait_for $HOLDER || fail "the new-player screen did not come up"
  type_in $HOLDER 146 41 Ana
  click_in $HOLDER 152 72
  type_in $HOLDER 146 97 secret1
  click_in $HOLDER 74 132
  wait_for $PLAYER || fail "Valider did not bring the player screen back"
  wait_gone $HOLDER || fail "the record holder stays visible after Valider"
  keys_on $PLAYER alt+Tab
  [ -z "$(shown $HOLDER)" ] || fail "the record holder can be reached after Valider"
  players Ana=secret1 || fail "the player file after creating Ana"

  say "A message box stays above the screen that opened it"
  click_in $PLAYER 246 168
  wait_for $BOX || fail "no wrong-password message"
  click_in $PLAYER 146 4
  within above $BOX $PLAYER || fail "a click on the player screen covered the message box"
  keys_on $BOX alt+Tab
  within above $BOX $PLAYER || fail "Alt+Tab covered the message box"
  shot 03-message-box
  keys_on $BOX alt+F4
  wait_gone $BOX || fail "Alt+F4 did not close the message box"
  [ -n "$(shown $PLAYER)" ] && running || fail "the player screen is gone after the message box"

  say "Another program holds the player file during Valider"
  # It holds the file until the journey lets it go, longer than the steps up
  # to the report may wait, however slow the machine.
  "$checker" --hold-lock "$game/JOUEURS.MDB" $((5 * CAD_DEADLINE)) > "$work/lock.out" &
  locker=$!
  within grep -qs locked "$work/lock.out" || fail "the other program did not lock the player file"
  click_in $PLAYER 146 168
  wait_for $HOLDER || fail "the new-player screen did not come up"
  type_in $HOLDER 146 41 Bo
  click_in $HOLDER 152 72
  type_in $HOLDER 146 97 pw2
  click_in $HOLDER 74 132
  report=$(other_window) || fail "the failed save was not reported"
  shot 04-locked-file
  activate "$report" || fail "the report did not become active"
  xdotool key --clearmodifiers alt+F4
  within unmapped "$report" || fail "Alt+F4 did not close the report"
  running || fail "the program ended on a locked player file"
  [ -z "$(shown_other $SCREENS)" ] || fail "a second message after the failed save"
  [ -n "$(shown $HOLDER)" ] || fail "the new-player screen is gone after the failed save"
  kill "$locker" 2>/dev/null; wait "$locker" 2>/dev/null
  click_in $HOLDER 74 132
  wait_for $PLAYER || fail "Valider again did not store Bo"
  players Ana=secret1 Bo=pw2 || fail "the player file after the locked save"

  say "Ana goes on to the menu"
  click_in $PLAYER 146 78
  list=$(other_window) || fail "the player list did not drop down"
  xdotool mousemove --window "$list" 40 8 click 1
  within unmapped "$list" || fail "the player list stayed down"
  type_in $PLAYER 146 133 secret1
  click_in $PLAYER 246 168
  wait_for $MENU || fail "the menu did not come up"
  wait_for $BACKDROP || fail "the backdrop did not come up"
  shot 05-menu
  [ -z "$(shown $PLAYER)" ] || fail "the player screen shows while Ana plays"
  within above $MENU $BACKDROP || fail "the backdrop is above the menu"
  say "Clicks on the backdrop and Alt+Tab never bring it over the menu"
  xdotool mousemove 5 5 click 1
  shot 06-backdrop-clicked
  within above $MENU $BACKDROP || fail "a click on the backdrop covered the menu"
  keys_on $MENU alt+Tab
  within above $MENU $BACKDROP || fail "Alt+Tab covered the menu"
  keys_on $BACKDROP alt+Tab
  within above $MENU $BACKDROP || fail "Alt+Tab from the backdrop covered the menu"
  [ -z "$(shown $PLAYER)$(shown $HOLDER)" ] || fail "Alt+Tab reached the player screen or the record holder"

  say "A close from the desktop on the backdrop, Alt+F4 on the menu: the game's quit, or nothing"
  "$closer" "$(shown $BACKDROP | head -n 1)"; let_end
  if running; then
    within above $MENU $BACKDROP || fail "closing the backdrop left the menu covered or gone"
    keys_on $MENU alt+F4; let_end
    if running; then
      within above $MENU $BACKDROP || fail "Alt+F4 on the menu left it covered or gone"
    fi
  fi
  await_end
  case $status in
    running) kill -KILL "$pid"; wait "$pid" 2>/dev/null ;;
    0) ;;
    *) fail "the program ended with status $status" ;;
  esac
  players Ana=secret1 Bo=pw2 || fail "the player file at the end"
  ;;

quit)
  # A player file from an earlier run, then Alt+F4 on the player screen: "Quitter".
  start
  wait_for $PLAYER || fail "the player screen did not come up"
  keys_on $PLAYER alt+F4
  await_end
  [ "$status" = 0 ] || fail "Alt+F4 on the player screen: status $status, not a clean end"
  players Ana=secret1 Bo=pw2 || fail "the player file changed on quitting"
  ;;

logout)
  # SIGTERM, as a desktop's logout sends, ends the program once a player plays
  # and the sound has started; the player file stays as it was.
  start
  wait_for $PLAYER || fail "the player screen did not come up"
  click_in $PLAYER 146 78
  list=$(other_window) || fail "the player list did not drop down"
  xdotool mousemove --window "$list" 40 8 click 1
  within unmapped "$list" || fail "the player list stayed down"
  type_in $PLAYER 146 133 secret1
  click_in $PLAYER 246 168
  wait_for $MENU || fail "the menu did not come up"
  kill -TERM "$pid"
  await_end
  [ "$status" = 143 ] || fail "SIGTERM on the menu: status $status, not an end by the signal"
  players Ana=secret1 Bo=pw2 || fail "the player file changed at the logout"
  ;;

warning)
  # A narrow screen: the width warning; Alt+Tab keeps it, Alt+F4 is its "Ok!".
  start
  wait_for $WARNING || fail "the width warning did not come up"
  keys_on $WARNING alt+Tab
  [ -n "$(shown $WARNING)" ] && running || fail "Alt+Tab lost the width warning"
  keys_on $WARNING alt+F4
  await_end
  [ "$status" = 0 ] || fail "Alt+F4 on the width warning: status $status"
  # The opener is started detached: it may note its request after the program has ended.
  within grep -qs Change_res.txt "$work/opened" || fail "Alt+F4 did not open the advice as Ok! does"
  ;;

damaged)
  # An unusable player file: the message, then an end with a non-zero status.
  head -c 4096 /dev/urandom > JOUEURS.MDB
  start
  report=$(other_window) || fail "no message for the damaged player file"
  shot 01-damaged-file
  activate "$report" || fail "the message did not become active"
  xdotool key --clearmodifiers Return
  await_end
  case $status in 0|running) fail "ended on an error with status $status" ;; esac
  ;;
esac
[ -n "${pid:-}" ] && running && kill -KILL "$pid"
say "passed"
exit 0
INNER
chmod +x "$work/journey.sh"

result=0
run() {
  on_virtual_display "-screen 0 $1x24" "$work/journey.sh" "$program" "$checker" "$closer" "$shots" "$work" "$2" "$resources" "$support" || result=1
}
run 1024x768 journey
cp "$work/game-journey/JOUEURS.MDB" "$work/JOUEURS.MDB" 2>/dev/null || true
mkdir -p "$work/game-quit" && cp "$work/JOUEURS.MDB" "$work/game-quit/" 2>/dev/null || true
run 1024x768 quit
mkdir -p "$work/game-logout" && cp "$work/JOUEURS.MDB" "$work/game-logout/" 2>/dev/null || true
run 1024x768 logout
run 640x480 warning
run 1024x768 damaged
exit $result
