#!/usr/bin/env bash
# End to end: the real Quellix.exe on a prefix with the stand-in infection.
# A right-button release with Shift and Ctrl on the verdict picture opens the
# manual removal window (any other release does not); its steps end the worm
# and delete its file, which the main window's rows then show; each registry
# button walks the system's registry editor to its key, from wherever the
# editor stands.
source "$(dirname "$0")/../e2e/common.sh"

debug_automate() {
  local rc=0
  wine "$E2E_DEBUG_AUTOMATE" "$@" | tr -d '\r' || rc=$?
  return $rc
}

new_prefix "$E2E_WORK/prefix" null
"$E2E_TOOLS/plant-infection" "$WINEPREFIX" "$E2E_PRODUCT"
install_program
start_program "$E2E_WORK/main.rc"
automate wait-window Tfrm_Main 60 || fail "the main window did not open"

for release in "right none" "right ctrl" "right shift" "left shift+ctrl" "middle shift+ctrl"; do
  debug_automate release $release || fail "no verdict picture"
done
sleep 1
automate wait-window Tfrm_Debug 0.1 2>/dev/null && fail "a release other than right with Shift+Ctrl opened the window"

debug_automate release right shift+ctrl
automate wait-window Tfrm_Debug 30 || fail "the gesture did not open the manual removal window"
automate dump Tfrm_Debug >"$E2E_WORK/debug.txt"
grep -qx 'btn_Refresh 1 1 -2 &Ручной запуск поиска CSRCS' "$E2E_WORK/debug.txt" || fail "btn_Refresh: $(cat "$E2E_WORK/debug.txt")"
grep -qx "mtd_Signatur 1 1 -2 $(sig_all 0)" "$E2E_WORK/debug.txt" || fail "mtd_Signatur: $(grep mtd_ "$E2E_WORK/debug.txt")"
grep -qx 'chk_KillTask 1 0 -2 ' "$E2E_WORK/debug.txt" || fail "chk_KillTask: $(grep chk_Kill "$E2E_WORK/debug.txt")"

automate click Tfrm_Debug btn_KillTask
for _ in $(seq 100); do worm_running || break; sleep 0.1; done
worm_running && fail "the worm's process still runs"
automate wait-visible Tfrm_Main rtf_StatusDel1 30 || fail "row 1 does not show the removal"
automate click Tfrm_Debug btn_DeleteFile
for _ in $(seq 100); do [ -e "$WINEPREFIX/drive_c/windows/system32/csrcs.exe" ] || break; sleep 0.1; done
[ ! -e "$WINEPREFIX/drive_c/windows/system32/csrcs.exe" ] && [ ! -e "$WINEPREFIX/drive_c/windows/system32/CSRCS.EXE" ] ||
  fail "the worm's file is still there"
automate wait-visible Tfrm_Main rtf_StatusDel2 30 || fail "row 2 does not show the removal"
automate dump Tfrm_Debug >"$E2E_WORK/steps.txt"
grep -q '^chk_KillTask 1 0 ' "$E2E_WORK/steps.txt" || fail "no chk_KillTask"
automate dump Tfrm_Main >"$E2E_WORK/main.txt"
grep -q '^rtf_StatusOn3 1 ' "$E2E_WORK/main.txt" || fail "row 3 changed"

walk() {
  automate click Tfrm_Debug "$1"
  debug_automate regedit-key "$2" 60 >"$E2E_WORK/walk.txt" || fail "$1 left the editor at $(cat "$E2E_WORK/walk.txt")"
}
# btn_RegEdit7's key is out of reach here: Wine's tree view drops a typed
# blank, so "Windows NT" cannot be typed (the registry editor's own tests say so).
walk btn_RegEdit3 'HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Policies\Explorer\Run'
walk btn_RegEdit5 'HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Run'
walk btn_RegEdit4 'HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Policies\Explorer\Run'
walk btn_RegEdit6 'HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\RunServices'

wine taskkill /im regedit.exe >/dev/null 2>&1 || true
automate close Tfrm_Main
[ "$(wait_rc "$E2E_WORK/main.rc" 30)" = 0 ] || fail "the program did not end with code 0"
wineserver -k 2>/dev/null || true
rm -rf "$WINEPREFIX"  # 600 MB; kept only when a check failed
echo "manual removal window end to end: ok"
