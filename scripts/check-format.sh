#!/usr/bin/env bash
# Checks that every C++ file git knows under src, tests, tools and bench is laid out as
# .clang-format says; with --fix, lays them out so.
#   scripts/check-format.sh [--fix]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
format="$(command -v clang-format-14 || command -v clang-format)" ||
  { echo "check-format: no clang-format (scripts/install-deps.sh --tests installs it)" >&2; exit 1; }
files=()
while IFS= read -r -d '' file; do files+=("$file"); done < <(
  git ls-files -z -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'tools/*.cpp' 'tools/*.h' \
    'bench/*.cpp' 'bench/*.h')
if [ "${1:-}" = --fix ]; then
  "$format" -i "${files[@]}"
else
  "$format" --dry-run -Werror "${files[@]}"
  echo "check-format: ${#files[@]} files laid out as .clang-format says"
fi
