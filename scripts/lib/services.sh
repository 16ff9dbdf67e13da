# Services the tests and the demo need, started on loopback / in private folders
# and stopped again by stop_services (the callers trap it on EXIT).
# Sourced by scripts/test and scripts/demo.

TARVENDO_RUN_DIR="${TARVENDO_RUN_DIR:-$(mktemp -d /tmp/tarvendo-run.XXXXXX)}"
export TARVENDO_RUN_DIR
_tarvendo_pids=()

stop_services() {
  local pid
  for pid in "${_tarvendo_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${_tarvendo_pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  _tarvendo_pids=()
}

# A private D-Bus session with an unlocked gnome-keyring, for the Secret Service.
start_secret_service() {
  eval "$(dbus-launch --sh-syntax)"
  _tarvendo_pids+=("$DBUS_SESSION_BUS_PID")
  export DBUS_SESSION_BUS_ADDRESS
  # The keyring lives in the run folder, never in the user's home.
  export XDG_DATA_HOME="$TARVENDO_RUN_DIR/xdg-data" XDG_RUNTIME_DIR="$TARVENDO_RUN_DIR/xdg-runtime"
  mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  local out
  out=$(printf 'tarvendo-test\n' | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null) || true
  eval "$(printf '%s\n' "$out" | sed -n 's/^\(GNOME_KEYRING_[A-Z_]*\)=\(.*\)$/export \1="\2"/p')"
  [ -n "${GNOME_KEYRING_PID:-}" ] && _tarvendo_pids+=("$GNOME_KEYRING_PID")
  return 0
}

# A virtual X display for the tests that need a real window.
start_xvfb() {
  local display=":${TARVENDO_XVFB_DISPLAY:-97}"
  Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
  _tarvendo_pids+=("$!")
  export TARVENDO_XVFB_DISPLAY_NAME="$display"
  local i
  for i in $(seq 1 50); do
    xdpyinfo -display "$display" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "Xvfb did not start on $display" >&2
  return 1
}

# The virtual receipt printer on the first free loopback port from 9100 on, keeping
# its pictures in $1. Its job lines are echoed to the terminal. Exports
# TARVENDO_PRINTER_PORT. Needs build/dev/tools/virtual-printer built.
start_virtual_printer() {
  local out="$1" port=9100 pid log i
  log="$TARVENDO_RUN_DIR/virtual-printer.log"
  mkdir -p "$out"
  for port in $(seq 9100 9120); do
    : >"$log"
    ./build/dev/tools/virtual-printer/tarvendo-virtual-printer --listen "127.0.0.1:$port" --out "$out" \
      </dev/null >"$log" 2>&1 &
    pid=$!
    for i in $(seq 1 50); do
      grep -q '^listening on' "$log" && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    if grep -q '^listening on' "$log"; then
      _tarvendo_pids+=("$pid")
      tail -n +1 --pid="$pid" -f "$log" | sed -u 's/^/[virtual printer] /' &
      export TARVENDO_PRINTER_PORT="$port"
      return 0
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  echo "the virtual printer found no free port in 9100-9120" >&2
  return 1
}
