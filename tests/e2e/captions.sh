#!/usr/bin/env bash
# End to end: the captions that come from the program's file name read right
# whatever the system's code page. A copy named Очистка.exe on a system whose
# ANSI code page is 1252 (which has no Cyrillic letters, so the ANSI name
# reads "???????"): the error report's caption (a settings file that cannot
# be written) and the taskbar button show
# "Очистка", the second copy's box "Повторный запуск программы Очистка.exe",
# and the program's Russian texts read right beside them.
source "$(dirname "$0")/common.sh"
export LC_ALL=C.UTF-8  # code page 1252 in Wine, and Cyrillic file names on the Linux side

new_prefix "$E2E_WORK/prefix" null
[ "$(automate acp)" = 1252 ] || fail "the ANSI code page here is $(automate acp), not 1252"
install_program
mv "$PROGRAM_DIR/Quellix.exe" "$PROGRAM_DIR/Очистка.exe"
PROGRAM='C:\Quellix\Очистка.exe'
# A folder where the settings file goes: saving the options fails, and the
# error report shows it.
mkdir "$PROGRAM_DIR/Quellix.ini"

start_program "$E2E_WORK/first.rc"
automate wait-window Tfrm_Main 60 || fail "the main window did not open"
automate keys Tfrm_Main alt+y
automate wait-window Tfrm_Options 30 || fail "the options dialog did not open"
automate keys Tfrm_Options enter
# The only box of this prefix; its caption has no ASCII ending to look for.
automate box-text '' 60 >"$E2E_WORK/error-box.txt" || fail "no error box when the options are saved"
printf '%s\n' 'Очистка' 'Unable to write to C:\Quellix\Quellix.ini.' >"$E2E_WORK/error-expected.txt"
diff -u "$E2E_WORK/error-expected.txt" "$E2E_WORK/error-box.txt" || fail "the error box differs"
automate box-ok ''
for _ in $(seq 200); do automate wait-window Tfrm_Options 0 2>/dev/null || break; sleep 0.1; done
[ "$(automate taskbar Tfrm_Main)" = Очистка ] || fail "the taskbar shows: $(automate taskbar Tfrm_Main | tr '\n' '|')"
[ "$(automate caption Tfrm_Main)" = Quellix ] || fail "the caption is $(automate caption Tfrm_Main)"

second_copy_refused Очистка.exe .exe

close_main first
echo "captions under code page 1252: ok"
