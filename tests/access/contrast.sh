#!/usr/bin/env bash
# High contrast through the program's seam for the mode (Wine reports it off
# and refuses to switch it on), in prefixes with a high-contrast scheme of
# system colours of their own:
#   E2E_MODE=colours  the window tests of contrast_tests.exe (headless)
#   E2E_MODE=shots    the three windows shown by contrast_show.exe under Xvfb,
#                     with the mode on and off, as build/screenshot-contrast-*.png
#                     for people to look at; a few pixels are checked
source "$E2E_COMMON"

# scheme: Window black, text light grey, buttons dark grey with yellow text,
# disabled text green, links cyan (all apart from the program's own colours).
scheme() {
  local entry
  for entry in 'Window=0 0 0' 'WindowText=224 224 224' 'ButtonFace=64 64 64' 'ButtonText=255 255 0' \
               'GrayText=0 255 0' 'HotTrackingColor=0 255 255' 'ButtonHilight=160 160 160' \
               'ButtonShadow=128 128 128' 'ButtonLight=96 96 96' 'ButtonDkShadow=32 32 32' \
               'WindowFrame=224 224 224' 'Hilight=128 0 128' 'HilightText=255 255 255' \
               'InfoWindow=0 0 0' 'InfoText=224 224 224'; do
    wine reg add 'HKCU\Control Panel\Colors' /v "${entry%%=*}" /d "${entry#*=}" /f >/dev/null 2>&1
  done
  # The colours are read when the session starts.
  restart_server
}

case ${E2E_MODE:-colours} in
colours)
  new_prefix "$E2E_WORK/colours" null
  scheme
  wine "$E2E_CONTRAST_TESTS" </dev/null 2>&1 | tr -d '\r' | tee "$E2E_WORK/colours.log"
  grep -q '^\[  PASSED  \]' "$E2E_WORK/colours.log" && ! grep -q '^\[  FAILED  \]' "$E2E_WORK/colours.log" ||
    fail "the high-contrast window tests failed"
  ;;
shots)
  start_xvfb
  new_prefix "$E2E_WORK/shots"
  trap 'wineserver -k 2>/dev/null || true; kill "$XVFB" 2>/dev/null || true' EXIT
  scheme
  # pixel SHOT CLASS CONTROL DX DY: the colour at (DX, DY) inside the control.
  pixel() {
    local x y w h
    read -r x y w h < <(automate rect "$2" "$3") || fail "$1: no $3"
    /usr/bin/convert "$E2E_SHOTS/screenshot-contrast-$1.png" -crop "1x1+$((x + $4))+$((y + $5))" -format '%[hex:p{0,0}]' info:
  }
  for mode in on off; do
    wine "$E2E_CONTRAST_SHOW" "$mode" </dev/null >/dev/null 2>&1 &
    automate wait-window Tfrm_Debug 60 || fail "$mode: the windows did not open"
    automate pointer 1020 760
    for window in Tfrm_Main Tfrm_Options Tfrm_Debug; do
      automate painted $window 10 || fail "$mode: $window is not drawn"
    done
    SHOT_TAG=contrast snap "$mode"
    case $mode in
      on)  want_panel=000000 want_button=404040 ;;
      off) want_panel=FFFFFF want_button=ECE9D8 ;;
    esac
    [ "$(pixel "$mode" Tfrm_Main pnl_Main 200 370)" = $want_panel ] || fail "$mode: pnl_Main is $(pixel "$mode" Tfrm_Main pnl_Main 200 370)"
    [ "$(pixel "$mode" Tfrm_Main btn_DelCSRCS 4 12)" = $want_button ] || fail "$mode: btn_DelCSRCS is $(pixel "$mode" Tfrm_Main btn_DelCSRCS 4 12)"
    [ "$(pixel "$mode" Tfrm_Options grb_Option1 100 3)" = $want_panel ] || fail "$mode: the options dialog is $(pixel "$mode" Tfrm_Options grb_Option1 100 3)"
    automate close Tfrm_Main
    for _ in $(seq 50); do automate wait-window Tfrm_Main 0 2>/dev/null || break; sleep 0.1; done
  done
  ;;
*) fail "unknown mode $E2E_MODE" ;;
esac
echo "ok: $E2E_MODE"
