#!/usr/bin/env bash
# End to end: the help links of the real Quellix.exe open the Quellix.chm
# beside it in Wine's viewer, at the link's topic, owned by the main window.
#   E2E_MODE=links      the stand-in infection: every found row, the legend's
#                       link, and the options dialog's link while the dialog is modal
#   E2E_MODE=elsewhere  a copy run from another folder opens that folder's file; a copy
#                       without the file shows nothing of its own and runs on
# Wine cannot render a page here (no engine): hhctrl's trace shows the file
# asked for, the owner passed and the page navigated to; the viewer window and
# its owner are read from outside.
source "$E2E_COMMON"

helpview() {
  local rc=0
  wine "$E2E_HELPVIEW" "$@" </dev/null | tr -d '\r' || rc=$?
  return $rc
}

# start_traced DIR: the program of that Windows folder, started from
# C:\Quellix, hhctrl's trace in $TRACE, its exit code in $RC.
start_traced() {
  local dir=$1 name=${1##*\\}
  TRACE=$E2E_WORK/trace-${name// /_}.log RC=$E2E_WORK/${name// /_}.rc
  rm -f "$RC"
  ( cd "$WINEPREFIX/drive_c/Quellix" || exit
    rc=0
    WINEDEBUG=-all,trace+htmlhelp wine "$dir\\Quellix.exe" </dev/null >/dev/null 2>"$TRACE" || rc=$?
    echo $rc >"$RC" ) &
  automate wait-window Tfrm_Main 60 || fail "$name: the main window did not open"
  read -r MAIN MAIN_PID <<<"$(helpview handle Tfrm_Main)"
  [ -n "$MAIN" ] || fail "$name: the main window has no handle"
}

# Trace lines, CR removed; the last one matching.
last_line() { tr -d '\r' <"$TRACE" | grep -a "$1" | tail -1 || true; }
count_lines() { tr -d '\r' <"$TRACE" | grep -ac "$1" || true; }
# wait_lines PATTERN COUNT SECONDS
wait_lines() {
  local i
  for i in $(seq $(( $3 * 10 ))); do
    [ "$(count_lines "$1")" -ge "$2" ] && return 0
    sleep 0.1
  done
  return 1
}
lower() { tr 'A-F' 'a-f' <<<"$1"; }
# As the trace prints a Windows path: backslashes doubled.
traced() { sed 's/\\/\\\\/g' <<<"$1"; }

# check_link FORM LINK TOPIC PAGE CHM: a click opens the viewer at PAGE of
# the file CHM, asked for TOPIC with the main window as owner.
check_link() {
  local form=$1 link=$2 topic=$3 page=$4 chm=$5 n request url viewers viewer owner class pid
  n=$(( $(count_lines ':navigate_url ') + 1 ))
  automate click "$form" "$link" || fail "$link: no such control on $form"
  wait_lines ':navigate_url ' $n 20 || fail "$link: the viewer navigated nowhere"
  request=$(last_line ':HtmlHelpW (')
  [ "$(lower "$request")" = "$(lower "$(printf '%s:trace:htmlhelp:HtmlHelpW (%s, L"%s", command=HH_HELP_CONTEXT, data=%x)' \
      "${request%%:*}" "$MAIN" "$(traced "$chm")" "$topic")")" ] ||
    fail "$link: the request was not topic $topic of $chm with the main window $MAIN: $request"
  url=$(last_line ':navigate_url ')
  [ "${url#*:navigate_url }" = "L\"mk:@MSITStore:$(traced "$chm")::$page\"" ] ||
    fail "$link: the viewer did not navigate to $page of $chm: $url"
  viewers=$(helpview viewers 20) || fail "$link: no help viewer is shown"
  [ "$(wc -l <<<"$viewers")" = 1 ] || fail "$link: more than one viewer: $viewers"
  read -r viewer owner class pid <<<"$viewers"
  [ "$owner" = "$MAIN" ] || fail "$link: the viewer $viewer is owned by $owner ($class), not by the main window $MAIN"
  [ "$pid" = "$MAIN_PID" ] || fail "$link: the viewer runs in process $pid, not in the program's $MAIN_PID"
  helpview close 20 || fail "$link: the viewer did not close"
  echo "ok: $link -> topic $topic, $page, viewer $viewer owned by the main window"
}

# close_program: WM_CLOSE to the main window; it ends with code 0.
close_program() {
  automate close Tfrm_Main
  [ "$(wait_rc "$RC" 30)" = 0 ] || fail "the program did not end with code 0"
}

new_prefix "$E2E_WORK/prefix" null
"$E2E_TOOLS/plant-infection" "$WINEPREFIX" "$E2E_PRODUCT"
install_program
cp "$E2E_DIST/Quellix.chm" "$PROGRAM_DIR/"

case $E2E_MODE in
links)
  start_traced 'C:\Quellix'
  chm='C:\Quellix\Quellix.chm'
  # link topic page: each row's found sentence, Run\cftm's first, then the legend's
  run=$(trace_at value cftm 'CurrentVersion\Run')
  LINKS=("rtf_StatusOn$run ${TRACE_TOPIC[run]} /${TRACE_PAGE[run]}")
  for p in $TRACE_POSITIONS; do
    [ "$p" = "$run" ] || LINKS+=("rtf_StatusOn$p ${TRACE_TOPIC[p]} /${TRACE_PAGE[p]}")
  done
  LINKS+=("lbl_IHelp 1 /verdict.htm")
  dump=$(automate dump Tfrm_Main)
  for entry in "${LINKS[@]}"; do
    read -r link topic page <<<"$entry"
    grep -q "^$link 1 1 " <<<"$dump" || fail "$link is not shown"
    check_link Tfrm_Main "$link" "$topic" "$page" "$chm"
  done

  automate click Tfrm_Main btn_Option
  automate wait-window Tfrm_Options 30 || fail "the options dialog did not open"
  read -r dialog _ <<<"$(helpview handle Tfrm_Options)"
  echo "options dialog $dialog"
  check_link Tfrm_Options lbl_OHelp 16 /settings.htm "$chm"
  # The dialog is still up after its link, until Cancel.
  grep -q '^Tfrm_Options|' <<<"$(helpview windows Tfrm_Main)" || fail "the options dialog went away"
  automate click Tfrm_Options btn_Cancel
  for _ in $(seq 200); do helpview handle Tfrm_Options >/dev/null 2>&1 || break; sleep 0.1; done
  grep -q '^Tfrm_Options|' <<<"$(helpview windows Tfrm_Main)" && fail "Cancel did not close the options dialog"
  close_program
  ;;
elsewhere)
  # Started from C:\Quellix, which holds a help file too: the copy's own folder counts.
  dir='C:\Other place'
  mkdir -p "$WINEPREFIX/drive_c/Other place"
  cp "$E2E_DIST/Quellix.exe" "$E2E_DIST/Quellix.chm" "$WINEPREFIX/drive_c/Other place/"
  start_traced "$dir"
  check_link Tfrm_Main rtf_StatusOn5 8 /trace-run-cftm.htm "$dir\\Quellix.chm"
  close_program

  dir='C:\No help'
  mkdir -p "$WINEPREFIX/drive_c/No help"
  cp "$E2E_DIST/Quellix.exe" "$WINEPREFIX/drive_c/No help/"
  start_traced "$dir"
  # The application's own window (no size, it carries the taskbar button) is always there.
  before=$(helpview windows Tfrm_Main | grep -v '^TApplication|' || true)
  [ "$(cut -d'|' -f1 <<<"$before")" = Tfrm_Main ] || fail "windows before the click: $before"
  automate click Tfrm_Main rtf_StatusOn5
  wait_lines ':HtmlHelpW (' 1 20 || fail "no help request was made"
  request=$(last_line ':HtmlHelpW (')
  grep -qF "L\"$(traced "$dir\\Quellix.chm")\", command=HH_HELP_CONTEXT, data=8)" <<<"$request" ||
    fail "the request: $request"
  # Time for a box to come up, should anything want to show one.
  sleep 1.5
  after=$(helpview windows Tfrm_Main)
  echo "windows of the program after the click:"; echo "$after"
  unexpected=$(grep -v -e '^Tfrm_Main|' -e '^HH Parent|' -e '^TApplication|' <<<"$after" || true)
  [ -z "$unexpected" ] || fail "the program showed: $unexpected"
  helpview responds Tfrm_Main || fail "the program does not respond"
  [ ! -s "$RC" ] || fail "the program ended"
  grep -q '^rtf_StatusOn5 1 1 ' <<<"$(automate dump Tfrm_Main)" || fail "the main window changed"
  # It still takes clicks: the next link makes its request too.
  automate click Tfrm_Main lbl_IHelp
  wait_lines ':HtmlHelpW (' 2 20 || fail "a second click made no help request"
  request=$(last_line ':HtmlHelpW (')
  grep -qF 'command=HH_HELP_CONTEXT, data=1)' <<<"$request" || fail "the second request: $request"
  helpview close 20 || true
  close_program
  ;;
*) fail "unknown mode $E2E_MODE" ;;
esac
wineserver -k 2>/dev/null || true
rm -rf "$WINEPREFIX"  # 600 MB; kept only when a check failed
echo "ok: help $E2E_MODE"
