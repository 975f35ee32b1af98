#!/usr/bin/env bash
# Runs a test program on a virtual 1024 x 768 X screen with a window manager,
# on Qt's xcb platform.
set -euo pipefail
program=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/run.sh" <<'INNER'
#!/usr/bin/env bash
program=$1
shift
wm=
if command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 0.5
fi
QT_QPA_PLATFORM=xcb "$program" "$@"
rc=$?
if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
exit $rc
INNER
chmod +x "$work/run.sh"
xvfb-run -a -s "-screen 0 1024x768x24" "$work/run.sh" "$program" "$@"
