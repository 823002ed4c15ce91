#!/usr/bin/env bash
# Runs zentrik_hostcost once under a fresh Xvfb and a private PulseAudio whose null sink
# takes the speaker's own format (48 000 Hz, mono, 32-bit float: nothing is converted),
# records the sink with parec, and compares what was played with what the run's tones
# should sound like (listen.py): every burst whole, sample for sample, in its place.
# Needs scripts/install-deps.sh --measure.
#   tools/hostcost/listen.sh BUILD_DIR [KEEP_DIR]
# With KEEP_DIR the two sounds stay there (expected.raw, recorded.raw) to be looked at.
set -euo pipefail
build="$(cd "$1" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
tool="$build/tools/hostcost/zentrik_hostcost"
[ -x "$tool" ] || { echo "listen: no $tool" >&2; exit 1; }
run="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$run"
}
trap cleanup EXIT

# shellcheck source=tools/hostcost/private_desktop.sh
source "$here/private_desktop.sh"
start_private_desktop "$run" rate=48000 channels=1 format=float32le
# A low-latency recording keeps the null sink running in small blocks, as a sound card
# does; idle, it renders 2 s at a time and holds back the first buffers of a new stream.
parec -d null.monitor --format=float32le --rate=48000 --channels=1 --latency-msec=10 \
  >"$run/recorded.raw" &
pids+=($!)
(cd "$run" && cp "$build/Zentrik.dat" . && "$tool" --sound "$run/expected.raw")
sleep 1  # the last tone's way through the server
if [ $# -ge 2 ]; then mkdir -p "$2" && cp "$run/expected.raw" "$run/recorded.raw" "$2/"; fi
python3 "$here/listen.py" "$run/expected.raw" "$run/recorded.raw"
