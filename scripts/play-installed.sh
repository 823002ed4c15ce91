#!/usr/bin/env bash
# Plays one game with an installed zentrik under Xvfb, as its desktop entry starts it,
# from a folder of its own with HOME and XDG_DATA_HOME inside WORK: keys go in through
# xdotool, Enter and G by turns, until the hall of fame has been written (Enter picks
# the one-player game and takes the name "g"; G ends the game in the launch phase and
# the game-over screen leads to the hall of fame). Then the game is told to end. Checks
# that the level file was found, that Zentrik.his is in the per-user folder (mode 0700)
# and nowhere else, and that the program ended with status 0.
#   scripts/play-installed.sh ZENTRIK WORK
set -euo pipefail
zentrik="$1"
work="$2"
# The table's length is the game's own: a line a place, as many places as hallSize says.
places="$(sed -n 's/^inline constexpr int hallSize = \([0-9]*\);.*/\1/p' \
  "$(dirname "$0")/../src/halloffame/hall_file.h")"
[ -n "$places" ] || { echo "play-installed: no hallSize in src/halloffame/hall_file.h" >&2; exit 1; }
fail() {
  echo "play-installed: $*" >&2
  [ -f "$work/game.err" ] && sed 's/^/  game: /' "$work/game.err" >&2
  exit 1
}

mkdir -p "$work/elsewhere" "$work/home"
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb=$!
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true  # its log is in the folder removed next
}
trap cleanup EXIT
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -1 "$work/display")"

(cd "$work/elsewhere" && HOME="$work/home" XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy \
  exec "$zentrik" --user-files --scale 1 >"$work/game.out" 2>"$work/game.err") &
game=$!
window="$(timeout 20 xdotool search --sync --name '^Zentrik$' | head -1)" || fail "no window"
hall="$work/data/zentrik/Zentrik.his"
for _ in $(seq 600); do
  [ -f "$hall" ] && [ "$(wc -l <"$hall")" -eq "$places" ] && break
  kill -0 "$game" 2>/dev/null || fail "the game ended on its own"
  xdotool key --window "$window" Return 2>/dev/null || true
  sleep 0.05
  xdotool key --window "$window" g 2>/dev/null || true
  sleep 0.05
done
[ -f "$hall" ] && [ "$(wc -l <"$hall")" -eq "$places" ] || fail "no hall of fame of $places lines in $hall"
# What a window manager's close button would ask for, without one: SIGTERM, which ends
# the game as closing its window does.
kill -TERM "$game"
status=0
wait "$game" || status=$?
game=""
[ "$status" -eq 0 ] || fail "the game ended with status $status"
[ "$(stat -c %a "$work/data/zentrik")" = 700 ] || fail "the per-user folder is not mode 0700"
[ ! -e "$work/elsewhere/Zentrik.his" ] && [ ! -e "$work/home/Zentrik.his" ] ||
  fail "a hall of fame was written outside the per-user folder"
! grep -q 'File not found' "$work/game.err" || fail "the level file was not found"
echo "play-installed: a game was played; the hall of fame is in the per-user folder"
