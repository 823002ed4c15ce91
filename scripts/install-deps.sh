#!/usr/bin/env bash
# Installs the Debian 12 packages that are missing: what building and playing the game
# needs, with --tests also what the tests need, with --web what building the web page
# needs (Emscripten, Chromium for its test, Node.js and npm when there are none), with
# --realtime what checking the desktop's real-time service needs, with --measure what
# measuring the SDL host's cost needs (tools/hostcost/measure.sh).
#
#   scripts/install-deps.sh            the game (scripts/play.sh)
#   scripts/install-deps.sh --tests    the game and the tests (scripts/test.sh)
#   scripts/install-deps.sh --web      the game and the web page (scripts/build-web.sh)
#   scripts/install-deps.sh --realtime the game and scripts/check-realtime.sh
#   scripts/install-deps.sh --measure  the game and tools/hostcost/measure.sh
set -euo pipefail
play_packages=(
  build-essential cmake pkg-config gzip
  libsdl2-dev libx11-dev libxext-dev libpulse-dev libpng-dev console-data
)
test_packages=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev clang-tidy clang-format
  ninja-build python3
  desktop-file-utils appstream mandoc xvfb xdotool
  debhelper dpkg-dev lintian
)
web_packages=(emscripten chromium)
realtime_packages=(rtkit polkitd dbus-daemon util-linux)
measure_packages=(xvfb pulseaudio pulseaudio-utils python3)
command -v node >/dev/null && command -v npm >/dev/null || web_packages+=(nodejs npm)

packages=("${play_packages[@]}")
lean_packages=()  # installed without their recommended packages
for option in "$@"; do
  case "$option" in
    --tests) packages+=("${test_packages[@]}") ;;
    --web) lean_packages+=("${web_packages[@]}") ;;
    --realtime) packages+=("${realtime_packages[@]}") ;;
    --measure) packages+=("${measure_packages[@]}") ;;
    *) echo "usage: $0 [--tests] [--web] [--realtime] [--measure]" >&2; exit 2 ;;
  esac
done

# Installs those of the packages named after the apt-get options that are missing.
updated=""
install_missing() {
  local options=() missing=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do options+=("$1"); shift; done
  shift
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  [ -n "$updated" ] || $sudo apt-get update -qq
  updated=yes
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${options[@]}" "${missing[@]}"
}
install_missing -- "${packages[@]}"
[ ${#lean_packages[@]} -eq 0 ] || install_missing --no-install-recommends -- "${lean_packages[@]}"
