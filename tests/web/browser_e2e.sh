#!/usr/bin/env bash
# The game in a real browser: Debian's chromium, headless, driven by playwright-core (installed by
# scripts/install-web-test-deps.sh; no browser is ever downloaded). Needs build/web from
# scripts/build-web.sh. Exit 77 (skipped, one line) only where Chromium cannot start here.
# Usage: bash tests/web/browser_e2e.sh [--bench]   (--bench prints the page's figures instead)
set -uo pipefail
cd "$(dirname "$0")/../.."
[ -f build/web/index.html ] || { echo "FAILED: build/web/index.html is missing (bash scripts/build-web.sh)"; exit 1; }
bash scripts/install-web-test-deps.sh || { echo "FAILED: cannot install chromium / playwright-core"; exit 1; }
LOG="$(mktemp)"
WORK="$(mktemp -d)"
trap 'kill "$server" 2>/dev/null; rm -rf "$LOG" "$WORK"' EXIT
# The desktop build's picture of the page's first screen, to compare with (when it can be made here).
if [ "${1:-}" != "--bench" ] && [ -x build/default/ringfall ] && command -v xvfb-run >/dev/null; then
  # A second of game time in fixed steps: counted in wall time, a quick machine shoots before the
  # camera has settled on the tower, where the page (which shoots later) shows it settled.
  if xvfb-run -a -s "-screen 0 1280x1400x24" build/default/ringfall play --width 405 --height 720 --level 3 \
    --sound off --skip-map --frames 60 --fixed-step 0.0166667 --screenshot "$WORK/desktop.png" --data-dir "$WORK/data" \
    >"$WORK/desktop.log" 2>&1; then
    export RF_DESKTOP_SHOT="$WORK/desktop.png"
  else
    echo "note: no desktop screenshot to compare with"
    cat "$WORK/desktop.log"
  fi
fi
bash scripts/serve-web.sh 0 >"$LOG" 2>&1 &
server=$!
url=""
for _ in $(seq 100); do
  url="$(sed -n 's/^serving the game at \(http[^ ]*\).*/\1/p' "$LOG")"
  [ -n "$url" ] && break
  sleep 0.05
done
[ -n "$url" ] || { echo "FAILED: the server did not start"; cat "$LOG"; exit 1; }
NODE_PATH="$PWD/build/web-test/node_modules" timeout 180 node tests/web/browser_e2e.js "$url" "$@"
