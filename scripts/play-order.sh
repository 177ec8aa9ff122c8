#!/usr/bin/env bash
# Writes cmake/ringfall.order: the functions of the program that `ringfall play` runs (the challenge
# map, then level 90 as `play --bench` plays it) as the linker's symbol ordering file: first those
# its frames run, then those only its start-up runs, each most called first. The kernel maps code
# in 64 KB blocks around each page touched; laid out so, the frames' code shares few blocks, and
# play lets go of the start-up code's pages before its first frame. A stale list still links (what
# it misses is merely spread out); run this after changes that move much of what play runs.
# usage: scripts/play-order.sh [BUILD_DIR]   (default build/default; needs valgrind and xvfb-run)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
for tool in valgrind xvfb-run; do
  command -v "$tool" >/dev/null || { echo "play-order: $tool is missing" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# profile NAME ARGS...: a callgrind profile of `ringfall play ARGS` from a fresh data directory, in
# three parts: NAME.out.1 the start-up (up to ReleaseProgramCode), NAME.out.2 the frames and what
# other threads run meanwhile, NAME.out.3 the end.
profile() {
  local name=$1
  shift
  mkdir "$work/$name.data"
  LP_NUM_THREADS=0 xvfb-run -a -s "-screen 0 1280x1400x24" valgrind --tool=callgrind --demangle=no \
    --dump-after=_Z18ReleaseProgramCodev --dump-before=_ZN2rf6window10GameWindow7EndLoopEv \
    --callgrind-out-file="$work/$name.out" "$build/ringfall" --data-dir "$work/$name.data" play "$@" \
    >"$work/$name.log" 2>&1 || { cat "$work/$name.log" >&2; exit 1; }
  [ -f "$work/$name.out.2" ] || { echo "play-order: $name: no profile of the frames" >&2; exit 1; }
}
# functions PROFILE...: "calls<TAB>name" of each function of the program that ran. Callgrind's
# names are numbered once and referred to by number after; calls= lines count the calls into the
# cfn= above them. Names of another object, or without a symbol, are left out.
functions() {
  awk -v OBJ="/ringfall" '
    function name(tab, ref,   p, id) {
      p = index(ref, ")")
      id = substr(ref, 2, p - 2)
      if (length(ref) > p + 1) tab[FILENAME, id] = substr(ref, p + 2)
      return tab[FILENAME, id]
    }
    /^ob=/ { ob = name(obs, substr($0, 4)); cob = ob; next }
    /^fn=/ { fn = ob SUBSEP name(fns, substr($0, 4)); ran[fn] += 0; cob = ob; next }
    /^cob=/ { cob = name(obs, substr($0, 5)); next }
    /^cfn=/ { cfn = cob SUBSEP name(fns, substr($0, 5)); next }
    /^calls=/ { split(substr($0, 7), c, " "); ran[cfn] += c[1]; cob = ob; next }
    END {
      for (k in ran) {
        split(k, part, SUBSEP)
        sub(/\047[0-9]+$/, "", part[2])  # a recursion level
        if (part[2] ~ /^0x/ || substr(part[1], length(part[1]) - length(OBJ) + 1) != OBJ) continue
        calls[part[2]] += ran[k]
      }
      for (f in calls) printf "%d\t%s\n", calls[f], f
    }' "$@"
}
profile map --frames 120
profile level --bench --skip-map
# ReleaseProgramCode goes with the frames: it runs on after it let go of the start-up's pages.
{
  functions "$work/map.out.2" "$work/level.out.2" | cut -f2
  functions "$work/map.out.1" | cut -f2 | grep ReleaseProgramCode
} | LC_ALL=C sort -u >"$work/frames"
out=cmake/ringfall.order
{
  echo "# The functions ringfall play runs: its frames' first, then its start-up's, each most called"
  echo "# first (scripts/play-order.sh made it)."
  # 0 before the frames' functions, 1 before the others, then most called first.
  functions "$work"/map.out* "$work"/level.out* |
    awk -F'\t' 'NR == FNR { frame[$1] = 1; next } { print (($2 in frame) ? 0 : 1) "\t" $0 }' "$work/frames" - |
    LC_ALL=C sort -t$'\t' -k1,1n -k2,2nr -k3,3 | cut -f3
} >"$out"
echo "play-order: $(grep -vc '^#' "$out") functions in $out, $(wc -l <"$work/frames") of them run by frames"
