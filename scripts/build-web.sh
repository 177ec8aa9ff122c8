#!/usr/bin/env bash
# Builds the game for the browser with Debian's emscripten: build/web/ gets index.html, ringfall.js,
# ringfall.wasm and ringfall.data (content and fonts). Then links all of ringfall_core into a small
# program and runs it under node, which catches symbols the browser build lacks.
# Usage: bash scripts/build-web.sh [extra cmake -D options]   (serve it: bash scripts/serve-web.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
command -v emcmake >/dev/null || { echo "emscripten is missing: run bash scripts/install-deps.sh" >&2; exit 1; }
# Debian's emcc finds its JavaScript tools (acorn and friends) through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
# emcmake would add an emulator with a node flag that Node 20 refuses; name ours. A build tree
# configured before the page existed kept RINGFALL_CORE_ONLY=ON in its cache: say OFF unless told.
emcmake cmake --preset web -DCMAKE_CROSSCOMPILING_EMULATOR="/usr/bin/node;--no-experimental-fetch" \
  -DRINGFALL_CORE_ONLY=OFF "$@"
cmake --build --preset web -j"$(nproc)"
if [ -f build/web/index.html ]; then
  ls -l build/web/index.html build/web/ringfall.js build/web/ringfall.wasm build/web/ringfall.data
else
  ls -l build/web/libringfall_core.a
fi
# Every object of the library linked into one program and run: catches symbols missing in the browser.
cmake --build --preset web -j"$(nproc)" --target ringfall_core_smoke
node --no-experimental-fetch build/web/ringfall_core_smoke.js
