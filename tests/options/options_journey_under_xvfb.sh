#!/usr/bin/env bash
# The options panel in the real program on a virtual X screen with a window
# manager, driven with the mouse and keyboard: a new player opens level 1a, opens
# the options panel, changes the theme, the volume, the tempo, the duration, the
# instrument and a sound switch, and closes it; the player table holds every
# change. The player is changed and chosen again, level 1a is opened again and
# so is the panel: it shows every setting as it was left, pixel for pixel.
# The panel is saved as PNG before and after (in $CAD_SHOTS when set).
# usage: options_journey_under_xvfb.sh <program> <rythme.sty>
set -euo pipefail
program=$(realpath "$1") style=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/game" "$work/fb"
cp "$style" "$work/game/rythme.sty"
here=$(cd "$(dirname "$0")" && pwd)
shots=$(cd "$here/../exercise" && pwd)
. "$here/../support/x_session.sh"
cat > "$work/run.sh" <<'INNER'
#!/usr/bin/env bash
set -u
program=$1 work=$2 here=$3 shots=$4
unset QT_QPA_PLATFORM
export SDL_AUDIODRIVER=dummy
. "$here/../support/x_journey.sh"
start_window_manager || { echo "FAILED: no window manager"; exit 1; }
cd "$work/game"
# The program's own folder is the build's; its game folder is this one.
export CADENCELLO_GAME_FOLDER="$work/game"
"$program" -platform xcb >"$work/program.log" 2>&1 &
pid=$!
# Replaces a box's text and presses Enter.
retype() { click 800x599 "$1" "$2"; xdotool key ctrl+a; xdotool type --delay 50 "$3"; xdotool key Return; }
field() {
  /usr/bin/python3 -c 'import sqlite3, sys; c = sqlite3.connect(sys.argv[1]); print(c.execute("SELECT \"%s\" FROM Cadencello WHERE Nom = ?" % sys.argv[2], ("Zoe",)).fetchone()[0])' \
    "$work/game/JOUEURS.MDB" "$1" 2>/dev/null
}
fields_stored() {
  for pair in fond=cheval volume=35 tempo=120 chrono=150 instruments=7 cheval_v=1 cheval_f=1 coq_v=1 prof_v=0 prof_f=0; do
    [ "$(field "${pair%%=*}")" = "${pair#*=}" ] || { wrong="${pair%%=*} is $(field "${pair%%=*}"), not ${pair#*=}"; return 1; }
  done
}
# The player table holds every change, waited for (the closing saves it).
expect_fields() {
  within fields_stored || fail "$1: $wrong"
}
# The player screen: choose the one player and go on to the menu.
enter() {
  wait_for 293x190
  pick_first_player
  click 293x190 246 168                      # "Suivant"
  wait_for 800x600
}
# Level 1a from the menu, then its options panel (drawn over the exercise
# screen: waited for until the screen changes from the exercise's own).
open_panel() {
  click 800x600 62 152                       # level 1a
  wait_for 800x599
  activate 800x599
  drawn "$work/fb/Xvfb_screen0"
  local before
  before=$(md5sum < "$work/fb/Xvfb_screen0")
  click 800x599 540 584                      # "Options"
  panel_shown() { [ "$(md5sum < "$work/fb/Xvfb_screen0")" != "$before" ]; }
  within panel_shown || fail "the options panel did not show"
  read -r ex ey <<<"$(corner 800x599)"
}
# The panel as shown, pointer away, once drawn, dumped into $1.
dump_panel() {
  xdotool mousemove 1020 760                 # the pointer off the screen's shot
  drawn "$work/fb/Xvfb_screen0"
  cp "$work/fb/Xvfb_screen0" "$1"
}

new_player Zoe
enter
open_panel
click 800x599 224 226                        # the theme "cheval"
retype 394 388 35                            # volume
retype 526 420 120                           # tempo
retype 394 448 150                           # duration
click 800x599 758 538                        # instrument 7, bottom right of the grid
click 800x599 446 284                        # the coq set's right-answer switch
dump_panel "$work/before.xwd"
bx=$ex by=$ey
/usr/bin/python3 "$shots/xwd_to_png.py" "$work/before.xwd" "$work/Picture_option_avant.png" "$ex" "$ey" 800 599
click 800x599 24 580                         # close the panel
expect_fields "after the closing"
click 800x599 24 580                         # back to the menu
wait_gone 800x599
click 800x600 44 520                         # change of player
enter
expect_fields "after the change of player"
open_panel
# The panel comes back as it was left, waited for until it is drawn so.
same_panel() {
  dump_panel "$work/after.xwd"
  /usr/bin/python3 "$here/compare_panels.py" "$work/before.xwd" "$work/after.xwd" "$bx" "$by" "$ex" "$ey"
}
within same_panel || fail "the panel changed"
/usr/bin/python3 "$shots/xwd_to_png.py" "$work/after.xwd" "$work/Picture_option_apres.png" "$ex" "$ey" 800 599
kill "$pid" "$wm" 2>/dev/null
exit 0
INNER
chmod +x "$work/run.sh"
rc=0
on_virtual_display "-screen 0 1024x768x24 -fbdir $work/fb" "$work/run.sh" "$program" "$work" "$here" "$shots" || rc=$?
for f in Picture_option_avant.png Picture_option_apres.png; do
  [ -s "$work/$f" ] || { echo "FAILED: no $f"; exit 1; }
  if [ -n "${CAD_SHOTS:-}" ]; then mkdir -p "$CAD_SHOTS" && cp "$work/$f" "$CAD_SHOTS/"; fi
done
[ "$rc" -eq 0 ] || exit "$rc"
echo "every setting of the options panel came back"
