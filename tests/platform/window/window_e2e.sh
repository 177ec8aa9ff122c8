#!/usr/bin/env bash
# End to end in a real window: starts `ringfall play` under Xvfb, drags the pointer across it with
# xdotool, and checks from the game's own report that the tower turned and from the screenshot
# that the picture is not blank and shows the tower's colours. Exits 77 (ctest: skipped) when
# Xvfb or xdotool is missing. Usage: window_e2e.sh PATH_TO_RINGFALL
set -uo pipefail
RINGFALL="${1:?usage: window_e2e.sh PATH_TO_RINGFALL}"
for tool in xvfb-run Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
export WORK RINGFALL

# Inside the X server: the game, then the drag once it said it is ready.
xvfb-run -a -s "-screen 0 1280x1400x24" bash -c '
  "$RINGFALL" play --data-dir "$WORK/data" --seconds 8 --start-run --screenshot "$WORK/shot.png" \
    >"$WORK/out" 2>"$WORK/err" &
  pid=$!
  for _ in $(seq 200); do grep -q "ringfall: ready" "$WORK/out" && break; sleep 0.05; done
  grep -q "ringfall: ready" "$WORK/out" || { echo "no ready line"; kill $pid; exit 1; }
  win=$(timeout 10 xdotool search --sync --onlyvisible --name "^Ringfall$" | head -1)
  [ -n "$win" ] || { echo "no window"; kill $pid; exit 1; }
  xdotool mousemove --window "$win" 150 640 mousedown 1
  for x in 200 250 300 350 400 450 500 550; do sleep 0.04; xdotool mousemove --window "$win" $x 640; done
  xdotool mouseup 1
  wait $pid
' || { echo "FAILED: the run did not finish"; cat "$WORK/out" "$WORK/err"; exit 1; }

cat "$WORK/out"
fail=0
turn=$(sed -n 's/^ringfall: tower turn .* (largest \([0-9.]*\)).*/\1/p' "$WORK/out")
awk -v t="${turn:-0}" 'BEGIN { exit !(t > 5) }' || { echo "FAILED: the tower did not turn (largest ${turn:-none})"; fail=1; }
[ -s "$WORK/shot.png" ] || { echo "FAILED: no screenshot"; fail=1; }
colours=$(sed -n 's/^ringfall: screenshot shows \([0-9]*\) colours, \([0-9.]*\) %.*/\1 \2/p' "$WORK/out")
read -r distinct share <<<"${colours:-0 0}"
[ "${distinct:-0}" -gt 20 ] || { echo "FAILED: the screenshot looks blank ($distinct colours)"; fail=1; }
awk -v s="${share:-0}" 'BEGIN { exit !(s > 2) }' || { echo "FAILED: the tower's colours cover only ${share}%"; fail=1; }
[ $fail -eq 0 ] && echo "window e2e: ok"
exit $fail
