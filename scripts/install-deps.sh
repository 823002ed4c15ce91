#!/usr/bin/env bash
# Installs the Debian 12 packages that are missing: what building and playing the game
# needs, and with --tests also what the tests need.
#
#   scripts/install-deps.sh            the game (scripts/play.sh)
#   scripts/install-deps.sh --tests    the game and the tests (scripts/test.sh)
set -euo pipefail
play_packages=(
  build-essential cmake pkg-config gzip
  libsdl2-dev libpng-dev console-data
)
test_packages=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev
  ninja-build python3
  desktop-file-utils appstream mandoc xvfb xdotool
  debhelper dpkg-dev lintian
)
packages=("${play_packages[@]}")
case "${1:-}" in
  "") ;;
  --tests) packages+=("${test_packages[@]}") ;;
  *) echo "usage: $0 [--tests]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
