#!/usr/bin/env bash
# End to end: the automatic exit of the real Quellix.exe on a fresh prefix.
#   E2E_MODE=time3     Enabled=1, Time=3, clean: counts 2, 1 and ends by itself with code 0
#   E2E_MODE=time0     Enabled=1, Time=0, clean: still running after 3 s, the label below zero
#   E2E_MODE=infected  Enabled=1, Time=3, the stand-in infection: no countdown, no exit
# The label is read from outside, found by its "Name" property, with WM_GETTEXT.
source "$E2E_COMMON"

new_prefix "$E2E_WORK/prefix" null
[ "$E2E_MODE" = infected ] && "$E2E_TOOLS/plant-infection" "$WINEPREFIX" "$E2E_PRODUCT"
install_program
time=3
[ "$E2E_MODE" = time0 ] && time=0
printf '[Exit]\r\nEnabled=1\r\nTime=%s\r\n' "$time" >"$PROGRAM_DIR/Quellix.ini"

countdown() { echo "lbl_AutoExit 1 1 -2 Вирус не найден. Программа завершится через $1 сек."; }
samples=$E2E_WORK/samples.txt
: >"$samples"
# sample_label SECONDS: the label's line, every change, until the program ends or the time is up.
sample_label() {
  local until=$(( $(date +%s%N) + $1 * 1000000000 )) line last=
  while [ "$(date +%s%N)" -lt $until ] && [ ! -s "$E2E_WORK/program.rc" ]; do
    line=$(automate dump Tfrm_Main 2>/dev/null | grep '^lbl_AutoExit ' || true)
    if [ -n "$line" ] && [ "$line" != "$last" ]; then echo "$line" >>"$samples"; last=$line; fi
    sleep 0.1
  done
}

start=$(date +%s%N)
start_program "$E2E_WORK/program.rc"
automate wait-window Tfrm_Main 60 || fail "the main window did not open"
shown=$(date +%s%N)

case $E2E_MODE in
time3)
  sample_label 30
  rc=$(wait_rc "$E2E_WORK/program.rc" 5)
  ended=$(date +%s%N)
  printf 'window shown after %d ms; the program ended by itself after %d ms from its start (time 3 s)\n' \
    $(( (shown - start) / 1000000 )) $(( (ended - start) / 1000000 ))
  cat "$samples"
  [ "$rc" = 0 ] || fail "the program did not end by itself with code 0 (got $rc)"
  # Generous: catches a program that never ends, not a slow machine.
  [ $(( (ended - start) / 1000000000 )) -lt 30 ] || fail "the exit took 30 s or more"
  grep -qxF "$(countdown 2)" "$samples" || fail "the label never showed 2 seconds"
  grep -qxF "$(countdown 1)" "$samples" || fail "the label never showed 1 second"
  [ "$(grep -n -F "$(countdown 2)" "$samples" | cut -d: -f1)" -lt "$(grep -n -F "$(countdown 1)" "$samples" | cut -d: -f1)" ] ||
    fail "the label did not count down"
  ! grep -q 'через [3-9]' "$samples" || fail "the label counted from above the time"
  ;;
time0)
  sample_label 4
  cat "$samples"
  [ ! -s "$E2E_WORK/program.rc" ] || fail "the program ended with time 0"
  grep -qxF "$(countdown -1)" "$samples" || fail "the label never showed -1"
  grep -q "через -[2-9] сек\.$" "$samples" || fail "the label did not go on below zero"
  automate close Tfrm_Main
  [ "$(wait_rc "$E2E_WORK/program.rc" 30)" = 0 ] || fail "the program did not end with code 0 when closed"
  ;;
infected)
  sample_label 5
  cat "$samples"
  [ ! -s "$E2E_WORK/program.rc" ] || fail "the program ended on an infected machine"
  [ "$(cat "$samples")" = 'lbl_AutoExit 0 1 -2 ' ] || fail "the label was shown or had a text"
  automate dump Tfrm_Main | grep -q '^rtf_StatusOn1 1 ' || fail "the process row does not show the found sentence"
  automate close Tfrm_Main
  [ "$(wait_rc "$E2E_WORK/program.rc" 30)" = 0 ] || fail "the program did not end with code 0 when closed"
  ;;
*) fail "unknown mode $E2E_MODE" ;;
esac
echo "ok: $E2E_MODE"
