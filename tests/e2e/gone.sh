#!/usr/bin/env bash
# End to end: traces that go away between the scan and the button. The worm
# is ended from outside (as Task Manager would) and one value is deleted by
# hand while the window shows them found; the removal then counts them as
# removed, like the traces it removes itself: every row removed, the closing
# message, no failure sentence, the button disabled, the green ball.
source "$(dirname "$0")/common.sh"

REMOVED='Вирус удален. Для проверки перезапустите программу!'
CSRCS=$(trace_at value csrcs)

new_prefix "$E2E_WORK/prefix" null
"$E2E_TOOLS/plant-infection" "$WINEPREFIX" "$E2E_PRODUCT"
start_main gone
automate dump Tfrm_Main >"$E2E_WORK/found.txt"
for n in $TRACE_POSITIONS; do
  grep -q "^rtf_StatusOn$n 1 " "$E2E_WORK/found.txt" || fail "row $n is not found after the scan"
done

end_worm
wine reg delete "$(reg_key "$CSRCS")" /v csrcs /f >/dev/null 2>&1 || fail "the value could not be deleted"

remove_and_dump rtf_Result "$E2E_WORK/after.txt"
for n in $TRACE_POSITIONS; do
  grep -q "^rtf_StatusDel$n 1 " "$E2E_WORK/after.txt" || fail "row $n does not show the removal sentence: $(grep "^rtf_Status...$n 1 " "$E2E_WORK/after.txt")"
done
grep -q "^rtf_Result 1 1 -2 $REMOVED\$" "$E2E_WORK/after.txt" || fail "rtf_Result: $(grep '^rtf_Result ' "$E2E_WORK/after.txt")"
# Never shown, the failure sentence has no window (made when first shown).
! grep -q '^rtf_ResultFailed ' "$E2E_WORK/after.txt" || fail "the failure sentence shows"
grep -q '^btn_DelCSRCS 1 0 ' "$E2E_WORK/after.txt" || fail "the removal button is still enabled"
grep -q '^img_Indicator 1 1 5 ' "$E2E_WORK/after.txt" || fail "the verdict is not the green ball: $(grep '^img_Indicator ' "$E2E_WORK/after.txt")"
[ ! -e "$WINEPREFIX/drive_c/windows/system32/csrcs.exe" ] || fail "the worm's file is still there"

close_main gone
echo "traces gone before the button: ok"
