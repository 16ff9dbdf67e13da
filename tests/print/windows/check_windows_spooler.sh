#!/usr/bin/env bash
# Builds the Windows spooler code with mingw-w64 and runs it under Wine, whose
# spooler forwards to the private CUPS scheduler of scripts/test, against a raw
# queue whose device is a virtual printer.
# Usage: check_windows_spooler.sh SOURCE_DIR BUILD_DIR VIRTUAL_PRINTER
set -euo pipefail
src="$1"
out="$2/windows-spooler-check"
vprinter="$3"
if [ -z "${CUPS_SERVER:-}" ]; then
  echo "SKIP: needs the private CUPS scheduler that scripts/test starts (CUPS_SERVER)"
  exit 77
fi
mkdir -p "$out"

x86_64-w64-mingw32-g++-posix -std=c++2b -Wall -Wextra -Wpedantic -Werror -O1 -static -I"$src/src" \
  "$src/src/data/print/windows/win_print_spooler.cpp" "$src/src/data/print/windows_usb_print_service.cpp" \
  "$src/src/data/print/utf16_text.cpp" "$src/tests/print/windows/spooler_check.cpp" \
  -o "$out/spooler_check.exe" -lwinspool

run="$(mktemp -d "${TARVENDO_RUN_DIR:-/tmp}/winspool.XXXXXX")"
queue="TarvendoWine$$"
vprinter_pid=""
cleanup() {
  lpadmin -x "$queue" 2>/dev/null || true
  [ -n "${WINEPREFIX:-}" ] && /usr/lib/wine/wineserver -k 2>/dev/null || true
  [ -n "$vprinter_pid" ] && kill "$vprinter_pid" 2>/dev/null || true
  return 0
}
trap cleanup EXIT

"$vprinter" --listen 127.0.0.1:0 --out "$run/jobs" >"$run/vprinter.out" 2>&1 &
vprinter_pid=$!
port=""
for _ in $(seq 1 100); do
  port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\),.*/\1/p' "$run/vprinter.out")
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "virtual printer did not start"; cat "$run/vprinter.out"; exit 1; }
lpadmin -p "$queue" -E -v "socket://127.0.0.1:$port"

export WINEPREFIX="${TARVENDO_SPOOLER_WINEPREFIX:-$out/wineprefix}" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The prefix is made once (about a minute) and kept in the build folder.
[ -f "$WINEPREFIX/system.reg" ] || /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1 || true
# One Wine server for all the runs below instead of one per run.
/usr/lib/wine/wineserver -p 2>/dev/null || true # already running after wineboot
check() { /usr/lib/wine/wine64 "$out/spooler_check.exe" "$@" 2>/dev/null | tr -d '\r'; }
fail() { echo "FAIL: $*"; exit 1; }

# Waits until the virtual printer has saved job number $1 and prints its file.
job_file() {
  local line
  for _ in $(seq 1 300); do
    line=$(grep "^job $1: " "$run/vprinter.out" || true)
    if [ -n "$line" ]; then
      echo "${line##*-> }.bin"
      return 0
    fi
    sleep 0.1
  done
  cat "$run/vprinter.out"
  fail "the virtual printer received no job $1"
}

echo "== enumeration lists the queue"
out_list=$(check list)
echo "$out_list"
grep -qx "printer: $queue" <<<"$out_list" || fail "$queue not listed"

echo "== a missing printer fails OpenPrinter with its error code"
set +e; out_missing=$(check print NoSuchTarvendoPrinter "$out/spooler_check.exe"); rc=$?; set -e
echo "$out_missing"
[ "$rc" -eq 1 ] || fail "printing to a missing printer answered $rc"
grep -qx "\[WinUSB\] ❌ OpenPrinter failed for printer: 'NoSuchTarvendoPrinter'. GetLastError: 1801" \
  <<<"$out_missing" || fail "no OpenPrinter failure with code 1801"

echo "== a RAW job delivers the bytes unchanged"
receipt="$run/receipt.bin"
{ printf '\x1b@Tarvendo\n'; for _ in 1 2 3 4; do for i in $(seq 0 255); do printf "\\x$(printf %02x "$i")"; done; done
  printf '\n\n\x1dV\x00'; } >"$receipt"
check print "$queue" "$receipt" || fail "the receipt job failed"
cmp "$receipt" "$(job_file 1)" || fail "the printer got other bytes than the receipt"

echo "== the spooler drawer kick delivers its two writes"
check kick "$queue" || fail "the spooler kick failed"
printf '\x0a\x0a\x0a\x1b\x40\x1d\x56\x00\x1b\x70\x00\x32\xfa' >"$run/kick.bin"
cmp "$run/kick.bin" "$(job_file 2)" || fail "the printer got other bytes than the two kick writes"

echo "== the direct-port kick fails and reports its error"
set +e; out_direct=$(check direct-kick "$queue"); rc=$?; set -e
echo "$out_direct"
[ "$rc" -eq 1 ] || fail "the direct kick answered $rc"
grep -q '^\[WinUSB\] \[DirectUSB\] CreateFile failed. Error: [0-9]*$' <<<"$out_direct" || fail "no CreateFile error"

echo "PASS"
