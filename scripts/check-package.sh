#!/usr/bin/env bash
# Builds the Debian package from build/default, unpacks it into a scratch root, validates the
# desktop entry and the AppStream metadata, and runs the installed program there while watching
# that it never opens a file of the source tree. Usage: bash scripts/check-package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
src=$(pwd)
build="$src/build/default"
[ -x "$build/ringfall" ] || { echo "check-package: build the default preset first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work/pkg" >/dev/null)
deb=$(ls "$work"/pkg/ringfall_*.deb)
echo "package: $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB)"
dpkg-deb --field "$deb" Depends
dpkg-deb -x "$deb" "$work/root"
root="$work/root/usr"

for f in bin/ringfall share/ringfall/colors.json share/applications/org.ringfall.Ringfall.desktop \
  share/metainfo/org.ringfall.Ringfall.metainfo.xml share/icons/hicolor/scalable/apps/ringfall.svg \
  share/icons/hicolor/48x48/apps/ringfall.png share/man/man6/ringfall.6.gz; do
  [ -e "$root/$f" ] || { echo "check-package: the package lacks $f" >&2; exit 1; }
done
desktop-file-validate "$root/share/applications/org.ringfall.Ringfall.desktop"
appstreamcli validate --no-net "$root/share/metainfo/org.ringfall.Ringfall.metainfo.xml" >/dev/null
man -l "$root/share/man/man6/ringfall.6.gz" 2>/dev/null | grep -q 'replay' ||
  zcat "$root/share/man/man6/ringfall.6.gz" | grep -q 'replay'

# The installed program, from its installed location, with a data dir of its own.
run() {
  strace -f -qq -e trace=open,openat,stat,newfstatat,access,readlink -o "$work/trace" \
    "$root/bin/ringfall" --data-dir "$work/home" "$@" >"$work/out" 2>&1 || {
    cat "$work/out" >&2
    echo "check-package: installed 'ringfall $*' failed" >&2
    exit 1
  }
  if grep -F "$src/" "$work/trace" | grep -v -F "$work" | head -3 | grep .; then
    echo "check-package: installed 'ringfall $*' looked into the source tree" >&2
    exit 1
  fi
  tail -1 "$work/out"
}
run tower --level 0
run sim --levels 2
# The report's charts come from a module installed beside the program, loaded only by `report`.
run report --levels 1 --seeds 1 --variants Base --no-ads --jobs 1 --out "$work/report"
[ -s "$work/report/pass_rate.svg" ] || { echo "check-package: the installed report drew no charts" >&2; exit 1; }
"$root/bin/ringfall" --version
echo "check-package: ok"
