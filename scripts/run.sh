#!/usr/bin/env bash
# Installs what is missing, builds the default preset and plays the game.
# Usage: bash scripts/run.sh [ringfall arguments]   (default: play in a window)
# Without a display (a server, a container, CI) and without arguments, the autoplay bot plays a few
# levels headless instead, so the command still shows the game working.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default
cmake --build --preset default
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "ringfall: no display here, so the autoplay bot plays 5 levels headless (with a display, this command opens the game)"
  exec ./build/default/ringfall sim --levels 5
fi
exec ./build/default/ringfall "$@"
