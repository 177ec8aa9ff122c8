#!/usr/bin/env bash
# The browser build next to the desktop build, in one run on this machine: start to first frame,
# frames per second at level 90 (both on software renderers, no frame-rate cap), the page's
# compressed download size and the tab's memory. Needs build/default and build/web (scripts/test.sh,
# scripts/build-web.sh); the desktop side runs under Xvfb.
# Usage: bash bench/web_bench.sh
set -euo pipefail
cd "$(dirname "$0")/.."
[ -x build/default/ringfall ] || { echo "build/default/ringfall is missing (bash scripts/test.sh)" >&2; exit 1; }
[ -f build/web/index.html ] || { echo "build/web/index.html is missing (bash scripts/build-web.sh)" >&2; exit 1; }
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

echo "== desktop (Mesa llvmpipe under Xvfb, 720 x 1280) =="
xvfb-run -a -s "-screen 0 1280x1400x24" ./build/default/ringfall play --bench --skip-map --seconds 6 \
  --data-dir "$WORK/desktop" 2>/dev/null | grep -E '^(renderer|first frame|frames|peak resident)'

echo "== browser (headless Chromium, SwiftShader WebGL2, 720 x 1280) =="
bash tests/web/browser_e2e.sh --bench

echo "== download (gzip -9, as a server would send it) =="
total=0
for f in index.html ringfall.js ringfall.wasm ringfall.data; do
  raw=$(stat -c %s "build/web/$f")
  packed=$(gzip -9 -c "build/web/$f" | wc -c)
  total=$((total + packed))
  printf '%-14s %9d bytes, %9d compressed\n' "$f" "$raw" "$packed"
done
printf 'page total     %9d bytes compressed (%.2f MB)\n' "$total" "$(echo "$total / 1048576" | bc -l)"
