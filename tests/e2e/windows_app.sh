#!/usr/bin/env bash
# The Windows program as a shop gets it: the installer, built with mingw-w64 and
# NSIS (scripts/windows/build), installed silently in a fresh Wine prefix (Windows
# 10); the installed program started against the demo back office with a profile
# whose network printer is a virtual printer and whose USB printer is a Wine printer
# that Wine's spooler forwards to a raw queue of the private CUPS scheduler, whose
# device is a second virtual printer. A cashier logs in, scans two products and
# confirms. Then, from outside: the order in the back office; both receipts at the
# network printer byte for byte; the main invoice through Wine and CUPS with its QR
# code; the drawer kicks; the token in Wine's credential store and not in the
# settings file; closing the window ends the program with 0; the uninstaller
# removes the program folder. Wine gives no accessibility tree: the clicks take
# their places from the program's 1280 x 720 layout, as its Linux build shows it,
# and each stage leaves a screenshot.
# Exit codes: 0 passed, 1 failed, 77 skipped (no Windows SDK, or no private CUPS).
source "$(dirname "$0")/e2e_lib.sh"
e2e_init windows

sdk_script="$TARVENDO_SOURCE_DIR/scripts/windows/build-sdk"
# The SDK from the cache, or unpacked from a prebuilt tarball beside its sources.
"$sdk_script" --print-prefix >/dev/null || "$sdk_script" --prebuilt-only >"$E2E_RUN/build-sdk.log" 2>&1 ||
  skip "the Windows SDK is not built: run scripts/windows/build-sdk (about 45 minutes, once)"
[ -n "${CUPS_SERVER:-}" ] || skip "needs the private CUPS scheduler that scripts/test starts (CUPS_SERVER)"
: "${E2E_VPRINTER:?}"
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || fail "$wine is missing (scripts/install-deps installs wine64)"
started=$SECONDS

# --- the installer ------------------------------------------------------------------
# Built here, so that the check always installs the program of this source tree
# (incremental: ccache and Ninja make a second build quick).
echo "== building the Windows program and its installer"
"$TARVENDO_SOURCE_DIR/scripts/windows/build" >"$E2E_RUN/windows-build.log" 2>&1 ||
  { tail -30 "$E2E_RUN/windows-build.log"; fail "scripts/windows/build failed"; }
setup=$(find "$TARVENDO_SOURCE_DIR/build/windows" -maxdepth 1 -name 'TarvendoCashier-Setup-*.exe' -newer \
  "$TARVENDO_SOURCE_DIR/build/windows/stage/TarvendoCashier.exe" -print -quit)
[ -f "$setup" ] || fail "scripts/windows/build made no installer"
echo "installer $(basename "$setup"): $(du -k "$setup" | cut -f1) KB (built in $((SECONDS - started)) s)"

# --- services: back office, network printer, the USB printer behind CUPS --------------
# shellcheck disable=SC2119 # the back office needs no arguments here
e2e_start_services
api_token
queue="TarvendoWineApp$$"
E2E_USB_LOG="$E2E_RUN/usb-printer.log"
usb_port=$(_tarvendo_free_port)
"$E2E_VPRINTER" --listen "127.0.0.1:$usb_port" --out "$E2E_RUN/usb-receipts" >"$E2E_USB_LOG" 2>&1 &
_tarvendo_pids+=("$!")
wait_until 10 "the USB side's virtual printer" grep -q '^listening on' "$E2E_USB_LOG"
lpadmin -p "$queue" -E -v "socket://127.0.0.1:$usb_port" || fail "lpadmin refused the queue $queue"

export WINEPREFIX="$E2E_RUN/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
windows_cleanup() {
  "${wine%/*}/wineserver" -k 2>/dev/null || true
  lpadmin -x "$queue" 2>/dev/null || true
  cp -f "$E2E_USB_LOG" "$E2E_ARTIFACTS/" 2>/dev/null || true
  [ -d "$E2E_RUN/usb-receipts" ] && cp -rf "$E2E_RUN/usb-receipts" "$E2E_ARTIFACTS/"
  return 0
}
windows_exit() {
  local status=$?
  windows_cleanup
  set +e
  (exit "$status")
  e2e_finish
}
trap windows_exit EXIT

echo "== a fresh Wine prefix in Windows 10 mode"
timeout 300 "$wine" wineboot -i >"$E2E_RUN/wine.log" 2>&1 || fail "wineboot failed: $(tail -3 "$E2E_RUN/wine.log")"
timeout 120 "$wine" winecfg /v win10 >>"$E2E_RUN/wine.log" 2>&1 || fail "winecfg /v win10 failed"
# One Wine server for the runs below.
"${wine%/*}/wineserver" -p 2>/dev/null || true

# winreg KEY VALUE: the data of a registry value, read by Wine's reg.
winreg() { timeout 60 "$wine" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | awk -v v="$2" '$1 == v { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'; }

echo "== silent install"
install_started=$SECONDS
timeout 300 "$wine" "Z:${setup//\//\\}" /S >>"$E2E_RUN/wine.log" 2>&1 || fail "the installer failed"
program_dir="$WINEPREFIX/drive_c/Program Files/Tarvendo Cashier"
[ -f "$program_dir/TarvendoCashier.exe" ] || fail "the installer put no TarvendoCashier.exe under Program Files"
[ -f "$program_dir/platforms/qwindows.dll" ] || fail "the installed program has no Windows platform plugin"
[ -f "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tarvendo Cashier.lnk" ] ||
  fail "no Start-menu shortcut"
[ -f "$WINEPREFIX/drive_c/users/Public/Desktop/Tarvendo Cashier.lnk" ] || fail "no desktop shortcut"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\TarvendoCashier'
version=$(winreg "$uninstall_key" DisplayVersion)
[ "$version" = "1.0.6+8" ] || fail "Apps & features shows version \"$version\", not 1.0.6+8"
echo "installed in $((SECONDS - install_started)) s: $(du -sk "$program_dir" | cut -f1) KB, version $version"

# --- the program ----------------------------------------------------------------------
e2e_write_profile "USB_PRINTER_NAME=$queue" USB_PRINTING_ENABLED=true USB_PRINT_MODE=mainInvoice
app_started=$SECONDS
# Diagnostics to standard error even without a console, for the log.
QT_FORCE_STDERR_LOGGING=1 "$wine" 'C:\Program Files\Tarvendo Cashier\TarvendoCashier.exe' \
  --backoffice "$E2E_API" --profile "Z:${E2E_PROFILE//\//\\}" >"$E2E_RUN/app.log" 2>&1 &
E2E_APP_PID=$!
wait_until 120 "the program's window" window_shown
read -r win_x win_y < <(xdotool getwindowgeometry "$E2E_WINDOW" | sed -n 's/^ *Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
echo "window at $win_x,$win_y after $((SECONDS - app_started)) s"

# at X Y: a place in the window, as the 1280 x 720 layout has it.
at() { echo "$((win_x + $1)) $((win_y + $2))"; }
# wshot NAME: a screenshot of the window.
wshot() {
  E2E_STAGE=$((E2E_STAGE + 1))
  import -window root -crop "1280x720+$win_x+$win_y" +repage "$E2E_ARTIFACTS/$(printf '%02d' "$E2E_STAGE")-$1.png"
}
# pixel X Y: the colour at a place in the window, as #RRGGBB.
pixel() {
  import -window root -crop "1x1+$((win_x + $1))+$((win_y + $2))" +repage -depth 8 txt:- 2>/dev/null |
    sed -n 's/.*\(#[0-9A-F]\{6\}\).*/\1/p'
}
# The login screen has a white form beside the dark-blue brand panel; the start-up
# screen is dark blue all over.
login_shown() { [ "$(pixel 40 40)" = "#FFFFFF" ] && [ "$(pixel 1260 700)" = "#00306E" ]; }
wait_until 60 "the login screen" login_shown
echo "login screen $((SECONDS - app_started)) s after start"
wshot login

# --- log in, scan two products, confirm -----------------------------------------------
# shellcheck disable=SC2046 # "X Y"
click_at $(at 442 307)
type_text "$E2E_EMAIL"
# shellcheck disable=SC2046
click_at $(at 442 408)
type_text "$E2E_PASSWORD"
wshot login-filled
press Return
catalogue_loaded() { grep -q 'GET /api/pos/products' "$E2E_RUN/backoffice.log"; }
wait_until 60 "the sales screen to load the catalogue" catalogue_loaded
sales_shown() { [ "$(pixel 40 40)" != "#00306E" ] && [ "$(pixel 1260 700)" != "#00306E" ]; }
wait_until 30 "the sales screen" sales_shown
wshot sales-screen

catalogue=$(api /pos/products)
mapfile -t picked < <(jq -r '[.data[] | select(.stock > 1)][0:2][] | [.id, .sku, .price] | @tsv' <<<"$catalogue")
[ "${#picked[@]}" -eq 2 ] || fail "the demo catalogue has fewer than two products in stock"
IFS=$'\t' read -r id1 sku1 price1 <<<"${picked[0]}"
IFS=$'\t' read -r id2 sku2 price2 <<<"${picked[1]}"
orders_before=$(api '/pos/orders?page=1&limit=1' | jq -r '.pagination.total')
scan "$sku1"
scan "$sku2"
wshot scanned-two
# The walk-in customer: the switch "استخدام العميل الافتراضي" at the top of the order panel.
# shellcheck disable=SC2046
click_at $(at 47 59)
wshot walk-in-customer

# The confirm button lies at the end of the order panel (the left column): the
# panel is scrolled to its end, then the button is the band of the primary colour,
# 45 px high, in the panel's column.
for _ in $(seq 1 25); do
  # shellcheck disable=SC2046
  xdotool mousemove $(at 215 400) click 5
done
sleep 0.5
confirm_button() {
  import -window root -crop "1x720+$((win_x + 60))+$win_y" +repage -depth 8 txt:- 2>/dev/null |
    sed -n 's/^0,\([0-9]*\):.*\(#[0-9A-F]\{6\}\).*/\1 \2/p' | awk '
    function close_run() { if (start >= 0 && last - start + 1 >= 40 && last - start + 1 <= 50) centre = int((start + last) / 2); start = -1 }
    BEGIN { start = -1 }
    $2 == "#00306E" { if (start < 0) start = $1; last = $1; next }
    { close_run() }
    END { close_run(); if (centre == "") exit 1; print centre }'
}
confirm_y=""
find_confirm() { confirm_y=$(confirm_button); }
wait_until 15 "the enabled confirm button at the end of the order panel" find_confirm
wshot order-ready
# shellcheck disable=SC2046
click_at $(at 215 "$confirm_y")
order_created() { [ "$(api '/pos/orders?page=1&limit=1' | jq -r '.pagination.total')" -gt "$orders_before" ]; }
wait_until 60 "the order in the back office" order_created
wshot confirmed

# --- the order in the back office -----------------------------------------------------
order_id=$(api '/pos/orders?page=1&limit=1' | jq -r '.data[0].id')
order=$(api "/pos/orders/$order_id" | jq -c .data)
echo "$order" | jq . >"$E2E_ARTIFACTS/order.json"
order_number=$(jq -r .orderNumber <<<"$order")
echo "order $order_number (id $order_id)"
verdict=$(jq -r --argjson id1 "$id1" --argjson id2 "$id2" --argjson p1 "$price1" --argjson p2 "$price2" '
  def near($a; $b): (($a - $b) | fabs) < 0.005;
  ([.items[] | {productId, quantity}] == [{productId: $id1, quantity: 1}, {productId: $id2, quantity: 1}]) as $lines
  | if ($lines | not) then "lines: \(.items | map({productId, quantity}))"
    elif (near(.totalAmount; $p1 + $p2) | not) then "subtotal \(.totalAmount), expected \($p1 + $p2)"
    elif (near(.totalWithTax; .totalAmount + .totalTaxAmount) | not) then "total \(.totalWithTax) is not subtotal + VAT"
    else "ok" end' <<<"$order")
[ "$verdict" = ok ] || fail "the back office's order differs: $verdict"

# --- the receipts ---------------------------------------------------------------------
# The receipts are rebuilt by the installed tarvendo-receipt.exe: the Arabic lines are
# rasterised by the platform's font engine, so Windows' bytes are Windows' own.
windows_receipt() { timeout 120 "$wine" 'C:\Program Files\Tarvendo Cashier\tarvendo-receipt.exe' "$@"; }
E2E_RECEIPT=windows_receipt
wait_until 90 "both receipts and the drawer kicks at the network printer" printed_since 1
check_receipt "$(printer_job "$(receipt_jobs_since 1 | head -n 1)")"
echo "network printer: both receipts of $order_number, byte for byte, drawer kicks on pins 2 and 5"
# The spooler path: the main invoice as a RAW job through Wine and CUPS, then the
# drawer kick through the spooler (Wine's CUPS port cannot be opened as a device, so
# the direct kick fails and the dispatcher falls back to the spooler's).
E2E_PRINTER_LOG="$E2E_USB_LOG"
usb_printed() { printed_since 1 2; }
wait_until 90 "the main invoice and the drawer kick through Wine's spooler and CUPS" usb_printed
check_receipt "$(printer_job "$(receipt_jobs_since 1 | head -n 1)")" main
unset E2E_PRINTER_LOG
echo "spooler printer: the main invoice of $order_number through Wine and CUPS, QR read back, drawer kick on pin 2"
wshot printed

# --- the token: in the credential store, not in the settings file ----------------------
# Wine keeps generic credentials under this key, one subkey "Generic: <target>" each;
# the program's target is "TOKEN@" and its settings file.
credentials=$(timeout 60 "$wine" reg query 'HKCU\Software\Wine\Credential Manager' 2>/dev/null | tr -d '\r')
grep -q 'Generic: TOKEN@.*settings\.ini$' <<<"$credentials" ||
  fail "no token in Wine's credential store: $credentials"
grep -qi '^TOKEN' "$E2E_PROFILE/settings.ini" && fail "the settings file holds the token"
echo "token: in Wine's credential store, not in settings.ini"

# --- closing the window ends the program with 0 ----------------------------------------
# taskkill without /F asks the program's windows to close (WM_CLOSE), as the title
# bar's close button does.
timeout 60 "$wine" taskkill /im TarvendoCashier.exe >>"$E2E_RUN/wine.log" 2>&1 || fail "taskkill found no program"
for _ in $(seq 1 150); do
  kill -0 "$E2E_APP_PID" 2>/dev/null || break
  sleep 0.2
done
kill -0 "$E2E_APP_PID" 2>/dev/null && fail "the program still runs 30 s after its window was closed"
set +e
wait "$E2E_APP_PID"
app_status=$?
set -e
E2E_APP_PID=""
[ "$app_status" -eq 0 ] || fail "the program ended with $app_status after its window was closed"
echo "closed: exit code 0"

# --- the uninstaller ---------------------------------------------------------------------
# The uninstaller copies itself away and returns at once; the folder goes soon after.
timeout 120 "$wine" 'C:\Program Files\Tarvendo Cashier\Uninstall.exe' /S >>"$E2E_RUN/wine.log" 2>&1 ||
  fail "the uninstaller failed"
uninstalled() { [ ! -e "$program_dir" ]; }
wait_until 60 "the uninstaller to remove $program_dir" uninstalled
[ -e "$WINEPREFIX/drive_c/users/Public/Desktop/Tarvendo Cashier.lnk" ] && fail "the desktop shortcut stayed"
[ -z "$(winreg "$uninstall_key" DisplayVersion)" ] || fail "the program is still registered in Apps & features"
echo "uninstalled; the whole check took $((SECONDS - started)) s"
echo PASS
