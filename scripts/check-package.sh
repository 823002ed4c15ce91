#!/usr/bin/env bash
# Builds the Debian package from a copy of the source tree (dpkg-buildpackage writes its
# products beside the tree, so the repository stays clean), offline, and checks it:
# lintian finds no error or warning, and the package holds the game, its level file,
# desktop entry, icons, AppStream file and manual page.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "check-package: $*" >&2
  exit 1
}

version="$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)"
tree="$work/zentrik-$version"
mkdir -p "$tree"
(cd "$root" && git ls-files -z | xargs -0 cp --parents -t "$tree")
(cd "$tree" && dpkg-buildpackage -us -uc -b >"$work/build.log" 2>&1) ||
  { tail -30 "$work/build.log" >&2; fail "dpkg-buildpackage failed"; }

deb="$work/zentrik_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $(basename "$deb")"
status=0
lintian --fail-on error,warning "$deb" "${deb%.deb}.changes" >"$work/lintian.log" 2>&1 || status=$?
grep -v 'root privileges' "$work/lintian.log" || true
[ "$status" -eq 0 ] || fail "lintian finds errors or warnings"
contents="$(dpkg -c "$deb")"
for file in ./usr/games/zentrik ./usr/share/zentrik/Zentrik.dat \
    ./usr/share/applications/org.zentrik.Zentrik.desktop \
    ./usr/share/icons/hicolor/256x256/apps/org.zentrik.Zentrik.png \
    ./usr/share/metainfo/org.zentrik.Zentrik.metainfo.xml ./usr/share/man/man6/zentrik.6.gz; do
  grep -q " $file\$" <<<"$contents" || fail "the package lacks $file"
done
echo "check-package: $(basename "$deb") builds and lintian is clean"
