#!/usr/bin/env bash
# The real Quellix.exe under faults a user can cause, driven from outside:
#  1. a second click on "Удалить CSRCS" during the removal's 500 ms pause is
#     refused: one removal only, every row ends removed, no error box;
#  2. Timer2 closes the main window while the manual removal window is open:
#     the program ends by itself with code 0.
# After each run the other values under the traces' keys and the other keys and
# sections of the settings file are byte-identical. (A second start is in
# tests/e2e/removal.sh.)
source "$(dirname "$0")/../e2e/common.sh"

debug_automate() {
  local rc=0
  wine "$E2E_DEBUG_AUTOMATE" "$@" | tr -d '\r' || rc=$?
  return $rc
}

KEYS=("${TRACE_REG_KEYS[@]}")
# The traces' keys exported (reg writes UTF-16, turned into UTF-8 here, which
# keeps every difference); the exports are compared byte for byte.
export_keys() {
  local key
  for key in "${KEYS[@]}"; do
    wine reg export "$key" 'C:\export.reg' /y >/dev/null 2>&1 || true
    iconv -f UTF-16 -t UTF-8 "$WINEPREFIX/drive_c/export.reg" 2>/dev/null || echo "(no key $key)"
    rm -f "$WINEPREFIX/drive_c/export.reg"
  done
}
# The export with the trace values taken out.
others() {
  local p patterns=()
  for p in $VALUE_POSITIONS; do patterns+=(-e "^\"${TRACE_NAME[p]}\"="); done
  grep -a -v -i "${patterns[@]}" "$1"
}

# A settings file with neighbours the program must not touch.
settings() {  # settings ENABLED TIME
  printf '[Before]\r\nkey=value\r\n[Load]\r\nWindows=0\r\nOther=x\r\n[Exit]\r\nEnabled=%s\r\nTime=%s\r\nMore=1\r\n[After]\r\n; note\r\nz=\r\n' \
    "$1" "$2" >"$PROGRAM_DIR/Quellix.ini"
  cp "$PROGRAM_DIR/Quellix.ini" "$E2E_WORK/ini.before"
}
same_settings() {
  cmp "$E2E_WORK/ini.before" "$PROGRAM_DIR/Quellix.ini" || fail "the settings file changed: $(od -c "$PROGRAM_DIR/Quellix.ini" | head)"
}

# ---- 1. a second click during the pause
new_prefix "$E2E_WORK/prefix" null
"$E2E_TOOLS/plant-infection" "$WINEPREFIX" "$E2E_PRODUCT"
install_program
# Neighbours of the trace values, in every key: names and texts a sloppy
# removal would hit.
for key in "${KEYS[@]}"; do
  wine reg add "$key" /v csrcs2 /t REG_SZ /d 'C:\WINDOWS\system32\csrcs.exe' /f >/dev/null 2>&1
  wine reg add "$key" /v 'cftm ' /t REG_EXPAND_SZ /d 'C:\WINDOWS\system32\cftm.exe' /f >/dev/null 2>&1
  wine reg add "$key" /v Userinit /t REG_SZ /d 'Explorer.exe csrcs.exe' /f >/dev/null 2>&1
  wine reg add "$key" /v bin /t REG_BINARY /d 0102030405 /f >/dev/null 2>&1
done
settings 0 60
export_keys >"$E2E_WORK/keys.before"
grep -qa '^"Userinit"="Explorer.exe csrcs.exe"' "$E2E_WORK/keys.before" || fail "the neighbours were not planted"
start_program "$E2E_WORK/first.rc"
automate wait-window Tfrm_Main 60 || fail "the main window did not open"
automate wait-visible Tfrm_Main rtf_StatusOn1 30 || fail "the infection was not found"
# Both clicks land within the pause that follows the kill.
automate click Tfrm_Main btn_DelCSRCS
automate click Tfrm_Main btn_DelCSRCS
automate wait-visible Tfrm_Main rtf_Result 60 || fail "no closing message after the removal"
sleep 1  # a second run, had it been let in, would end within this
automate dump Tfrm_Main >"$E2E_WORK/removed.txt"
for n in $TRACE_POSITIONS; do
  grep -q "^rtf_StatusDel$n 1 " "$E2E_WORK/removed.txt" || fail "row $n: $(grep "Status...$n " "$E2E_WORK/removed.txt")"
done
automate box-text ' ' 1 >/dev/null 2>&1 && fail "an error box came up: $(automate box-text ' ' 1)"
for _ in $(seq 200); do worm_running || break; sleep 0.1; done
worm_running && fail "the worm's process still runs: $(pgrep -af 'system32.csrcs')"
[ ! -e "$WINEPREFIX/drive_c/windows/system32/csrcs.exe" ] || fail "the worm's file is still there"
automate close Tfrm_Main
[ "$(wait_rc "$E2E_WORK/first.rc" 30)" = 0 ] || fail "the program did not end with code 0"
export_keys >"$E2E_WORK/keys.after"
diff <(others "$E2E_WORK/keys.before") <(others "$E2E_WORK/keys.after") || fail "another value under the traces' keys changed"
grep -qi '^"Shell"="Explorer.exe"' "$E2E_WORK/keys.after" || fail "Shell was not restored"
grep -qi -e '^"csrcs"=' -e '^"cftm"=' "$E2E_WORK/keys.after" && fail "a trace value is left"
same_settings
echo "second click during the pause: refused, one removal, every row removed, no error box; nothing else changed"

# ---- 2. Timer2 closes the main window while the manual window is open
wineserver -k 2>/dev/null || true
new_prefix "$E2E_WORK/prefix" null
install_program
settings 1 4
export_keys >"$E2E_WORK/keys.before"
start_program "$E2E_WORK/second.rc"
automate wait-window Tfrm_Main 60 || fail "the main window did not open"
debug_automate release right shift+ctrl || fail "no verdict picture"
automate wait-window Tfrm_Debug 10 || fail "the gesture did not open the manual removal window"
code=$(wait_rc "$E2E_WORK/second.rc" 30)
[ "$code" = 0 ] || fail "the program did not end by itself with code 0 (it gave $code)"
export_keys >"$E2E_WORK/keys.after"
cmp "$E2E_WORK/keys.before" "$E2E_WORK/keys.after" || fail "a value under the traces' keys changed"
same_settings
echo "Timer2 with the manual window open: the program ended by itself with code 0; nothing changed"
wineserver -k 2>/dev/null || true
rm -rf "$WINEPREFIX"
