#!/usr/bin/env bash
# The real program's windows on screen, in one of two modes (E2E_MODE):
#
# nt: screenshots for people to look at, written to build/:
#   screenshot-clean.png     the main window after start on a clean prefix
#   screenshot-keys-hidden.png, -keys-alt.png  keyboard cues off: the access
#                            keys hidden, then underlined with Alt held; the
#                            countdown's sentence
#   screenshot-infected.png  the same on an infected prefix, the verdict
#                            picture caught in its shown phase
#   screenshot-options.png   the options dialog over it (btn_Option)
#   screenshot-debug.png     the manual removal window (the opening gesture)
#   screenshot-removed.png   the main window after "Удалить CSRCS"
#   screenshot-removal-failed.png  the same when the removal refuses the
#                            worm's file: the failure sentence
#   screenshot-removal-pending.png  the same when the file is held open
#                            without delete sharing: row 2 left for the
#                            restart, the restart sentence and its link
#   screenshot-taskbar.png   a copy renamed Cleaner.exe in Wine's desktop with
#                            its taskbar: the button reads "Cleaner"
#
# compare-96, compare-144: nothing changes on screen: clean, infected,
# options, debug and removed at that resolution, each compared pixel for
# pixel with its picture in tests/fixtures/screens/<dpi>/. The whole screen
# is compared, so a window that moves counts as a change. What legitimately
# varies is held still instead of masked: the blinking verdict picture is
# shot only in its shown phase (and shot again when it turned during the
# shot or the shot differs), the caret does not blink (a blink rate of -1),
# the pointer is off the windows, the automatic exit is off (the default), so
# no seconds count down, and no window shows a clock. Nothing is masked.
# A change on purpose: make the pictures anew from the changed program,
# look at them, and commit them with the change:
#   QUELLIX_SCREENS_WRITE=1 ./quellix test tests/screens
# A failing comparison leaves build/screens-<dpi>-<name>.png (the shot) and
# build/screens-<dpi>-<name>-diff.png (the differing pixels in red).
#
# An Xvfb of its own on a display it picks itself (other cases and other
# checkouts may be running theirs), prefixes with the X11 driver.
source "$(dirname "$0")/common.sh"

case $E2E_MODE in
  compare-*) DPI=${E2E_MODE#compare-} COMPARE=1 SCREEN=1280x1024
             REFS=$(cd "$E2E_HERE/.." && pwd)/fixtures/screens/$DPI; mkdir -p "$REFS" ;;
  *) DPI=96 COMPARE=0 SCREEN=1024x768 ;;
esac
# The pointer's place off every window.
POINTER=("$(( ${SCREEN%x*} - 10 ))" "$(( ${SCREEN#*x} - 10 ))")

start_xvfb "$SCREEN"
stop_all() { wineserver -k 2>/dev/null || true; kill "$XVFB" 2>/dev/null || true; }
trap stop_all EXIT

# look_only COMMAND...: run in the mode for people only (its checks read the
# pictures of build/).
look_only() { [ $COMPARE = 1 ] || "$@"; }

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
# compare NAME [blinks]: the shot against its picture, or the picture made
# anew. On a loaded machine the blinking picture may still turn, or not yet
# be drawn, at the shot, and a hover look may linger a moment after the
# pointer left: a shot that differs is taken again, up to twelve times, and
# the one that matches counts (a real change matches none).
compare() {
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

# shot NAME [blinks]: compared with its picture, or written to build/ for
# people (with "blinks" caught in the verdict picture's shown phase).
shot() {
  if [ $COMPARE = 1 ]; then compare "$@"
  elif [ "${2:-}" = blinks ]; then snap_shown "$1"
  else snap "$1"
  fi
}

# widest_gap NAME CLASS CONTROL: the widest run of blank columns between the
# first and the last ink of a one-line text control in screenshot NAME.
widest_gap() {
  local x y w h
  read -r x y w h < <(automate rect "$2" "$3") || fail "$1: no $3"
  /usr/bin/convert "$E2E_SHOTS/screenshot-$1.png" -crop "${w}x${h}+${x}+${y}" +repage -colorspace gray \
    -threshold 70% -negate -scale "${w}x1!" -threshold 1% -depth 8 txt:- |
    awk -F'[(,)]' 'NR > 1 { ink = $3 > 0
                             if (ink) { if (seen && run > widest) widest = run; seen = 1; run = 0 } else run++ }
                   END { print widest + 0 }'
}

# A blank is as wide as the text measures it: a piece laid out after a long
# word of another run does not drift away from it.
check_gaps() {
  local gap
  gap=$(widest_gap "$1" "$2" "$3")
  [ "$gap" -lt 10 ] || fail "$1: $3 shows a gap of $gap pixels between its words"
  echo "$3: widest gap $gap px"
}

# left_edge NAME CLASS CONTROL: the colour of the control's left edge, halfway down.
left_edge() {
  local x y w h
  read -r x y w h < <(automate rect "$2" "$3") || fail "$1: no $3"
  /usr/bin/convert "$E2E_SHOTS/screenshot-$1.png" -crop "1x1+${x}+$((y + h / 2))" -format '%[hex:p{0,0}]' info:
}

# start NAME INFECTED [PREPARE]: a prefix at the resolution, planted or not;
# PREPARE runs after the planting.
start() {
  local name=$1 infected=$2
  if [ $COMPARE = 1 ]; then
    # A blink rate of -1: the caret of a focused field stays shown.
    new_prefix "$E2E_WORK/$name" shown "$(printf '"LogPixels"=dword:%08x' "$DPI")" '"CursorBlinkRate"="-1"'
  else
    new_prefix "$E2E_WORK/$name"
  fi
  trap stop_all EXIT
  [ "$infected" = 1 ] && "$E2E_TOOLS/plant-infection" "$WINEPREFIX" "$E2E_PRODUCT"
  [ -n "${3:-}" ] && "$3"
  open_main "$name" "${POINTER[@]}"
}

start clean 0
shot clean
close_main clean

# Keyboard cues off, as Windows 2000 and later come (the first byte of
# UserPreferencesMask without 0x20): the access keys hidden, then underlined
# once Alt is held; the countdown's sentence beside the removal button.
cues_off() {
  wine reg add 'HKCU\Control Panel\Desktop' /v UserPreferencesMask /t REG_BINARY /d 1000028012000000 /f >/dev/null 2>&1
  mkdir -p "$WINEPREFIX/drive_c/Quellix"
  printf '[Exit]\r\nEnabled=1\r\nTime=600\r\n' >"$WINEPREFIX/drive_c/Quellix/Quellix.ini"
}
# crop NAME CLASS CONTROL: the control's part of screenshot NAME.
crop() {
  local x y w h
  read -r x y w h < <(automate rect "$2" "$3") || fail "$1: no $3"
  /usr/bin/convert "$E2E_SHOTS/screenshot-$1.png" -crop "${w}x${h}+${x}+${y}" +repage "$E2E_WORK/$1-$3.png"
}
keys() {
start keys 0 cues_off
for _ in $(seq 50); do automate dump Tfrm_Main | grep -q '^lbl_AutoExit 1 1 -2 .*Esc' && break; sleep 0.1; done
automate painted Tfrm_Main 30 || fail "keys: the window is not drawn"
snap keys-hidden
automate key-down Tfrm_Main alt
automate painted Tfrm_Main 30 || fail "keys: the window is not drawn with Alt held"
snap keys-alt
automate key-up Tfrm_Main alt
# Alt alone let go puts the window in menu mode, as on Windows: Esc leaves it.
automate keys Tfrm_Main esc
crop keys-hidden Tfrm_Main btn_Option
crop keys-alt Tfrm_Main btn_Option
differ=$(/usr/bin/compare -metric AE "$E2E_WORK/keys-hidden-btn_Option.png" "$E2E_WORK/keys-alt-btn_Option.png" null: 2>&1) || true
[ "$differ" != 0 ] || fail "keys: Alt underlined nothing on btn_Option"
echo "keys: Alt underlines the access keys ($differ pixels of btn_Option)"
close_main keys
}
look_only keys

start infected 1
shot infected blinks
look_only check_gaps infected Tfrm_Main rtf_Name

automate click Tfrm_Main btn_Option
automate wait-window Tfrm_Options 30 || fail "options: the dialog did not open"
automate painted Tfrm_Options 30 || fail "options: the dialog is not drawn"
shot options blinks
# The time field is disabled while the automatic exit is off; its border stays black.
options_border() {
  [ "$(left_edge options Tfrm_Options ted_TimeExit)" = 000000 ] ||
    fail "options: the border of ted_TimeExit is $(left_edge options Tfrm_Options ted_TimeExit), not black"
}
look_only options_border
automate click Tfrm_Options btn_Cancel
window_gone Tfrm_Options

# The gesture: the right button released with Shift and Ctrl on the verdict picture.
wine "$E2E_DEBUG_AUTOMATE" release right shift+ctrl || fail "debug: no verdict picture"
automate wait-window Tfrm_Debug 30 || fail "debug: the gesture did not open the window"
automate pointer "${POINTER[@]}"  # the gesture put it on the verdict picture
automate painted Tfrm_Debug 30 || fail "debug: the window is not drawn"
shot debug blinks
automate close Tfrm_Debug
window_gone Tfrm_Debug

automate click Tfrm_Main btn_DelCSRCS
automate wait-visible Tfrm_Main rtf_Result 60 || fail "removed: no closing message after the removal"
automate painted Tfrm_Main 30 || fail "removed: the window is not drawn"
shot removed
look_only check_gaps removed Tfrm_Main rtf_Result
close_main infected
if [ $COMPARE = 1 ]; then
  stop_all
  [ ${#FAILED[@]} = 0 ] || fail "changed on screen at $DPI dpi: ${FAILED[*]}"
  echo "screens at $DPI dpi: ok"
  exit 0
fi

# The worm ended by hand and its file refused by the removal.
start removal-failed 1 refuse_file
automate click Tfrm_Main btn_DelCSRCS
automate wait-visible Tfrm_Main rtf_ResultFailed 60 || fail "removal-failed: no failure sentence"
snap_shown removal-failed
close_main removal-failed

# The worm ended by hand and its file held open: deleted at the restart.
start removal-pending 1 hold_file
automate click Tfrm_Main btn_DelCSRCS
automate wait-visible Tfrm_Main rtf_ResultRestart 60 || fail "removal-pending: no restart sentence"
automate painted Tfrm_Main 30 || fail "removal-pending: the window is not drawn"
snap removal-pending
close_main removal-pending

# Wine's own desktop window with its shell, so there is a taskbar to look
# at; as the default desktop, so the automation tool works in it too.
new_prefix "$E2E_WORK/taskbar"
trap stop_all EXIT
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d shell /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v shell /d 800x600 /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops\shell' /v EnableShell /t REG_DWORD /d 1 /f >/dev/null 2>&1
restart_server
install_program
cp "$E2E_DIST/Quellix.exe" "$PROGRAM_DIR/Cleaner.exe"
PROGRAM='C:\Quellix\Cleaner.exe'
start_program "$E2E_WORK/taskbar.rc"
automate wait-window Tfrm_Main 60 || fail "taskbar: the main window did not open"
automate pointer "${POINTER[@]}"
automate painted Tfrm_Main 30 || fail "taskbar: the main window is not drawn"
automate wait-window Shell_TrayWnd 30 || fail "taskbar: Wine's desktop shows no taskbar"
automate painted Shell_TrayWnd 30 || fail "taskbar: the taskbar is not drawn"
snap taskbar
close_main taskbar
stop_all
