#!/usr/bin/env bash
# End to end: the real Quellix.exe on a prefix with the stand-in infection.
# It shows every row found; a click on "Удалить CSRCS" ends the worm, deletes
# its file and its autostart values, restores Shell and leaves every other
# value; the window shows every row's removal sentence. A second start of the same file
# shows the guard's box and ends with code 0 while the first runs on.
# E2E_MODE=win98 runs it all as the 9x family (the A functions, code page 1251).
source "$(dirname "$0")/common.sh"

new_prefix "$E2E_WORK/prefix" null
as_mode
"$E2E_TOOLS/plant-infection" "$WINEPREFIX" "$E2E_PRODUCT"
install_program

KEYS=("${TRACE_REG_KEYS[@]}")
# Every value of the traces' keys, one "key|name|type|data" line each, sorted.
values() {
  local key
  for key in "${KEYS[@]}"; do
    wine reg query "$key" 2>/dev/null | tr -d '\r' | awk -v k="$key" '
      /^    [^ ]/ { sub(/^    /, ""); n = split($0, f, /    /); print k "|" f[1] "|" f[2] "|" (n > 2 ? f[3] : "") }'
  done | sort
}
# Neighbours the removal must leave alone: other names with the worm's data,
# other types.
for key in "${KEYS[@]}"; do
  wine reg add "$key" /v Keep /t REG_SZ /d 'C:\WINDOWS\system32\csrcs.exe' /f >/dev/null 2>&1
  wine reg add "$key" /v KeepNumber /t REG_DWORD /d 7 /f >/dev/null 2>&1
  wine reg add "$key" /v KeepExpand /t REG_EXPAND_SZ /d '%SystemRoot%\cftm.exe' /f >/dev/null 2>&1
done
values >"$E2E_WORK/before.txt"
[ "$(grep -c '|Keep' "$E2E_WORK/before.txt")" = $((3 * ${#KEYS[@]})) ] || fail "the neighbour values were not set"
grep -q '|csrcs|REG_SZ|C:\\WINDOWS\\system32\\csrcs.exe' "$E2E_WORK/before.txt" || fail "the infection was not planted"

start_program "$E2E_WORK/first.rc"
automate wait-window Tfrm_Main 60 || fail "the main window did not open"
automate dump Tfrm_Main >"$E2E_WORK/infected.txt"
for n in $TRACE_POSITIONS; do
  grep -q "^rtf_StatusOn$n 1 " "$E2E_WORK/infected.txt" || fail "row $n does not show the found sentence"
  grep -q "^img_Status$n 1 1 1 " "$E2E_WORK/infected.txt" || fail "row $n does not show the found picture"
done
grep -q '^btn_DelCSRCS 1 1 ' "$E2E_WORK/infected.txt" || fail "the removal button is not enabled"
grep -q '^img_About .*' "$E2E_WORK/infected.txt" || fail "no program picture"

# A second start of the same file: the guard's box, then code 0; the first runs on.
second_copy_refused Quellix.exe
[ ! -s "$E2E_WORK/first.rc" ] || fail "the first copy ended"

remove_and_dump rtf_Result "$E2E_WORK/removed.txt"
for n in $TRACE_POSITIONS; do
  grep -q "^rtf_StatusDel$n 1 " "$E2E_WORK/removed.txt" || fail "row $n does not show the removal sentence"
  grep -q "^rtf_StatusOn$n 0 " "$E2E_WORK/removed.txt" || fail "row $n still shows the found sentence"
done
grep -q '^rtf_StatusDel1 1 1 -2 Вирусный процесс CSRCS.exe удален из памяти$' "$E2E_WORK/removed.txt" ||
  fail "the text of row 1: $(grep '^rtf_StatusDel1 ' "$E2E_WORK/removed.txt")"
grep -q '^rtf_Result 1 1 -2 Вирус удален. Для проверки перезапустите программу!$' "$E2E_WORK/removed.txt" ||
  fail "rtf_Result: $(grep '^rtf_Result ' "$E2E_WORK/removed.txt")"
grep -q '^btn_DelCSRCS 1 0 ' "$E2E_WORK/removed.txt" || fail "the removal button is still enabled"

worm_running && fail "the worm's process still runs"
[ ! -e "$WINEPREFIX/drive_c/windows/system32/csrcs.exe" ] || fail "the worm's file is still there"
values >"$E2E_WORK/after.txt"
# Expected: the autostart values gone, Shell restored, every other value as before.
cp "$E2E_WORK/before.txt" "$E2E_WORK/expected.txt"
for p in $VALUE_POSITIONS; do
  line="$(reg_key "$p")|${TRACE_NAME[p]}|REG_SZ|${TRACE_DATA[p]}"
  if [ "${TRACE_KIND[p]}" = shell ]; then
    gone=$line back="$(reg_key "$p")|${TRACE_NAME[p]}|REG_SZ|${TRACE_RESTORED[p]}" \
      awk '$0 == ENVIRON["gone"] { $0 = ENVIRON["back"] } { print }' "$E2E_WORK/expected.txt" >"$E2E_WORK/expected.new"
  else
    gone=$line awk '$0 != ENVIRON["gone"]' "$E2E_WORK/expected.txt" >"$E2E_WORK/expected.new"
  fi
  mv "$E2E_WORK/expected.new" "$E2E_WORK/expected.txt"
done
diff -u "$E2E_WORK/expected.txt" "$E2E_WORK/after.txt" || fail "the registry differs from what the removal should leave"

close_main first  # the prefix, 600 MB, kept only when a check failed
echo "removal end to end: ok"
