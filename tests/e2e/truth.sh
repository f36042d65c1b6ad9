#!/usr/bin/env bash
# End to end: the real Quellix.exe finds the worm as today's Windows spells
# it, in both registry views, and says what is there after a removal.
# E2E_MODE picks the case:
#   seven     the five values as Windows 7 and later spell them (and in small
#             letters); every row found, one press removes them all, and the
#             neighbours (the worm's data under other names, a .bak path)
#             stay byte-identical
#   win64     a 64-bit prefix with values in the native view (one only there,
#             two in both views); found and removed in each view, every other
#             value of either view byte-identical
#   watchdog  a program that writes Run\cftm back the moment it is deleted
#             (told of the change, or with E2E_WATCHDOG_POLL looking every so
#             many ms): the window ends with the failure sentence, the Run
#             row found
#   pair      two copies of the stand-in (as csrcs.exe in a folder of their
#             own) that start each other again as soon as one ends, beside
#             the planted one: one press ends them all, and none is running
#             a while later
source "$(dirname "$0")/common.sh"
MODE=${E2E_MODE:?}
W=$E2E_WORK

# The traces' positions, and their keys as reg.exe takes them.
POLICY_CSRCS=$(trace_at value csrcs 'Explorer\Run') POLICY_CFTM=$(trace_at value cftm 'Explorer\Run')
RUN_CFTM=$(trace_at value cftm 'CurrentVersion\Run') SERVICES_CFTM=$(trace_at value cftm 'CurrentVersion\RunServices')
SHELL_VALUE=$(trace_at shell)
POLICY=$(reg_key "$POLICY_CSRCS") RUN=$(reg_key "$RUN_CFTM") SERVICES=$(reg_key "$SERVICES_CFTM")
WINLOGON=$(reg_key "$SHELL_VALUE")
KEYS=("${TRACE_REG_KEYS[@]}")

# set KEY NAME DATA [VIEW]: a REG_SZ value, in the 32-bit or the 64-bit view.
set_value() { wine reg add "$1" /v "$2" /t REG_SZ /d "$3" /f ${4:+"/reg:$4"} >/dev/null 2>&1 || fail "reg add $1 $2"; }
unset_value() { wine reg delete "$1" /v "$2" /f ${3:+"/reg:$3"} >/dev/null 2>&1 || fail "reg delete $1 $2"; }

# Every value of HKEY_LOCAL_MACHINE in both views, "view|path|name|type|hex"
# sorted, the path in small letters, without Wine's display bookkeeping and
# without the 64-bit view's Wow6432Node, which is the 32-bit view again.
regdump() {
  wine "$E2E_CONSOLE_HELPER" regdump "Z:${W//\//\\}\\$1.raw" || fail "the registry dump failed"
  tr -d '\r' <"$W/$1.raw" | grep -v -e '\\Control\\Video\\' -e '|DriverDateData|' |
    awk -F'|' -v OFS='|' '{ $2 = tolower($2) } $2 ~ /^hklm\\/ && $2 !~ /\\wow6432node(\\|$)/' | sort >"$W/$1.reg"
}
hex() { printf '%s\0' "$1" | od -An -tx1 -v | tr -d ' \n'; }

# The event source that the removal's event registers (the events
# themselves are checked in tests/console), in each view the dump has.
event_source_lines() {
  local view key='hklm\system\currentcontrolset\services\eventlog\application\quellix'
  local files='%SystemRoot%\Microsoft.NET\Framework\v4.0.30319\EventLogMessages.dll;%SystemRoot%\Microsoft.NET\Framework\v2.0.50727\EventLogMessages.dll'
  for view in $(cut -d'|' -f1 "$1" | sort -u); do
    printf '%s|%s|key\n%s|%s|EventMessageFile|2|%s\n%s|%s|TypesSupported|4|07000000\n' \
      "$view" "$key" "$view" "$key" "$(hex "$files")" "$view" "$key"
  done
}

# expect_changes BEFORE AFTER: exactly the lines of $W/gone left and those of
# $W/new came, and the event source, nothing else.
expect_changes() {
  comm -23 "$W/$1.reg" "$W/$2.reg" >"$W/left.txt"
  comm -13 "$W/$1.reg" "$W/$2.reg" >"$W/came.txt"
  sort "$W/gone" | diff -u - "$W/left.txt" >&2 || fail "other values than the worm's changed or stayed"
  { cat "$W/new"; event_source_lines "$W/$1.reg"; } | sort | diff -u - "$W/came.txt" >&2 ||
    fail "the registry gained other values than the restored Shell and the event source"
}

# expect_removal_event TYPE ID FIELDS: the one event the removal wrote, as
# Wine's trace shows it: source Quellix, the type and id, and its text, the
# record line (FIELDS after the time, computer and user) and the line that
# names the window program.
expect_removal_event() {
  local computer user events text
  # Written as the removal's handler ends, a moment after its closing message.
  wait_until 30 grep -q ':ReportEventA ' "$W/program.err" || fail "the removal wrote no event"
  computer=$(wine cmd /c echo %COMPUTERNAME% | tr -d '\r\n'); user=$(wine cmd /c echo %USERNAME% | tr -d '\r\n')
  grep -q ':RegisterEventSourceA ((null),"Quellix"): stub$' "$W/program.err" || fail "no event source Quellix"
  events=$(sed -n 's/^[0-9a-f]*:fixme:advapi:ReportEventA ([^,]*,0x\([0-9a-f]*\),0x[0-9a-f]*,0x\([0-9a-f]*\),.*/\1 \2/p' "$W/program.err")
  [ "$events" = "$(printf '%04x %08x' "$1" "$2")" ] || fail "the removal's events: '$events', expected type $1 id $2"
  text=$(sed -n 's/^[0-9a-f]*:[a-z]*:eventlog:ReportEventW L"\(.*\)"$/\1/p' "$W/program.err" | sed 's/\\t/\t/g')
  [[ $text =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z$'\t'(.*)$ ]] || fail "the event's text: $text"
  [ "${BASH_REMATCH[1]}" = "$computer"$'\t'"$user"$'\t'"$3"'\r\nremoval in the window of Quellix.exe' ] ||
    fail "the event's text: $text"
}

# worm_line VIEW KEY NAME DATA: the dump's line of a planted REG_SZ value.
worm_line() {
  printf '%s|%s|%s|1|%s\n' "$1" "${2,,}" "$3" "$(hex "$4")"
}

rows() {  # rows NAME STATES: the dump shows each row in its state (0/1/2)
  local n state
  automate dump Tfrm_Main >"$W/$1.txt"
  for n in $TRACE_POSITIONS; do
    state=${2:$((n - 1)):1}
    case $state in
      1) grep -q "^rtf_StatusOn$n 1 " "$W/$1.txt" || fail "$1: row $n is not shown found" ;;
      2) grep -q "^rtf_StatusDel$n 1 " "$W/$1.txt" || fail "$1: row $n is not shown removed" ;;
    esac
  done
}

# The stand-ins running in this prefix, from any folder.
worm_count() {
  local pid n=0
  for pid in $(pgrep -f 'csrcs\.exe' || true); do
    grep -qsxzF "WINEPREFIX=$WINEPREFIX" "/proc/$pid/environ" && n=$((n + 1))
  done
  echo $n
}

removal_press() {
  automate click Tfrm_Main btn_DelCSRCS
  wait_until 60 eval 'automate dump Tfrm_Main | grep -q -e "^rtf_Result 1 " -e "^rtf_ResultFailed 1 "' ||
    fail "no closing message after the removal; a box says: $(automate box-text '' 1 2>&1 | tr '\n' ' ')"
}

case $MODE in
  seven)
    new_prefix "$W/prefix" null
    "$E2E_TOOLS/plant-infection" "$WINEPREFIX" "$E2E_PRODUCT"
    # As a worm that builds its path from GetSystemDirectory writes them on Windows 7.
    set_value "$POLICY" csrcs 'C:\Windows\system32\csrcs.exe'
    set_value "$POLICY" cftm 'C:\Windows\System32\cftm.exe'
    set_value "$RUN" cftm 'c:\windows\system32\cftm.exe'
    set_value "$SERVICES" cftm 'C:\windows\system32\cftm.exe'
    set_value "$WINLOGON" Shell 'explorer.exe csrcs.exe'
    for key in "${KEYS[@]}"; do
      set_value "$key" Keep 'C:\Windows\system32\cftm.exe'
      set_value "$key" KeepBak 'C:\Windows\system32\cftm.exe.bak'
    done
    # What the worm's values now hold: as spelled above, the rest as planted.
    declare -A spelled=([$POLICY_CSRCS]='C:\Windows\system32\csrcs.exe' [$POLICY_CFTM]='C:\Windows\System32\cftm.exe'
                        [$RUN_CFTM]='c:\windows\system32\cftm.exe' [$SERVICES_CFTM]='C:\windows\system32\cftm.exe'
                        [$SHELL_VALUE]='explorer.exe csrcs.exe')
    for p in $VALUE_POSITIONS; do
      worm_line 32 "$(reg_key "$p")" "${TRACE_NAME[p]}" "${spelled[$p]:-${TRACE_DATA[p]}}"
    done >"$W/gone"
    worm_line 32 "$WINLOGON" Shell "${TRACE_RESTORED[SHELL_VALUE]}" >"$W/new"
    ;;
  win64)
    new_prefix64 "$W/prefix"
    "$E2E_TOOLS/plant-infection" "$WINEPREFIX" "$E2E_PRODUCT"
    # RunServices\cftm only in the native view; Run\cftm and Shell in both.
    unset_value "$SERVICES" cftm 32
    set_value "$SERVICES" cftm 'C:\Windows\system32\cftm.exe' 64
    set_value "$RUN" cftm 'C:\Windows\system32\cftm.exe' 64
    set_value "$WINLOGON" Shell 'Explorer.exe csrcs.exe' 64
    for key in "${KEYS[@]}"; do
      set_value "$key" Keep 'C:\Windows\system32\cftm.exe' 32
      set_value "$key" Keep 'C:\Windows\system32\cftm.exe' 64
    done
    for p in $VALUE_POSITIONS; do
      key=$(reg_key "$p") name=${TRACE_NAME[p]} data=${TRACE_DATA[p]}
      case $p in
        # plant-infection writes the policy values through the 32-bit view;
        # Wine keeps that key in both views alike, so the dump shows them twice.
        "$POLICY_CSRCS"|"$POLICY_CFTM") worm_line 32 "$key" "$name" "$data"; worm_line 64 "$key" "$name" "$data" ;;
        "$RUN_CFTM") worm_line 32 "$key" "$name" "$data"; worm_line 64 "$key" "$name" 'C:\Windows\system32\cftm.exe' ;;
        "$SERVICES_CFTM") worm_line 64 "$key" "$name" 'C:\Windows\system32\cftm.exe' ;;
        "$SHELL_VALUE") worm_line 32 "$key" "$name" "$data"; worm_line 64 "$key" "$name" "$data" ;;
        *) worm_line 32 "$key" "$name" "$data" ;;
      esac
    done >"$W/gone"
    for view in 32 64; do worm_line $view "$WINLOGON" Shell "${TRACE_RESTORED[SHELL_VALUE]}"; done >"$W/new"
    ;;
  watchdog)
    new_prefix "$W/prefix" null
    "$E2E_TOOLS/plant-infection" "$WINEPREFIX" "$E2E_PRODUCT"
    rm -f "$W/armed" "$W/rewrites" "$W/stop"
    wine "$E2E_WATCHDOG" "Z:${W//\//\\}\\armed" "Z:${W//\//\\}\\rewrites" "Z:${W//\//\\}\\stop" \
      ${E2E_WATCHDOG_POLL:+"$E2E_WATCHDOG_POLL"} &
    WATCHDOG=$!
    wait_until 30 test -s "$W/armed" || fail "the watchdog did not start"
    ;;
  pair)
    new_prefix "$W/prefix" null
    "$E2E_TOOLS/plant-infection" "$WINEPREFIX" "$E2E_PRODUCT"
    # Not the planted file, so that the pair's end is the kill's alone.
    mkdir -p "$WINEPREFIX/drive_c/pair"
    cp "$E2E_PRODUCT/tools/standin.exe" "$WINEPREFIX/drive_c/pair/csrcs.exe"
    setsid wine 'C:\pair\csrcs.exe' pair </dev/null >/dev/null 2>&1 &
    wait_until 30 eval '[ "$(worm_count)" -ge 3 ]' || fail "the pair of stand-ins did not start"
    # Both copies up and guarding each other before the press.
    sleep 1
    [ "$(worm_count)" = 3 ] || fail "$(worm_count) stand-ins run, not the planted one and the pair"
    ;;
  *) fail "unknown case $MODE" ;;
esac
install_program
case $MODE in watchdog|pair) ;; *) regdump before ;; esac

# Started with Wine's trace of the event calls: the removal's event, and
# none for the scan at the start.
rm -f "$W/program.rc"
( rc=0; WINEDEBUG=-all,fixme+advapi,+eventlog wine "$PROGRAM" >/dev/null 2>"$W/program.err" || rc=$?
  echo "$rc" >"$W/program.rc" ) &
automate wait-window Tfrm_Main 60 || fail "the main window did not open"
rows infected "$(sig_all 1)"
grep -q '^btn_DelCSRCS 1 1 ' "$W/infected.txt" || fail "the removal button is not enabled"
grep -q ':ReportEventA ' "$W/program.err" && fail "the scan wrote an event"
removal_press

if [ "$MODE" = watchdog ]; then
  rows after "$(sig_with 2 "$RUN_CFTM=1")"
  grep -q '^rtf_ResultFailed 1 ' "$W/after.txt" || fail "the failure sentence is not shown"
  # A sentence never shown is not made at all.
  grep -q '^rtf_Result 1 ' "$W/after.txt" && fail "the success sentence is shown"
  grep -q '^btn_DelCSRCS 1 1 ' "$W/after.txt" || fail "the removal button is not enabled"
  [ -s "$W/rewrites" ] || fail "the watchdog never wrote the value back"
  echo "the watchdog wrote Run\\cftm back after (ms): $(tr '\n' ' ' <"$W/rewrites")"
  expect_removal_event 1 3 "$(sig_all 1)"$'\t'"$(sig_with 2 "$RUN_CFTM=1")"$'\t3'
  touch "$W/stop"; wait "$WATCHDOG" || true
elif [ "$MODE" = pair ]; then
  rows after "$(sig_all 2)"
  grep -q '^rtf_Result 1 ' "$W/after.txt" || fail "the closing message is not shown"
  [ "$(worm_count)" = 0 ] || fail "$(worm_count) stand-ins still run after the press"
  sleep 1
  [ "$(worm_count)" = 0 ] || fail "a stand-in started again after the press"
else
  rows after "$(sig_all 2)"
  expect_removal_event 4 2 "$(sig_all 1)"$'\t'"$(sig_all 2)"$'\t2'
  grep -q '^rtf_Result 1 ' "$W/after.txt" || fail "the closing message is not shown"
  grep -q '^btn_DelCSRCS 1 0 ' "$W/after.txt" || fail "the removal button is still enabled"
  worm_running && fail "the worm's process still runs"
  automate close Tfrm_Main
  [ "$(wait_rc "$W/program.rc" 30)" = 0 ] || fail "the program did not end with code 0"
  regdump after
  expect_changes before after
fi
wineserver -k 2>/dev/null || true
rm -rf "$WINEPREFIX"  # kept only when a check failed
echo "truth $MODE: ok"
