#!/usr/bin/env bash
# Plays level 1a in the real program on a virtual X screen with a window
# manager: a new player is made (with a duration of 4 seconds written into the
# player file), "Suivant" opens the menu, level 1a is launched, a question is
# asked, the cursor moved, and the level result comes up when the time is out.
# The exercise screen and the result are saved as PNG (in $CAD_SHOTS when set).
# usage: exercise_under_xvfb.sh <program> <rythme.sty>
set -euo pipefail
program=$(realpath "$1") style=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/game" "$work/fb"
cp "$style" "$work/game/rythme.sty"
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/x_session.sh"
cat > "$work/run.sh" <<'INNER'
#!/usr/bin/env bash
set -u
program=$1 work=$2 here=$3
unset QT_QPA_PLATFORM
export SDL_AUDIODRIVER=dummy
. "$here/../support/x_journey.sh"
start_window_manager || { echo "FAILED: no window manager"; exit 1; }
cd "$work/game"
# The program's own folder is the build's; its game folder is this one.
export CADENCELLO_GAME_FOLDER="$work/game"
"$program" -platform xcb >"$work/program.log" 2>&1 &
pid=$!
shoot() { /usr/bin/python3 "$here/xwd_to_png.py" "$work/fb/Xvfb_screen0" "$1" "$2" "$3" 800 599; }

new_player Zoe
# A short level: the player's duration is 4 seconds (read when the name is picked).
/usr/bin/python3 -c 'import sqlite3, sys; c = sqlite3.connect(sys.argv[1]); c.execute("UPDATE Cadencello SET chrono = ?", ("4",)); c.commit()' \
  "$work/game/JOUEURS.MDB" || fail "the player file could not be changed"
pick_first_player
click 293x190 246 168                        # "Suivant"
wait_for 800x600
click 800x600 62 152                         # level 1a, first of the quarter-note grid
wait_for 800x599
exercise=$(window 800x599)
activate 800x599
click 800x599 260 584                        # "Jouer/Rejouer"
xdotool key Down
drawn "$work/fb/Xvfb_screen0"
read -r ex ey <<<"$(corner 800x599)"
shoot "$work/Form_rythme.png" "$ex" "$ey"
# The result over the menu, the finished exercise hidden behind it.
result_shown() { [ "$(shown 800x599)" != "" ] && ! shown 800x599 | grep -qx "$exercise"; }
within result_shown || fail "no result in place of the exercise"
drawn "$work/fb/Xvfb_screen0"
read -r rx ry <<<"$(corner 800x599)"
shoot "$work/Form_resultat.png" "$rx" "$ry"
click 800x599 24 580                         # the back arrow
wait_gone 800x599                            # the result closed, the exercise stays hidden
kill "$pid" "$wm" 2>/dev/null
exit 0
INNER
chmod +x "$work/run.sh"
on_virtual_display "-screen 0 1024x768x24 -fbdir $work/fb" "$work/run.sh" "$program" "$work" "$here"
for f in Form_rythme.png Form_resultat.png; do
  [ -s "$work/$f" ] || { echo "FAILED: no $f"; exit 1; }
  [ -n "${CAD_SHOTS:-}" ] && mkdir -p "$CAD_SHOTS" && cp "$work/$f" "$CAD_SHOTS/"
done
echo "played level 1a to its result"
