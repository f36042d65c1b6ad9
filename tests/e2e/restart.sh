#!/usr/bin/env bash
# End to end: the failure sentence's link when the program runs without the
# administrator's rights (the build of tests/e2e/limited_token.cpp; Wine
# itself runs every process elevated, and its "runas" simply starts the
# program). Under an Xvfb of its own, so that the link's words can be found
# by their colour on the screen:
#  - the sentence shows "от имени администратора" blue and underlined:
#    build/screenshot-removal-failed-link.png;
#  - a click on its black words does nothing;
#  - a click on the blue words starts the program again: this copy ends with
#    code 0 and exactly one main window is left, the new copy's, which the
#    guard did not refuse and which now holds it (a further start is refused).
source "$(dirname "$0")/common.sh"

start_xvfb
HOLDER=
stop_all() {
  if [ -n "$HOLDER" ]; then kill "$HOLDER" 2>/dev/null || true; fi
  wineserver -k 2>/dev/null || true
  kill "$XVFB" 2>/dev/null || true
}
trap stop_all EXIT

new_prefix "$E2E_WORK/restart"
trap stop_all EXIT
"$E2E_TOOLS/plant-infection" "$WINEPREFIX" "$E2E_PRODUCT"
# The worm ended and its file given a second name: the removal refuses to
# touch it, so the failure sentence shows.
refuse_file

PROGRAM_DIR=$WINEPREFIX/drive_c/Quellix
mkdir -p "$PROGRAM_DIR"
cp "$E2E_LIMITED" "$PROGRAM_DIR/Quellix.exe"
PROGRAM='C:\Quellix\Quellix.exe'
start_program "$E2E_WORK/first.rc"
automate wait-window Tfrm_Main 60 || fail "the main window did not open"
automate pointer 1020 760
automate click Tfrm_Main btn_DelCSRCS
automate wait-visible Tfrm_Main rtf_ResultFailed 60 || fail "no failure sentence"
automate painted Tfrm_Main 5 || fail "the window is not drawn"

snap removal-failed-link
shot=$E2E_SHOTS/screenshot-removal-failed-link.png
read -r x y w h < <(automate rect Tfrm_Main rtf_ResultFailed) || fail "no rtf_ResultFailed"
# The label's pixels, "x y r g b" in its client coordinates.
/usr/bin/convert "$shot" -crop "${w}x${h}+${x}+${y}" +repage -depth 8 txt:- |
  sed -n 's/^\([0-9]*\),\([0-9]*\): *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3 \4 \5/p' >"$E2E_WORK/pixels.txt"
# pick FILTER: the first pixel in reading order that FILTER (awk, on r g b) takes.
pick() { awk "{ r = \$3; g = \$4; b = \$5 } $1 { print \$1, \$2; exit }" "$E2E_WORK/pixels.txt"; }
blue=$(pick 'r == 0 && g == 0 && b == 255')
black=$(pick 'r < 80 && g < 80 && b < 80')
red=$(pick 'r == 255 && g == 0 && b == 0')
[ -n "$blue" ] || fail "the link's words are not blue"
[ -n "$red" ] || fail "the sentence's first words are not red"
[ -n "$black" ] || fail "the sentence has no black words"
echo "blue at $blue, black at $black, red at $red"

first=$(automate windows Tfrm_Main)
[ "$(echo "$first" | wc -l)" = 1 ] || fail "not one main window at the start: $first"

# Off the link: nothing happens.
automate click-at Tfrm_Main rtf_ResultFailed $black
sleep 1  # what a click on the link does is done by now (it takes well under a second)
[ "$(automate windows Tfrm_Main)" = "$first" ] || fail "a click beside the link changed the windows"
[ ! -s "$E2E_WORK/first.rc" ] || fail "a click beside the link ended the program"

# On the link: the new copy starts and this one ends.
automate click-at Tfrm_Main rtf_ResultFailed $blue
[ "$(wait_rc "$E2E_WORK/first.rc" 30)" = 0 ] || fail "the first copy did not end with code 0"
main_shown() { [ -n "$(automate windows Tfrm_Main 2>/dev/null || true)" ]; }
main_gone() { ! main_shown; }
wait_until 30 main_shown || fail "no main window after the restart"
sleep 1  # a second window or a refusal box would be up by now
now=$(automate windows Tfrm_Main)
[ "$(echo "$now" | wc -l)" = 1 ] || fail "not exactly one main window after the restart: $now"
[ "$now" != "$first" ] || fail "the main window left is the first copy's"
automate box-text Quellix.exe 0 >/dev/null 2>&1 && fail "the new copy was refused"
echo "restarted: process $first ended, $now shows the only main window"

# The new copy holds the guard: one more start is refused. (The box is found
# by the ASCII end of its caption: the tool's arguments are ASCII.)
start_program "$E2E_WORK/third.rc"
automate box-text Quellix.exe 30 >/dev/null || fail "a third start was not refused"
automate box-ok Quellix.exe
[ "$(wait_rc "$E2E_WORK/third.rc" 30)" = 0 ] || fail "the refused start did not end with code 0"
[ "$(automate windows Tfrm_Main)" = "$now" ] || fail "the refused start changed the windows"

automate close Tfrm_Main
wait_until 30 main_gone || fail "the new copy did not close"
stop_all
trap - EXIT
rm -rf "$WINEPREFIX"
echo "restart as administrator: ok"
