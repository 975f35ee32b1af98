#!/usr/bin/env bash
# Runs the games journey on a virtual X screen with a window manager.
# usage: games_under_xvfb.sh <games_journey> <source folder> [screenshot folder]
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/run.sh" <<'INNER'
#!/usr/bin/env bash
unset QT_QPA_PLATFORM
openbox >/dev/null 2>&1 &
wm=$!
sleep 0.5
status=0
"$@" -platform xcb || status=$?
kill "$wm" 2>/dev/null || true
exit $status
INNER
chmod +x "$work/run.sh"
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1024x768x24" "$work/run.sh" "$@"
