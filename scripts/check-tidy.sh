#!/usr/bin/env bash
# Runs the checks of .clang-tidy over every native file of a build's compile database
# (src, tests, tools, bench); the output goes to BUILD_DIR/clang-tidy.log. Any finding
# fails the run and is printed. Clang 14 reads libstdc++'s <source_location> as missing,
# so it is given the stand-in of src/compat, as the fuzz and web builds are.
#   [JOBS=N] scripts/check-tidy.sh BUILD_DIR
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
[ $# -eq 1 ] || { echo "usage: scripts/check-tidy.sh BUILD_DIR" >&2; exit 2; }
build="$(cd "$1" && pwd)"
tidy="$(command -v run-clang-tidy-14 || command -v run-clang-tidy)" ||
  { echo "check-tidy: no run-clang-tidy (scripts/install-deps.sh --tests installs it)" >&2; exit 1; }
log="$build/clang-tidy.log"
status=0
"$tidy" -p "$build" -j"${JOBS:-$(nproc)}" -quiet -extra-arg=-isystem"$root/src/compat" \
  "$root/(src|tests|tools|bench)/" >"$log" 2>&1 || status=$?
if [ "$status" -ne 0 ] || grep -qE 'warning:|error:' "$log"; then
  grep -E 'warning:|error:' "$log" || tail -20 "$log"
  echo "check-tidy: findings in $log" >&2
  exit 1
fi
echo "check-tidy: $(grep -c '^clang-tidy' "$log" || true) files checked, no findings"
