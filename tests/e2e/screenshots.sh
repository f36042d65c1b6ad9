#!/usr/bin/env bash
# Screenshots of the main window after start on a clean and on an infected
# prefix, for people to look at: build/screenshot-clean.png and
# build/screenshot-infected.png. Xvfb on display :91, prefixes with the X11 driver.
source "$(dirname "$0")/common.sh"

DISPLAY_NUMBER=91
export DISPLAY=:$DISPLAY_NUMBER
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >"$E2E_WORK/xvfb.log" 2>&1 &
XVFB=$!
stop_all() { wineserver -k 2>/dev/null || true; kill "$XVFB" 2>/dev/null || true; }
for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$DISPLAY_NUMBER ] && break; sleep 0.1; done

shoot() {
  local name=$1 infected=$2
  new_prefix "$E2E_WORK/$name"
  trap stop_all EXIT
  [ "$infected" = 1 ] && "$E2E_TOOLS/plant-infection" "$WINEPREFIX" "$E2E_PRODUCT"
  install_program
  start_program "$E2E_WORK/$name.rc"
  automate wait-window Tfrm_Main 60 || fail "$name: the main window did not open"
  sleep 1.5  # let it paint
  local shot=$E2E_SHOTS/screenshot-$name.png
  /usr/bin/import -display "$DISPLAY" -window root "$shot" || fail "$name: import failed"
  # A window was drawn: the picture is not one flat colour.
  local spread
  spread=$(/usr/bin/convert "$shot" -format '%[fx:standard_deviation]' info:)
  awk -v s="$spread" 'BEGIN { exit !(s > 0.01) }' || fail "$name: the screenshot is flat"
  automate close Tfrm_Main
  [ "$(wait_rc "$E2E_WORK/$name.rc" 30)" = 0 ] || fail "$name: the program did not end with code 0"
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
  echo "$name: $shot"
}

shoot clean 0
shoot infected 1
stop_all
