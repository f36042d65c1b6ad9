#!/usr/bin/env bash
# End to end: the worm's file held open without delete sharing, in the
# window (E2E_MODE nt, or win98 with WININIT.INI). One press leaves row 2 for
# the restart: its sentence, the blue ball steady, the button disabled, the
# restart sentence with its link, which has the focus and is spoken, and the
# RunOnce value that starts the program once at the next logon. Enter on the
# link asks first; Enter again takes "No" and nothing restarts; "Yes" ends
# the session and restarts Wine, which deletes the file, and the program
# started again shows row 2 absent.
source "$(dirname "$0")/common.sh"

RESTART='Удаление завершится после перезагрузки компьютера. Перезагрузить сейчас'
PENDING='Вирусный файл CSRCS.exe будет удален при перезагрузке Windows'
QUESTION='Перезагрузить компьютер сейчас? Сохраните открытые документы: программы будут закрыты.'
RUNONCE='HKCU\Software\Microsoft\Windows\CurrentVersion\RunOnce'
W=$E2E_WORK

new_prefix "$W/prefix" null
as_mode
"$E2E_TOOLS/plant-infection" "$WINEPREFIX" "$E2E_PRODUCT"
hold_file
start_main first
watch_for 20 restart
remove_and_dump rtf_ResultRestart "$W/after.txt"
expect_line "$W/after.txt" "^rtf_StatusPending2 1 1 -2 $PENDING\$" "row 2 is not left for the restart"
for n in $VALUE_POSITIONS; do expect_line "$W/after.txt" "^rtf_StatusDel$n 1 " "row $n not removed"; done
expect_line "$W/after.txt" "^rtf_ResultRestart 1 1 -2 $RESTART\$" "rtf_ResultRestart"
! grep -q '^rtf_Result 1 \|^rtf_ResultFailed 1 ' "$W/after.txt" || fail "another closing message shows"
expect_line "$W/after.txt" '^btn_DelCSRCS 1 0 ' "the removal button is enabled"
expect_line "$W/after.txt" '^img_Indicator 1 1 4 ' "the verdict is not the blue ball, steady"
[ -e "$WINEPREFIX/drive_c/windows/system32/csrcs.exe" ] || fail "the held file is gone before the restart"
# wininit: the Windows directory's WININIT.INI, named in whatever case.
wininit() { find "$WINEPREFIX/drive_c/windows" -maxdepth 1 -iname wininit.ini; }
if [ "$E2E_MODE" = win98 ]; then
  [ -n "$(wininit)" ] && tr -d '\r' <"$(wininit)" | grep -qi '^NUL=.*csrcs' || fail "WININIT.INI names no deletion"
fi
wine reg query "$RUNONCE" /v Quellix 2>/dev/null | tr -d '\r' | grep -qF 'REG_SZ    "C:\Quellix\Quellix.exe"' ||
  fail "the RunOnce value: $(wine reg query "$RUNONCE" /v Quellix 2>&1 | tr -d '\r')"
[ "$(automate focus Tfrm_Main)" = rtf_ResultRestart ] || fail "the focus is on $(automate focus Tfrm_Main)"
stop_watch
tr -d '\r' <"$W/restart-events.txt" | grep -qx "alert|rtf_ResultRestart|$RESTART|alert" ||
  fail "the restart sentence was not spoken: $(tr -d '\r' <"$W/restart-events.txt" | grep '^alert' | tr '\n' ' ')"

# The link by keyboard: Enter asks; Enter again is the default "No".
automate keys Tfrm_Main enter
automate box-text Quellix 10 >"$W/box.txt" || fail "no question after Enter on the link"
grep -qxF "$QUESTION" "$W/box.txt" || fail "the question: $(tr '\n' ' ' <"$W/box.txt")"
automate keys '#32770' enter
gone_box() { ! automate box-text Quellix 0 >/dev/null 2>&1; }
wait_until 10 gone_box || fail "the question stays open"
automate wait-window Tfrm_Main 0 || fail "the window is gone after No"
[ -e "$WINEPREFIX/drive_c/windows/system32/csrcs.exe" ] || fail "No restarted something: the file is gone"
# Yes restarts Windows. As Windows ends every program first, the holder is
# ended by hand: Wine's restart ends only the session's windows.
wine taskkill /f /im automate.exe >/dev/null 2>&1 || true
automate keys Tfrm_Main enter
automate box-text Quellix 10 >/dev/null || fail "no question the second time"
automate box-yes Quellix
[ "$(wait_rc "$W/first.rc" 30)" = 0 ] || fail "the session's end did not end the program with code 0"
file_gone() { [ ! -e "$WINEPREFIX/drive_c/windows/system32/csrcs.exe" ]; }
wait_until 30 file_gone || fail "the file is still there after the restart"
if [ "$E2E_MODE" = win98 ]; then
  wininit_gone() { [ -z "$(wininit)" ]; }
  wait_until 30 wininit_gone || fail "WININIT.INI was not consumed"
fi
# What the start at the logon shows (wineboot runs no RunOnce): row 2 absent.
start_program "$W/again.rc"
automate wait-window Tfrm_Main 60 || fail "the main window did not open after the restart"
automate dump Tfrm_Main >"$W/again.txt"
expect_line "$W/again.txt" '^rtf_StatusOff2 1 ' "row 2 is not absent after the restart"
close_main again  # the prefix kept only when a check failed
echo "pending ($E2E_MODE): ok"
