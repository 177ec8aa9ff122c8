#!/usr/bin/env bash
# End to end in a real window: starts `ringfall play` under Xvfb, drags the pointer across it with
# xdotool, and checks from the game's own report that the tower turned and from the screenshot
# that the picture is not blank and shows the tower's colours. Sound goes to a WAV file through
# OpenAL's wave driver: the run must be audible, and a run with the game's sound switch off silent
# although it played sounds. A third run shows the ad test panel, presses one of its buttons with
# the pointer and checks the panel is in its screenshot. Exits 77 (ctest: skipped) when Xvfb or
# xdotool is missing. Usage: window_e2e.sh PATH_TO_RINGFALL
set -uo pipefail
RINGFALL="${1:?usage: window_e2e.sh PATH_TO_RINGFALL}"
for tool in Xvfb xauth mcookie xdotool od awk; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
export WORK RINGFALL
# Each run on its own X server, with the command's own exit status (see with_display.sh).
on_display() { bash "$(dirname "${BASH_SOURCE[0]}")/with_display.sh" "$@"; }

# OpenAL writes what it plays to NAME.wav (mono 16-bit, no dither: silence is exact zeros).
for run in drag muted panel map; do
  printf '[general]\ndrivers=wave\nchannels=mono\nsample-type=int16\nfrequency=22050\ndither=false\n[wave]\nfile=%s\n' \
    "$WORK/$run.wav" >"$WORK/$run.conf"
done
# "RMS SAMPLES" of a 16-bit WAV file's data.
wav_rms() {
  local off
  off=$(LC_ALL=C grep -obUa data "$1" 2>/dev/null | head -1 | cut -d: -f1)
  [ -n "$off" ] || { echo "0 0"; return; }
  od -An -v -t d2 -j $((off + 8)) "$1" |
    awk '{ for (i = 1; i <= NF; i++) { s += $i * $i; n++ } } END { printf "%.1f %d\n", n ? sqrt(s / n) : 0, n }'
}
# Starts the game in the background ($1: the run's name, then play's options) and waits for its window.
launch='
  name=$1; shift
  ALSOFT_CONF="$WORK/$name.conf" "$RINGFALL" play --data-dir "$WORK/data-$name" "$@" \
    >"$WORK/$name.out" 2>"$WORK/$name.err" &
  pid=$!
  for _ in $(seq 1200); do grep -q "ringfall: ready" "$WORK/$name.out" && break; sleep 0.05; done
  grep -q "ringfall: ready" "$WORK/$name.out" || { echo "no ready line"; kill $pid; exit 1; }
  win=$(timeout 10 xdotool search --sync --onlyvisible --name "^Ringfall$" | head -1)
  [ -n "$win" ] || { echo "no window"; kill $pid; exit 1; }
'
export launch

# The drag, audible (one X server); alongside, on a second server, the silent run and then the panel.
on_display -s "-screen 0 1280x1400x24" bash -c '
  set -- drag --seconds 8 --start-run --sound on --screenshot "$WORK/shot.png"
  eval "$launch"
  xdotool mousemove --window "$win" 150 640 mousedown 1
  for x in 200 250 300 350 400 450 500 550; do sleep 0.04; xdotool mousemove --window "$win" $x 640; done
  xdotool mouseup 1
  wait $pid
' >"$WORK/drag.log" 2>&1 &
drag=$!
# Its length in frames of a fixed step, not in seconds: a loaded machine's slow frames would leave a
# few seconds without a bounce.
ALSOFT_CONF="$WORK/muted.conf" on_display -s "-screen 0 1280x1400x24" \
  "$RINGFALL" play --data-dir "$WORK/data-muted" --frames 300 --fixed-step 0.0166667 --start-run --sound off \
  >"$WORK/muted.out" 2>"$WORK/muted.err" </dev/null
muted_status=$?
# A fresh store opens on the challenge map, the ball landed on its first stage by frame 120.
ALSOFT_CONF="$WORK/map.conf" on_display -s "-screen 0 1280x1400x24" \
  "$RINGFALL" play --data-dir "$WORK/data-map" --frames 120 --screenshot "$WORK/map.png" \
  >"$WORK/map.out" 2>"$WORK/map.err" </dev/null
map_status=$?
on_display -s "-screen 0 1280x1400x24" bash -c '
  set -- panel --seconds 2.5 --dev-panel --skip-map --screenshot "$WORK/panel.png"
  eval "$launch"
  # "Request\nBanner": the left column at 10 % to 45 % of the width, the row at 5 % to 20 % of the height.
  xdotool mousemove --window "$win" 198 160 sleep 0.1 mousedown 1 sleep 0.1 mouseup 1
  wait $pid
' >"$WORK/panel.log" 2>&1
panel_status=$?
wait $drag
drag_status=$?

fail=0
for run in drag muted panel map; do
  status_var="${run}_status"
  if [ "${!status_var}" -ne 0 ]; then
    echo "FAILED: the $run run did not finish"
    cat "$WORK/$run.log" "$WORK/$run.out" "$WORK/$run.err" 2>/dev/null
    fail=1
  fi
done
[ $fail -eq 0 ] || exit 1
cat "$WORK/drag.out"

turn=$(sed -n 's/^ringfall: tower turn .* (largest \([0-9.]*\)).*/\1/p' "$WORK/drag.out")
awk -v t="${turn:-0}" 'BEGIN { exit !(t > 5) }' || { echo "FAILED: the tower did not turn (largest ${turn:-none})"; fail=1; }
[ -s "$WORK/shot.png" ] || { echo "FAILED: no screenshot"; fail=1; }
colours=$(sed -n 's/^ringfall: screenshot shows \([0-9]*\) colours, \([0-9.]*\) %.*/\1 \2/p' "$WORK/drag.out")
read -r distinct share <<<"${colours:-0 0}"
[ "${distinct:-0}" -gt 20 ] || { echo "FAILED: the screenshot looks blank ($distinct colours)"; fail=1; }
awk -v s="${share:-0}" 'BEGIN { exit !(s > 2) }' || { echo "FAILED: the tower's colours cover only ${share}%"; fail=1; }

# Sound: int16 RMS; a few splashes over seconds of play come to hundreds, silence to 0.
read -r loud loud_n <<<"$(wav_rms "$WORK/drag.wav")"
read -r quiet quiet_n <<<"$(wav_rms "$WORK/muted.wav")"
muted_plays=$(sed -n 's/^ringfall: sound plays \([0-9]*\)/\1/p' "$WORK/muted.out")
echo "sound: RMS $loud over $loud_n samples with the sound on; $quiet over $quiet_n with it off (${muted_plays:-no} plays)"
awk -v r="$loud" -v n="$loud_n" 'BEGIN { exit !(r > 100 && n > 22050) }' || { echo "FAILED: the game was not heard"; fail=1; }
[ "${muted_plays:-0}" -gt 0 ] || { echo "FAILED: nothing played in the run with the sound off"; fail=1; }
# The muted run is 300 frames, not seconds: a quick machine is done in well under a second of wall
# time, so its file only has to be long enough to hold the plays (a tenth of a second and more).
awk -v r="$quiet" -v n="$quiet_n" 'BEGIN { exit !(r < 2 && n > 2205) }' || { echo "FAILED: the sound switch did not silence the game"; fail=1; }

# The panel: its button pressed through the window, its corner label in the screenshot.
grep -q '^ringfall: panel button "Request Banner"' "$WORK/panel.out" ||
  { echo "FAILED: the panel's button did not take the click"; cat "$WORK/panel.out" "$WORK/panel.err"; fail=1; }
label=$(sed -n "s/^ringfall: screenshot shows \([0-9.]*\) % in the panel's label colour/\1/p" "$WORK/panel.out")
awk -v s="${label:-0}" 'BEGIN { exit !(s > 0.05) }' || { echo "FAILED: no panel in the screenshot (${label:-no} % label colour)"; fail=1; }

# The map: its scene at the end, its sky over much of the picture (the game scene has none of it).
grep -q '^ringfall: scene ChallengeMap$' "$WORK/map.out" ||
  { echo "FAILED: a fresh store did not open on the map"; cat "$WORK/map.out" "$WORK/map.err"; fail=1; }
sky=$(sed -n "s/^ringfall: screenshot shows \([0-9.]*\) % in the map's sky colour/\1/p" "$WORK/map.out")
awk -v s="${sky:-0}" 'BEGIN { exit !(s > 30) }' || { echo "FAILED: the map's picture shows ${sky:-no} % sky"; fail=1; }

[ $fail -eq 0 ] && echo "window e2e: ok"
exit $fail
