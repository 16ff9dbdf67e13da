# shellcheck shell=bash
# Services the tests and the demo need, started on loopback / in private folders
# and stopped again by stop_services (the callers trap it on EXIT).
# Sourced by scripts/test, scripts/demo and the end-to-end tests; the tools come
# from TARVENDO_BUILD_DIR (default build/dev).

# A run folder made here is removed again by stop_services; one handed in
# belongs to the caller.
_tarvendo_own_run_dir=""
if [ -z "${TARVENDO_RUN_DIR:-}" ]; then
  TARVENDO_RUN_DIR="$(mktemp -d /tmp/tarvendo-run.XXXXXX)"
  _tarvendo_own_run_dir="$TARVENDO_RUN_DIR"
fi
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
  if [ -n "$_tarvendo_own_run_dir" ]; then
    rm -rf "$_tarvendo_own_run_dir"
    _tarvendo_own_run_dir=""
  fi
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

# A virtual X display for the tests that need a real window; Xvfb picks a free
# display number itself, so parallel runs never share one.
start_xvfb() {
  local fifo="$TARVENDO_RUN_DIR/xvfb-display"
  rm -f "$fifo" && mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  _tarvendo_pids+=("$!")
  local number
  if ! read -r -t 10 number <"$fifo"; then
    echo "Xvfb did not start" >&2
    return 1
  fi
  export TARVENDO_XVFB_DISPLAY_NAME=":$number"
}

# Starts "$@" (with @PORT@ replaced by the port) on the first port from $4 to
# $5 whose log $1 shows the line pattern $2 within $3 tenths of a second; its
# lines are echoed to the terminal with the prefix [$6]. Sets _tarvendo_port.
_tarvendo_start_listening() {
  local log="$1" ready="$2" tries="$3" first="$4" last="$5" prefix="$6" port pid
  shift 6
  for port in $(seq "$first" "$last"); do
    : >"$log"
    "${@//@PORT@/$port}" </dev/null >"$log" 2>&1 &
    pid=$!
    for _ in $(seq 1 "$tries"); do
      grep -q "$ready" "$log" && break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    if grep -q "$ready" "$log"; then
      _tarvendo_pids+=("$pid")
      tail -n +1 --pid="$pid" -f "$log" | sed -u "s/^/[$prefix] /" &
      _tarvendo_port="$port"
      return 0
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  return 1
}

# The virtual receipt printer on the first free loopback port from 9100 on, keeping
# its pictures in $1. Its job lines are echoed to the terminal and kept in
# $TARVENDO_RUN_DIR/virtual-printer.log. Exports TARVENDO_PRINTER_PORT.
start_virtual_printer() {
  local out="$1"
  mkdir -p "$out"
  if ! _tarvendo_start_listening "$TARVENDO_RUN_DIR/virtual-printer.log" '^listening on' 50 9100 9120 \
    "virtual printer" "${TARVENDO_BUILD_DIR:-build/dev}/tools/virtual-printer/tarvendo-virtual-printer" \
    --listen "127.0.0.1:@PORT@" --out "$out"; then
    echo "the virtual printer found no free port in 9100-9120" >&2
    return 1
  fi
  export TARVENDO_PRINTER_PORT="$_tarvendo_port"
}

# A private CUPS scheduler on a loopback port (never the machine's own service):
# its configuration, spool and logs live under the run folder. libcups finds it
# through CUPS_SERVER; TARVENDO_CUPS_DIR holds its files (logs for diagnosis).
# Given the virtual printer program, it also installs the raw queue
# TARVENDO_CUPS_QUEUE ("Tarvendo_USB") whose device is a virtual printer that
# keeps its jobs in TARVENDO_CUPS_PRINTER_DIR.
start_cups() {
  local vprinter="${1:-}"
  local dir="$TARVENDO_RUN_DIR/cups" port
  port=$(_tarvendo_free_port)
  mkdir -p "$dir"/{conf/ppd,conf/ssl,spool/tmp,cache,state/certs,log}
  # Filters and backends run as the lp user and must reach the spool below.
  chmod o+x "$TARVENDO_RUN_DIR"
  chmod 0755 "$dir" "$dir"/conf
  chmod 0710 "$dir/spool" && chgrp lp "$dir/spool" 2>/dev/null || true
  chmod 1770 "$dir/spool/tmp" && chgrp lp "$dir/spool/tmp" 2>/dev/null || true
  cat >"$dir/cups-files.conf" <<CONF
ServerRoot $dir/conf
ServerBin /usr/lib/cups
DataDir /usr/share/cups
DocumentRoot /usr/share/cups/doc-root
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
FileDevice No
Sandboxing Relaxed
SystemGroup root
ConfigFilePerm 0644
LogFilePerm 0644
CONF
  # Open to every client on loopback, administration included: it only serves
  # the tests' own queues.
  cat >"$dir/conf/cupsd.conf" <<CONF
LogLevel warn
MaxLogSize 0
Listen 127.0.0.1:$port
Browsing No
WebInterface No
DefaultAuthType None
JobRetryLimit 0
ErrorPolicy abort-job
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  cupsd -f -c "$dir/conf/cupsd.conf" -s "$dir/cups-files.conf" >"$dir/log/cupsd.out" 2>&1 &
  _tarvendo_pids+=("$!")
  export CUPS_SERVER="127.0.0.1:$port" TARVENDO_CUPS_DIR="$dir"
  for _ in $(seq 1 100); do
    lpstat -r 2>/dev/null | grep -q 'is running' && break
    sleep 0.1
  done
  lpstat -r 2>/dev/null | grep -q 'is running' || { echo "cupsd did not start on port $port; see $dir/log" >&2; return 1; }
  [ -n "$vprinter" ] || return 0

  local printer_port jobs="$TARVENDO_RUN_DIR/cups-printer"
  printer_port=$(_tarvendo_free_port)
  "$vprinter" --listen "127.0.0.1:$printer_port" --out "$jobs" >"$dir/log/virtual-printer.out" 2>&1 &
  _tarvendo_pids+=("$!")
  lpadmin -p Tarvendo_USB -E -v "socket://127.0.0.1:$printer_port"
  export TARVENDO_CUPS_QUEUE=Tarvendo_USB TARVENDO_CUPS_PRINTER_DIR="$jobs"
}

# A TCP port nobody listens on right now.
_tarvendo_free_port() {
  local port
  while :; do
    port=$((20000 + RANDOM % 20000))
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || { echo "$port"; return; }
  done
}

# The demo back office on the first free loopback port from 8080 on, with its
# database at $1 (created and seeded with the demo shop on first run); further
# arguments go to the back office (--token-ttl, ...). Its lines are echoed to the
# terminal. Exports TARVENDO_BACKOFFICE_URL (the API base).
start_backoffice() {
  local db="$1" log="$TARVENDO_RUN_DIR/backoffice.log"
  shift
  mkdir -p "$(dirname "$db")"
  if ! _tarvendo_start_listening "$log" '^Listening on' 300 8080 8099 "back office" \
    "${TARVENDO_BUILD_DIR:-build/dev}/tools/backoffice/tarvendo-backoffice" --db "$db" --seed \
    --listen "127.0.0.1:@PORT@" "$@"; then
    echo "the back office found no free port in 8080-8099" >&2
    cat "$log" >&2
    return 1
  fi
  export TARVENDO_BACKOFFICE_URL="http://127.0.0.1:$_tarvendo_port/api"
}
