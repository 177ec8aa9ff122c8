#!/usr/bin/env bash
# Rounds of bench/window_floor.sh, a line each: the empty window's and the game's frame rates (over
# all 300 frames / after the level's start), the game's share of the empty window's rate, and the
# game's peak resident memory against the floor that releases its start-up code as the game does.
# A shared machine's pace moves between runs; the shares within one round are what compare.
# usage: bench/window_rounds.sh [ROUNDS] [BUILD_DIR]   (default 6, build/default); LP_NUM_THREADS as you like.
set -euo pipefail
rounds=${1:-6}
build=${2:-build/default}
here=$(dirname "$0")
rate() { sed -n "$1" | head -1 | sed 's/.*: \([0-9.]*\) frames\/s$/\1/'; }
for _ in $(seq "$rounds"); do
  out=$(bash "$here/window_floor.sh" "$build" 2>/dev/null)
  empty=$(echo "$out" | rate '/^empty window/p')
  emptyAfter=$(echo "$out" | rate '/^empty window/{n;p;}')
  game=$(echo "$out" | rate '/^frames:/p')
  gameAfter=$(echo "$out" | rate "/level's start/p")
  floor=$(echo "$out" | sed -n '/start-up code released/,$p' | sed -n 's/^peak resident memory: \([0-9.]*\) MB.*/\1/p' | head -1)
  peak=$(echo "$out" | sed -n '/^frames:/,$p' | sed -n 's/^peak resident memory: \([0-9.]*\) MB.*/\1/p')
  awk -v e="$empty" -v ea="$emptyAfter" -v g="$game" -v ga="$gameAfter" -v f="$floor" -v p="$peak" 'BEGIN {
    printf "empty %5.0f / %5.0f frames/s, game %4.0f / %4.0f: %3.0f %% / %3.0f %% of the empty window; peak %.1f MB, %+.1f MB on the released floor\n",
      e, ea, g, ga, 100 * g / e, 100 * ga / ea, p, p - f }'
done
