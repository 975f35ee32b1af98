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
cat > "$work/run.sh" <<'INNER'
#!/usr/bin/env bash
set -u
program=$1 work=$2 here=$3 shots=$4
unset QT_QPA_PLATFORM
export SDL_AUDIODRIVER=dummy
openbox >/dev/null 2>&1 &
wm=$!
cd "$work/game"
# The program's own folder is the build's; its game folder is this one.
export CADENCELLO_GAME_FOLDER="$work/game"
"$program" -platform xcb >"$work/program.log" 2>&1 &
pid=$!
. "$here/../support/x_journey.sh"
# Replaces a box's text and presses Enter.
retype() { click "$1" "$2" "$3" "$4"; sleep 0.2; xdotool key ctrl+a; xdotool type --delay 50 "$5"; xdotool key Return; sleep 0.3; }
field() {
  /usr/bin/python3 -c 'import sqlite3, sys; c = sqlite3.connect(sys.argv[1]); print(c.execute("SELECT \"%s\" FROM Cadencello WHERE Nom = ?" % sys.argv[2], ("Zoe",)).fetchone()[0])' \
    "$work/game/JOUEURS.MDB" "$1"
}
expect_fields() {
  for pair in fond=cheval volume=35 tempo=120 chrono=150 instruments=7 cheval_v=1 cheval_f=1 coq_v=1 prof_v=0 prof_f=0; do
    [ "$(field "${pair%%=*}")" = "${pair#*=}" ] || fail "$1: ${pair%%=*} is $(field "${pair%%=*}"), not ${pair#*=}"
  done
}
# The player screen: choose the one player and go on to the menu.
enter() {
  wait_for 293x190
  sleep 1
  read -r x y <<<"$(corner 293x190)"
  click "$x" "$y" 146 78                     # the name list
  xdotool key Down Return
  sleep 0.3
  click "$x" "$y" 246 168                    # "Suivant"
  wait_for 800x600
  sleep 1
}
# Level 1a from the menu, then its options panel.
open_panel() {
  read -r mx my <<<"$(corner 800x600)"
  click "$mx" "$my" 62 152                   # level 1a
  wait_for 800x599
  sleep 1                                    # let the window manager place it
  read -r ex ey <<<"$(corner 800x599)"
  click "$ex" "$ey" 540 584                  # "Options"
  sleep 1
}

new_player Zoe
enter
open_panel
click "$ex" "$ey" 224 226                    # the theme "cheval"
retype "$ex" "$ey" 394 388 35                # volume
retype "$ex" "$ey" 526 420 120               # tempo
retype "$ex" "$ey" 394 448 150               # duration
click "$ex" "$ey" 758 538                    # instrument 7, bottom right of the grid
click "$ex" "$ey" 446 284                    # the coq set's right-answer switch
xdotool mousemove 1020 760                   # the pointer off the screen's shot
sleep 0.5
cp "$work/fb/Xvfb_screen0" "$work/before.xwd"
bx=$ex by=$ey
/usr/bin/python3 "$shots/xwd_to_png.py" "$work/before.xwd" "$work/Picture_option_avant.png" "$ex" "$ey" 800 599
click "$ex" "$ey" 24 580                     # close the panel
expect_fields "after the closing"
click "$ex" "$ey" 24 580                     # back to the menu
read -r mx my <<<"$(corner 800x600)"
click "$mx" "$my" 44 520                     # change of player
enter
expect_fields "after the change of player"
open_panel
xdotool mousemove 1020 760
sleep 0.5
cp "$work/fb/Xvfb_screen0" "$work/after.xwd"
/usr/bin/python3 "$shots/xwd_to_png.py" "$work/after.xwd" "$work/Picture_option_apres.png" "$ex" "$ey" 800 599
/usr/bin/python3 "$here/compare_panels.py" "$work/before.xwd" "$work/after.xwd" "$bx" "$by" "$ex" "$ey" || fail "the panel changed"
kill "$pid" "$wm" 2>/dev/null
exit 0
INNER
chmod +x "$work/run.sh"
rc=0
xvfb-run -a -s "-screen 0 1024x768x24 -fbdir $work/fb" "$work/run.sh" "$program" "$work" "$here" "$shots" || rc=$?
for f in Picture_option_avant.png Picture_option_apres.png; do
  [ -s "$work/$f" ] || { echo "FAILED: no $f"; exit 1; }
  if [ -n "${CAD_SHOTS:-}" ]; then mkdir -p "$CAD_SHOTS" && cp "$work/$f" "$CAD_SHOTS/"; fi
done
[ "$rc" -eq 0 ] || exit "$rc"
echo "every setting of the options panel came back"
