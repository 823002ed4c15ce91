#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: once in an optimised
# build, once under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
jobs="$(nproc)"
for kind in release asan; do
  build="$root/build/$kind"
  if [ "$kind" = release ]; then
    flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
  else
    flags=(-DCMAKE_BUILD_TYPE=Debug -DZENTRIK_SANITIZE=ON)
  fi
  echo "=== $kind build ==="
  cmake -S "$root" -B "$build" -DZENTRIK_WERROR=ON "${flags[@]}" >/dev/null
  cmake --build "$build" -j"$jobs"
  echo "=== $kind tests ==="
  ctest --test-dir "$build" --output-on-failure -j"$jobs" --timeout 600
done
