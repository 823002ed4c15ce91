#!/usr/bin/env bash
# Builds the web page into build/web/site: index.html, Zentrik.js, Zentrik.wasm (the
# game compiled to WebAssembly with the level file packed in) and favicon.png (the
# program's icon, drawn from the game's pictures by tools/icons). Installs Emscripten,
# Node.js and Chromium when missing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh" --web
# Debian's Emscripten runs its JavaScript tools with the system's Node.js modules.
export NODE_PATH=/usr/share/nodejs
jobs="$(nproc)"
build="$root/build/web"
site="$build/site"

echo "=== web page: the icon ==="
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build/release" -j"$jobs" --target zentrik_icon_files zentrik_replay_tool  # the browser test compares with the replay's pictures

echo "=== web page: the program ==="
emcmake cmake -S "$root" -B "$build/cmake" -DCMAKE_BUILD_TYPE=Release -DZENTRIK_WERROR=ON >/dev/null
cmake --build "$build/cmake" -j"$jobs"

mkdir -p "$site"
cp "$root/src/host/web/page/index.html" "$root/src/host/web/page/level_sets.js" \
   "$root/src/host/web/page/level_editor.js" "$site/"
cp "$build/cmake/src/host/web/Zentrik.js" "$build/cmake/src/host/web/Zentrik.wasm" "$site/"
cp "$root/build/release/icons/hicolor/32x32/apps/org.zentrik.Zentrik.png" "$site/favicon.png"
echo "The page is in $site (scripts/serve-web.sh serves it)"
