#!/usr/bin/env bash
# End to end: a value of another type at a trace's name (a REG_DWORD, which
# any program can write) is not the worm's. For each of the five values in
# turn, on an infected prefix: the window opens with its rows and no error
# box, that row absent and the six others found; one press removes the six,
# says so, and leaves the odd value as it was.
source "$(dirname "$0")/common.sh"

REMOVED='Вирус удален. Для проверки перезапустите программу!'
POLICY='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Policies\Explorer\Run'
VALUES=("$POLICY|csrcs|3" "$POLICY|cftm|4"
        'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Run|cftm|5'
        'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\RunServices|cftm|6'
        'HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion\Winlogon|Shell|7')

# rows NAME ROW OTHERS: the dump NAME shows row ROW absent and every other
# row in the label OTHERS (On found, Del removed).
rows() {
  local n
  automate dump Tfrm_Main >"$E2E_WORK/$1.txt"
  for n in $TRACE_POSITIONS; do
    if [ "$n" = "$2" ]; then
      grep -q "^rtf_StatusOff$n 1 " "$E2E_WORK/$1.txt" || fail "$1: row $n is not shown absent"
    else
      grep -q "^rtf_Status$3$n 1 " "$E2E_WORK/$1.txt" || fail "$1: row $n is not rtf_Status$3"
    fi
  done
}

new_prefix "$E2E_WORK/prefix" null
install_program
for entry in "${VALUES[@]}"; do
  IFS='|' read -r key name row <<<"$entry"
  case=$name-$row
  "$E2E_TOOLS/plant-infection" "$WINEPREFIX" "$E2E_PRODUCT"
  wine reg add "$key" /v "$name" /t REG_DWORD /d 7 /f >/dev/null 2>&1 || fail "$case: reg add"
  start_program "$E2E_WORK/$case.rc"
  automate wait-window Tfrm_Main 60 || fail "$case: the main window did not open"
  # An error of the scan would have been reported before the window showed.
  ! automate box-text Quellix 0 >"$E2E_WORK/$case-box.txt" 2>/dev/null ||
    fail "$case: an error box: $(tr '\n' ' ' <"$E2E_WORK/$case-box.txt")"
  rows "$case-found" "$row" On
  automate click Tfrm_Main btn_DelCSRCS
  automate wait-visible Tfrm_Main rtf_Result 60 || fail "$case: no closing message after the removal"
  # The closing sentence shows before the rows change (the focus moves once).
  automate painted Tfrm_Main 30 || fail "$case: the window is not drawn after the removal"
  rows "$case-removed" "$row" Del
  grep -q "^rtf_Result 1 1 -2 $REMOVED\$" "$E2E_WORK/$case-removed.txt" || fail "$case: rtf_Result"
  worm_running && fail "$case: the worm still runs"
  [ ! -e "$WINEPREFIX/drive_c/windows/system32/csrcs.exe" ] || fail "$case: the worm's file is still there"
  wine reg query "$key" /v "$name" 2>/dev/null | tr -d '\r' | grep -q "REG_DWORD *0x7\$" ||
    fail "$case: the odd value did not stay as it was"
  automate close Tfrm_Main
  [ "$(wait_rc "$E2E_WORK/$case.rc" 30)" = 0 ] || fail "$case: the program did not end with code 0"
  wine reg delete "$key" /v "$name" /f >/dev/null 2>&1 || fail "$case: reg delete"
  echo "$case: the odd value absent, the six others found and removed"
done
wineserver -k 2>/dev/null || true
rm -rf "$WINEPREFIX"  # kept only when a check failed
echo "a value of another type: ok"
