#!/usr/bin/env bash
# Games ending together into one folder: each trial starts GAMES replays of a one-player
# game at once in a fresh folder, every player named apart, and counts the players whose
# entry is missing from the hall of fame afterwards.
#   tools/hallrace/hall_race.sh [--trials N] [--replay PATH] [GAMES...]
# GAMES defaults to 2 4 8, N to 100, PATH to build/release/zentrik_replay.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
trials=100
replay="$root/build/release/zentrik_replay"
games=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --trials) trials="$2"; shift 2 ;;
    --replay) replay="$2"; shift 2 ;;
    *) games+=("$1"); shift ;;
  esac
done
[[ ${#games[@]} -gt 0 ]] || games=(2 4 8)
[[ -x "$replay" ]] || { echo "hall_race: no replay tool at $replay (build it first)" >&2; exit 2; }
data="$(dirname "$replay")"

# A one-player game named $1: the name typed over the offered one, the ball launched,
# G to end the game, a key to end the game-over dots (the table is saved then), a key
# to leave the table.
script() {
  printf '15 Enter\n'
  for k in 0 1 2 3 4 5 6; do printf '17.%s Backspace\n' "$k"; done
  printf '18 type %s\n19 Enter\n24 Space\n40 G\n60 Space\n66 Space\n70 quit\n' "$1"
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for count in "${games[@]}"; do
  for g in $(seq 1 "$count"); do script "Racer$g" >"$work/game$g.txt"; done
  lostTrials=0 lostEntries=0 failed=0
  for trial in $(seq 1 "$trials"); do
    folder="$work/t$count-$trial"
    mkdir "$folder"
    pids=()
    for g in $(seq 1 "$count"); do
      (cd "$folder" && exec "$replay" "$work/game$g.txt" --wav /dev/null --data "$data" >/dev/null 2>>"$work/errors") &
      pids+=($!)
    done
    for pid in "${pids[@]}"; do wait "$pid" || failed=$((failed + 1)); done
    lost=0
    for g in $(seq 1 "$count"); do
      grep -q "^\"Racer$g\"," "$folder/Zentrik.his" 2>/dev/null || lost=$((lost + 1))
    done
    [[ $lost -eq 0 ]] || lostTrials=$((lostTrials + 1))
    lostEntries=$((lostEntries + lost))
    rm -rf "$folder"
  done
  echo "$count games at once: $lostEntries entries lost in $lostTrials of $trials trials; $failed games ended with a non-zero status"
done
if [[ -s "$work/errors" ]]; then
  echo "standard error of the games:"
  sort "$work/errors" | uniq -c | head -20
fi
