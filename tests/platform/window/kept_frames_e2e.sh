#!/usr/bin/env bash
# In a real window, frames that redraw only what changed must show what frames drawn whole show:
# 300 frames of level 90 in fixed steps, then the last frame drawn whole again in the same run and
# compared with it pixel for pixel (`play --check-kept-frames`). One run, not two: the ads stand-in
# keeps real time, so two runs of different speed can differ in what it shows. The run covers the
# camera's descent, the ball's bounces with their splashes and particles, the pulsing call to play,
# and the stencil's marks coming round. Usage: kept_frames_e2e.sh PATH_TO_RINGFALL
set -uo pipefail
RINGFALL="${1:?usage: kept_frames_e2e.sh PATH_TO_RINGFALL}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
ALSOFT_DRIVERS=null bash "$(dirname "${BASH_SOURCE[0]}")/with_display.sh" -s "-screen 0 1280x1400x24" \
  "$RINGFALL" play --data-dir "$WORK/data" --level 90 --skip-map --fixed-step 0.0166667 --frames 300 \
  --check-kept-frames >"$WORK/out" 2>&1
status=$?
if [ $status -ne 0 ] || ! grep -q "kept frames: the last frame is the same drawn whole" "$WORK/out"; then
  echo "kept frames: the last frame differs from it drawn whole (exit $status):"
  cat "$WORK/out"
  exit 1
fi
echo "kept frames: the same picture as the frame drawn whole"
