#!/usr/bin/env bash
# Builds the web page into build/web/site: index.html (the page with the game compiled
# to WebAssembly and the level file packed in, one file that plays from a server and
# from the disk), the icons drawn from the game's pictures by tools/icons, the web app
# manifest and the service worker that keeps the page for playing offline
# (scripts/pack-web-page.mjs puts them together). Installs Emscripten, Node.js and
# Chromium when missing.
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
# The preset web of CMakePresets.json configures build/web/cmake as emcmake would.
(cd "$root" && cmake --preset web >/dev/null && cmake --build --preset web -j"$jobs")

rm -rf "$site"
node "$root/scripts/pack-web-page.mjs" "$root/src/host/web/page" "$build/cmake/src/host/web/Zentrik.js" \
  "$root/build/release/icons" "$site"
echo "The page is in $site (scripts/serve-web.sh serves it)"
