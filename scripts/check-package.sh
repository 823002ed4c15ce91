#!/usr/bin/env bash
# Builds the Debian package as `dpkg-buildpackage -us -uc` does (its tests included)
# from a copy of the source tree in a temporary folder, since the build writes its
# files beside the tree, and checks the result: lintian finds no error or warning in
# the source package or the binary one, and the package holds the game with its level
# file, desktop entry, icons and manual page.
#   scripts/check-package.sh [KEEP_DIR]   KEEP_DIR receives the .deb and its companions
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
keep="${1:-}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
id=org.zentrik.Zentrik

fail() {
  echo "check-package: $*" >&2
  exit 1
}

git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1 ||
  fail "$root is not a git checkout: the package is built from the files git knows of"
version="$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)"
tree="$work/zentrik-$version"
mkdir "$tree"
# The files git knows of (and new ones it does not ignore), as they are in the working
# tree: no build folder, nothing git ignores.
(cd "$root" && git ls-files -z --cached --others --exclude-standard |
   while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
   tar --null -T - -cf -) | tar -xf - -C "$tree"

start="$SECONDS"
if ! (cd "$tree" && DEB_BUILD_OPTIONS="parallel=$(nproc) ${DEB_BUILD_OPTIONS:-}" dpkg-buildpackage -us -uc) >"$work/build.log" 2>&1; then
  tail -n 60 "$work/build.log" >&2
  fail "dpkg-buildpackage failed"
fi
echo "check-package: zentrik $version built in $((SECONDS - start)) s"

changes="$work/zentrik_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).changes"
deb="${changes%.changes}.deb"
[ -f "$deb" ] || fail "no $(basename "$deb")"
# Every tag down to the pedantic and experimental ones is shown; an error or a warning
# fails the check.
status=0
lintian --fail-on error,warning --display-info --display-experimental --pedantic "$changes" \
  >"$work/lintian.txt" 2>&1 || status=$?
grep -v '^running with root privileges' "$work/lintian.txt" || true
[ "$status" -eq 0 ] || fail "lintian reports errors or warnings (status $status)"

unpacked="$work/unpacked"
dpkg-deb -x "$deb" "$unpacked"
for file in usr/games/zentrik usr/share/zentrik/Zentrik.dat "usr/share/applications/$id.desktop" \
    "usr/share/metainfo/$id.metainfo.xml" usr/share/man/man6/zentrik.6.gz \
    usr/share/doc/zentrik/copyright; do
  [ -f "$unpacked/$file" ] || fail "$file is not in the package"
done
for size in 16 22 24 32 48 64 128 256; do
  [ -f "$unpacked/usr/share/icons/hicolor/${size}x${size}/apps/$id.png" ] ||
    fail "no ${size}x${size} icon in the package"
done
desktop-file-validate "$unpacked/usr/share/applications/$id.desktop"
grep -q '^Exec=/usr/games/zentrik ' "$unpacked/usr/share/applications/$id.desktop" ||
  fail "the desktop entry does not start /usr/games/zentrik"
"$unpacked/usr/games/zentrik" --version >/dev/null || fail "the packaged game does not start"

if [ -n "$keep" ]; then
  mkdir -p "$keep"
  cp "$work"/zentrik*_"$version"* "$keep"/
fi
echo "check-package: the package is complete"
