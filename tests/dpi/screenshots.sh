#!/usr/bin/env bash
# Screenshots at a resolution above 96 dpi (E2E_MODE: 144 or 192), for people
# to look at, written to build/screenshot-<dpi>-<name>.png:
#   infected         the main window on an infected prefix, the verdict shown
#   options          the options dialog over it
#   debug            the manual removal window
#   removal-failed   the main window after a removal that left the file
#   removal-pending  the same when the file is held open: left for the
#                    restart, the restart sentence and its link
# Each prefix is a copy of the template of its own with LogPixels set, its
# own server, and an Xvfb large enough for the window at 200 %. The real
# program is read from outside: its panels at the stated places scaled.
# E2E_MODE=workarea: a 1280 x 720 screen at 144 dpi instead, where the three
# windows, nearly as tall as the screen, are first placed inside the work
# area of their monitor, the main window centred in it.
# E2E_MODE=names: the computer named as a new Windows 10 PC is
# (DESKTOP-7QK2M9X, 15 characters) and a user name of 20, at 96, 144 and
# 192 dpi: both whole inside their panel; build/screenshot-names-96.png and
# -192.png. Wine takes the computer name from the host name when its server
# starts, so the whole case runs in a UTS namespace of its own.
if [ "$E2E_MODE" = names ] && [ -z "${QUELLIX_OWN_UTS:-}" ]; then
  if [ "$(id -u)" = 0 ]; then
    exec unshare -u env QUELLIX_OWN_UTS=1 bash "$0" "$@"
  else
    exec unshare -r -u env QUELLIX_OWN_UTS=1 bash "$0" "$@"
  fi
fi
source "$E2E_COMMON"

DPI=$E2E_MODE
SCREEN=1920x1200
[ "$E2E_MODE" = workarea ] && DPI=144 SCREEN=1280x720
[ "$E2E_MODE" = names ] && DPI=96
SHOT_TAG=$DPI
scale() { echo $(( ($1 * DPI * 2 + 96) / (96 * 2) )); }  # MulDiv, for the positive values here

start_xvfb "$SCREEN"
stop_all() { wineserver -k 2>/dev/null || true; kill "$XVFB" 2>/dev/null || true; }
trap stop_all EXIT

# size_is CLASS CONTROL LEFT TOP WIDTH HEIGHT: the control's size, its place
# stated at 96 dpi scaled edge by edge.
size_is() {
  local x y w h want
  read -r x y w h < <(automate rect "$1" "$2") || fail "no $2"
  want="$(( $(scale $(($3 + $5))) - $(scale "$3") )) $(( $(scale $(($4 + $6))) - $(scale "$4") ))"
  [ "$w $h" = "$want" ] || fail "$2 is $w x $h at $DPI dpi, not $want"
  echo "$2: $w x $h"
}

# start NAME [PREPARE]: an infected prefix at the resolution; PREPARE runs
# after the planting.
start() {
  local name=$1
  new_prefix "$E2E_WORK/$name" shown "$(printf '"LogPixels"=dword:%08x' "$DPI")"
  "$E2E_TOOLS/plant-infection" "$WINEPREFIX" "$E2E_PRODUCT"
  [ -n "${2:-}" ] && "$2"
  open_main "$name" 1900 1180
}

# inside CLASS [centred]: the window lies in its monitor's work area (and is
# centred in it, to the pixel that halving leaves).
inside() {
  local l t r b wl wt wr wb
  read -r l t r b wl wt wr wb < <(automate placed "$1") || fail "$1: not placed"
  [ "$l" -ge "$wl" ] && [ "$t" -ge "$wt" ] && [ "$r" -le "$wr" ] && [ "$b" -le "$wb" ] ||
    fail "$1 at $l,$t-$r,$b runs past the work area $wl,$wt-$wr,$wb"
  if [ "${2:-}" = centred ]; then
    [ $(( (l - wl) - (wr - r) )) -ge -1 ] && [ $(( (l - wl) - (wr - r) )) -le 1 ] &&
      [ $(( (t - wt) - (wb - b) )) -ge -1 ] && [ $(( (t - wt) - (wb - b) )) -le 1 ] ||
      fail "$1 at $l,$t-$r,$b is not centred in $wl,$wt-$wr,$wb"
  fi
  echo "$1: $l,$t-$r,$b inside $wl,$wt-$wr,$wb"
}

# within CLASS CONTROL PANEL: the control lies whole inside the panel.
within() {
  local x y w h px py pw ph
  read -r x y w h < <(automate rect "$1" "$2") || fail "no $2"
  read -r px py pw ph < <(automate rect "$1" "$3") || fail "no $3"
  [ "$x" -ge "$px" ] && [ "$y" -ge "$py" ] && [ $((x + w)) -le $((px + pw)) ] && [ $((y + h)) -le $((py + ph)) ] ||
    fail "$2 at $x,$y ${w}x$h runs out of $3 at $px,$py ${pw}x$ph at $DPI dpi"
}

if [ "$E2E_MODE" = names ]; then
  hostname DESKTOP-7QK2M9X
  export USER=Administrator.Backup  # 20 characters, the longest an account takes
  for DPI in 96 144 192; do
    SHOT_TAG=names-$DPI
    start "names$DPI"
    automate dump Tfrm_Main >"$E2E_WORK/names$DPI.txt"
    grep -q '^lbl_U1 1 1 -2 DESKTOP-7QK2M9X$' "$E2E_WORK/names$DPI.txt" ||
      fail "the computer name reads $(grep '^lbl_U1 ' "$E2E_WORK/names$DPI.txt")"
    grep -q '^lbl_U2 1 1 -2 Administrator.Backup$' "$E2E_WORK/names$DPI.txt" ||
      fail "the user name reads $(grep '^lbl_U2 ' "$E2E_WORK/names$DPI.txt")"
    for c in lbl_UTitle1 lbl_U1 lbl_UTitle2 lbl_U3 lbl_UTitle3 lbl_U2; do within Tfrm_Main "$c" pnl_User; done
    [ "$DPI" = 144 ] || snap_shown main
    close_main "names$DPI"
  done
  echo "ok: the long names lie whole in their panel"
  exit 0
fi

if [ "$E2E_MODE" = workarea ]; then
  start placed
  inside Tfrm_Main centred
  automate keys Tfrm_Main alt+y
  automate wait-window Tfrm_Options 30 || fail "options: the dialog did not open"
  inside Tfrm_Options
  automate keys Tfrm_Options esc
  window_gone Tfrm_Options
  automate keys Tfrm_Main shift+ctrl+f10
  automate wait-window Tfrm_Debug 30 || fail "debug: Shift+Ctrl+F10 did not open the window"
  inside Tfrm_Debug
  close_main placed
  echo "ok: placed inside the work area"
  exit 0
fi

start infected
# Under the rows, at 96 dpi: the closing sentences' top and the panels' height.
read -r BOTTOM PANEL < <(automate main-rows "$TRACE_COUNT")
size_is Tfrm_Main pnl_Main 0 44 463 "$PANEL"
size_is Tfrm_Main pnl_Service 463 44 200 "$PANEL"
size_is Tfrm_Main img_Indicator 624 6 32 32
snap_shown infected

automate click Tfrm_Main btn_Option
automate wait-window Tfrm_Options 30 || fail "options: the dialog did not open"
automate painted Tfrm_Options 30 || fail "options: the dialog is not drawn"
size_is Tfrm_Options grb_Option1 8 56 361 62
snap options
automate click Tfrm_Options btn_Cancel
window_gone Tfrm_Options

wine "$E2E_DEBUG_AUTOMATE" release right shift+ctrl || fail "debug: no verdict picture"
automate wait-window Tfrm_Debug 30 || fail "debug: the gesture did not open the window"
automate painted Tfrm_Debug 30 || fail "debug: the window is not drawn"
size_is Tfrm_Debug btn_Refresh 8 8 175 22
snap debug
automate close Tfrm_Debug
window_gone Tfrm_Debug
close_main infected

# The worm ended by hand and its file refused by the removal.
start removal-failed refuse_file
automate click Tfrm_Main btn_DelCSRCS
automate wait-visible Tfrm_Main rtf_ResultFailed 60 || fail "removal-failed: no failure sentence"
size_is Tfrm_Main rtf_ResultFailed 8 $((BOTTOM - 4)) 329 32
snap_shown removal-failed
close_main removal-failed

# The worm ended by hand and its file held open: deleted at the restart.
start removal-pending hold_file
automate click Tfrm_Main btn_DelCSRCS
automate wait-visible Tfrm_Main rtf_ResultRestart 60 || fail "removal-pending: no restart sentence"
size_is Tfrm_Main rtf_ResultRestart 8 $((BOTTOM - 4)) 329 32
automate painted Tfrm_Main 30 || fail "removal-pending: the window is not drawn"
snap removal-pending
close_main removal-pending
stop_all
