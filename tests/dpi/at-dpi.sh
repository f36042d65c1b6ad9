#!/usr/bin/env bash
# A test program in a headless copy of the template prefix of its own, its
# resolution set through LogPixels, with a server of its own: the changed
# prefix is never shared with another test.
#   at-dpi.sh DPI TEMPLATE_PREFIX TEST_EXE WORK_DIR [ARGS...]
set -euo pipefail
dpi=$1 template=$2 exe=$3 work=$4
shift 4
export WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all} WINEPREFIX=$work/prefix
rm -rf "$work"; mkdir -p "$work"; cp -a "$template" "$WINEPREFIX"
trap 'wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
wineserver -w
wineserver -p
# The prefix's services start here, not holding the test's output open.
wine cmd /c exit >/dev/null 2>&1 || true
wine "$exe" "$@" 2>&1 | tr -d '\r'
