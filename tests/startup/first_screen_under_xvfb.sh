#!/usr/bin/env bash
# Starts the program on a virtual X screen of the given size and checks that a
# window with the given title and size is mapped within 15 seconds.
# usage: first_screen_under_xvfb.sh <program> <WxH> <title> <WxH of the window>
set -euo pipefail
program=$1 screen=$2 title=$3 size=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/run.sh" <<'INNER'
#!/usr/bin/env bash
program=$1 title=$2 size=$3
unset QT_QPA_PLATFORM
cd "$(dirname "$0")"
# The program's own folder is the build's; its game folder is this one.
export CADENCELLO_GAME_FOLDER="$PWD"
"$program" -platform xcb >/dev/null 2>&1 &
pid=$!
found=1
for _ in $(seq 1 150); do
  if xwininfo -root -tree 2>/dev/null | grep -F "\"$title\"" | grep -q " ${size}+"; then
    found=0; break
  fi
  if ! kill -0 "$pid" 2>/dev/null; then break; fi
  sleep 0.1
done
xwininfo -root -tree 2>/dev/null | grep -F "\"" | grep -v "has no name" || true
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
exit $found
INNER
chmod +x "$work/run.sh"
xvfb-run -a -s "-screen 0 ${screen}x24" "$work/run.sh" "$program" "$title" "$size"
