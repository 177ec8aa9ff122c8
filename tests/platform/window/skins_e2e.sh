#!/usr/bin/env bash
# Skins in a real window: `ringfall play` under Xvfb with the default skins, with a stored skin of
# each kind (ball, splash, column), and with the grid shop open. Checks from the game's report that
# the stored skins are the ones shown and that the renderer drew them with their pictures (a wrapped
# ball and a patterned column, splash marks, the shop's slot pictures), and that the screenshots are
# not blank. Exits 77 (ctest: skipped) when Xvfb is missing. Usage: skins_e2e.sh PATH_TO_RINGFALL
set -uo pipefail
RINGFALL="${1:?usage: skins_e2e.sh PATH_TO_RINGFALL}"
for tool in Xvfb xauth mcookie; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

run() {  # NAME, then play's options
  local name=$1
  shift
  ALSOFT_DRIVERS=null bash "$(dirname "$0")/with_display.sh" -s "-screen 0 1280x1400x24" "$RINGFALL" play --data-dir "$WORK/data-$name" \
    --skip-map --frames 90 --screenshot "$WORK/$name.png" "$@" >"$WORK/$name.out" 2>"$WORK/$name.err" </dev/null ||
    { echo "FAILED: the $name run did not finish"; cat "$WORK/$name.out" "$WORK/$name.err"; exit 1; }
}
run plain
run skinned --skins 5,14,13
run shop --open-shop balls

fail=0
field() {  # NAME, sed expression: the value it extracts from the run's report
  sed -n "$2" "$WORK/$1.out"
}
pictures() {  # NAME -> "MESHES SPRITES INTERFACE"
  field "$1" 's/^ringfall: pictures drawn: \([0-9]*\) meshes, \([0-9]*\) sprites, \([0-9]*\) interface$/\1 \2 \3/p'
}
read -r plain_meshes plain_sprites _ <<<"$(pictures plain)"
read -r meshes sprites _ <<<"$(pictures skinned)"
read -r _ _ shop_images <<<"$(pictures shop)"
grep -q '^ringfall: skins shown: ball 0, splash 0, column 0$' "$WORK/plain.out" ||
  { echo "FAILED: a fresh store does not show the default skins"; cat "$WORK/plain.out"; fail=1; }
grep -q '^ringfall: skins shown: ball 5, splash 14, column 13$' "$WORK/skinned.out" ||
  { echo "FAILED: the stored skins are not the ones shown"; cat "$WORK/skinned.out"; fail=1; }
[ "${plain_meshes:-x}" = 0 ] || { echo "FAILED: default skins drew ${plain_meshes:-no} wrapped meshes"; fail=1; }
# The ball and the column, each with its picture; the spot (and any splash mark) with the splash's.
[ "${meshes:-0}" -eq 2 ] || { echo "FAILED: ${meshes:-no} wrapped meshes drawn with stored skins (2 expected)"; fail=1; }
[ "${sprites:-0}" -ge 1 ] && [ "${plain_sprites:-0}" -ge 1 ] || { echo "FAILED: no splash picture drawn"; fail=1; }
# Twelve ball slots, their padlocks and prices, the tab icons.
[ "${shop_images:-0}" -ge 20 ] || { echo "FAILED: the shop drew ${shop_images:-no} pictures"; fail=1; }
for name in plain skinned shop; do
  [ -s "$WORK/$name.png" ] || { echo "FAILED: no $name screenshot"; fail=1; continue; }
  colours=$(field "$name" 's/^ringfall: screenshot shows \([0-9]*\) colours.*/\1/p')
  [ "${colours:-0}" -gt 100 ] || { echo "FAILED: the $name screenshot looks blank (${colours:-no} colours)"; fail=1; }
done
[ $fail -eq 0 ] && echo "skins e2e: ok (pictures: plain $plain_meshes/$plain_sprites, skinned $meshes/$sprites, shop $shop_images)"
exit $fail
