#!/usr/bin/env bash
# End to end: what a screen reader reads of the real Quellix.exe, from another
# process (the reader tool). Wine's own objects for standard window classes
# answer "client" for everything, so only the program's own objects pass.
#   E2E_MODE=main     a clean machine, then an infected one: a table per control
#                     of role, name, state, default action and value; the
#                     default action of "Удалить CSRCS" removes the traces, and
#                     the verdict's new name is announced
#   E2E_MODE=dialogs  the options dialog, opened and driven by default actions,
#                     and the manual removal window
#   E2E_MODE=win98    the clean table as the 9x family (the A functions, code page 1251)
#   E2E_MODE=spoken   what a reader hears of each result (alerts): none on a clean
#                     start, the failure sentence of a removal that leaves a trace,
#                     the countdown at its first line and again at 3 s; none for
#                     the blinking verdict; the main window's access keys
# A "*" in an expected field matches anything (host facts, a blinking picture).
source "$E2E_COMMON"

reader() {
  local rc=0
  wine "$E2E_READER" "$@" </dev/null | tr -d '\r' || rc=$?
  return $rc
}

# expect_table NAME CLASS: the reader's table of the window equals the one on
# stdin (name|role|accName|state|action|value, in window order).
expect_table() {
  local name=$1 class=$2
  cat >"$E2E_WORK/$name-expected.txt"
  reader table "$class" >"$E2E_WORK/$name.txt" || fail "$name: the reader found no $class"
  awk -F'|' -v what="$name" '
    NR == FNR { want[FNR] = $0; n = FNR; next }
    { got[FNR] = $0; m = FNR }
    END {
      bad = 0
      if (m != n) { printf "%s: %d controls read, %d expected\n", what, m, n; bad = 1 }
      for (i = 1; i <= n; i++) {
        split(want[i], w, "|"); split(got[i], g, "|")
        for (f = 1; f <= 6; f++)
          if (w[f] != "*" && w[f] != g[f]) { printf "%s: line %d\n  expected %s\n  read     %s\n", what, i, want[i], got[i]; bad = 1; break }
      }
      exit bad
    }' "$E2E_WORK/$name-expected.txt" "$E2E_WORK/$name.txt" >&2 || fail "$name: the table differs"
  echo "$name: $(wc -l <"$E2E_WORK/$name.txt") controls as expected"
}

# wait_read CLASS CONTROL FIELD VALUE SECONDS: the control's field (2 role,
# 3 name, 4 state, 5 action, 6 value) reads VALUE.
wait_read() {
  local seen=
  for _ in $(seq $(( $5 * 10 ))); do
    seen=$(reader table "$1" | awk -F'|' -v c="$2" -v f="$3" '$1 == c { print $f }' || true)
    [ "$seen" = "$4" ] && return 0
    sleep 0.1
  done
  fail "$2 reads \"$seen\" in field $3, not \"$4\""
}

# The service column reads the same on any machine but for the host's facts.
service_column() {
  local option_state=$1
  cat <<EOF
pnl_Service|grouping|Информация, Пользователь, О программе|||
pnl_Info|grouping|Информация|||
btn_Option|pushbutton|Настройки программы|$option_state|Нажать|
gwh_Title2|statictext|Информация|||
img_ITitle1|graphic|Компьютер заражен|||
lbl_ITitle1|statictext|Компьютер заражен|||
img_ITitle2|graphic|Не до конца удаленный вирус|||
lbl_ITitle2|statictext|Не до конца удаленный вирус|||
img_ITitle3|graphic|Вирус не найден|||
lbl_ITitle3|statictext|Вирус не найден|||
lbl_IHelp|link|Подробнее...|focusable linked|Открыть|
pnl_User|grouping|Пользователь|||
gwh_Title3|statictext|Пользователь|||
lbl_UTitle1|statictext|Имя компьютера:|||
lbl_U1|statictext|*|||
lbl_UTitle2|statictext|IP Адрес:|||
lbl_U3|statictext|*|||
lbl_UTitle3|statictext|Пользователь:|||
lbl_U2|statictext|*|||
pnl_CopyRight|grouping|О программе|||
gwh_Title4|statictext|О программе|||
lbl_A1|statictext|Quellix|||
lbl_A2|statictext|*|||
lbl_A3|statictext|© Quellix authors|||
lbl_agURL|link|example.com|focusable linked|Открыть|
lbl_agMail|link|info@example.net|focusable linked|Открыть|
EOF
}

# The row sentences of each kind of trace, as a reader gets them (plain text).
declare -A OFF=([process]='В памяти не найден вирусный процесс CSRCS.exe'
                [file]='В системном каталоге не найден вирусный файл CSRCS.exe'
                [value]='Ключей запуска вируса CSRCS.exe в реестре Windows не найдено'
                [shell]='Параметра модификации запуска Explorer.exe вирусом CSRCS.exe в реестре Windows не найдено')
declare -A ON=([process]='В памяти найден запущенный вирусный процесс CSRCS.exe Подробнее...'
               [file]='В системном каталоге system32 найден скрытый вирусный файл CSRCS.exe Подробнее...'
               [value]='В реестре Windows найден ключ для автозапуска вируса CSRCS.exe Подробнее...'
               [shell]='В реестре Windows найден  параметр CSRCS.exe модифицирующий запуск Explorer.exe  Подробнее...')
declare -A DEL=([process]='Вирусный процесс CSRCS.exe удален из памяти'
                [file]='Вирусный файл CSRCS.exe удален из системного каталога system32'
                [value]='Ключ автозапуска CSRCS.exe удален из реестра Windows'
                [shell]='Запуск Explorer.exe восстановлен, параметр CSRCS.exe удален')

# main_table VERDICT VERDICT_STATE ROWS OPTION_STATE REMOVE_STATE RESULT_STATE MADE:
# (the closing message takes the focus when a removal shows it)
# ROWS is the signature shown; the states of what depends on it are given.
# A sentence made hidden is read once it was first shown: MADE lists the
# kinds of row sentence shown so far (0 not found, 1 found, 2 removed), and
# RESULT_STATE "unmade" leaves the closing message (and the check shown
# before it) out. The failure sentence
# and the countdown are never shown here.
main_table() {
  local verdict=$1 verdict_state=$2 rows=$3 made=$7 n state picture kind
  # In reading order: the title bar, the results row by row (each picture
  # right before its sentences, those made so far), the removal, then the
  # right column.
  printf '%s\n' 'pnl_ToolBar|grouping|Удаление Trojan-Downloader.Win32.AutoIt.fn (CSRCS.exe)|||' \
    'img_About|graphic|Quellix|||' \
    'rtf_Name|statictext|Удаление Trojan-Downloader.Win32.AutoIt.fn (CSRCS.exe)|||' \
    "img_Indicator|graphic|$verdict|$verdict_state||" \
    'pnl_Main|grouping|Результаты поиска и удаления CSRCS|||' \
    'gwh_Title1|statictext|Результаты поиска и удаления CSRCS|||'
  for n in $TRACE_POSITIONS; do
    kind=${TRACE_KIND[n]}
    case ${rows:n-1:1} in 0) picture='Не найден' ;; 1) picture='Найден' ;; 2) picture='Удален' ;; esac
    echo "img_Status$n|graphic|$picture|||"
    if [[ $made == *0* ]]; then
      state=invisible; [ "${rows:n-1:1}" = 0 ] && state=
      echo "rtf_StatusOff$n|statictext|${OFF[$kind]}|$state||"
    fi
    if [[ $made == *1* ]]; then
      state='invisible linked'; [ "${rows:n-1:1}" = 1 ] && state='focusable linked'
      # The first found sentence has the focus at start.
      [ "${rows:0:1}" = 1 ] && [ $n = 1 ] && state='focusable focused linked'
      echo "rtf_StatusOn$n|link|${ON[$kind]}|$state|Открыть|"
    fi
    if [[ $made == *2* ]]; then
      state=invisible; [ "${rows:n-1:1}" = 2 ] && state=
      echo "rtf_StatusDel$n|statictext|${DEL[$kind]}|$state||"
    fi
  done
  if [ "$6" != unmade ]; then
    echo "rtf_Result|statictext|Вирус удален. Для проверки перезапустите программу!|$6||"
    # Shown while the removal checked what it left.
    echo "rtf_Checking|statictext|Проверка удаления…|invisible||"
  fi
  echo "btn_DelCSRCS|pushbutton|Удалить CSRCS|$5|Нажать|"
  service_column "$4"
}

clean_machine() {
  new_prefix "$E2E_WORK/clean" null
  as_mode
  start_main clean
  # The first in tab order that is shown and enabled has the focus: the options button.
  main_table 'Вирус не найден' '' "$(sig_all 0)" 'focusable focused' unavailable unmade 0 | expect_table clean Tfrm_Main
  # Walking the window's own object gives its children in the same order.
  reader children Tfrm_Main | tr -d '\r' | sed 's/^ *//; s/|.*//' >"$E2E_WORK/walk.txt"
  cut -d'|' -f1 "$E2E_WORK/clean.txt" | diff -u - "$E2E_WORK/walk.txt" >&2 || fail "clean: the walk of the objects differs"
  [ "$(reader describe Tfrm_Main img_About | tr -d '\r')" = "Сигнатура $(sig_all 0)" ] ||
    fail "clean: the program picture reads $(reader describe Tfrm_Main img_About)"
  close_main clean
}

infected_machine() {
  new_prefix "$E2E_WORK/infected" null
  "$E2E_TOOLS/plant-infection" "$WINEPREFIX" "$E2E_PRODUCT"
  start_main infected
  # The verdict blinks in its drawing: always shown and named.
  main_table 'Компьютер заражен' '' "$(sig_all 1)" focusable focusable unmade 1 | expect_table infected Tfrm_Main

  # The reader presses the removal button; what it hears meanwhile is kept.
  watch_for 20 infected
  reader do Tfrm_Main btn_DelCSRCS >/dev/null || fail "removal: the default action of btn_DelCSRCS was refused"
  automate wait-visible Tfrm_Main rtf_Result 60 || fail "removal: no closing message after the default action"
  worm_running && fail "removal: the worm still runs"
  [ ! -e "$WINEPREFIX/drive_c/windows/system32/csrcs.exe" ] || fail "removal: the worm's file is still there"
  local p
  for p in $VALUE_POSITIONS; do
    if [ "${TRACE_KIND[p]}" = shell ]; then
      wine reg query "$(reg_key "$p")" /v "${TRACE_NAME[p]}" | tr -d '\r' |
        grep -q "REG_SZ    ${TRACE_RESTORED[p]}\$" || fail "removal: ${TRACE_NAME[p]} is not ${TRACE_RESTORED[p]} again"
    else
      wine reg query "$(reg_key "$p")" /v "${TRACE_NAME[p]}" >/dev/null 2>&1 &&
        fail "removal: ${TRACE_NAME[p]} under $(reg_key "$p") is still there"
    fi
  done
  wait_read Tfrm_Main img_Indicator 3 'Вирус не найден' 10
  # The focus went to the closing message, which the reader speaks.
  main_table 'Вирус не найден' '' "$(sig_all 2)" focusable unavailable 'focusable focused' 12 | expect_table removed Tfrm_Main
  stop_watch
  tr -d '\r' <"$E2E_WORK/infected-events.txt" >"$E2E_WORK/events-lf.txt"
  grep -qx 'name|img_Indicator|Вирус не найден' "$E2E_WORK/events-lf.txt" || fail "events: the verdict's new name was not announced"
  grep -qx 'state|btn_DelCSRCS|Удалить CSRCS' "$E2E_WORK/events-lf.txt" || fail "events: the button's new state was not announced"
  grep -qx 'name|img_Status2|Удален' "$E2E_WORK/events-lf.txt" || fail "events: row 2's new state was not announced"
  grep -qx 'show|rtf_Result|Вирус удален. Для проверки перезапустите программу!' "$E2E_WORK/events-lf.txt" ||
    fail "events: the closing message's showing was not announced"
  grep -qx 'focus|rtf_Result|Вирус удален. Для проверки перезапустите программу!' "$E2E_WORK/events-lf.txt" ||
    fail "events: the focus's move to the closing message was not announced"
  [ "$(grep -c '^focus|' "$E2E_WORK/events-lf.txt")" = 1 ] || fail "events: the focus moved more than once: $(grep '^focus|' "$E2E_WORK/events-lf.txt" | tr '\n' ' ')"
  [ "$(grep -c '^alert|' "$E2E_WORK/events-lf.txt")" = 1 ] || fail "events: not one alert: $(grep '^alert|' "$E2E_WORK/events-lf.txt" | tr '\n' ' ')"
  grep -qx 'alert|rtf_Result|Вирус удален. Для проверки перезапустите программу!|alert' "$E2E_WORK/events-lf.txt" ||
    fail "events: the closing message was not spoken"
  # One name change for the verdict, no show or hide for its blinking.
  [ "$(grep -c '^name|img_Indicator|' "$E2E_WORK/events-lf.txt")" = 1 ] || fail "events: the verdict's name changed more than once"
  grep -q '^\(show\|hide\)|img_Indicator|' "$E2E_WORK/events-lf.txt" && fail "events: the verdict was shown or hidden"
  echo "events: $(wc -l <"$E2E_WORK/events-lf.txt") heard during the removal"
  close_main infected
}

dialogs() {
  new_prefix "$E2E_WORK/dialogs" null
  "$E2E_TOOLS/plant-infection" "$WINEPREFIX" "$E2E_PRODUCT"
  start_main dialogs

  # The options dialog, opened by the button's default action (its modal
  # showing runs from the program's loop, not inside the reader's call).
  reader do Tfrm_Main btn_Option >/dev/null || fail "options: the default action of btn_Option was refused"
  automate wait-window Tfrm_Options 30 || fail "options: the dialog did not open"
  expect_table options Tfrm_Options <<'EOF'
gwh_Title|statictext|Настройки программы|||
chk_LoadWindows|checkbutton|Запускать вместе с Windows|focusable focused|Установить|
grb_Option1|grouping|Автоматическое завершение программы, если вирус не найден|||
chk_AutoExit|checkbutton|Автоматическое завершение программы, если вирус не найден|focusable|Установить|
lbl_TimeExit|statictext|Завершить программу через, сек|unavailable||
ted_TimeExit|editabletext|Завершить программу через, сек|unavailable||60
ted_TimeExitButtons|spinbutton|Завершить программу через, сек|*||60
lbl_OHelp|link|Подробнее о настройках...|focusable linked|Открыть|
btn_Ok|pushbutton|Ok|focusable|Нажать|
btn_Cancel|pushbutton|Отмена|focusable|Нажать|
EOF
  # Ticking the box by its default action enables the time field, as a click does.
  reader do Tfrm_Options chk_AutoExit >/dev/null || fail "options: the default action of chk_AutoExit was refused"
  wait_read Tfrm_Options chk_AutoExit 4 'focusable checked' 10
  # Every access key is the object's keyboard shortcut; a field has its label's.
  reader keys Tfrm_Options >"$E2E_WORK/options-keys.txt"
  printf '%s\n' 'chk_LoadWindows|Alt+З' 'chk_AutoExit|Alt+А' 'lbl_TimeExit|Alt+Ч' 'ted_TimeExit|Alt+Ч' 'btn_Ok|Alt+O' \
    'btn_Cancel|Alt+Т' | diff -u - "$E2E_WORK/options-keys.txt" >&2 || fail "options: the keyboard shortcuts differ"
  wait_read Tfrm_Options chk_AutoExit 5 'Снять' 1
  wait_read Tfrm_Options ted_TimeExit 4 focusable 1
  wait_read Tfrm_Options lbl_TimeExit 4 '' 1
  reader do Tfrm_Options btn_Cancel >/dev/null || fail "options: the default action of btn_Cancel was refused"
  window_gone Tfrm_Options "options: Cancel's default action did not close the dialog"
  [ ! -e "$PROGRAM_DIR/Quellix.ini" ] || fail "options: Cancel wrote the settings file"

  # The manual removal window, by its gesture.
  wine "$E2E_DEBUG_AUTOMATE" release right shift+ctrl || fail "debug: no verdict picture"
  automate wait-window Tfrm_Debug 30 || fail "debug: the gesture did not open the window"
  expect_table debug Tfrm_Debug <<'EOF'
btn_Refresh|pushbutton|Ручной запуск поиска CSRCS|focusable|Нажать|
lbl_Signatur|statictext|Проверка вирусных маяков|||
mtd_Signatur|editabletext|Проверка вирусных маяков|focusable focused||0000000
btn_Signatur|pushbutton|Выполнить|focusable|Нажать|
Bevel1|separator||||
btn_KillTask|pushbutton|Выгрузить из памяти|focusable|Нажать|
chk_KillTask|checkbutton|Выгрузить из памяти|unavailable|Установить|
btn_DeleteFile|pushbutton|Удалить файл|focusable|Нажать|
chk_DeleteFile|checkbutton|Удалить файл|unavailable|Установить|
btn_RegEdit3|pushbutton|... Explorer\Run = csrcs|focusable|Нажать|
btn_RegEdit4|pushbutton|... Explorer\Run = cftm|focusable|Нажать|
btn_RegEdit5|pushbutton|... Run = cftm|focusable|Нажать|
btn_RegEdit6|pushbutton|... RunServices= cftm|focusable|Нажать|
btn_RegEdit7|pushbutton|... Winlogon = Shell|focusable|Нажать|
EOF
  reader keys Tfrm_Debug >"$E2E_WORK/debug-keys.txt"
  printf '%s\n' 'btn_Refresh|Alt+Р' 'lbl_Signatur|Alt+П' 'mtd_Signatur|Alt+П' 'btn_KillTask|Alt+В' 'btn_DeleteFile|Alt+У' \
    'btn_RegEdit3|Alt+C' 'btn_RegEdit4|Alt+F' 'btn_RegEdit5|Alt+R' 'btn_RegEdit6|Alt+S' 'btn_RegEdit7|Alt+W' |
    diff -u - "$E2E_WORK/debug-keys.txt" >&2 || fail "debug: the keyboard shortcuts differ"
  # A step by its default action: the process ends and its box reads checked.
  reader do Tfrm_Debug btn_KillTask >/dev/null || fail "debug: the default action of btn_KillTask was refused"
  wait_read Tfrm_Debug chk_KillTask 4 'unavailable checked' 30
  worm_running && fail "debug: the worm still runs after the step"
  wait_read Tfrm_Main img_Status1 3 'Удален' 10
  echo "dialogs: driven by default actions"
  close_main dialogs
}

# alerts NAME: the alerts heard (wait for the watch first: a command
# substitution cannot wait for it), one line each: control|spoken text|role.
alerts() {
  tr -d '\r' <"$E2E_WORK/$1-events.txt" | sed -n 's/^alert|//p'
}

spoken() {
  # A clean start says nothing by itself; the shortcuts of the main window.
  new_prefix "$E2E_WORK/quiet" null
  start_main quiet
  reader keys Tfrm_Main >"$E2E_WORK/main-keys.txt"
  printf '%s\n' 'btn_DelCSRCS|Alt+У' 'btn_Option|Alt+Н' | diff -u - "$E2E_WORK/main-keys.txt" >&2 ||
    fail "main: the keyboard shortcuts differ"
  watch_for 2 quiet
  wait "$WATCHER" 2>/dev/null || true
  [ -z "$(alerts quiet)" ] || fail "quiet: a clean start raised alerts: $(alerts quiet)"
  close_main quiet

  # Infected, the file refused: the blink raises no event over 3 s; the
  # removal leaves the file, and the failure sentence is spoken and has the focus.
  new_prefix "$E2E_WORK/failed" null
  "$E2E_TOOLS/plant-infection" "$WINEPREFIX" "$E2E_PRODUCT"
  refuse_file
  start_main failed
  watch_for 3 blink
  wait "$WATCHER" 2>/dev/null || true
  tr -d '\r' <"$E2E_WORK/blink-events.txt" | grep -v '^ready$' >"$E2E_WORK/blink-heard.txt" || true
  [ ! -s "$E2E_WORK/blink-heard.txt" ] || fail "failed: the blinking verdict raised events: $(tr '\n' ' ' <"$E2E_WORK/blink-heard.txt")"
  watch_for 15 failed
  reader do Tfrm_Main btn_DelCSRCS >/dev/null || fail "failed: the default action of btn_DelCSRCS was refused"
  automate wait-visible Tfrm_Main rtf_ResultFailed 60 || fail "failed: no failure sentence"
  wait_read Tfrm_Main rtf_ResultFailed 4 'focusable focused' 10
  stop_watch
  [ "$(alerts failed)" = 'rtf_ResultFailed|Удалены не все следы вируса. Перезагрузите компьютер и повторите удаление.|alert' ] ||
    fail "failed: heard $(alerts failed)"
  close_main failed

  # The countdown of 11 s: spoken at its first line (10 s) and at 3 s; the
  # program then ends by itself.
  new_prefix "$E2E_WORK/countdown" null
  install_program
  printf '[Exit]\r\nEnabled=1\r\nTime=11\r\n' >"$PROGRAM_DIR/Quellix.ini"
  start_program "$E2E_WORK/countdown.rc"
  automate wait-window Tfrm_Main 60 || fail "countdown: the main window did not open"
  watch_for 14 countdown
  local tail=' сек. Нажмите Esc, чтобы остаться.|alert'
  printf '%s\n' "lbl_AutoExit|Вирус не найден. Программа завершится через 10$tail" \
    "lbl_AutoExit|Вирус не найден. Программа завершится через 3$tail" >"$E2E_WORK/countdown-expected.txt"
  wait "$WATCHER" 2>/dev/null || true
  alerts countdown | diff -u "$E2E_WORK/countdown-expected.txt" - >&2 || fail "countdown: the alerts differ"
  [ "$(wait_rc "$E2E_WORK/countdown.rc" 30)" = 0 ] || fail "countdown: the program did not end by itself"
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
  echo "spoken: every result heard"
}

case ${E2E_MODE:-main} in
  main) clean_machine; infected_machine ;;
  dialogs) dialogs ;;
  win98) clean_machine ;;
  spoken) spoken ;;
  *) fail "unknown mode $E2E_MODE" ;;
esac
echo "ok: $E2E_MODE"
