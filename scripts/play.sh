#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in the current directory
# (the hall of fame, Zentrik.his, is kept there), with the options given (--help lists
# them). Only the game is built: the tests and what they need are the business of
# scripts/test.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DZENTRIK_TESTS=OFF >/dev/null
cmake --build "$root/build/release" -j"$(nproc)" --target zentrik
exec "$root/build/release/Zentrik" "$@"
