#!/usr/bin/env bash
# Runs zentrik_hostcost RUNS times, one after another, each under a fresh Xvfb at
# 960x720 and a private PulseAudio with a null sink, watching the X server and the
# sound server, and prints every run and then the median of each figure per screen.
# Needs scripts/install-deps.sh --measure.
#   tools/hostcost/measure.sh BUILD_DIR RUNS [zentrik_hostcost options: --pad, --syscalls]
set -euo pipefail
build="$(cd "$1" && pwd)"
runs="$2"
shift 2
tool="$build/tools/hostcost/zentrik_hostcost"
[ -x "$tool" ] || { echo "measure: no $tool" >&2; exit 1; }
work="$(mktemp -d)"
pids=()
# shellcheck source=tools/hostcost/private_desktop.sh
source "$(dirname "$0")/private_desktop.sh"
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# measure_once OUT: one run, its figures in OUT.
measure_once() {
  local run="$work/run" out="$1"
  shift
  rm -rf "$run"
  pids=()
  start_private_desktop "$run"
  local x=$desktop_x sound=$desktop_sound
  echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)" >"$out"
  (cd "$run" && cp "$build/Zentrik.dat" . && "$tool" --watch X="$x" --watch pulse="$sound" "$@") >>"$out"
  echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)" >>"$out"
  kill "$sound" "$x"
  wait "$sound" "$x" 2>/dev/null || true
  pids=()
}

for i in $(seq "$runs"); do
  measure_once "$work/out.$i" "$@"
  echo "=== run $i"
  cat "$work/out.$i"
done
echo "=== medians of $runs runs"
python3 - "$work"/out.* <<'PY'
import re, statistics, sys
rows, order, extra = {}, [], {}
for name in sys.argv[1:]:
    for line in open(name):
        if line.startswith("screen"):
            header = line.rstrip("\n")
            continue
        fields = line[24:].split()
        if len(fields) >= 11 and re.match(r"^[\d.]+$", fields[0]):
            screen = line[:24].strip()
            if screen not in rows:
                order.append(screen)
            rows.setdefault(screen, []).append(fields)
            if len(fields) >= 12:
                extra.setdefault("ball ms/pixel", []).append(float(fields[11]))
        for key, pattern in (("dots/s", r"sprinkle: ([\d.]+) dots/s"), ("palette s", r"palette settings: ([\d.]+) s"),
                             ("key p50 ms", r"p50 ([\d.]+) ms")):
            found = re.search(pattern, line)
            if found:
                extra.setdefault(key, []).append(float(found.group(1)))
def median(values):
    numbers = [float(v) for v in values if re.match(r"^[\d.]+$", v)]
    return "%.2f" % statistics.median(numbers) if numbers else "-"
print(header)
for screen in order:
    columns = list(zip(*rows[screen]))
    print("%-24s %s" % (screen, " ".join("%9s" % median(c) for c in columns[:9])))
for key, values in extra.items():
    print("%s: %s" % (key, "%.4g" % statistics.median(values)))
PY
