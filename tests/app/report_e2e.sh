#!/usr/bin/env bash
# `ringfall report` end to end: the same tables whatever the number of jobs, every chart a
# well-formed SVG that holds drawn data, and (where Chromium is installed) the page renders with
# every chart in it.
set -euo pipefail
bin=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
args=(report --levels 2 --seeds 3 --variants Base,GAME_COINS,GAME_SHAKE --no-ads)
"$bin" "${args[@]}" --jobs 1 --out "$dir/one" >/dev/null
"$bin" "${args[@]}" --jobs 4 --out "$dir/four" >/dev/null
for t in runs levels variants; do
  cmp "$dir/one/$t.csv" "$dir/four/$t.csv" || { echo "FAIL: $t.csv differs between 1 and 4 jobs"; exit 1; }
done
rows=$(($(wc -l <"$dir/one/runs.csv") - 1))
[ "$rows" -ge 18 ] || { echo "FAIL: runs.csv holds $rows levels, expected at least 18 (3 variants x 3 seeds x 2)"; exit 1; }

charts=(pass_rate deaths revives score frames coins ads tower variants)
for c in "${charts[@]}"; do
  f="$dir/one/$c.svg"
  [ -s "$f" ] || { echo "FAIL: $c.svg missing"; exit 1; }
  if command -v python3 >/dev/null; then
    python3 - "$f" <<'PY' || exit 1
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
ns = "{http://www.w3.org/2000/svg}"
# Data lines and bars are drawn in colours; axes, text and grid in greys.
def coloured(e):
    c = (e.get("stroke") or e.get("fill") or "").lstrip("#")
    return len(c) == 6 and len({c[0:2], c[2:4], c[4:6]}) > 1
shapes = [e for e in root.iter() if e.tag in (ns + "polyline", ns + "polygon", ns + "path") and coloured(e)]
points = sum(len((e.get("points") or e.get("d") or "").split()) for e in shapes)
if not shapes or points < 4:
    sys.exit(f"FAIL: {sys.argv[1]} parses but holds no drawn data")
PY
  elif command -v xmllint >/dev/null; then
    xmllint --noout "$f" || { echo "FAIL: $c.svg is not well-formed"; exit 1; }
  else
    grep -q '<polyline\|<polygon\|<path' "$f" || { echo "FAIL: $c.svg holds no shapes"; exit 1; }
  fi
done

browser=$(command -v chromium || command -v chromium-browser || true)
if [ -n "$browser" ]; then
  dom=$(timeout 60 "$browser" --headless --disable-gpu --no-sandbox --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --user-data-dir="$dir/profile" --dump-dom "file://$dir/one/index.html" 2>/dev/null)
  svgs=$(grep -o '<svg' <<<"$dom" | wc -l)
  [ "$svgs" -eq "${#charts[@]}" ] || { echo "FAIL: the page shows $svgs charts, expected ${#charts[@]}"; exit 1; }
  echo "rendered in $browser: $svgs charts"
else
  echo "no Chromium here: checked the SVG files only"
fi
echo ok
