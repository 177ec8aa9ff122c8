#!/usr/bin/env bash
# Installs what is missing, builds the default preset and runs the game's main job.
# Usage: bash scripts/run.sh [ringfall arguments]   (default: tower --level 0)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset default
cmake --build --preset default
[ $# -gt 0 ] || set -- tower --level 0
exec ./build/default/ringfall "$@"
