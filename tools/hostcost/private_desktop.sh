# shellcheck shell=bash
# Sourced by the measuring scripts: a fresh Xvfb at 960x720 and a private PulseAudio with
# a null sink, both in RUN_DIR, for one run of the game. Exports DISPLAY, HOME,
# XDG_RUNTIME_DIR and PULSE_RUNTIME_PATH, sets desktop_x and desktop_sound to the two
# servers' process ids and adds them to the caller's pids, which it stops.
#   start_private_desktop RUN_DIR [null-sink module arguments]
start_private_desktop() {
  local run="$1"
  shift
  mkdir -p "$run/home" "$run/xdg"
  chmod 700 "$run/xdg"
  Xvfb -displayfd 3 -screen 0 960x720x24 -nolisten tcp 3>"$run/display" >"$run/xvfb.log" 2>&1 &
  desktop_x=$!
  pids+=("$desktop_x")
  for _ in $(seq 100); do [ -s "$run/display" ] && break; sleep 0.05; done
  export DISPLAY=":$(head -1 "$run/display")" HOME="$run/home" XDG_RUNTIME_DIR="$run/xdg"
  export PULSE_RUNTIME_PATH="$run/xdg/pulse"
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --system=no \
    -L "module-null-sink sink_name=null $*" -L module-native-protocol-unix >"$run/pulse.log" 2>&1 &
  desktop_sound=$!
  pids+=("$desktop_sound")
  for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.05; done
  pactl set-default-sink null >/dev/null
}
