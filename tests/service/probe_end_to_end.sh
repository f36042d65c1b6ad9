#!/usr/bin/env bash
# The Windows probe end to end, on a fresh copy of the template prefix: the
# stand-in infection planted, the scan finds every trace, the removal
# removes every one, the next scan finds none. Once in the NT mode and once
# in Windows 98 mode.
#   probe_end_to_end.sh WINEROOT PRODUCT_BUILD HELPER_EXE SOURCE_ROOT
set -euo pipefail
wineroot=$1 product=$2 helper=$3 source=$4
source "$source/tests/e2e/traces.sh"
[ -f "$wineroot/template/.quellix-ready" ] && [ -x "$product/tools/standin.exe" ] || exit 77

work=$(mktemp -d "$wineroot/service-probe.XXXXXX")
prefix=$work/prefix
export WINEPREFIX=$prefix TMPDIR=$work WINEARCH=win32 WINEDEBUG=-all
cleanup() { wineserver -k 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
"$source/tools/prefix" copy "$wineroot/template" "$prefix"
wineserver -p
wine cmd /c exit </dev/null >/dev/null 2>&1 || true

failures=0
check() {  # what expected actual
  if [ "$2" = "$3" ]; then echo "ok   $1: $3"; else echo "FAIL $1: expected [$2], got [$3]"; failures=$((failures + 1)); fi
}
helper() {
  rm -f "$prefix/drive_c/result.txt"
  wine "$helper" "$1" 'C:\result.txt' </dev/null >/dev/null 2>&1 || true
  cat "$prefix/drive_c/result.txt" 2>/dev/null || true
}
shell_value() {
  wine reg query 'HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion\Winlogon' /v Shell </dev/null >"$prefix/q.txt" 2>&1 || true
  tr -d '\r' <"$prefix/q.txt" | sed -n 's/^ *Shell *\(REG_[A-Z_]*\) *\(.*\)$/\1 \2/p'
}
worm_running() {
  for pid in $(pgrep -f 'system32.csrcs\.exe' || true); do
    grep -qsxzF "WINEPREFIX=$prefix" "/proc/$pid/environ" && { echo yes; return; }
  done
  echo no
}

for mode in nt win98; do
  if [ $mode = win98 ]; then
    wine reg add 'HKCU\Software\Wine\AppDefaults\service_helper.exe' /v Version /d win98 /f </dev/null >/dev/null 2>&1
  fi
  "$source/tools/plant-infection" "$prefix" "$product"
  check "$mode: scan of the planted infection" "$(sig_all 1)" "$(helper scan)"
  check "$mode: removal" "$(sig_all 1) $(sig_all 2)" "$(helper remove)"
  check "$mode: scan after the removal" "$(sig_all 0)" "$(helper scan)"
  check "$mode: the worm's process" no "$(worm_running)"
  check "$mode: the worm's file" no "$([ -e "$prefix/drive_c/windows/system32/csrcs.exe" ] && echo yes || echo no)"
  check "$mode: Shell" "REG_SZ Explorer.exe" "$(shell_value)"
done
[ $failures = 0 ]
