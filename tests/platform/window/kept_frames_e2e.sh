#!/usr/bin/env bash
# In a real window, frames that redraw only what changed must show what frames drawn whole show:
# the same level, steps and length played twice, once with --whole-frames, and the last pictures
# compared byte for byte. The run covers the camera's descent, the ball's bounces with their
# splashes and particles, and the pulsing call to play. Usage: kept_frames_e2e.sh PATH_TO_RINGFALL
set -uo pipefail
RINGFALL="${1:?usage: kept_frames_e2e.sh PATH_TO_RINGFALL}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
display="$(dirname "${BASH_SOURCE[0]}")/with_display.sh"
for mode in kept whole; do
  extra=()
  [ "$mode" = whole ] && extra=(--whole-frames)
  ALSOFT_DRIVERS=null bash "$display" -s "-screen 0 1280x1400x24" "$RINGFALL" play --data-dir "$WORK/data-$mode" \
    --level 90 --skip-map --fixed-step 0.0166667 --frames 300 --screenshot "$WORK/$mode.png" "${extra[@]}" \
    >"$WORK/$mode.out" 2>&1 || { echo "the $mode run failed:"; cat "$WORK/$mode.out"; exit 1; }
done
if ! cmp -s "$WORK/kept.png" "$WORK/whole.png"; then
  echo "the picture drawn from kept frames differs from the one drawn whole"
  exit 1
fi
echo "kept frames: the same picture as frames drawn whole"
