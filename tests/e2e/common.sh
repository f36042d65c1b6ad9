# Shared by the end-to-end drivers: a fresh prefix with its own server, the
# program started in it, and the automation tool.
#   E2E_TEMPLATE E2E_PRODUCT E2E_DIST E2E_AUTOMATE E2E_TOOLS E2E_WORK must be set.
set -euo pipefail
export WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all}

fail() { echo "FAIL: $*" >&2; exit 1; }
E2E_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
rm -rf "$E2E_WORK"; mkdir -p "$E2E_WORK/tmp"
# The servers' sockets in the case's own folder, away from other cases.
export TMPDIR=$E2E_WORK/tmp

# new_prefix DIR [null|shown] [DESKTOP-VALUE...]: a copy of the template
# with its own server; "null" makes it headless. Each DESKTOP-VALUE is a
# line of a .reg file for HKCU\Control Panel\Desktop ('"LogPixels"=dword:90'),
# read by the server when it starts and by every program from it. The
# server is stopped at exit unless the caller has an EXIT trap of its own.
new_prefix() {
  export WINEPREFIX=$1
  shift
  "$E2E_TOOLS/prefix" copy "$E2E_TEMPLATE" "$WINEPREFIX" "$@"
  serve_prefix
}

# serve_prefix: the prefix's persistent server and one warm-up run, the
# server stopped at exit unless the caller has an EXIT trap of its own.
serve_prefix() {
  wineserver -p
  [ -n "$(trap -p EXIT)" ] || trap 'wineserver -k 2>/dev/null || true' EXIT
  wine cmd /c exit >/dev/null 2>&1 || true
}

# restart_server: the prefix's server ended and started again, so that what
# it reads only when it starts (the session's settings) is read anew.
restart_server() {
  wineserver -k 2>/dev/null || true
  wineserver -w
  serve_prefix
}

# as_mode: in the Windows 98 mode of the case (E2E_MODE=win98) the program
# reports the 9x family, under ANSI code page 1251 as a Russian 98 has.
as_mode() {
  [ "${E2E_MODE:-}" = win98 ] || return 0
  wine reg add 'HKCU\Software\Wine\AppDefaults\Quellix.exe' /v Version /d win98 /f >/dev/null 2>&1
  export LC_ALL=ru_RU.UTF-8  # ANSI code page 1251 in Wine
}

# Its lines come with CR LF from the Windows side.
automate() {
  local rc=0
  wine "$E2E_AUTOMATE" "$@" | tr -d '\r' || rc=$?
  return $rc
}

# new_prefix64 DIR: a 64-bit prefix, headless: a copy of the 64-bit template,
# made once per build folder when a case first needs it.
new_prefix64() {
  local t
  t=$(dirname "$E2E_TEMPLATE")/template64
  "$E2E_TOOLS/prefix" template64 "$t"
  export WINEPREFIX=$1 WINEARCH=win64
  "$E2E_TOOLS/prefix" copy64 "$t" "$WINEPREFIX"
  serve_prefix
}

# The program's exe inside the prefix, so the copy runs from a Windows path.
install_program() {
  PROGRAM_DIR=$WINEPREFIX/drive_c/Quellix
  mkdir -p "$PROGRAM_DIR"
  cp "$E2E_DIST/Quellix.exe" "$PROGRAM_DIR/"
  PROGRAM='C:\Quellix\Quellix.exe'
}

# start_program: runs it in the background; its exit code lands in $1.
start_program() {
  local rcfile=$1
  rm -f "$rcfile"
  # "|| rc=$?" keeps set -e from ending the subshell before a non-zero code is written.
  ( rc=0; wine "$PROGRAM" >/dev/null 2>&1 || rc=$?; echo "$rc" >"$rcfile" ) &
}

# start_main NAME: the program installed and started in this prefix (its
# exit code in $E2E_WORK/NAME.rc), its main window open.
start_main() {
  install_program
  start_program "$E2E_WORK/$1.rc"
  automate wait-window Tfrm_Main 60 || fail "$1: the main window did not open"
}

# open_main NAME X Y: the same, the window drawn, with the pointer at X,Y off
# every window so that nothing shows its hover look.
open_main() {
  start_main "$1"
  automate pointer "$2" "$3"
  automate painted Tfrm_Main 30 || fail "$1: the main window is not drawn"
}

# remove_and_dump SENTENCE FILE [WHAT]: the removal button pressed; once the
# closing sentence SENTENCE (rtf_Result, rtf_ResultFailed, rtf_ResultRestart)
# shows, the main window's dump in FILE.
remove_and_dump() {
  automate click Tfrm_Main btn_DelCSRCS
  automate wait-visible Tfrm_Main "$1" 60 || fail "${3:+$3: }no $1 after the removal"
  # The closing sentence shows before the rows change (the focus moves once):
  # the rows are read once the window has drawn what the removal left.
  automate painted Tfrm_Main 30 || fail "${3:+$3: }the window is not drawn after the removal"
  automate dump Tfrm_Main >"$2"
}

# close_main NAME: the main window closed and the program ended with code 0;
# then the prefix's server and the prefix go.
close_main() {
  automate close Tfrm_Main
  [ "$(wait_rc "$E2E_WORK/$1.rc" 30)" = 0 ] || fail "$1: the program did not end with code 0"
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}

# window_gone CLASS [WHAT]: the window of CLASS closed or hidden within 20 s,
# else fail with WHAT.
window_gone() {
  for _ in $(seq 200); do automate wait-window "$1" 0 2>/dev/null || return 0; sleep 0.1; done
  fail "${2:-$1 is still shown}"
}

# watch_for SECONDS NAME: the reader ($E2E_READER) listens to the main window
# that long, in the background, into $E2E_WORK/NAME-events.txt; WATCHER is
# its process. stop_watch: it ends before its time.
watch_for() {
  wine "$E2E_READER" watch Tfrm_Main "$1" </dev/null >"$E2E_WORK/$2-events.txt" 2>&1 &
  WATCHER=$!
  wait_until 10 grep -q ready "$E2E_WORK/$2-events.txt" || fail "$2: the reader did not start"
}
stop_watch() {
  kill "$WATCHER" 2>/dev/null || true
  wait "$WATCHER" 2>/dev/null || true
}

# expect_line FILE PATTERN WHAT: a dump's line matches PATTERN, else fail
# with WHAT and the line of that control.
expect_line() { grep -q -- "$2" "$1" || fail "$3: $(grep "^${2%% *}" "$1" | head -1 | tr -d '^')"; }

# wait_until SECONDS COMMAND...: polls COMMAND until it succeeds (status 0)
# or the time is up (status 1).
wait_until() {
  local until=$(( $(date +%s%N) + ${1%.*} * 1000000000 )); shift
  until "$@"; do
    [ "$(date +%s%N)" -lt $until ] || return 1
    sleep 0.1
  done
}

# wait_rc FILE SECONDS: the code the program ended with.
wait_rc() {
  local i
  for i in $(seq $(( $2 * 10 ))); do
    [ -s "$1" ] && { cat "$1"; return 0; }
    sleep 0.1
  done
  echo timeout
}

# second_name: gives the worm's file a second name (a hard link made on the
# Linux side). The removal never touches a file of several names, so the
# file stays and its row stays found: a removal that fails.
second_name() {
  ln -f "$WINEPREFIX/drive_c/windows/system32/csrcs.exe" "$WINEPREFIX/drive_c/windows/system32/csrcs.second"
}
# drop_second_name: the worm's file has one name again.
drop_second_name() { rm -f "$WINEPREFIX/drive_c/windows/system32/csrcs.second"; }

# worm_running: the stand-in runs in this prefix.
worm_running() {
  local pid
  for pid in $(pgrep -f 'system32.csrcs\.exe' || true); do
    grep -qsxzF "WINEPREFIX=$WINEPREFIX" "/proc/$pid/environ" && return 0
  done
  return 1
}
worm_gone() { ! worm_running; }

# end_worm: the stand-in ended from outside, as Task Manager would.
end_worm() {
  wine taskkill /f /im csrcs.exe >/dev/null 2>&1 || true
  wait_until 20 worm_gone || fail "the stand-in did not end"
}

# start_xvfb [SIZE]: an Xvfb of its own on a display it picks itself (other
# cases and other checkouts may be running theirs); it writes the number once
# it accepts clients. Sets DISPLAY, and XVFB for the caller's EXIT trap.
start_xvfb() {
  exec 3>"$E2E_WORK/display"
  Xvfb -displayfd 3 -screen 0 "${1:-1024x768}x24" -nolisten tcp >"$E2E_WORK/xvfb.log" 2>&1 &
  XVFB=$!
  exec 3>&-
  for _ in $(seq 200); do [ -s "$E2E_WORK/display" ] && break; kill -0 "$XVFB" 2>/dev/null || break; sleep 0.05; done
  [ -s "$E2E_WORK/display" ] || fail "Xvfb did not start: $(cat "$E2E_WORK/xvfb.log")"
  export DISPLAY=:$(tr -d '\n' <"$E2E_WORK/display")
}

# snap NAME: the screen as build/screenshot-[SHOT_TAG-]NAME.png; a window was
# drawn, so the picture is not one flat colour.
snap() {
  local shot=$E2E_SHOTS/screenshot-${SHOT_TAG:+$SHOT_TAG-}$1.png spread
  /usr/bin/import -display "$DISPLAY" -window root "$shot" || fail "$1: import failed"
  spread=$(/usr/bin/convert "$shot" -format '%[fx:standard_deviation]' info:)
  awk -v s="$spread" 'BEGIN { exit !(s > 0.01) }' || fail "$1: the screenshot is flat"
  echo "$1: $shot"
}

# snap_shown NAME: the blinking verdict picture caught in its shown phase:
# wait for it to turn hidden, then visible again, and shoot right after.
snap_shown() {
  for _ in $(seq 40); do
    automate dump Tfrm_Main | grep -q '^img_Indicator 0 ' && break
    sleep 0.05
  done
  automate wait-visible Tfrm_Main img_Indicator 5 || fail "$1: the verdict picture never shows"
  automate painted Tfrm_Main 5 || fail "$1: the window is not drawn"
  snap "$1"
}

# hold_file: the worm ended by hand and its file held open by another
# program (the automation tool), without delete sharing, until the prefix's
# server ends.
hold_file() {
  end_worm
  rm -f "$WINEPREFIX/drive_c/held.txt"
  wine "$E2E_AUTOMATE" hold 'C:\windows\system32\csrcs.exe' 'C:\held.txt' >/dev/null 2>&1 &
  for _ in $(seq 100); do [ -e "$WINEPREFIX/drive_c/held.txt" ] && return 0; sleep 0.1; done
  fail "the worm's file is not held"
}

# refuse_file: the worm ended by hand and its file given a second name, so
# the removal leaves it and says it failed (a held file is deleted at the
# restart instead).
refuse_file() {
  end_worm
  second_name
}

# second_copy_box NAME [ENDING]: a second start of the program, named NAME
# (Quellix.exe), while the first runs: the single-instance guard's box with
# its exact caption and text, left open; the box is found by the end of its
# caption, ENDING (" NAME" unless given). The second copy's exit code lands
# in $E2E_WORK/second.rc.
second_copy_box() {
  local ending=${2:- $1}
  start_program "$E2E_WORK/second.rc"
  automate box-text "$ending" 60 >"$E2E_WORK/second-box.txt" || fail "no guard box for the second copy"
  printf '%s\n' "Повторный запуск программы $1" \
    'Копия данной программы уже запущена. Повторный запуск программы не разрешен.' >"$E2E_WORK/second-expected.txt"
  diff -u "$E2E_WORK/second-expected.txt" "$E2E_WORK/second-box.txt" >&2 || fail "the guard's box differs"
}

# second_copy_refused NAME [ENDING]: the same, then its OK pressed: the
# second copy ends with code 0.
second_copy_refused() {
  second_copy_box "$@"
  automate box-ok "${2:- $1}"
  [ "$(wait_rc "$E2E_WORK/second.rc" 30)" = 0 ] || fail "the second copy did not end with code 0"
}

# The traces as tests/fixtures/traces.tsv writes them out.
source "$E2E_HERE/traces.sh"
