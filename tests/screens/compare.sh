#!/usr/bin/env bash
# Nothing changes on screen: the real program's windows at E2E_MODE dpi (96
# or 144), each compared pixel for pixel with its picture in
# tests/fixtures/screens/<dpi>/:
#   clean     the main window after start on a clean prefix
#   infected  the same on an infected prefix
#   options   the options dialog over it
#   debug     the manual removal window over it
#   removed   the main window after "Удалить CSRCS"
# The whole screen is compared, so a window that moves counts as a change.
#
# What legitimately varies is held still instead of masked: the blinking
# verdict picture is shot only in its shown phase (and shot again when it
# turned during the shot or the shot differs), the caret does not blink (a blink rate of -1), the
# pointer is off the windows, the automatic exit is off (the default), so no
# seconds count down, and no window shows a clock. Nothing is masked.
#
# A change on purpose: make the pictures anew from the changed program,
# look at them, and commit them with the change:
#   QUELLIX_SCREENS_WRITE=1 ./quellix test tests/screens
# A failing comparison leaves build/screens-<dpi>-<name>.png (the shot) and
# build/screens-<dpi>-<name>-diff.png (the differing pixels in red).
source "$E2E_COMMON"

DPI=$E2E_MODE
REFS=$(cd "$(dirname "$0")/.." && pwd)/fixtures/screens/$DPI
mkdir -p "$REFS"

start_xvfb 1280x1024
stop_all() { wineserver -k 2>/dev/null || true; kill "$XVFB" 2>/dev/null || true; }
trap stop_all EXIT

gone() {
  for _ in $(seq 200); do automate wait-window "$1" 0 2>/dev/null || return 0; sleep 0.1; done
  fail "$1 is still shown"
}

# grep reads all of the dump: with -q it could end the pipe early, which
# pipefail reports as a failure.
indicator_shown() { automate dump Tfrm_Main | grep '^img_Indicator 1 ' >/dev/null; }

# shoot NAME [blinks]: the screen into $E2E_WORK/NAME.png; with "blinks" in
# the verdict picture's shown phase (it turns every half second): a moment
# after it turned visible, as Wine's drawing reaches the X server a little
# later than the window is painted; false when it was no longer visible
# after the shot.
shoot() {
  if [ "${2:-}" = blinks ]; then
    for _ in $(seq 40); do indicator_shown || break; sleep 0.05; done
    automate wait-visible Tfrm_Main img_Indicator 5 || fail "$1: the verdict picture never shows"
  fi
  automate painted Tfrm_Main 5 || fail "$1: the window is not drawn"
  [ "${2:-}" != blinks ] || sleep 0.15
  /usr/bin/import -display "$DISPLAY" -window root "$E2E_WORK/$1.png" || fail "$1: import failed"
  [ "${2:-}" != blinks ] || indicator_shown
}

FAILED=()
# check NAME [blinks]: the shot against its picture, or the picture made
# anew. On a loaded machine the blinking picture may still turn, or not yet
# be drawn, at the shot, and a hover look may linger a moment after the
# pointer left: a shot that differs is taken again, up to twelve times, and
# the one that matches counts (a real change matches none).
check() {
  local ref=$REFS/$1.png out=$E2E_SHOTS/screens-$DPI-$1 differ=none shown
  rm -f "$out.png" "$out-diff.png"
  for _ in $(seq 12); do
    shown=1
    shoot "$@" || shown=0
    if [ "${QUELLIX_SCREENS_WRITE:-}" = 1 ]; then
      [ "$shown" = 1 ] || continue
      cp "$E2E_WORK/$1.png" "$ref"
      echo "$1: written $ref"
      return 0
    fi
    [ -f "$ref" ] || fail "$1: no picture $ref (make them with QUELLIX_SCREENS_WRITE=1)"
    # AE: the number of pixels that differ; status 1 when some do, 2 on a
    # size mismatch or an error (the count is then not a number).
    differ=$(/usr/bin/compare -metric AE "$ref" "$E2E_WORK/$1.png" "$out-diff.png" 2>&1 >/dev/null) || true
    if [ "$differ" = 0 ]; then
      rm -f "$out-diff.png"
      echo "$1: identical"
      return 0
    fi
    sleep 0.1
  done
  [ "$differ" != none ] || fail "$1: the verdict picture turned during every shot"
  cp "$E2E_WORK/$1.png" "$out.png"
  echo "$1: $differ pixels differ from $ref (see $out.png, $out-diff.png)" >&2
  FAILED+=("$1")
}

# start NAME INFECTED: a prefix at the resolution, planted or not.
start() {
  local name=$1
  # A blink rate of -1: the caret of a focused field stays shown.
  new_prefix "$E2E_WORK/$name" shown "$(printf '"LogPixels"=dword:%08x' "$DPI")" '"CursorBlinkRate"="-1"'
  [ "$2" = 1 ] && "$E2E_TOOLS/plant-infection" "$WINEPREFIX" "$E2E_PRODUCT"
  open_main "$name" 1270 1014
}

finish() { close_main "$1"; }

start clean 0
check clean
finish clean

start infected 1
check infected blinks

automate click Tfrm_Main btn_Option
automate wait-window Tfrm_Options 30 || fail "options: the dialog did not open"
automate painted Tfrm_Options 30 || fail "options: the dialog is not drawn"
check options blinks
automate click Tfrm_Options btn_Cancel
gone Tfrm_Options

# The gesture: the right button released with Shift and Ctrl on the verdict picture.
wine "$E2E_DEBUG_AUTOMATE" release right shift+ctrl || fail "debug: no verdict picture"
automate wait-window Tfrm_Debug 30 || fail "debug: the gesture did not open the window"
automate pointer 1270 1014  # the gesture put it on the verdict picture
automate painted Tfrm_Debug 30 || fail "debug: the window is not drawn"
check debug blinks
automate close Tfrm_Debug
gone Tfrm_Debug

automate click Tfrm_Main btn_DelCSRCS
automate wait-visible Tfrm_Main rtf_Result 60 || fail "removed: no closing message after the removal"
automate painted Tfrm_Main 30 || fail "removed: the window is not drawn"
check removed
finish infected
stop_all

[ ${#FAILED[@]} = 0 ] || fail "changed on screen at $DPI dpi: ${FAILED[*]}"
echo "screens at $DPI dpi: ok"
