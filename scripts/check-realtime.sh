#!/usr/bin/env bash
# Checks that an ordinary user's game thread gets the real-time class from the
# desktop's real-time service (RealtimeKit over D-Bus, authorised by polkit), as on a
# desktop: private system and session buses, polkitd with a rule that grants the
# service's actions, and rtkit-daemon, all in a mount namespace of their own so that
# nothing of the machine's own configuration changes. zentrik_tonetiming then asks
# for the game thread's scheduling as the user nobody and must be granted round-robin.
# Needs root and scripts/install-deps.sh --realtime.
#   sudo scripts/check-realtime.sh BUILD_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
tool="$build/tools/tonetiming/zentrik_tonetiming"
[ -x "$tool" ] || { echo "check-realtime: no $tool" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || { echo "check-realtime: needs root" >&2; exit 1; }
if [ "${CHECK_REALTIME_INSIDE:-}" != yes ]; then
  exec env CHECK_REALTIME_INSIDE=yes unshare --mount --propagation private "$0" "$build"
fi

work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
user=65534  # nobody
mkdir -p "$work/rules" "$work/session"
chown "$user:$user" "$work/session"
cat >"$work/rules/50-zentrik-check.rules" <<'RULE'
polkit.addRule(function(action, subject) {
  if (action.id.indexOf("org.freedesktop.RealtimeKit1.") == 0) return polkit.Result.YES;
});
RULE
cat >"$work/system.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$work/system_bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
CONF
# Only this namespace sees the rule in place of the machine's own rules.
mount --bind "$work/rules" /etc/polkit-1/rules.d

wait_for_socket() {
  for _ in $(seq 100); do [ -S "$1" ] && return 0; sleep 0.05; done
  echo "check-realtime: $1 did not appear" >&2
  exit 1
}
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/system_bus"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/session/bus"
as_user=(setpriv --reuid="$user" --regid="$user" --clear-groups)
dbus-daemon --config-file="$work/system.conf" --nofork --nopidfile 2>/dev/null &
pids+=($!)
wait_for_socket "$work/system_bus"
# SDL reaches the system bus only once it has a session bus, as on a desktop.
"${as_user[@]}" dbus-daemon --session --address="$DBUS_SESSION_BUS_ADDRESS" --nofork --nopidfile &
pids+=($!)
wait_for_socket "$work/session/bus"
/usr/lib/polkit-1/polkitd --no-debug >"$work/polkitd.log" 2>&1 &
pids+=($!)
# The service limits its own file sizes to nothing: its log goes through a pipe.
/usr/libexec/rtkit-daemon --no-canary --stderr 2> >(cat >"$work/rtkit.log") &
pids+=($!)
for _ in $(seq 100); do grep -q "Running" "$work/rtkit.log" && break; sleep 0.05; done

output="$("${as_user[@]}" "$tool" --seconds 2)"
echo "$output"
if ! grep -q "^scheduling *real-time" <<<"$output"; then
  echo "check-realtime: the real-time service did not grant the real-time class" >&2
  cat "$work/rtkit.log" >&2
  exit 1
fi
echo "check-realtime: the real-time service grants the game thread round-robin"
