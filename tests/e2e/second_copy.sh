#!/usr/bin/env bash
# End to end: a second start while the first copy runs shows the guard's box.
# While that box is still open the first copy ends; a third start must then
# run normally, since the refused copy let go of the guard's event.
source "$(dirname "$0")/common.sh"

new_prefix "$E2E_WORK/prefix" null
install_program

start_program "$E2E_WORK/first.rc"
automate wait-window Tfrm_Main 60 || fail "the main window did not open"

second_copy_box Quellix.exe

automate close-shown Tfrm_Main
[ "$(wait_rc "$E2E_WORK/first.rc" 30)" = 0 ] || fail "the first copy did not end with code 0"
[ ! -s "$E2E_WORK/second.rc" ] || fail "the second copy ended before its box was closed"

start_program "$E2E_WORK/third.rc"
automate wait-window Tfrm_Main 30 || fail "the third start was refused while the second copy's box was open"
[ ! -s "$E2E_WORK/third.rc" ] || fail "the third copy ended"

automate close-shown Tfrm_Main
[ "$(wait_rc "$E2E_WORK/third.rc" 30)" = 0 ] || fail "the third copy did not end with code 0"
automate box-ok ' Quellix.exe'
[ "$(wait_rc "$E2E_WORK/second.rc" 30)" = 0 ] || fail "the second copy did not end with code 0 after its box"
echo "ok"
