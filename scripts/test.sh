#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: once in an optimised
# build (with the fuzz targets), once under AddressSanitizer and UndefinedBehaviorSanitizer,
# and the tests that run threads once more under ThreadSanitizer. One step per pass.
# Then the optimised build is installed into a temporary prefix and checked, and the
# Debian package is built from a copy of the tree and checked with lintian.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh" --tests
jobs="$(nproc)"
# The presets are read from the tree's top folder.
cd "$root"
# A new build folder is made for Ninja, so that every run of a fresh clone checks that
# generator too; a folder made earlier keeps the generator it was made with.
export CMAKE_GENERATOR="${CMAKE_GENERATOR:-Ninja}"

# build_and_test KIND: configures build/KIND from the preset KIND in CMakePresets.json
# (the tests on, warnings as errors), builds it and runs its tests.
build_and_test() {
  local kind="$1" start="$SECONDS"
  echo "=== $kind build ==="
  cmake --preset "$kind" >/dev/null
  cmake --build --preset "$kind" -j"$jobs"
  echo "=== $kind tests ==="
  ctest --preset "$kind" -j"$jobs"
  echo "=== $kind passed in $((SECONDS - start)) s ==="
}

build_and_test release
echo "=== format ==="
"$root/scripts/check-format.sh"
echo "=== clang-tidy ==="
start="$SECONDS"
"$root/scripts/check-tidy.sh" "$root/build/release"
echo "=== clang-tidy passed in $((SECONDS - start)) s ==="
build_and_test asan
build_and_test tsan
echo "=== installed layout ==="
"$root/scripts/check-install.sh" "$root/build/release"
echo "=== Debian package ==="
"$root/scripts/check-package.sh"
echo "=== web page ==="
start="$SECONDS"
"$root/scripts/build-web.sh"
echo "=== browser tests ==="
# Each browser test file in turn, each bounded in time: a browser that never starts
# fails, not hangs.
(cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error &&
 for browserTest in *_test.mjs; do
   echo "--- $browserTest"
   timeout 900 node --test "$browserTest" || exit 1
 done)
echo "=== web page passed in $((SECONDS - start)) s ==="
