#!/usr/bin/env bash
# The program as a hostile or careless user meets it: every bad input gives one clear line on
# standard error and the right exit status, never a crash; a command that can carry on does.
# Usage: cli_errors.sh PATH_TO_RINGFALL
set -uo pipefail
RINGFALL="${1:?usage: cli_errors.sh PATH_TO_RINGFALL}"
WORK="$(mktemp -d)"
trap 'chmod -R u+rwx "$WORK" 2>/dev/null; rm -rf "$WORK"' EXIT
FAILS=0
RUN_PREFIX=()

# expect NAME STATUS STDERR_PATTERN -- ARGS...: runs ringfall with ARGS; STATUS is a number or
# "nonzero"; STDERR_PATTERN an extended regex standard error must match ("^$" for silence).
expect() {
  local name="$1" want="$2" pattern="$3"
  shift 4
  local rc=0
  "${RUN_PREFIX[@]}" "$RINGFALL" "$@" >"$WORK/out" 2>"$WORK/err" || rc=$?
  local ok=1
  if [ "$want" = nonzero ]; then [ "$rc" -ne 0 ] || ok=0; else [ "$rc" -eq "$want" ] || ok=0; fi
  # Signals (134 abort, 139 segfault) are crashes whatever was expected.
  [ "$rc" -lt 128 ] || ok=0
  grep -Eq -- "$pattern" "$WORK/err" || { [ "$pattern" = '^$' ] && [ ! -s "$WORK/err" ]; } || ok=0
  if [ "$ok" -eq 1 ]; then
    echo "ok   $name (exit $rc)"
  else
    echo "FAIL $name: exit $rc (wanted $want), stderr:"
    sed 's/^/       /' "$WORK/err" | head -5
    FAILS=$((FAILS + 1))
  fi
}

rec() { printf '%s' "$2" >"$WORK/$1.json"; }
rec version '{"version":"1","seed":1,"frames":10,"events":[]}'
rec ads '{"version":1,"seed":1,"frames":10,"events":[],"ads":1}'
rec skill '{"version":1,"seed":1,"frames":10,"events":[],"skill":"x"}'
rec digest '{"version":1,"seed":1,"frames":10,"events":[],"digest":5}'
rec event '{"version":1,"seed":1,"frames":10,"events":[[1,true,"x",0,0,0,-1,0]]}'
for r in version ads skill digest event; do
  expect "replay of a recording with a wrong-typed $r" 2 "$WORK/$r.json: " -- replay "$WORK/$r.json"
done

expect "sim --levels past the frame budget's range" nonzero "--levels" -- sim --levels 119305
expect "sim --skill NaN" nonzero "--skill" -- sim --skill NaN
expect "play --seconds NaN" nonzero "--seconds" -- play --seconds NaN
expect "play --fixed-step NaN" nonzero "--fixed-step" -- play --fixed-step NaN
expect "--ads value out of range" 2 "rewarded.fillRate=-5: " -- sim --levels 1 --ads rewarded.fillRate=-5
expect "--ads with no value" 2 "rewarded.fillRate=: " -- sim --levels 1 --ads rewarded.fillRate=

# tower only reads the saved state: when it cannot, it says so and builds the default level.
LONG="$WORK/$(printf 'd%.0s' $(seq 1 300))"
expect "tower with a data dir name over 255 bytes" 0 "cannot be read" -- tower --data-dir "$LONG"
mkdir -p "$WORK/loop" && ln -s store.sqlite3 "$WORK/loop/store.sqlite3"
expect "tower with a store that is a symlink loop" 0 "cannot be read" -- tower --data-dir "$WORK/loop"
[ -L "$WORK/loop/store.sqlite3" ] && [ "$(ls "$WORK/loop" | wc -l)" -eq 1 ] ||
  { echo "FAIL tower changed the data dir: $(ls "$WORK/loop")"; FAILS=$((FAILS + 1)); }
expect "tower --quiet says nothing" 0 '^$' -- tower --quiet --data-dir "$WORK/loop"
expect "tower of a fresh data dir" 0 '^$' -- tower --data-dir "$WORK/fresh"
[ ! -e "$WORK/fresh/store.sqlite3" ] || { echo "FAIL tower created a store"; FAILS=$((FAILS + 1)); }

# Content and remote settings read from outside: hostile ones are named, the run goes on or stops.
cp -r "$(dirname "$0")/../../data" "$WORK/content"
{ printf '{"x":'; head -c 100000 /dev/zero | tr '\0' '['; head -c 100000 /dev/zero | tr '\0' ']'; printf '}'; } \
  >"$WORK/content/remote_settings.json"
expect "sim with deeply nested remote settings" 0 "remote_settings.json is malformed \(nested deeper" -- \
  sim --levels 1 --content "$WORK/content"
printf '{"android": {' >"$WORK/content/ads.json"
expect "sim with a malformed ads file" 0 "ads.json\): malformed" -- sim --levels 1 --content "$WORK/content"
cp -r "$(dirname "$0")/../../data" "$WORK/content2"
sed -i 's/"y": *\(-\?[0-9.]*\)/"y": 1e39/' "$WORK/content2/tower/objects.json"
expect "content with a number beyond float range" 1 "objects.json: .*must be a finite number" -- \
  tower --content "$WORK/content2"

# A store that cannot be written: the game plays, says so once, and the exit status says so.
if command -v Xvfb >/dev/null && command -v xauth >/dev/null; then
  printf 'x' >"$WORK/afile"
  export ALSOFT_DRIVERS=null
  # As in window_e2e.sh: the GL driver is unloaded before LeakSanitizer looks, so leaks are not
  # checked for the window (memory errors still are). The display's helper passes on the game's
  # own exit status, which is what this case checks.
  RUN_PREFIX=(env "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    bash "$(dirname "$0")/../platform/window/with_display.sh" -s "-screen 0 800x1400x24")
  expect "play with a data dir that cannot be made" 4 "cannot be created" -- \
    play --frames 5 --data-dir "$WORK/afile/ringfall"
  RUN_PREFIX=()
else
  echo "skip play with an unwritable store: Xvfb or xauth is not installed"
fi

[ "$FAILS" -eq 0 ] || { echo "$FAILS case(s) failed"; exit 1; }
echo "all cases passed"
