#!/usr/bin/env bash
# Checks the README's first command as a newcomer meets it: without a display it says so in one
# line and the bot plays headless; with one (Xvfb) it opens the game window. Saved state goes to a
# scratch directory. Usage: bash scripts/check-run.sh
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data"

env -u DISPLAY -u WAYLAND_DISPLAY bash scripts/run.sh >"$work/headless.log" 2>&1 || {
  cat "$work/headless.log" >&2
  echo "check-run: run.sh without a display failed" >&2
  exit 1
}
grep -q '^ringfall: no display here' "$work/headless.log" || { echo "check-run: no one-line notice" >&2; exit 1; }
grep -qE '^  won [0-9]+' "$work/headless.log" || { echo "check-run: no bot summary" >&2; exit 1; }
grep -E '^  won [0-9]+' "$work/headless.log"

if ! command -v xvfb-run >/dev/null; then
  echo "check-run: xvfb-run missing; the window half is skipped"
  exit 0
fi
# The window plays until closed: wait for its ready line, then stop it.
rc=0
timeout -s INT 60 xvfb-run -a -s "-screen 0 1280x1400x24" bash scripts/run.sh >"$work/window.log" 2>&1 &
pid=$!
for _ in $(seq 1 120); do
  grep -q '^ringfall: ready' "$work/window.log" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.5
done
grep -q '^ringfall: ready' "$work/window.log" || rc=1
kill -INT "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
if [ "$rc" -ne 0 ]; then
  cat "$work/window.log" >&2
  echo "check-run: run.sh with a display did not open the game window" >&2
  exit 1
fi
echo "check-run: ok (headless notice and bot summary; window opened under Xvfb)"
