#!/usr/bin/env bash
# Runs the test program "$@" on a private D-Bus session whose Secret Service
# holds a login keyring that exists but stays locked: reads answer, writes are
# refused ("Cannot create an item in a locked collection"). No display, so no
# unlock prompt can appear.
set -euo pipefail

run=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$run"
}
trap cleanup EXIT

export XDG_DATA_HOME="$run/data" XDG_RUNTIME_DIR="$run/runtime"
mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY
eval "$(dbus-launch --sh-syntax)"
pids+=("$DBUS_SESSION_BUS_PID")
export DBUS_SESSION_BUS_ADDRESS

secret_service_owned() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'
}

# Waits (at most 10 s) until the Secret Service name is owned ("up") or free ("down").
await_secret_service() {
  for _ in $(seq 1 100); do
    if secret_service_owned; then [ "$1" = up ] && return 0; else [ "$1" = down ] && return 0; fi
    sleep 0.1
  done
  echo "the Secret Service did not come $1" >&2
  return 1
}

# First run: create the login keyring with a password, then stop.
printf 'locked-keyring-test\n' | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
first=$!
pids+=("$first")
await_secret_service up
kill "$first"
wait "$first" || true
await_secret_service down
[ -f "$XDG_DATA_HOME/keyrings/login.keyring" ] || { echo "no login keyring was created" >&2; exit 1; }

# Second run: the same keyring, never unlocked.
gnome-keyring-daemon --foreground --components=secrets </dev/null >/dev/null 2>&1 &
pids+=("$!")
await_secret_service up

TARVENDO_LOCKED_KEYRING=1 "$@"
