#!/usr/bin/env bash
# End to end: the captions that come from the program's file name read right
# whatever the system's code page. A copy named Очистка.exe on a system whose
# ANSI code page is 1252 (which has no Cyrillic letters, so the ANSI name
# reads "???????"): the error report's caption and the taskbar button show
# "Очистка", the second copy's box "Повторный запуск программы Очистка.exe",
# and the program's Russian texts read right beside them.
source "$(dirname "$0")/common.sh"
export LC_ALL=C.UTF-8  # code page 1252 in Wine, and Cyrillic file names on the Linux side

new_prefix "$E2E_WORK/prefix" null
[ "$(automate acp)" = 1252 ] || fail "the ANSI code page here is $(automate acp), not 1252"
install_program
mv "$PROGRAM_DIR/Quellix.exe" "$PROGRAM_DIR/Очистка.exe"
PROGRAM='C:\Quellix\Очистка.exe'
# A trace value of a number type: the start-up scan reports it in the error box.
wine reg add 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Run' /v cftm /t REG_DWORD /d 1 /f >/dev/null 2>&1

start_program "$E2E_WORK/first.rc"
# The only box of this prefix; its caption has no ASCII ending to look for.
automate box-text '' 60 >"$E2E_WORK/error-box.txt" || fail "no error box at start"
printf '%s\n' 'Очистка' "Invalid data type for 'cftm'." >"$E2E_WORK/error-expected.txt"
diff -u "$E2E_WORK/error-expected.txt" "$E2E_WORK/error-box.txt" || fail "the error box differs"
automate box-ok ''
automate wait-window Tfrm_Main 60 || fail "the main window did not open"
[ "$(automate taskbar Tfrm_Main)" = Очистка ] || fail "the taskbar shows: $(automate taskbar Tfrm_Main | tr '\n' '|')"
[ "$(automate caption Tfrm_Main)" = Quellix ] || fail "the caption is $(automate caption Tfrm_Main)"

second_copy_refused Очистка.exe .exe

automate close Tfrm_Main
[ "$(wait_rc "$E2E_WORK/first.rc" 30)" = 0 ] || fail "the program did not end with code 0"
wineserver -k 2>/dev/null || true
rm -rf "$WINEPREFIX"
echo "captions under code page 1252: ok"
