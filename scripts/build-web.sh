#!/usr/bin/env bash
# Builds ringfall_core for the browser with Debian's emscripten into build/web, then links all of it
# into a small program and runs that under node.
# Usage: bash scripts/build-web.sh [extra cmake -D options]
set -euo pipefail
cd "$(dirname "$0")/.."
command -v emcmake >/dev/null || { echo "emscripten is missing: run bash scripts/install-deps.sh" >&2; exit 1; }
# Debian's emcc finds its JavaScript tools (acorn and friends) through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
# emcmake would add an emulator with a node flag that Node 20 refuses; name ours.
emcmake cmake --preset web -DCMAKE_CROSSCOMPILING_EMULATOR="/usr/bin/node;--no-experimental-fetch" "$@"
cmake --build --preset web -j"$(nproc)"
ls -l build/web/libringfall_core.a
# Every object of the library linked into one program and run: catches symbols missing in the browser.
cmake --build --preset web -j"$(nproc)" --target ringfall_core_smoke
node --no-experimental-fetch build/web/ringfall_core_smoke.js
