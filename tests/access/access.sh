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

finish() {
  automate close Tfrm_Main
  [ "$(wait_rc "$1" 30)" = 0 ] || fail "the program did not end with code 0"
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}

# The service column reads the same on any machine but for the host's facts.
service_column() {
  local option_state=$1
  cat <<EOF
pnl_Service|grouping||||
pnl_Info|grouping||||
btn_Option|pushbutton|Настройки программы|$option_state|Нажать|
gwh_Title2|statictext|Информация|||
img_ITitle1|graphic|Компьютер заражен|||
img_ITitle2|graphic|Не до конца удаленный вирус|||
img_ITitle3|graphic|Вирус не найден|||
lbl_ITitle1|statictext|Компьютер заражен|||
lbl_ITitle2|statictext|Не до конца удаленный вирус|||
lbl_ITitle3|statictext|Вирус не найден|||
lbl_IHelp|link|Подробнее...|focusable linked|Открыть|
pnl_User|grouping||||
gwh_Title3|statictext|Пользователь|||
lbl_UTitle1|statictext|Имя компьютера:|||
lbl_UTitle2|statictext|IP Адрес:|||
lbl_UTitle3|statictext|Пользователь:|||
lbl_U1|statictext|*|||
lbl_U3|statictext|*|||
lbl_U2|statictext|*|||
pnl_CopyRight|grouping||||
gwh_Title4|statictext|О программе|||
lbl_A1|statictext|Quellix|||
lbl_A2|statictext|*|||
lbl_A3|statictext|© Quellix authors|||
lbl_agURL|link|example.com|focusable linked|Открыть|
lbl_agMail|link|info@example.net|focusable linked|Открыть|
EOF
}

OFF=('В памяти не найден вирусный процесс CSRCS.exe'
     'В системном каталоге не найден вирусный файл CSRCS.exe'
     'Ключей запуска вируса CSRCS.exe в реестре Windows не найдено'
     'Ключей запуска вируса CSRCS.exe в реестре Windows не найдено'
     'Ключей запуска вируса CSRCS.exe в реестре Windows не найдено'
     'Ключей запуска вируса CSRCS.exe в реестре Windows не найдено'
     'Параметра модификации запуска Explorer.exe вирусом CSRCS.exe в реестре Windows не найдено')
ON=('В памяти найден запущенный вирусный процесс CSRCS.exe Подробнее...'
    'В системном каталоге system32 найден скрытый вирусный файл CSRCS.exe Подробнее...'
    'В реестре Windows найден ключ для автозапуска вируса CSRCS.exe Подробнее...'
    'В реестре Windows найден ключ для автозапуска вируса CSRCS.exe Подробнее...'
    'В реестре Windows найден ключ для автозапуска вируса CSRCS.exe Подробнее...'
    'В реестре Windows найден ключ для автозапуска вируса CSRCS.exe Подробнее...'
    'В реестре Windows найден  параметр CSRCS.exe модифицирующий запуск Explorer.exe  Подробнее...')
DEL=('Вирусный процесс CSRCS.exe удален из памяти'
     'Вирусный файл CSRCS.exe удален из системного каталога system32'
     'Ключ автозапуска CSRCS.exe удален из реестра Windows'
     'Ключ автозапуска CSRCS.exe удален из реестра Windows'
     'Ключ автозапуска CSRCS.exe удален из реестра Windows'
     'Ключ автозапуска CSRCS.exe удален из реестра Windows'
     'Запуск Explorer.exe восстановлен, параметр CSRCS.exe удален')

# main_table VERDICT VERDICT_STATE ROWS OPTION_STATE REMOVE_STATE RESULT_STATE MADE:
# ROWS is the signature shown; the states of what depends on it are given.
# A sentence made hidden is read once it was first shown: MADE lists the
# kinds of row sentence shown so far (0 not found, 1 found, 2 removed), and
# RESULT_STATE "unmade" leaves the closing message out. The failure sentence
# and the countdown are never shown here.
main_table() {
  local verdict=$1 verdict_state=$2 rows=$3 n state picture
  printf '%s\n' 'pnl_ToolBar|grouping||||' 'img_About|graphic|Quellix|||' \
    'rtf_Name|statictext|Удаление Trojan-Downloader.Win32.AutoIt.fn (CSRCS.exe)|||' \
    "img_Indicator|graphic|$verdict|$verdict_state||"
  service_column "$4"
  printf '%s\n' 'pnl_Main|grouping||||' 'gwh_Title1|statictext|Результаты поиска и удаления CSRCS|||'
  for n in 1 2 3 4 5 6 7; do
    case ${rows:n-1:1} in 0) picture='Не найден' ;; 1) picture='Найден' ;; 2) picture='Удален' ;; esac
    echo "img_Status$n|graphic|$picture|||"
  done
  local made=$7
  [[ $made == *0* ]] && for n in 1 2 3 4 5 6 7; do
    state=invisible; [ "${rows:n-1:1}" = 0 ] && state=
    echo "rtf_StatusOff$n|statictext|${OFF[n-1]}|$state||"
  done
  [[ $made == *1* ]] && for n in 1 2 3 4 5 6 7; do
    state='invisible linked'; [ "${rows:n-1:1}" = 1 ] && state='focusable linked'
    # The first found sentence has the focus at start.
    [ "${rows:0:1}" = 1 ] && [ $n = 1 ] && state='focusable focused linked'
    echo "rtf_StatusOn$n|link|${ON[n-1]}|$state|Открыть|"
  done
  [[ $made == *2* ]] && for n in 1 2 3 4 5 6 7; do
    state=invisible; [ "${rows:n-1:1}" = 2 ] && state=
    echo "rtf_StatusDel$n|statictext|${DEL[n-1]}|$state||"
  done
  [ "$6" = unmade ] || echo "rtf_Result|statictext|Вирус удален. Для проверки перезапустите программу!|$6||"
  echo "btn_DelCSRCS|pushbutton|Удалить CSRCS|$5|Нажать|"
}

clean_machine() {
  new_prefix "$E2E_WORK/clean" null
  if [ "${E2E_MODE}" = win98 ]; then
    wine reg add 'HKCU\Software\Wine\AppDefaults\Quellix.exe' /v Version /d win98 /f >/dev/null 2>&1
    export LC_ALL=ru_RU.UTF-8  # ANSI code page 1251 in Wine
  fi
  install_program
  start_program "$E2E_WORK/clean.rc"
  automate wait-window Tfrm_Main 60 || fail "clean: the main window did not open"
  # The first in tab order that is shown and enabled has the focus: the options button.
  main_table 'Вирус не найден' '' 0000000 'focusable focused' unavailable unmade 0 | expect_table clean Tfrm_Main
  finish "$E2E_WORK/clean.rc"
}

infected_machine() {
  new_prefix "$E2E_WORK/infected" null
  "$E2E_TOOLS/plant-infection" "$WINEPREFIX" "$E2E_PRODUCT"
  install_program
  start_program "$E2E_WORK/infected.rc"
  automate wait-window Tfrm_Main 60 || fail "infected: the main window did not open"
  main_table 'Компьютер заражен' '*' 1111111 focusable focusable unmade 1 | expect_table infected Tfrm_Main

  # The reader presses the removal button; what it hears meanwhile is kept.
  wine "$E2E_READER" watch Tfrm_Main 20 </dev/null >"$E2E_WORK/events.txt" 2>&1 &
  local watcher=$!
  for _ in $(seq 100); do grep -q ready "$E2E_WORK/events.txt" && break; sleep 0.1; done
  reader do Tfrm_Main btn_DelCSRCS >/dev/null || fail "removal: the default action of btn_DelCSRCS was refused"
  automate wait-visible Tfrm_Main rtf_Result 60 || fail "removal: no closing message after the default action"
  worm_running && fail "removal: the worm still runs"
  [ ! -e "$WINEPREFIX/drive_c/windows/system32/csrcs.exe" ] || fail "removal: the worm's file is still there"
  local kv
  for kv in 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Policies\Explorer\Run|csrcs' \
            'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Policies\Explorer\Run|cftm' \
            'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Run|cftm' \
            'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\RunServices|cftm'; do
    wine reg query "${kv%|*}" /v "${kv#*|}" >/dev/null 2>&1 && fail "removal: ${kv#*|} under ${kv%|*} is still there"
  done
  wine reg query 'HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion\Winlogon' /v Shell | tr -d '\r' |
    grep -q 'REG_SZ    Explorer.exe$' || fail "removal: Shell is not Explorer.exe again"
  wait_read Tfrm_Main img_Indicator 3 'Вирус не найден' 10
  # The focus was on the first found sentence; hidden, it handed the focus
  # on along the order to the options button.
  main_table 'Вирус не найден' '' 2222222 'focusable focused' unavailable '' 12 | expect_table removed Tfrm_Main
  kill "$watcher" 2>/dev/null || true
  wait "$watcher" 2>/dev/null || true
  tr -d '\r' <"$E2E_WORK/events.txt" >"$E2E_WORK/events-lf.txt"
  grep -qx 'name|img_Indicator|Вирус не найден' "$E2E_WORK/events-lf.txt" || fail "events: the verdict's new name was not announced"
  grep -qx 'state|btn_DelCSRCS|Удалить CSRCS' "$E2E_WORK/events-lf.txt" || fail "events: the button's new state was not announced"
  grep -qx 'name|img_Status2|Удален' "$E2E_WORK/events-lf.txt" || fail "events: row 2's new state was not announced"
  grep -qx 'show|rtf_Result|Вирус удален. Для проверки перезапустите программу!' "$E2E_WORK/events-lf.txt" ||
    fail "events: the closing message's showing was not announced"
  grep -qx 'focus|btn_Option|Настройки программы' "$E2E_WORK/events-lf.txt" || fail "events: the focus's move was not announced"
  [ "$(grep -c '^focus|btn_Option|' "$E2E_WORK/events-lf.txt")" = 1 ] || fail "events: one move of the focus announced more than once"
  echo "events: $(wc -l <"$E2E_WORK/events-lf.txt") heard during the removal"
  finish "$E2E_WORK/infected.rc"
}

dialogs() {
  new_prefix "$E2E_WORK/dialogs" null
  "$E2E_TOOLS/plant-infection" "$WINEPREFIX" "$E2E_PRODUCT"
  install_program
  start_program "$E2E_WORK/dialogs.rc"
  automate wait-window Tfrm_Main 60 || fail "dialogs: the main window did not open"

  # The options dialog, opened by the button's default action (its modal
  # showing runs from the program's loop, not inside the reader's call).
  reader do Tfrm_Main btn_Option >/dev/null || fail "options: the default action of btn_Option was refused"
  automate wait-window Tfrm_Options 30 || fail "options: the dialog did not open"
  expect_table options Tfrm_Options <<'EOF'
gwh_Title|statictext|Настройки программы|||
btn_Cancel|pushbutton|Отмена|focusable focused|Нажать|
btn_Ok|pushbutton|Ok|focusable|Нажать|
chk_LoadWindows|checkbutton|Запускать вместе с Windows|focusable|Установить|
grb_Option1|grouping||||
chk_AutoExit|checkbutton|Автоматическое завершение программы, если вирус не найден|focusable|Установить|
ted_TimeExit|editabletext|Завершить программу через, сек|unavailable||60
lbl_TimeExit|statictext|Завершить программу через, сек|unavailable||
lbl_OHelp|link|Подробнее о настройках...|linked|Открыть|
EOF
  # Ticking the box by its default action enables the time field, as a click does.
  reader do Tfrm_Options chk_AutoExit >/dev/null || fail "options: the default action of chk_AutoExit was refused"
  wait_read Tfrm_Options chk_AutoExit 4 'focusable checked' 10
  wait_read Tfrm_Options chk_AutoExit 5 'Снять' 1
  wait_read Tfrm_Options ted_TimeExit 4 focusable 1
  wait_read Tfrm_Options lbl_TimeExit 4 '' 1
  reader do Tfrm_Options btn_Cancel >/dev/null || fail "options: the default action of btn_Cancel was refused"
  for _ in $(seq 50); do automate wait-window Tfrm_Options 0 2>/dev/null || break; sleep 0.1; done
  automate wait-window Tfrm_Options 0 2>/dev/null && fail "options: Cancel's default action did not close the dialog"
  [ ! -e "$PROGRAM_DIR/Quellix.ini" ] || fail "options: Cancel wrote the settings file"

  # The manual removal window, by its gesture.
  wine "$E2E_DEBUG_AUTOMATE" release right shift+ctrl || fail "debug: no verdict picture"
  automate wait-window Tfrm_Debug 30 || fail "debug: the gesture did not open the window"
  expect_table debug Tfrm_Debug <<'EOF'
btn_Refresh|pushbutton|Ручной запуск поиска CSRCS||Нажать|
lbl_Signatur|statictext|Проверка вирусных маяков|||
mtd_Signatur|editabletext|Проверка вирусных маяков|focusable focused||0000000
btn_Signatur|pushbutton|Выполнить||Нажать|
Bevel1|separator||||
btn_KillTask|pushbutton|Выгрузить из памяти||Нажать|
chk_KillTask|checkbutton|Выгрузить из памяти|unavailable|Установить|
btn_DeleteFile|pushbutton|Удалить файл||Нажать|
chk_DeleteFile|checkbutton|Удалить файл|unavailable|Установить|
btn_RegEdit3|pushbutton|... Explorer\Run = csrcs||Нажать|
btn_RegEdit4|pushbutton|... Explorer\Run = cftm||Нажать|
btn_RegEdit5|pushbutton|... Run = cftm||Нажать|
btn_RegEdit6|pushbutton|... RunServices= cftm||Нажать|
btn_RegEdit7|pushbutton|... Winlogon = Shell||Нажать|
EOF
  # A step by its default action: the process ends and its box reads checked.
  reader do Tfrm_Debug btn_KillTask >/dev/null || fail "debug: the default action of btn_KillTask was refused"
  wait_read Tfrm_Debug chk_KillTask 4 'unavailable checked' 30
  worm_running && fail "debug: the worm still runs after the step"
  wait_read Tfrm_Main img_Status1 3 'Удален' 10
  echo "dialogs: driven by default actions"
  finish "$E2E_WORK/dialogs.rc"
}

case ${E2E_MODE:-main} in
  main) clean_machine; infected_machine ;;
  dialogs) dialogs ;;
  win98) clean_machine ;;
  *) fail "unknown mode $E2E_MODE" ;;
esac
echo "ok: $E2E_MODE"
