#!/usr/bin/env bash
# Instructions per frame of `ringfall play --bench` at level 90, counted by callgrind with llvmpipe
# rasterising on the main thread (LP_NUM_THREADS=0), so the count holds the driver's work too and
# does not move with the machine's load: two runs of FIRST and LAST frames, the difference divided
# by the frames between (the start-up and the first frames' shader compiles cancel out). The game
# steps a fixed 1/60 s a frame, so both runs draw the same frames whatever valgrind's pace, and
# Mesa's shader cache is off, so neither run's compiles depend on what the other left on disk.
# usage: bench/window_instructions.sh [PROGRAM]   (default build/default/ringfall); FIRST, LAST as you like.
set -euo pipefail
program=${1:-build/default/ringfall}
first=${FIRST:-60}
last=${LAST:-100}
command -v valgrind >/dev/null || { echo "window_instructions: valgrind is missing (apt-get install valgrind)"; exit 1; }
command -v xvfb-run >/dev/null || { echo "window_instructions: xvfb-run is missing (apt-get install xvfb)"; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
count() {
  LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true xvfb-run -a -s "-screen 0 1280x1400x24" valgrind --tool=callgrind \
    --callgrind-out-file="$scratch/out.$1" "$program" --data-dir "$scratch/data.$1" play --bench --skip-map \
    --fixed-step 0.0166667 --frames "$1" 2>&1 | sed -n 's/.*Collected : \([0-9]*\).*/\1/p' >"$scratch/count.$1"
}
count "$first" &
count "$last"
wait
a=$(cat "$scratch/count.$first")
b=$(cat "$scratch/count.$last")
[ -n "$a" ] && [ -n "$b" ] || { echo "window_instructions: a run did not finish (see valgrind's output)"; exit 1; }
echo "instructions per frame: $(( (b - a) / (last - first) )) (frames $first to $last of $program)"
