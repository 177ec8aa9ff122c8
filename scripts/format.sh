#!/usr/bin/env bash
# Formats every C++ file under src/, tests/, bench/, fuzz/ and tools/ with the repository's .clang-format.
# Usage: bash scripts/format.sh [--check]   (--check: change nothing, fail when a file would change)
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(-i)
[ "${1:-}" = "--check" ] && mode=(--dry-run --Werror)
dirs=()
for d in src tests bench fuzz tools; do [ -d "$d" ] && dirs+=("$d"); done
[ ${#dirs[@]} -gt 0 ] || exit 0
find "${dirs[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) -print0 |
  xargs -0 -r clang-format --style=file "${mode[@]}"
