#!/usr/bin/env bash
# Runs zentrik_tonetiming with a busy loop on every processor, as an ordinary user (the
# user nobody when started as root), and prints its figures. Where the loops run
# decides what is measured: the kernel's automatic groups put every process of a
# session in one scheduling group, and the fair scheduler weighs groups against each
# other before their threads.
#   tools/tonetiming/busy.sh BUILD_DIR [SECONDS] [own|same]
#   own  (the default) the loops in a session of their own, as a build started in
#        another terminal runs beside the game
#   same the loops in the tool's own session, as a build started from the terminal
#        the game was started from
set -euo pipefail
build="$(cd "$1" && pwd)"
seconds="${2:-10}"
where="${3:-own}"
tool="$build/tools/tonetiming/zentrik_tonetiming"
[ -x "$tool" ] || { echo "busy: no $tool" >&2; exit 1; }
case "$where" in own | same) ;; *) echo "busy: own or same, not $where" >&2; exit 2 ;; esac

# shellcheck disable=SC2016  # expanded by the loops' own shell
loops='for i in $(seq "$(nproc)"); do (while :; do :; done) & done; wait'
if [ "$where" = own ]; then
  setsid bash -c "$loops" &
else
  bash -c "$loops" &
fi
leader=$!
cleanup() {
  if [ "$where" = own ]; then pkill -s "$leader" 2>/dev/null || true; fi
  pkill -P "$leader" 2>/dev/null || true
  kill "$leader" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT
sleep 1  # every loop running

as=()
[ "$(id -u)" -eq 0 ] && as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
echo "busy loops: $(nproc), in $where session"
"${as[@]}" "$tool" --seconds "$seconds"
