#!/usr/bin/env bash
# Builds the Windows-only host pieces with mingw-w64 and runs their check
# under Wine. Usage: check_windows_host.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src="$1"
out="$2/windows-host-check"
mkdir -p "$out"

x86_64-w64-mingw32-windres "$src/host/windows/resources.rc" -O coff -o "$out/resources.o"
x86_64-w64-mingw32-g++ -std=c++20 -Wall -Wextra -Wpedantic -Werror -static \
  -I"$src/host" \
  "$src/host/windows/windows_host_platform.cpp" "$src/tests/host/windows_host_check.cpp" "$out/resources.o" \
  -o "$out/windows_host_check.exe" -ldwmapi -lversion -lole32

export WINEPREFIX="${TARVENDO_WINEPREFIX:-$out/wineprefix}" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Window creation needs an X display: the test script's Xvfb.
[ -n "${TARVENDO_XVFB_DISPLAY_NAME:-}" ] && export DISPLAY="$TARVENDO_XVFB_DISPLAY_NAME"
/usr/lib/wine/wine64 "$out/windows_host_check.exe"
