#!/usr/bin/env bash
# Writes cmake/ringfall.order: the functions of the program that `ringfall play` runs (the challenge
# map, then level 90), most called first, as the linker's symbol ordering file. The program is
# linked with them side by side, so the 64 KB blocks the kernel maps around each page of code
# touched hold code the window runs instead of the other commands'. Run it after changes that move
# much of what play runs (a stale list still links; the code it misses is merely spread out).
# usage: scripts/play-order.sh [BUILD_DIR]   (default build/default; needs valgrind and xvfb-run)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
for tool in valgrind xvfb-run; do
  command -v "$tool" >/dev/null || { echo "play-order: $tool is missing" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
profile() {  # NAME ARGS...: a callgrind profile of `ringfall play ARGS` from a fresh data directory
  local name=$1
  shift
  mkdir "$work/$name.data"
  LP_NUM_THREADS=0 xvfb-run -a -s "-screen 0 1280x1400x24" valgrind --tool=callgrind --demangle=no \
    --callgrind-out-file="$work/$name.out" "$build/ringfall" --data-dir "$work/$name.data" play "$@" \
    >"$work/$name.log" 2>&1 || { cat "$work/$name.log" >&2; exit 1; }
}
profile map --frames 40
profile level --bench --skip-map --frames 40
out=cmake/ringfall.order
{
  echo "# The functions ringfall play runs, most called first (scripts/play-order.sh made it)."
  # Callgrind's names are numbered once and referred to by number after; calls= lines count the
  # calls into the cfn= above them. Names of another object, or without a symbol, are left out.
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
    }' "$work/map.out" "$work/level.out" | LC_ALL=C sort -t$'\t' -k1,1nr -k2,2 | cut -f2
} >"$out"
echo "play-order: $(($(wc -l <"$out") - 1)) functions in $out"
