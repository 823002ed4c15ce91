#!/usr/bin/env bash
# Installs a built tree into a temporary prefix and checks what an installed Zentrik
# needs: the layout, the desktop entry, the AppStream file, the manual page and every
# icon size; the command line; and a game played by the installed binary under Xvfb,
# started from another folder with HOME and XDG_DATA_HOME in the temporary folder as its
# desktop entry starts it, which must find its level file and keep its hall of fame in
# the per-user folder; and the installed editor driven by keys, which must save what
# was typed and come back from a trial of the level.
#   scripts/check-install.sh BUILD_DIR
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
id=org.zentrik.Zentrik

fail() {
  echo "check-install: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null

for file in bin/zentrik share/zentrik/Zentrik.dat "share/applications/$id.desktop" \
    "share/metainfo/$id.metainfo.xml" share/man/man6/zentrik.6 \
    share/doc/zentrik/README.md share/doc/zentrik/QUIRKS.md share/doc/zentrik/copyright; do
  [ -f "$prefix/$file" ] || fail "$file is not installed"
done
[ -x "$prefix/bin/zentrik" ] || fail "bin/zentrik is not executable"

desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null ||
  appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
lint="$(mandoc -T lint "$prefix/share/man/man6/zentrik.6" 2>&1)" || true
[ -z "$lint" ] || fail "the manual page does not render cleanly: $lint"

# Width and height of a PNG: the big-endian words at bytes 16 and 20 of its header.
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }'
}
for size in 16 22 24 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $(png_size "$icon")"
done
# The command line: --help and --version print and succeed, a fault is status 2.
zentrik="$prefix/bin/zentrik"
"$zentrik" --help | grep -q -- '--user-files' || fail "--help does not show the options"
version="$("$zentrik" --version)"
grep -q "<release version=\"${version#Zentrik }\"" "$prefix/share/metainfo/$id.metainfo.xml" ||
  fail "--version says '$version', which the AppStream file's releases do not list"
status=0
"$zentrik" --scale 0 2>"$work/refused" || status=$?
[ "$status" -eq 2 ] || fail "a bad value gives status $status, not 2"
[ "$(head -1 "$work/refused")" = "zentrik: bad value '0' for --scale (1 to 12)" ] ||
  fail "a bad value is told as: $(head -1 "$work/refused")"

"$(dirname "$0")/play-installed.sh" "$zentrik" "$work"
"$(dirname "$0")/edit-installed.sh" "$zentrik" "$work"
echo "check-install: the installed layout is complete"
