#!/usr/bin/env bash
# End to end: what the real Quellix.exe says after a removal, and its keyboard.
#  - A partial infection (process, file and Shell only) cleaned: a steady green
#    ball, the button disabled, the closing message.
#  - A file of two names, which the removal refuses to touch: its row stays
#    found, the failure sentence takes the closing message's place, the button
#    stays enabled; a second press once it has one name removes it.
#  - Keys through the system's input: the focus starts on the first found
#    sentence, Tab and Shift+Tab go through the buttons and the shown links in
#    reading order, Enter opens a focused link, the focus comes back where it
#    was, Space presses the focused button.
#  - A renamed copy: its taskbar button shows its own file name, the window
#    caption stays "Quellix".
source "$(dirname "$0")/common.sh"

REMOVED='Вирус удален. Для проверки перезапустите программу!'
# Wine runs every process elevated: no advice to start as administrator.
FAILED='Удалены не все следы вируса. Перезагрузите компьютер и повторите удаление.'
# The partial infection: the process, the file and the Shell, no autostart value.
PROCESS=$(trace_at process) FILE=$(trace_at file) SHELL_VALUE=$(trace_at shell)
RUN_VALUES=$(for p in $VALUE_POSITIONS; do case ${TRACE_KIND[p]} in value) printf '%s ' "$p" ;; esac; done)
PARTIAL="$PROCESS $FILE $SHELL_VALUE"
delete_run_values() {
  local p
  for p in $RUN_VALUES; do wine reg delete "$(reg_key "$p")" /v "${TRACE_NAME[p]}" /f >/dev/null 2>&1; done
}

# ---- a partial infection cleaned
new_prefix "$E2E_WORK/partial" null
"$E2E_TOOLS/plant-infection" "$WINEPREFIX" "$E2E_PRODUCT"
delete_run_values
start_main partial
automate dump Tfrm_Main >"$E2E_WORK/partial-before.txt"
for n in $PARTIAL; do expect_line "$E2E_WORK/partial-before.txt" "^rtf_StatusOn$n 1 " "partial: row $n not found"; done
for n in $RUN_VALUES; do expect_line "$E2E_WORK/partial-before.txt" "^rtf_StatusOff$n 1 " "partial: row $n not absent"; done
automate click Tfrm_Main btn_DelCSRCS
automate wait-visible Tfrm_Main rtf_Result 60 || fail "partial: no closing message"
rows_removed() {
  automate dump Tfrm_Main >"$E2E_WORK/partial-after.txt"
  local n
  for n in $PARTIAL; do grep -q "^rtf_StatusDel$n 1 " "$E2E_WORK/partial-after.txt" || return 1; done
}
wait_until 20 rows_removed || true
for n in $PARTIAL; do
  expect_line "$E2E_WORK/partial-after.txt" "^rtf_StatusDel$n 1 " "partial: row $n not removed"
done
expect_line "$E2E_WORK/partial-after.txt" "^rtf_Result 1 1 -2 $REMOVED\$" "partial: rtf_Result"
# Never shown, the failure sentence has no window (made when first shown).
! grep -q '^rtf_ResultFailed ' "$E2E_WORK/partial-after.txt" || fail "partial: the failure sentence shows"
expect_line "$E2E_WORK/partial-after.txt" '^btn_DelCSRCS 1 0 ' "partial: the removal button is still enabled"
# Steady: the green ball stays shown over three blink periods.
for _ in $(seq 15); do
  verdict=$(automate dump Tfrm_Main | grep '^img_Indicator ' || true)
  [ "$verdict" = 'img_Indicator 1 1 5 ' ] || fail "partial: the verdict is not a steady green ball: $verdict"
  sleep 0.1
done
worm_running && fail "partial: the worm still runs"
[ ! -e "$WINEPREFIX/drive_c/windows/system32/csrcs.exe" ] || fail "partial: the worm's file is still there"
close_main partial
echo "partial infection: ok"

# ---- a file of two names, which the removal refuses to touch, the process
# ended by hand: the file's row stays found, every registry row is removed
new_prefix "$E2E_WORK/held" null
"$E2E_TOOLS/plant-infection" "$WINEPREFIX" "$E2E_PRODUCT"
refuse_file
start_main held
remove_and_dump rtf_ResultFailed "$E2E_WORK/held-after.txt" held
expect_line "$E2E_WORK/held-after.txt" "^rtf_StatusOn$FILE 1 " "held: the file's row does not stay found"
for n in $VALUE_POSITIONS; do expect_line "$E2E_WORK/held-after.txt" "^rtf_StatusDel$n 1 " "held: row $n not removed"; done
expect_line "$E2E_WORK/held-after.txt" "^rtf_ResultFailed 1 1 -2 $FAILED\$" "held: rtf_ResultFailed"
! grep -q '^rtf_Result 1 ' "$E2E_WORK/held-after.txt" || fail "held: the removed message shows"
expect_line "$E2E_WORK/held-after.txt" '^btn_DelCSRCS 1 1 ' "held: the removal button is not enabled"
expect_line "$E2E_WORK/held-after.txt" '^img_Indicator . 1 3 ' "held: the verdict is not the red ball"
[ -e "$WINEPREFIX/drive_c/windows/system32/csrcs.exe" ] || fail "held: the refused file was deleted"
# Left untouched, not overwritten before the refusal: another name of a
# file may be any file of the user's.
cmp -s "$WINEPREFIX/drive_c/windows/system32/csrcs.second" "$E2E_PRODUCT/tools/standin.exe" ||
  fail "held: the refused file's bytes were changed"
# One name again: another press removes it and the closing message turns round.
drop_second_name
remove_and_dump rtf_Result "$E2E_WORK/held-again.txt" "held, the second press"
expect_line "$E2E_WORK/held-again.txt" "^rtf_StatusDel$FILE 1 " "held: the file's row not removed on the second press"
expect_line "$E2E_WORK/held-again.txt" '^rtf_ResultFailed 0 ' "held: the failure sentence still shows"
expect_line "$E2E_WORK/held-again.txt" '^btn_DelCSRCS 1 0 ' "held: the removal button is still enabled"
[ ! -e "$WINEPREFIX/drive_c/windows/system32/csrcs.exe" ] || fail "held: the file is still there"
close_main held
echo "held file: ok"

# ---- keys through the system's input, on a partial infection (the
# autostart values absent, so their links are hidden and Tab passes them by)
new_prefix "$E2E_WORK/keys" null
"$E2E_TOOLS/plant-infection" "$WINEPREFIX" "$E2E_PRODUCT"
delete_run_values
install_program
cp "$E2E_DIST/Quellix.chm" "$PROGRAM_DIR/"
start_program "$E2E_WORK/keys.rc"
automate wait-window Tfrm_Main 60 || fail "keys: the main window did not open"
focus_is() {
  local seen
  for _ in $(seq 100); do seen=$(automate focus Tfrm_Main); [ "$seen" = "$1" ] && return 0; sleep 0.1; done
  fail "keys: $2: the focus is on $seen, not $1"
}
# Reading order: down the results to the removal button, then down the service column.
ORDER=(rtf_StatusOn$PROCESS rtf_StatusOn$FILE rtf_StatusOn$SHELL_VALUE btn_DelCSRCS btn_Option lbl_IHelp lbl_agURL
       lbl_agMail)
focus_is rtf_StatusOn1 "at start"
for n in "${ORDER[@]:1}" rtf_StatusOn1; do automate keys Tfrm_Main tab; focus_is "$n" "after Tab"; done
for (( i = ${#ORDER[@]} - 1; i >= 0; i-- )); do
  automate keys Tfrm_Main shift+tab; focus_is "${ORDER[$i]}" "after Shift+Tab"
done
# Enter on the focused found sentence opens its help; back from the viewer,
# the focus is where it was.
automate keys Tfrm_Main enter
automate wait-window 'HH Parent' 30 || fail "keys: Enter on rtf_StatusOn1 opened no help viewer"
automate close 'HH Parent'
for _ in $(seq 50); do automate wait-window 'HH Parent' 0 2>/dev/null || break; sleep 0.1; done
focus_is rtf_StatusOn1 "back from the help viewer"
# The manual window by keyboard: with Alt as well nothing opens; Shift+Ctrl+F10
# opens it with the focus in the field; Tab twice reaches "Выгрузить из
# памяти", Enter presses it, Esc closes the window.
automate keys Tfrm_Main shift+ctrl+alt+f10
sleep 0.5
automate wait-window Tfrm_Debug 0 2>/dev/null && fail "keys: Shift+Ctrl+Alt+F10 opened the manual window"
automate keys Tfrm_Main shift+ctrl+f10
automate wait-window Tfrm_Debug 30 || fail "keys: Shift+Ctrl+F10 did not open the manual window"
focus_is mtd_Signatur "in the manual window"
automate keys Tfrm_Debug tab tab; focus_is btn_KillTask "after Tab twice in the manual window"
automate keys Tfrm_Debug enter
for _ in $(seq 100); do worm_running || break; sleep 0.1; done
worm_running && fail "keys: Enter on btn_KillTask left the worm running"
automate wait-visible Tfrm_Main rtf_StatusDel1 30 || fail "keys: row 1 does not show the kill"
automate keys Tfrm_Debug esc
window_gone Tfrm_Debug "keys: Esc did not close the manual window"
# Back in the main window, the focus passed on from the hidden first sentence.
focus_is rtf_StatusOn2 "back from the manual window"
automate keys Tfrm_Main tab tab; focus_is btn_DelCSRCS "before Enter"
automate keys Tfrm_Main enter
automate wait-visible Tfrm_Main rtf_Result 60 || fail "keys: Enter on btn_DelCSRCS did not remove"
automate dump Tfrm_Main >"$E2E_WORK/keys-after.txt"
expect_line "$E2E_WORK/keys-after.txt" '^btn_DelCSRCS 1 0 ' "keys: the removal button is still enabled"
focus_is rtf_Result "after the removal"
automate keys Tfrm_Main shift+tab;  focus_is lbl_agMail "after Shift+Tab with no found sentence left"
automate keys Tfrm_Main tab;        focus_is rtf_Result "after Tab round the service column"
automate keys Tfrm_Main tab;        focus_is btn_Option "after Tab from the closing message"
# The options dialog by its access key (Alt+Н, the Y key), its autostart box
# by Alt+З (P), then Enter is Ok and writes the file.
automate keys Tfrm_Main alt+y
automate wait-window Tfrm_Options 30 || fail "keys: Alt+Н did not open the options dialog"
focus_is chk_LoadWindows "in the options dialog"
automate keys Tfrm_Options alt+p enter
window_gone Tfrm_Options "keys: Enter did not close the options dialog"
grep -q '^Windows=1' "$PROGRAM_DIR/Quellix.ini" || fail "keys: Enter did not save the ticked box: $(cat "$PROGRAM_DIR/Quellix.ini" 2>&1)"
cp "$PROGRAM_DIR/Quellix.ini" "$E2E_WORK/keys-saved.ini"
# Again, the automatic exit ticked by Alt+А (F), the field reached by Alt+ч
# (X), then Esc is Отмена: nothing written.
automate keys Tfrm_Main alt+y
automate wait-window Tfrm_Options 30 || fail "keys: Alt+Н did not open the options dialog again"
automate keys Tfrm_Options alt+f alt+x; focus_is ted_TimeExit "after Alt+ч"
automate keys Tfrm_Options esc
window_gone Tfrm_Options "keys: Esc did not close the options dialog"
cmp -s "$PROGRAM_DIR/Quellix.ini" "$E2E_WORK/keys-saved.ini" || fail "keys: Esc wrote the settings file"
focus_is btn_Option "back from the dialog"
close_main keys
echo "keys: ok"

# ---- a renamed copy on the taskbar
new_prefix "$E2E_WORK/renamed" null
install_program
cp "$E2E_DIST/Quellix.exe" "$PROGRAM_DIR/Cleaner.exe"
PROGRAM='C:\Quellix\Cleaner.exe'
start_program "$E2E_WORK/renamed.rc"
automate wait-window Tfrm_Main 60 || fail "renamed: the main window did not open"
[ "$(automate taskbar Tfrm_Main)" = Cleaner ] || fail "renamed: the taskbar shows: $(automate taskbar Tfrm_Main | tr '\n' '|')"
[ "$(automate caption Tfrm_Main)" = Quellix ] || fail "renamed: the caption is $(automate caption Tfrm_Main)"
# Minimising goes to the taskbar button; restoring it brings the window back.
shown_is() {
  local seen
  for _ in $(seq 100); do seen=$(automate shown Tfrm_Main); [ "$seen" = "$1" ] && return 0; sleep 0.1; done
  fail "renamed: $2: $seen"
}
shown_is 'window 1 owner 1' "as started"
automate minimize Tfrm_Main
shown_is 'window 0 owner 1 iconic' "minimised"
automate restore-owner Tfrm_Main
shown_is 'window 1 owner 1' "restored"
focus_is btn_Option "restored"
close_main renamed
echo "outcomes end to end: ok"
