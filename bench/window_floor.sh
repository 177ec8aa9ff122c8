#!/usr/bin/env bash
# The window side by side with its floors, in one run on the same renderer: an empty 720 x 1280
# GLES window, one that draws a triangle with one shader (also with its start-up code released, as
# the game releases its own), and `ringfall play --bench` (level 90).
# usage: bench/window_floor.sh [BUILD_DIR]   (default build/default); LP_NUM_THREADS as you like.
set -euo pipefail
build=${1:-build/default}
command -v xvfb-run >/dev/null || { echo "window_floor: xvfb-run is missing (apt-get install xvfb)"; exit 1; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
run() { xvfb-run -a -s "-screen 0 1280x1400x24" "$@"; }
run "$build/ringfall_window_floor" --empty
run "$build/ringfall_window_floor" --triangle
# The same with the start-up's code pages released before the frames, as `play` releases its own.
run "$build/ringfall_window_floor" --triangle --release-code
run "$build/ringfall" --data-dir "$data" play --bench --skip-map | grep -E "^renderer|^first frame|frames:|level.s start|peak|resident|draw calls|redrawn"
