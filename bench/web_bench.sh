#!/usr/bin/env bash
# The browser build next to the desktop build, on this machine: start to first frame, frames per
# second at level 90 (both drawn by Mesa's llvmpipe, no frame-rate cap, 720 x 1280), the page's
# compressed download size and the tab's memory. A shared machine's load moves frame rates by a
# factor of two from one second to the next, so the two builds take turns for several rounds and the
# medians and bests are compared. Needs build/default and build/web (scripts/test.sh,
# scripts/build-web.sh); the desktop side runs under Xvfb.
# Usage: bash bench/web_bench.sh   (RF_BENCH_ROUNDS rounds, 5 by default; RF_WEB_BENCH_SECONDS per run, 4)
set -euo pipefail
cd "$(dirname "$0")/.."
[ -x build/default/ringfall ] || { echo "build/default/ringfall is missing (bash scripts/test.sh)" >&2; exit 1; }
[ -f build/web/index.html ] || { echo "build/web/index.html is missing (bash scripts/build-web.sh)" >&2; exit 1; }
ROUNDS="${RF_BENCH_ROUNDS:-5}"
export RF_WEB_BENCH_SECONDS="${RF_WEB_BENCH_SECONDS:-4}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

for round in $(seq "$ROUNDS"); do
  echo "== round $round of $ROUNDS (load average $(cut -d' ' -f1 /proc/loadavg))"
  xvfb-run -a -s "-screen 0 1280x1400x24" ./build/default/ringfall play --bench --skip-map \
    --seconds "$RF_WEB_BENCH_SECONDS" --data-dir "$WORK/desktop$round" 2>/dev/null |
    grep -E '^(renderer|first frame|frames|peak resident)' | sed 's/^/desktop /' | tee -a "$WORK/desktop.txt"
  bash tests/web/browser_e2e.sh --bench | tee -a "$WORK/web.txt"
done

# Median and best of the rounds' frame rates, and the page's as a share of the desktop's.
desktop_fps="$(sed -n 's/^desktop frames: .*: \([0-9.]*\) frames\/s/\1/p' "$WORK/desktop.txt")"
web_fps="$(sed -n 's/^web frames\/s at level 90: \([0-9.]*\)/\1/p' "$WORK/web.txt")"
web_first="$(sed -n 's/^web first frame: \([0-9]*\) ms.*/\1/p' "$WORK/web.txt")"
python3 - "$desktop_fps" "$web_fps" "$web_first" <<'PY'
import statistics, sys
d, w, f = ([float(v) for v in a.split()] for a in sys.argv[1:4])
if not d or not w:
    sys.exit("no frame rates were measured")
md, mw = statistics.median(d), statistics.median(w)
print(f"== level 90, frames/s over {len(d)} rounds: desktop median {md:.1f} (best {max(d):.1f}), "
      f"page median {mw:.1f} (best {max(w):.1f})")
print(f"   the page runs at {100 * mw / md:.0f} % of the desktop build (bests: {100 * max(w) / max(d):.0f} %)")
if f:
    print(f"== page first frame: median {statistics.median(f):.0f} ms after the request (best {min(f):.0f} ms)")
PY

echo "== download (gzip -9, as a server would send it)"
total=0
for f in index.html ringfall.js ringfall.wasm ringfall.data; do
  raw=$(stat -c %s "build/web/$f")
  packed=$(gzip -9 -c "build/web/$f" | wc -c)
  total=$((total + packed))
  printf '%-14s %9d bytes, %9d compressed\n' "$f" "$raw" "$packed"
done
printf 'page total     %9d bytes compressed (%.2f MB)\n' "$total" "$(echo "$total / 1048576" | bc -l)"
