#!/usr/bin/env bash
# Drives the installed editor under Xvfb with xdotool, in an empty folder of WORK:
# `zentrik --edit new.dat`, the keys 1, Right, 2, Down, 3, Right, 4, F2, Esc must leave
# a new.dat of exactly one record (stone at column 2 row 2, shaded stone at 3,2, cyan at
# 3,3, green at 4,3) and end the editor with status 0. Then the editor is started on it
# again and F5 plays the level: G ends that game, and the keys Right, 1, F2 typed until
# the file changes show that the editor came back and still saves. Then one game of a
# set (`--levels stones.dat`) to the hall of fame must write the name into stones.his
# and write no Zentrik.his, and --check-levels and --levels are tried on sets good and
# bad.
#   scripts/edit-installed.sh ZENTRIK WORK
set -euo pipefail
zentrik="$1"
work="$2/edit"
fail() {
  echo "edit-installed: $*" >&2
  [ -f "$work/editor.err" ] && sed 's/^/  editor: /' "$work/editor.err" >&2
  exit 1
}

mkdir -p "$work/folder" "$work/home"
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb=$!
editor=""
cleanup() {
  [ -n "$editor" ] && kill "$editor" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -1 "$work/display")"

start_editor() {
  (cd "$work/folder" && HOME="$work/home" XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy \
    exec "$zentrik" --edit new.dat --scale 1 >"$work/editor.out" 2>"$work/editor.err") &
  editor=$!
  window="$(timeout 20 xdotool search --sync --name '^Zentrik$' | head -1)" || fail "no window"
}

# Waits up to 20 s for the editor to end; it must end with status 0.
wait_for_end() {
  for _ in $(seq 200); do
    kill -0 "$editor" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$editor" 2>/dev/null && fail "the editor did not leave on Esc"
  local status=0
  wait "$editor" || status=$?
  editor=""
  [ "$status" -eq 0 ] || fail "the editor ended with status $status"
}

# Esc closes the window at once, so the key's release may find no window: that error is
# the editor having left, not a fault.
leave_editor() {
  xdotool key --window "$window" Escape 2>/dev/null || true
  wait_for_end
}

start_editor
xdotool key --window "$window" --delay 100 1 Right 2 Down 3 Right 4 F2
leave_editor
expected="$(printf '">     :a%52s"\r\n' '')"
[ "$(cat "$work/folder/new.dat")" = "$expected" ] ||
  fail "new.dat holds $(od -c "$work/folder/new.dat" | head -3), not the four cells"

start_editor
xdotool key --window "$window" F5
for _ in $(seq 60); do
  xdotool key --window "$window" --delay 100 g Right 1 F2 2>/dev/null || true
  sleep 0.4
  [ "$(cat "$work/folder/new.dat")" != "$expected" ] && break
done
[ "$(cat "$work/folder/new.dat")" != "$expected" ] || fail "the editor did not come back from F5"
leave_editor
[ ! -e "$work/folder/Zentrik.his" ] && [ ! -e "$work/data/zentrik/Zentrik.his" ] ||
  fail "the trial of a level wrote a hall of fame"

# A game of a set of stones: Enter picks one player, "g" and Enter give the name, Space
# ends the announcement and launches, the ball soon breaks a stone, G ends the game and
# the game-over screen leads to the set's hall of fame, which must hold the name (the
# name entry offers "ИГРОК 1", and "g" is added to it).
printf '"%6s======%48s"\r\n' '' '' >"$work/folder/stones.dat"
(cd "$work/folder" && HOME="$work/home" XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy \
  exec "$zentrik" --levels stones.dat --scale 1 >"$work/editor.out" 2>"$work/editor.err") &
editor=$!
window="$(timeout 20 xdotool search --sync --name '^Zentrik$' | head -1)" || fail "no window for the set's game"
hall="$work/folder/stones.his"
for _ in $(seq 20); do
  LC_ALL=C grep -aq 'g",[1-9]' "$hall" 2>/dev/null && break
  kill -0 "$editor" 2>/dev/null || fail "the set's game ended on its own"
  # Space only once the play screen has been wiped on: the announcement flushes the keys.
  xdotool key --window "$window" --delay 150 Return g Return 2>/dev/null || true
  sleep 2.5
  xdotool key --window "$window" --delay 500 space space 2>/dev/null || true
  sleep 2
  xdotool key --window "$window" g 2>/dev/null || true
  sleep 2
done
LC_ALL=C grep -aq 'g",[1-9]' "$hall" 2>/dev/null ||
  fail "the set's hall of fame $hall does not hold the name: $(head -2 "$hall" 2>/dev/null)"
kill -TERM "$editor"
wait "$editor" || true
editor=""
[ ! -e "$work/folder/Zentrik.his" ] || fail "the set's game wrote Zentrik.his"

# The level check of the installed levels, and of a set whose second level has a stone
# walled in by green blocks.
"$zentrik" --check-levels "$(dirname "$zentrik")/../share/zentrik/Zentrik.dat" >"$work/check.out" ||
  fail "--check-levels on the installed levels ended with status $?"
[ "$(wc -l <"$work/check.out")" -eq 50 ] || fail "--check-levels printed $(wc -l <"$work/check.out") lines for 50 levels"
walled="$work/folder/walled.dat"
printf '"%6s======%48s"\r\n"%18s eee   e=e   eee  %24s"\r\n' '' '' '' '' >"$walled"
status=0
"$zentrik" --check-levels "$walled" >"$work/check.out" || status=$?
[ "$status" -eq 1 ] || fail "--check-levels on a set that cannot be cleared ended with status $status"
tail -1 "$work/check.out" | grep -q ': level 2 (rows ' || fail "--check-levels did not name level 2: $(tail -1 "$work/check.out")"
# Sets refused at the start, with the file and the line.
printf '' >"$work/folder/empty.dat"
printf 'GIF89a\001\002' >"$work/folder/garbage.dat"
for set in empty garbage; do
  status=0
  (cd "$work/folder" && "$zentrik" --levels "$set.dat" 2>"$work/refused") || status=$?
  [ "$status" -eq 2 ] || fail "--levels $set.dat ended with status $status, not 2"
  grep -q "^zentrik: $set.dat:1: " "$work/refused" || fail "--levels $set.dat is told as: $(cat "$work/refused")"
done
echo "edit-installed: the editor saved the cells typed and came back from a trial; the set kept its own hall of fame; the level check and the set check answered"
