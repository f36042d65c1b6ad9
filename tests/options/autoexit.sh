#!/usr/bin/env bash
# End to end: the automatic exit of the real Quellix.exe on a fresh prefix.
#   E2E_MODE=time3     Enabled=1, Time=3, clean: counts 2, 1 and ends by itself with code 0
#   E2E_MODE=time0     Enabled=1, Time=0, clean: still running after 3 s, the label below zero
#   E2E_MODE=infected  Enabled=1, Time=3, the stand-in infection: no countdown, no exit
#   E2E_MODE=dialog    Enabled=0, Time=3: the options dialog switches the exit on with Ok,
#                      and the next start counts down and ends by itself
# The label is read from outside, found by its "Name" property, with WM_GETTEXT.
source "$E2E_COMMON"

new_prefix "$E2E_WORK/prefix" null
[ "$E2E_MODE" = infected ] && "$E2E_TOOLS/plant-infection" "$WINEPREFIX" "$E2E_PRODUCT"
install_program
time=3 enabled=1
[ "$E2E_MODE" = time0 ] && time=0
[ "$E2E_MODE" = dialog ] && enabled=0
printf '[Exit]\r\nEnabled=%s\r\nTime=%s\r\n' "$enabled" "$time" >"$PROGRAM_DIR/Quellix.ini"

countdown() { echo "lbl_AutoExit 1 1 -2 Вирус не найден. Программа завершится через $1 сек. Нажмите Esc, чтобы остаться."; }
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
  grep -q "через -[2-9] сек\. " "$samples" || fail "the label did not go on below zero"
  automate close Tfrm_Main
  [ "$(wait_rc "$E2E_WORK/program.rc" 30)" = 0 ] || fail "the program did not end with code 0 when closed"
  ;;
infected)
  sample_label 5
  cat "$samples"
  [ ! -s "$E2E_WORK/program.rc" ] || fail "the program ended on an infected machine"
  # Never shown, the label was never made (a window is made when first shown).
  [ ! -s "$samples" ] || fail "the label was shown: $(cat "$samples")"
  grep -q '^rtf_StatusOn1 1 ' <<<"$(automate dump Tfrm_Main)" || fail "the process row does not show the found sentence"
  automate close Tfrm_Main
  [ "$(wait_rc "$E2E_WORK/program.rc" 30)" = 0 ] || fail "the program did not end with code 0 when closed"
  ;;
dialog)
  sample_label 2
  [ ! -s "$E2E_WORK/program.rc" ] || fail "the program ended with the exit off"
  automate click Tfrm_Main btn_Option
  automate wait-window Tfrm_Options 30 || fail "the options dialog did not open"
  automate dump Tfrm_Options >"$E2E_WORK/dialog.txt"
  grep -qxF 'chk_AutoExit 1 1 -2 &Автоматическое завершение программы, если вирус не найден' "$E2E_WORK/dialog.txt" ||
    fail "chk_AutoExit: $(grep '^chk_AutoExit ' "$E2E_WORK/dialog.txt")"
  grep -qxF 'ted_TimeExit 1 0 -2 3' "$E2E_WORK/dialog.txt" || fail "ted_TimeExit: $(grep '^ted_TimeExit ' "$E2E_WORK/dialog.txt")"
  automate click Tfrm_Options chk_AutoExit
  time_field_enabled() { grep -qxF 'ted_TimeExit 1 1 -2 3' <<<"$(automate dump Tfrm_Options)"; }
  wait_until 20 time_field_enabled || fail "the time field was not enabled"
  automate click Tfrm_Options btn_Ok
  for _ in $(seq 200); do automate dump Tfrm_Options >/dev/null 2>&1 || break; sleep 0.1; done
  automate dump Tfrm_Options >/dev/null 2>&1 && fail "Ok did not close the dialog"
  printf '[Exit]\r\nEnabled=1\r\nTime=3\r\n[Load]\r\nWindows=0\r\n' | cmp - "$PROGRAM_DIR/Quellix.ini" ||
    fail "the settings file: $(od -c "$PROGRAM_DIR/Quellix.ini")"
  # The exit was off, so the label was never shown, and never made: the text
  # it keeps is the in-process tests' (tests/options/countdown_test.cpp).
  # (Captured first: with pipefail, grep -q ending early would fail the pipe.)
  ! grep -q '^lbl_AutoExit ' <<<"$(automate dump Tfrm_Main)" ||
    fail "the label after the options button: $(automate dump Tfrm_Main | grep '^lbl_AutoExit ')"
  [ ! -s "$E2E_WORK/program.rc" ] || fail "the program ended after the dialog"
  automate close Tfrm_Main
  [ "$(wait_rc "$E2E_WORK/program.rc" 30)" = 0 ] || fail "the program did not end with code 0 when closed"
  # The next start uses what the dialog wrote.
  : >"$samples"
  start=$(date +%s%N)
  start_program "$E2E_WORK/program.rc"
  automate wait-window Tfrm_Main 60 || fail "the main window did not open again"
  sample_label 30
  rc=$(wait_rc "$E2E_WORK/program.rc" 5)
  ended=$(date +%s%N)
  printf 'after the dialog: the program ended by itself after %d ms from its start (time 3 s)\n' \
    $(( (ended - start) / 1000000 ))
  cat "$samples"
  [ "$rc" = 0 ] || fail "the second start did not end by itself with code 0 (got $rc)"
  grep -qxF "$(countdown 1)" "$samples" || fail "the second start did not count down"
  ;;
*) fail "unknown mode $E2E_MODE" ;;
esac
echo "ok: $E2E_MODE"
