# shellcheck shell=bash
# Shared by the end-to-end scenarios (sourced). Each scenario gets its own X display,
# D-Bus session (keyring and accessibility bus), back office and virtual printer,
# starts the real TarvendoCashier and drives it only with xdotool's input events.
# Elements are found through the accessibility tree (read from outside with
# e2e_probe) so that clicks land on the control itself; keyboard paths are used
# where the program has them. Screenshots, element trees and the helpers' logs of
# every stage go to $TARVENDO_BUILD_DIR/e2e-artifacts/<scenario>/.
# Exit codes: 0 passed, 1 failed, 77 skipped (a screen the scenario needs is missing).
set -euo pipefail

readonly E2E_EMAIL=cashier@alrayhan.example
readonly E2E_PASSWORD=rayhan-demo-2026
readonly E2E_WINDOW_TITLE="Tarvendo Cashier"

e2e_init() {
  E2E_NAME="$1"
  : "${TARVENDO_BUILD_DIR:?}" "${TARVENDO_SOURCE_DIR:?}" "${E2E_APP:?}" "${E2E_PROBE:?}"
  E2E_ARTIFACTS="$TARVENDO_BUILD_DIR/e2e-artifacts/$E2E_NAME"
  rm -rf "$E2E_ARTIFACTS" && mkdir -p "$E2E_ARTIFACTS"
  E2E_STAGE=0
  E2E_APP_PID=""
  E2E_WATCH_PID=""
  export TARVENDO_RUN_DIR
  TARVENDO_RUN_DIR="$(mktemp -d /tmp/tarvendo-e2e.XXXXXX)"
  E2E_RUN="$TARVENDO_RUN_DIR"
  # shellcheck source=../../scripts/lib/services.sh
  source "$TARVENDO_SOURCE_DIR/scripts/lib/services.sh"
  trap e2e_finish EXIT
  local tool
  for tool in xdotool import curl jq dbus-send; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps installs it)"
  done
}

e2e_finish() {
  local status=$?
  if [ -n "$E2E_APP_PID" ]; then
    kill "$E2E_APP_PID" 2>/dev/null || true
    wait "$E2E_APP_PID" 2>/dev/null || true
  fi
  if [ -n "$E2E_WATCH_PID" ]; then
    kill "$E2E_WATCH_PID" 2>/dev/null || true
    wait "$E2E_WATCH_PID" 2>/dev/null || true
  fi
  stop_services
  cp -f "$E2E_RUN"/*.log "$E2E_ARTIFACTS/" 2>/dev/null || true
  [ -d "$E2E_RUN/receipts" ] && cp -rf "$E2E_RUN/receipts" "$E2E_ARTIFACTS/"
  rm -rf "$E2E_RUN"
  echo "artefacts: $E2E_ARTIFACTS"
  exit "$status"
}

fail() {
  echo "FAIL: $*" >&2
  [ -n "${E2E_APP_PID:-}" ] && { shot failure || true; }
  exit 1
}

# Ends the scenario as skipped, naming what is missing.
skip() {
  echo "SKIP: $*"
  shot skipped || true
  exit 77
}

# wait_until SECONDS DESCRIPTION COMMAND...: polls COMMAND until it succeeds.
wait_until() {
  local seconds="$1" what="$2" deadline
  shift 2
  deadline=$((SECONDS + seconds))
  until "$@"; do
    app_alive
    [ "$SECONDS" -lt "$deadline" ] || fail "waited ${seconds} s for $what"
    sleep 0.2
  done
}

# Private X display, D-Bus session with keyring and accessibility bus, the back
# office (arguments go to it) and the virtual printer.
e2e_start_services() {
  start_xvfb
  export DISPLAY="$TARVENDO_XVFB_DISPLAY_NAME"
  # Always a session of our own: the accessibility registry would otherwise
  # list the program of a parallel scenario under the same name.
  start_secret_service
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null ||
    fail "no accessibility bus (at-spi2-core)"
  start_backoffice "$E2E_RUN/backoffice.sqlite" "$@" >/dev/null
  start_virtual_printer "$E2E_RUN/receipts" >/dev/null
  E2E_API="$TARVENDO_BACKOFFICE_URL"
}

# e2e_write_profile [KEY=VALUE...]: a fresh profile (E2E_PROFILE) whose network
# printer is the virtual printer, printing both receipts, plus the settings given.
# shellcheck disable=SC2120 # the scenarios pass their own settings
e2e_write_profile() {
  E2E_PROFILE="$E2E_RUN/profile"
  mkdir -p "$E2E_PROFILE"
  {
    cat <<INI
[General]
PRINTER_IP=127.0.0.1
PRINTER_PORT=$TARVENDO_PRINTER_PORT
WIRELESS_PRINTING_ENABLED=true
WIRELESS_PRINT_MODE=both
INI
    printf '%s\n' "$@"
  } >"$E2E_PROFILE/settings.ini"
}

# Starts the program with a fresh profile whose network printer is the virtual
# printer, printing both receipts, and waits for its window. MESSAGE... are the
# messages the scenario waits for that stay only a few seconds: a watcher that
# listens before the program starts notes each time one is shown (ui_wait_message),
# since reading the tree can take longer than the message stays on a busy machine.
e2e_start_app() {
  e2e_write_profile
  : >"$E2E_RUN/messages.log"
  E2E_MESSAGE_MARK=0
  if [ "$#" -gt 0 ]; then
    "$E2E_PROBE" watch 3600 "$@" >"$E2E_RUN/messages.log" 2>&1 &
    E2E_WATCH_PID=$!
    wait_until 30 "the message watcher" grep -qx ready "$E2E_RUN/messages.log"
  fi
  QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$E2E_APP" --backoffice "$E2E_API" --profile "$E2E_PROFILE" \
    >"$E2E_RUN/app.log" 2>&1 &
  E2E_APP_PID=$!
  wait_until 60 "the program's window" window_shown
}

# Fails at once, with the program's last words, when it has ended.
app_alive() {
  [ -z "$E2E_APP_PID" ] || kill -0 "$E2E_APP_PID" 2>/dev/null ||
    { E2E_APP_PID=""; fail "the program ended: $(tail -n 3 "$E2E_RUN/app.log")"; }
}

window_shown() {
  E2E_WINDOW=$(xdotool search --onlyvisible --name "^$E2E_WINDOW_TITLE\$" 2>/dev/null | head -n 1)
  [ -n "$E2E_WINDOW" ]
}

# --- looking at the program ---------------------------------------------------

# The accessibility tree, one element a line: depth role name x y w h states text
# description. Elements are looked up by their name or, for icon buttons, their
# description (tool tip).
ui_tree() {
  "$E2E_PROBE" tree TarvendoCashier >"$E2E_RUN/tree.txt" || : >"$E2E_RUN/tree.txt"
}

# ui_find ROLE NAME [N]: centre "X Y" of the N-th (default 1st) shown element of
# that role ("*" for any) whose name is NAME, in tree order.
ui_find() {
  ui_tree
  awk -F'\t' -v role="$1" -v name="$2" -v nth="${3:-1}" '
    ($2 == role || role == "*") && ($3 == name || $10 == name) && $8 ~ /showing/ && $6 > 0 && $7 > 0 {
      if (++n == nth) { printf "%d %d\n", $4 + $6 / 2, $5 + $7 / 2; found = 1; exit }
    }
    END { exit !found }' "$E2E_RUN/tree.txt"
}

# ui_find_near ROLE NAME OTHER_ROLE: centre of the first shown OTHER_ROLE element
# in the nearest container around the element ROLE/NAME (a table row's selection
# marker next to its number cell, ...).
ui_find_near() {
  ui_tree
  awk -F'\t' -v role="$1" -v name="$2" -v other="$3" '
    { depth[NR] = $1; line[NR] = $0 }
    !target && ($2 == role || role == "*") && ($3 == name || $10 == name) && $8 ~ /showing/ { target = NR }
    END {
      if (!target) exit 1
      for (p = target; p > 0; ) {
        for (q = p - 1; q > 0 && depth[q] >= depth[p]; q--) {}
        p = q
        if (p == 0) break
        for (i = p + 1; i <= NR && depth[i] > depth[p]; i++) {
          split(line[i], f, "\t")
          if (f[2] == other && f[8] ~ /showing/ && f[6] > 0) { printf "%d %d\n", f[4] + f[6] / 2, f[5] + f[7] / 2; exit 0 }
        }
      }
      exit 1
    }' "$E2E_RUN/tree.txt"
}

# ui_rect ROLE NAME: "X Y WIDTH HEIGHT" of the first shown such element.
ui_rect() {
  ui_tree
  awk -F'\t' -v role="$1" -v name="$2" '
    ($2 == role || role == "*") && ($3 == name || $10 == name) && $8 ~ /showing/ && $6 > 0 { print $4, $5, $6, $7; found = 1; exit }
    END { exit !found }' "$E2E_RUN/tree.txt"
}

# ui_grid_viewport: "X Y WIDTH HEIGHT" of the product grid's viewport, the widest
# child of the element that follows the title "المنتجات".
ui_grid_viewport() {
  ui_tree
  awk -F'\t' '
    stage == 0 && $2 == "label" && $3 == "المنتجات" && $8 ~ /showing/ { depth = $1; stage = 1; next }
    stage == 1 && $1 < depth { exit }
    stage == 1 && $1 == depth { stage = 2; next }
    stage == 2 && $1 <= depth { exit }
    stage == 2 && $1 == depth + 1 && $6 > best { best = $6; rect = $4 " " $5 " " $6 " " $7 }
    END { if (!rect) exit 1; print rect }' "$E2E_RUN/tree.txt"
}

# ui_has ROLE NAME: whether such an element is shown.
ui_has() { ui_find "$@" >/dev/null; }

# ui_find_soon ROLE NAME [N]: ui_find, tried again for up to 10 s: on a busy
# machine one read of the tree can miss a part of it that is shown.
ui_find_soon() {
  local deadline=$((SECONDS + 10))
  until ui_find "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}

# ui_expect ROLE NAME WHAT: fails with WHAT unless such an element is shown (soon).
ui_expect() { ui_find_soon "$1" "$2" >/dev/null || fail "$3"; }

# ui_states ROLE NAME: the states of the first shown such element.
ui_states() {
  ui_tree
  awk -F'\t' -v role="$1" -v name="$2" '
    ($2 == role || role == "*") && ($3 == name || $10 == name) && $8 ~ /showing/ { print $8; exit }' "$E2E_RUN/tree.txt"
}

# ui_text ROLE NAME: the text content of the first shown such element (a field's text).
ui_text() {
  ui_tree
  awk -F'\t' -v role="$1" -v name="$2" '
    ($2 == role || role == "*") && ($3 == name || $10 == name) && $8 ~ /showing/ { print $9; exit }' "$E2E_RUN/tree.txt"
}

# expect_named WHAT: fails when a shown control a person can press has no
# accessible name (WHAT names the screen in the message).
expect_named() {
  local nameless
  nameless=$("$E2E_PROBE" unnamed TarvendoCashier) || fail "no accessibility tree on $1"
  [ -z "$nameless" ] || fail "$1: controls without an accessible name: $(tr '\n' ';' <<<"$nameless")"
}

# ui_wait SECONDS ROLE NAME: waits until the element is shown.
ui_wait() {
  local seconds="$1"
  shift
  wait_until "$seconds" "\"$2\" ($1)" ui_has "$@"
}

# message_mark: the message waits after it look only at what is shown from now on.
message_mark() { E2E_MESSAGE_MARK=$(wc -l <"$E2E_RUN/messages.log"); }

# message_shown NAME: the message was announced since the mark, or is shown now.
message_shown() {
  tail -n "+$((E2E_MESSAGE_MARK + 1))" "$E2E_RUN/messages.log" | grep -qxF -- "$1" || ui_has label "$1"
}

# ui_wait_message SECONDS NAME: waits until the message (one given to
# e2e_start_app) has been shown since the mark.
ui_wait_message() { wait_until "$1" "the message \"$2\"" message_shown "$2"; }

# --- driving the program ------------------------------------------------------

click_at() {
  xdotool mousemove "$1" "$2" sleep 0.1 click 1
  sleep 0.3
}

# ui_reveal ROLE NAME [N]: scrolls with the mouse wheel (over the element's
# column) until the element lies inside the window.
ui_reveal() {
  local x y tries=0
  while read -r x y < <(ui_find_soon "$@"); do
    if [ "$y" -gt 705 ]; then
      xdotool mousemove "$x" 400 sleep 0.1 click 5
    elif [ "$y" -lt 35 ]; then
      xdotool mousemove "$x" 400 sleep 0.1 click 4
    else
      return 0
    fi
    tries=$((tries + 1))
    [ "$tries" -lt 40 ] || fail "\"$2\" ($1) does not scroll into the window"
    sleep 0.1
  done
  fail "no shown \"$2\" ($1)"
}

# ui_click ROLE NAME [N]: a real click in the middle of the element, scrolled
# into the window first.
ui_click() {
  local at
  ui_reveal "$@"
  at=$(ui_find_soon "$@") || fail "no shown \"$2\" ($1) to click"
  # shellcheck disable=SC2086
  click_at $at
}

type_text() {
  xdotool type --delay 60 "$1"
  sleep 0.3
}

press() {
  xdotool key --delay 80 "$@"
  sleep 0.3
}

# A barcode scanner: the digits a few milliseconds apart, then Return (a typed
# line feed would not be the Return key).
scan() {
  xdotool type --delay 4 "$1"
  xdotool key Return
  sleep 0.5
}

# shot NAME: a screenshot of the window's area (dialogs and lists over it
# included) and the element tree, numbered in stage order.
shot() {
  E2E_STAGE=$((E2E_STAGE + 1))
  local base
  base="$E2E_ARTIFACTS/$(printf '%02d' "$E2E_STAGE")-$1"
  import -window root -crop 1280x720+10+10 +repage "$base.png"
  ui_tree
  cp "$E2E_RUN/tree.txt" "$base.tree.txt"
}

# Logs in from the login screen with the demo cashier.
login() {
  ui_wait 30 text "البريد الالكتروني"
  ui_click text "البريد الالكتروني"
  type_text "$E2E_EMAIL"
  ui_click "password text" "كلمة المرور"
  type_text "$E2E_PASSWORD"
  shot login-filled
  press Return
}

# --- the back office from outside ---------------------------------------------

# Logs in to the back office as the demo cashier (once): E2E_LOGIN holds the answer.
api_token() {
  [ -n "${E2E_TOKEN:-}" ] && return 0
  E2E_LOGIN=$(curl -sf -X POST "$E2E_API/pos-auth/login" -H 'Content-Type: application/json' \
    -d "{\"email\":\"$E2E_EMAIL\",\"password\":\"$E2E_PASSWORD\"}") || fail "the back office refused the demo login"
  E2E_TOKEN=$(jq -r .token <<<"$E2E_LOGIN")
}

# api PATH: GET under the API base with the demo cashier's token; prints the JSON.
api() {
  api_token
  curl -sf -H "Authorization: Bearer $E2E_TOKEN" "$E2E_API$1"
}

# --- the virtual printer from outside -----------------------------------------

# The functions below read the log of the network virtual printer, or of the
# printer whose log E2E_PRINTER_LOG names.

# Number of jobs the virtual printer has saved.
printer_jobs() { grep -c '^job [0-9]*: ' "${E2E_PRINTER_LOG:-$E2E_RUN/virtual-printer.log}" || true; }

# printer_job N: the base path (without extension) of the N-th saved job.
printer_job() {
  local line
  line=$(grep "^job $1: " "${E2E_PRINTER_LOG:-$E2E_RUN/virtual-printer.log}") || return 1
  echo "${line##*-> }"
}

# receipt_jobs_since N: the numbers of the jobs from N on that hold paper.
receipt_jobs_since() {
  local first="$1" n
  for n in $(seq "$first" "$(printer_jobs)"); do
    [ "$(jq '.pages | length' "$(printer_job "$n").json")" -gt 0 ] && echo "$n"
  done
  return 0
}

# kicked_since N PINS...: whether the jobs from N on kicked the drawer on each of PINS.
kicked_since() {
  local first="$1" n pins="" pin
  shift
  for n in $(seq "$first" "$(printer_jobs)"); do
    pins+=" $(jq -r '.drawerKicks[].pin' "$(printer_job "$n").json" | tr '\n' ' ')"
  done
  for pin in "$@"; do
    [[ "$pins" == *" $pin "* ]] || return 1
  done
}

# printed_since N PINS...: receipts and the drawer kicks on PINS (default 2 and 5) from job N on.
printed_since() {
  local first="$1"
  shift
  [ $# -gt 0 ] || set -- 2 5
  [ -n "$(receipt_jobs_since "$first")" ] && kicked_since "$first" "$@"
}

# check_receipt JOB [main]: both receipts of the order in $order (the main invoice
# alone with "main"), byte for byte as tarvendo-receipt builds them from the back
# office's order, the shop and its logo at the printing time the receipt shows, and
# its QR code (read from the picture) is the order's ZATCA text.
# shellcheck disable=SC2154 # order and order_number are set by the scenario
check_receipt() {
  local job="$1" only="${2:-}" qr pages=2
  [ "$only" = main ] && pages=1
  [ "$(jq '.pages | length' "$job.json")" -eq "$pages" ] || fail "$job: not $pages receipt(s)"
  jq .tenant <<<"$E2E_LOGIN" >"$E2E_RUN/tenant.json"
  jq . <<<"$order" >"$E2E_RUN/order.json"
  curl -sf -o "$E2E_RUN/logo" "$(jq -r .tenant.logo <<<"$E2E_LOGIN")" || fail "the shop logo cannot be fetched"
  # Each receipt shows its own printing time; a second may tick between the two.
  build_receipt "$job" "Printed At: " --main "$E2E_RUN/main.bin"
  : >"$E2E_RUN/list.bin"
  [ "$only" = main ] || build_receipt "$job" "Printed: " --product-list "$E2E_RUN/list.bin"
  cat "$E2E_RUN/main.bin" "$E2E_RUN/list.bin" | cmp -s - "$job.bin" ||
    fail "$job.bin is not the receipt(s) of order $order_number"
  qr=$("$E2E_PROBE" qr "$job-1.png") || fail "no QR code readable in $job-1.png"
  [ "$qr" = "$(jq -r .zatca.qrCode <<<"$order")" ] || fail "the receipt's QR code is not the order's ZATCA text: $qr"
  [ "$(jq -r '.qrCodes[0].payload' "$job.json")" = "$qr" ] || fail "the QR command and the printed QR differ"
}

# build_receipt JOB PREFIX --main|--product-list FILE: one receipt of the order as
# tarvendo-receipt builds it, at the time the job's line PREFIX... shows.
build_receipt() {
  local job="$1" prefix="$2" printed_at now stamp
  printed_at=$(jq -r --arg p "$prefix" '[.lines[].text | select(startswith($p)) | ltrimstr($p)][0]' "$job.json")
  now=$(date -d "$printed_at" +%Y-%m-%dT%H:%M:%S) || fail "$job: no line \"$prefix...\""
  # No colons in file names: tarvendo-receipt may be the Windows one.
  stamp="${now//:/-}"
  "$E2E_RECEIPT" --order "$E2E_RUN/order.json" --tenant "$E2E_RUN/tenant.json" --logo "$E2E_RUN/logo" \
    --now "$now" --main "$E2E_RUN/main-$stamp.bin" --product-list "$E2E_RUN/list-$stamp.bin" ||
    fail "tarvendo-receipt failed"
  if [ "$3" = --main ]; then cp "$E2E_RUN/main-$stamp.bin" "$4"; else cp "$E2E_RUN/list-$stamp.bin" "$4"; fi
}
