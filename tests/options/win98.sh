#!/usr/bin/env bash
# The options dialog's window tests once more as the 9x family: the A
# functions and code page 1251, in a fresh headless copy of the template.
#   win98.sh TEMPLATE_PREFIX TEST_EXE WORK_DIR
set -euo pipefail
template=$1 exe=$2 work=$3
export WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all} WINEPREFIX=$work/prefix
rm -rf "$work"; mkdir -p "$work"; cp -a "$template" "$WINEPREFIX"
trap 'wineserver -k 2>/dev/null || true' EXIT
wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
wine reg add "HKCU\\Software\\Wine\\AppDefaults\\$(basename "$exe")" /v Version /d win98 /f >/dev/null 2>&1
wineserver -w
env LC_ALL=ru_RU.UTF-8 wine "$exe" 2>&1 | tr -d '\r'
