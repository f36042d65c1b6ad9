#!/usr/bin/env bash
# End to end: the real QuellixCmd.exe on a fresh prefix of its own, with the
# stand-in infection. CONSOLE_CASE picks the case, E2E_MODE the system:
# nt (a 32-bit prefix), win98 (Wine's Windows 98 mode, code page 1251) or
# win64 (a 64-bit prefix; the program runs under WOW64 and the infection lies
# in its 32-bit views).
#   flow          the statuses of a scan and a removal (0, 1, 2, and 5 for a
#                 log that cannot be written), the output lines, the log's
#                 fields and runs appending lines; the scan and the refused
#                 run change nothing in the whole registry, the removal
#                 exactly the five values
#   held          the worm's file held open: status 3 with position 2 still 1;
#                 a second run once it is let go removes the rest
#   badline       bad command lines: status 4, the usage on standard error,
#                 nothing scanned, logged or changed; /? prints the usage
#   concurrent    two removals at once run one after the other; a removal
#                 waits while another holds the lock
#   lock_timeout  a lock held for over a minute: status 5, nothing changed
#   log           a log that cannot be written (no folder, a wildcard, held
#                 by another program): status 5 before anything is done; a
#                 log held for a moment is waited for; a log on
#                 a share (a folder standing in for \\fileserver\quellix$)
#                 takes whole lines from many runs at once
#   native        (win64) values in the native view, one only there and two in
#                 both: found, and removed in each view; nothing else changes
#   watchdog      a program writes Run\cftm back the moment it is deleted:
#                 status 3 with that line "still found", signature 2222122
#   deploy        deploy/quellix-startup.cmd under Wine's cmd with a drive
#                 standing in for the share; the Ansible task's conditions on
#                 real runs; the findstr recipe's pattern on the real logs
source "$(dirname "$0")/../e2e/common.sh"
HERE=$(cd "$(dirname "$0")" && pwd)
W=$E2E_WORK
CASE=${CONSOLE_CASE:?}
MODE=${E2E_MODE:-nt}
rm -rf "$W/run"; mkdir -p "$W/run"
R=$W/run

# ---- prefixes

# The mode's prefix, the program in it, and where the infection lies.
console_prefix() {
  SYSDIR=system32
  LOCK_NAME='Global\QuellixCmd.Removal'
  case $MODE in
    nt) new_prefix "$W/prefix" null ;;
    win98)
      new_prefix "$W/prefix" null
      wine reg add 'HKCU\Software\Wine\AppDefaults\QuellixCmd.exe' /v Version /d win98 /f >/dev/null 2>&1
      export LC_ALL=ru_RU.UTF-8  # ANSI code page 1251 in Wine
      LOCK_NAME='QuellixCmd.Removal' ;;
    win64) new_prefix64 "$W/prefix"; SYSDIR=syswow64 ;;
    *) fail "unknown mode $MODE" ;;
  esac
  mkdir -p "$WINEPREFIX/drive_c/Quellix" "$WINEPREFIX/drive_c/logs"
  cp "$E2E_DIST/QuellixCmd.exe" "$WINEPREFIX/drive_c/Quellix/"
  PROGRAM='C:\Quellix\QuellixCmd.exe'
  WORM_FILE=$WINEPREFIX/drive_c/windows/$SYSDIR/csrcs.exe
  COMPUTER=$(wine cmd /c echo %COMPUTERNAME% | tr -d '\r\n')
  USER_NAME=$(wine cmd /c echo %USERNAME% | tr -d '\r\n')
}

done_case() {
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX" "$R"  # kept only when a check failed
  echo "console $MODE $CASE: ok"
}

plant() { "$E2E_TOOLS/plant-infection" "$WINEPREFIX" "$E2E_PRODUCT"; }

# A Unix path as the program sees it.
winpath() { printf 'Z:%s' "${1//\//\\}"; }

# ---- running the program

# qcmd NAME ARGS...: runs it; standard output in $R/NAME.out (as written) and
# $R/NAME.txt (without CR), standard error in $R/NAME.err, status in RC.
qcmd() {
  local name=$1; shift
  RC=0
  wine "$PROGRAM" "$@" >"$R/$name.out" 2>"$R/$name.err.raw" </dev/null || RC=$?
  echo "$RC" >"$R/$name.rc"
  tr -d '\r' <"$R/$name.out" >"$R/$name.txt"
  tr -d '\r' <"$R/$name.err.raw" >"$R/$name.err"
}

# qcmd_bg NAME ARGS...: the same in the background; the status lands in $R/NAME.rc.
qcmd_bg() {
  local name=$1; shift
  rm -f "$R/$name.rc"
  ( rc=0; wine "$PROGRAM" "$@" >"$R/$name.out" 2>"$R/$name.err.raw" </dev/null || rc=$?
    tr -d '\r' <"$R/$name.out" >"$R/$name.txt"; tr -d '\r' <"$R/$name.err.raw" >"$R/$name.err"
    echo "$rc" >"$R/$name.rc" ) &
}

expect_rc() { [ "$RC" = "$2" ] || fail "$1: status $RC, expected $2 (stderr: $(head -3 "$R/$1.err"))"; }
expect_no_stderr() { [ ! -s "$R/$1.err" ] || fail "$1: standard error: $(cat "$R/$1.err")"; }

# What each trace line names, in trace order.
WHAT=($'1\tprocess\tcsrcs.exe'
      $'2\tfile\tC:\\windows\\system32\\csrcs.exe'
      $'3\tvalue\tHKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer\\Run\tcsrcs'
      $'4\tvalue\tHKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer\\Run\tcftm'
      $'5\tvalue\tHKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run\tcftm'
      $'6\tvalue\tHKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunServices\tcftm'
      $'7\tvalue\tHKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon\tShell')

# expect_output NAME "STATE1,...,STATE7" SIGNATURES: the whole standard output.
expect_output() {
  local name=$1 states=$2 signatures=$3 i
  IFS=, read -r -a state <<<"$states"
  { for i in 0 1 2 3 4 5 6; do printf '%s\t%s\n' "${WHAT[$i]}" "${state[$i]}"; done
    printf 'signature\t%s\n' "$signatures"; } >"$R/$name.expected"
  diff -u "$R/$name.expected" "$R/$name.txt" >&2 || fail "$name: the output differs"
  # CR LF line ends, as on any Windows console program.
  [ "$(grep -c $'\r$' "$R/$name.out")" = 8 ] || fail "$name: the lines do not end in CR LF"
}

ALL_FOUND=found,found,found,found,found,found,found
ALL_ABSENT=absent,absent,absent,absent,absent,absent,absent
ALL_REMOVED=removed,removed,removed,removed,removed,removed,removed

# ---- the machine

worm_alive() {
  local pid
  # The worm as started (its command line begins with its path), not the
  # helper that holds its file.
  for pid in $(pgrep -f '^C:.windows.(system32|syswow64).csrcs\.exe' || true); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && return 0
  done
  return 1
}

# An ended Windows process leaves /proc a moment after TerminateProcess returns.
worm_ended() {
  local i
  for i in $(seq 50); do worm_alive || return 0; sleep 0.1; done
  return 1
}

# Every key and value of the registry, sorted; regdiff compares two.
regdump() { wine "$CONSOLE_HELPER" regdump "$(winpath "$R/$1.reg")" || fail "the registry dump failed"; }
expect_registry() { "$HERE/regdiff" "$1" "$R/$2.reg" "$R/$3.reg" >&2 || fail "registry after $3"; }

# The infection as planted is all still there.
expect_untouched() {
  worm_alive || fail "$1: the worm's process ended"
  [ -e "$WORM_FILE" ] || fail "$1: the worm's file is gone"
}

# hold KIND TARGET [SHARE]: the helper holds a file or the lock until release.
hold() {
  rm -f "$R/held" "$R/release"
  if [ "$1" = file ]; then
    wine "$CONSOLE_HELPER" hold-file "$2" "$3" "$(winpath "$R/held")" "$(winpath "$R/release")" &
  else
    wine "$CONSOLE_HELPER" hold-mutex "$2" "$(winpath "$R/held")" "$(winpath "$R/release")" &
  fi
  HOLDER=$!
  for _ in $(seq 100); do [ -e "$R/held" ] && return 0; sleep 0.1; done
  fail "the helper did not take hold of $2"
}
release() { touch "$R/release"; wait "$HOLDER" || fail "the holder ended with an error"; }

wait_file() {  # wait_file PATH SECONDS
  local i
  for i in $(seq $(( $2 * 10 ))); do [ -s "$1" ] && return 0; sleep 0.1; done
  fail "$1 did not appear in $2 s"
}

# expect_log FILE LINES...: the log's lines, each "before<TAB>after<TAB>status",
# with the time, computer and user checked here.
expect_log() {
  local file=$1; shift
  [ -f "$file" ] || fail "no log $file"
  local count
  count=$(grep -c '' "$file")
  [ "$count" = $# ] || fail "$file has $count lines, expected $#: $(cat -A "$file")"
  [ "$(grep -c $'\r$' "$file")" = $# ] || fail "$file: not every line ends in CR LF"
  local now n=0 want line time computer user rest stamp
  now=$(date -u +%s)
  for want in "$@"; do
    n=$((n + 1))
    line=$(sed -n "${n}p" "$file" | tr -d '\r')
    # cut, not read: a tab is blank to read, which would merge empty fields.
    time=$(cut -f1 <<<"$line"); computer=$(cut -f2 <<<"$line"); user=$(cut -f3 <<<"$line")
    rest=$(cut -f4- <<<"$line")
    [[ $time =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z$ ]] || fail "$file line $n: time '$time'"
    stamp=$(date -u -d "${time%Z}" +%s)
    (( stamp <= now && stamp > now - 600 )) || fail "$file line $n: time $time is not this run's"
    [ "$computer" = "$COMPUTER" ] || fail "$file line $n: computer '$computer', expected '$COMPUTER'"
    [ "$user" = "$USER_NAME" ] || fail "$file line $n: user '$user', expected '$USER_NAME'"
    [ "$rest" = "$want" ] || fail "$file line $n: '$(printf %q "$rest")', expected '$(printf %q "$want")'"
    [ "$(awk -F'\t' '{print NF}' <<<"$line")" = 6 ] || fail "$file line $n: not six fields"
  done
}

# ---- the cases

case_flow() {
  console_prefix
  qcmd clean
  expect_rc clean 0; expect_output clean $ALL_ABSENT 0000000; expect_no_stderr clean
  qcmd clean_remove /remove /quiet
  expect_rc clean_remove 0
  [ ! -s "$R/clean_remove.out" ] || fail "/quiet printed: $(cat "$R/clean_remove.out")"

  plant
  regdump planted
  qcmd nolog /remove /log 'C:\no such folder\pc.log'
  expect_rc nolog 5
  [ ! -s "$R/nolog.out" ] || fail "nolog: standard output: $(cat "$R/nolog.out")"
  grep -q '^QuellixCmd: cannot write the log ' "$R/nolog.err" || fail "nolog: $(cat "$R/nolog.err")"
  expect_untouched "a removal whose log cannot be written"
  qcmd scan
  expect_rc scan 1; expect_output scan $ALL_FOUND 1111111; expect_no_stderr scan
  regdump scanned
  expect_registry same planted scanned
  expect_untouched "the scan"

  qcmd remove /REMOVE -Log 'C:\logs\pc.log'
  expect_rc remove 2; expect_output remove $ALL_REMOVED $'1111111\t2222222'; expect_no_stderr remove
  regdump removed
  expect_registry removed scanned removed
  worm_ended || fail "the worm's process still runs"
  [ ! -e "$WORM_FILE" ] || fail "the worm's file is still there"

  qcmd again -remove /log 'C:\logs\pc.log'
  expect_rc again 0; expect_output again $ALL_ABSENT $'0000000\t0000000'
  qcmd scan_logged /log 'C:\logs\pc.log' /quiet
  expect_rc scan_logged 0
  expect_log "$WINEPREFIX/drive_c/logs/pc.log" \
    $'1111111\t2222222\t2' $'0000000\t0000000\t0' $'0000000\t0000000\t0'
  done_case
}

case_held() {
  console_prefix
  plant
  # Another program reads the file and lets nobody write it.
  hold file 'C:\windows\system32\csrcs.exe' read
  qcmd held /remove /log 'C:\logs\pc.log'
  expect_rc held 3
  expect_output held removed,'still found','still found','still found','still found','still found','still found' \
    $'1111111\t2111111'
  [ "$(cat "$R/held.err")" = 'QuellixCmd: the removal stopped: Cannot open file C:\windows\system32\csrcs.exe' ] ||
    fail "held: standard error: $(cat "$R/held.err")"
  [ -e "$WORM_FILE" ] || fail "held: the file is gone"
  worm_ended || fail "held: the process still runs"
  release
  qcmd second /remove /log 'C:\logs\pc.log'
  expect_rc second 2
  expect_output second absent,removed,removed,removed,removed,removed,removed $'0111111\t0222222'
  [ ! -e "$WORM_FILE" ] || fail "second: the file is still there"
  expect_log "$WINEPREFIX/drive_c/logs/pc.log" $'1111111\t2111111\t3' $'0111111\t0222222\t2'
  done_case
}

case_native() {
  console_prefix
  plant
  local services='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\RunServices'
  local run='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Run'
  local winlogon='HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion\Winlogon'
  wine reg delete "$services" /v cftm /f /reg:32 >/dev/null 2>&1 || fail "reg delete"
  local key
  for key in "$services" "$run"; do
    wine reg add "$key" /v cftm /t REG_SZ /d 'C:\WINDOWS\system32\cftm.exe' /f /reg:64 >/dev/null 2>&1 || fail "reg add $key"
  done
  wine reg add "$winlogon" /v Shell /t REG_SZ /d 'Explorer.exe csrcs.exe' /f /reg:64 >/dev/null 2>&1 || fail "reg add Shell"
  regdump planted
  qcmd scan
  expect_rc scan 1; expect_output scan $ALL_FOUND 1111111; expect_no_stderr scan
  qcmd remove /remove
  expect_rc remove 2; expect_output remove $ALL_REMOVED $'1111111\t2222222'; expect_no_stderr remove
  regdump removed
  expect_registry removed planted removed
  qcmd again
  expect_rc again 0; expect_output again $ALL_ABSENT 0000000
  done_case
}

case_watchdog() {
  console_prefix
  plant
  rm -f "$R/armed" "$R/rewrites" "$R/stop"
  wine "$CONSOLE_WATCHDOG" "$(winpath "$R/armed")" "$(winpath "$R/rewrites")" "$(winpath "$R/stop")" &
  local watchdog=$!
  wait_file "$R/armed" 30
  qcmd remove /remove /log 'C:\logs\pc.log'
  expect_rc remove 3
  expect_output remove removed,removed,removed,removed,'still found',removed,removed $'1111111\t2222122'
  [ -s "$R/rewrites" ] || fail "the watchdog never wrote the value back"
  expect_log "$WINEPREFIX/drive_c/logs/pc.log" $'1111111\t2222122\t3'
  touch "$R/stop"; wait "$watchdog" || true
  done_case
}

# Arguments separated by '|'; EMPTY stands for an empty argument.
BAD_LINES=(
  '/bogus' 'QuellixCmd: unknown option /bogus'
  '/remove|/bogus' 'QuellixCmd: unknown option /bogus'
  '/remove|/log|C:\logs\bad.log|-Bogus' 'QuellixCmd: unknown option -Bogus'
  '/log' 'QuellixCmd: /log needs a file name'
  '/remove|-LOG' 'QuellixCmd: -LOG needs a file name'
  '/log|/remove' 'QuellixCmd: /log needs a file name'
  '/remove|stray' 'QuellixCmd: unexpected argument stray'
  '/remove|EMPTY' 'QuellixCmd: unexpected empty argument'
  '/log|C:\logs\bad.log|/log|C:\logs\bad2.log|/remove' 'QuellixCmd: /log given twice'
  '--remove' 'QuellixCmd: unknown option --remove'
)

case_badline() {
  console_prefix
  plant
  regdump planted
  local i n=0 args arg
  for ((i = 0; i < ${#BAD_LINES[@]}; i += 2)); do
    n=$((n + 1))
    IFS='|' read -r -a args <<<"${BAD_LINES[$i]}"
    for arg in "${!args[@]}"; do [ "${args[$arg]}" = EMPTY ] && args[$arg]=''; done
    qcmd "bad$n" "${args[@]}"
    expect_rc "bad$n" 4
    [ ! -s "$R/bad$n.out" ] || fail "bad$n: standard output: $(cat "$R/bad$n.out")"
    [ "$(head -1 "$R/bad$n.err")" = "${BAD_LINES[$((i + 1))]}" ] || fail "bad$n: $(head -1 "$R/bad$n.err")"
    grep -q '^  4  bad command line; nothing was scanned or changed$' "$R/bad$n.err" ||
      fail "bad$n: no usage with the exit statuses on standard error"
  done
  [ ! -e "$WINEPREFIX/drive_c/logs/bad.log" ] && [ ! -e "$WINEPREFIX/drive_c/logs/bad2.log" ] ||
    fail "a bad command line made its log file"
  for arg in '/?' '-?'; do
    qcmd usage "$arg" /remove
    expect_rc usage 0; expect_no_stderr usage
    head -1 "$R/usage.txt" | grep -q '^QuellixCmd [0-9.]*: finds the traces of the worm csrcs.exe' ||
      fail "$arg: the usage: $(head -1 "$R/usage.txt")"
    for status in '  0  no trace was found' '  2  every trace found was removed' \
        '  3  after /remove, a trace is still there' '  5  could not run'; do
      grep -q "^$status" "$R/usage.txt" || fail "$arg: no '$status'"
    done
    LC_ALL=C grep -q '[^ -~]' "$R/usage.txt" && fail "$arg: the usage is not plain ASCII"
  done
  regdump after
  expect_registry same planted after
  expect_untouched "the bad command lines"
  done_case
}

case_concurrent() {
  console_prefix
  plant
  local log='C:\logs\fleet.log'
  qcmd_bg first /remove /log "$log"
  qcmd_bg second /remove /log "$log"
  wait_file "$R/first.rc" 120; wait_file "$R/second.rc" 120
  [ "$(sort "$R/first.rc" "$R/second.rc" | tr '\n' ' ')" = '0 2 ' ] ||
    fail "two removals at once ended with $(cat "$R/first.rc") and $(cat "$R/second.rc")"
  # The one that waited found nothing left.
  expect_log "$WINEPREFIX/drive_c/logs/fleet.log" $'1111111\t2222222\t2' $'0000000\t0000000\t0'

  # While another holds the lock, a removal waits and changes nothing.
  plant
  hold mutex "$LOCK_NAME"
  qcmd_bg waiting /remove /log "$log"
  sleep 3
  [ ! -e "$R/waiting.rc" ] || fail "the removal did not wait for the lock (status $(cat "$R/waiting.rc"))"
  expect_untouched "a removal waiting for the lock"
  release
  wait_file "$R/waiting.rc" 30
  [ "$(cat "$R/waiting.rc")" = 2 ] || fail "after the lock was let go: status $(cat "$R/waiting.rc")"
  worm_ended || fail "after the wait the worm's process still runs"
  done_case
}

case_lock_timeout() {
  console_prefix
  plant
  hold mutex "$LOCK_NAME"
  local start=$SECONDS
  qcmd timeout /remove /log 'C:\logs\pc.log'
  expect_rc timeout 5
  (( SECONDS - start >= 59 )) || fail "gave up after $((SECONDS - start)) s, not a minute"
  [ "$(cat "$R/timeout.err")" = 'QuellixCmd: another removal is still running; gave up after 60 seconds' ] ||
    fail "timeout: standard error: $(cat "$R/timeout.err")"
  [ ! -s "$R/timeout.out" ] || fail "timeout: standard output: $(cat "$R/timeout.out")"
  expect_untouched "a removal that gave up"
  wine reg query 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Run' /v cftm >/dev/null 2>&1 ||
    fail "a removal that gave up deleted a value"
  release
  expect_log "$WINEPREFIX/drive_c/logs/pc.log" $'\t\t5'
  done_case
}

case_log() {
  console_prefix
  plant
  qcmd nofolder /remove /log 'C:\no such folder\pc.log'
  expect_rc nofolder 5
  [ "$(cat "$R/nofolder.err")" = \
    'QuellixCmd: cannot write the log C:\no such folder\pc.log: system error 3 (the folder was not found)' ] ||
    fail "nofolder: $(cat "$R/nofolder.err")"
  [ ! -s "$R/nofolder.out" ] || fail "nofolder: standard output"
  expect_untouched "a removal whose log cannot be written"

  # A wildcard stays what the script wrote: no existing file is picked for it.
  printf 'other\r\n' >"$WINEPREFIX/drive_c/logs/other.log"
  qcmd wildcard /remove /log 'C:\logs\*.log'
  expect_rc wildcard 5
  grep -q 'system error 123 (the name is not valid)$' "$R/wildcard.err" || fail "wildcard: $(cat "$R/wildcard.err")"
  [ "$(cat "$WINEPREFIX/drive_c/logs/other.log")" = $'other\r' ] || fail "a wildcard log path wrote into another file"
  expect_untouched "a removal with a wildcard log"

  # Another program has the log open and shuts writing out: the run waits
  # for it, and gives up before doing anything.
  local log=$WINEPREFIX/drive_c/logs/pc.log
  printf 'earlier line\r\n' >"$log"
  hold file 'C:\logs\pc.log' none
  local start=$SECONDS
  qcmd busy /remove /log 'C:\logs\pc.log'
  expect_rc busy 5
  (( SECONDS - start >= 9 )) || fail "busy: gave up after $((SECONDS - start)) s"
  grep -qx 'QuellixCmd: the log C:\\logs\\pc.log is in use by another program; gave up after 10 seconds' "$R/busy.err" ||
    fail "busy: $(cat "$R/busy.err")"
  expect_untouched "a removal whose log is in use"
  ( sleep 2; touch "$R/release" ) &
  qcmd waited /remove /log 'C:\logs\pc.log'
  wait "$HOLDER"
  expect_rc waited 2
  [ "$(head -1 "$log")" = $'earlier line\r' ] || fail "the log's earlier line changed"
  sed -i 1d "$log"
  expect_log "$log" $'1111111\t2222222\t2'

  # A share: \\fileserver\quellix$ is a folder here. Many machines' runs at
  # once each add one whole line.
  mkdir -p "$W/share/logs" "$WINEPREFIX/dosdevices/unc/fileserver"
  ln -sfn "$W/share" "$WINEPREFIX/dosdevices/unc/fileserver/quellix\$"
  local i
  for i in $(seq 12); do qcmd_bg "share$i" /log '\\fileserver\quellix$\logs\fleet.log' /quiet; done
  for i in $(seq 12); do wait_file "$R/share$i.rc" 120; [ "$(cat "$R/share$i.rc")" = 0 ] || fail "share$i: status $(cat "$R/share$i.rc")"; done
  local lines=()
  for i in $(seq 12); do lines+=($'0000000\t0000000\t0'); done
  expect_log "$W/share/logs/fleet.log" "${lines[@]}"
  rm -rf "$W/share"
  done_case
}

case_deploy() {
  console_prefix
  # S: stands in for the share; Wine's cmd cannot start a program by a UNC path.
  local share=$W/share
  rm -rf "$share"; mkdir -p "$share/logs"
  cp "$E2E_DIST/QuellixCmd.exe" "$CONSOLE_SOURCE/deploy/quellix-startup.cmd" "$share/"
  ln -sfn "$share" "$WINEPREFIX/dosdevices/s:"
  local log=$share/logs/$COMPUTER.log script_rc

  plant
  script_rc=0; wine cmd /c 'S:\quellix-startup.cmd' 'S:' >"$R/startup.out" 2>&1 </dev/null || script_rc=$?
  [ "$script_rc" = 2 ] || fail "the start-up script ended with $script_rc: $(cat "$R/startup.out")"
  [ ! -s "$R/startup.out" ] || fail "the start-up script printed: $(cat "$R/startup.out")"
  worm_ended || fail "after the start-up script the worm's process still runs"
  plant
  hold file 'C:\windows\system32\csrcs.exe' read
  script_rc=0; wine cmd /c 'S:\quellix-startup.cmd' 'S:' >/dev/null 2>&1 </dev/null || script_rc=$?
  [ "$script_rc" = 3 ] || fail "the start-up script with a held file ended with $script_rc"
  release
  script_rc=0; wine cmd /c 'S:\quellix-startup.cmd' 'S:' >/dev/null 2>&1 </dev/null || script_rc=$?
  [ "$script_rc" = 2 ] || fail "the third start-up ended with $script_rc"
  expect_log "$log" $'1111111\t2222222\t2' $'1111111\t2111111\t3' $'0111111\t0222222\t2'
  # The findstr recipe ("findstr /e 3"): a line ends in 3 exactly when its
  # status is 3.
  [ "$(grep -c $'3\r$' "$log")" = "$(awk -F'\t' '$6 == "3\r"' "$log" | grep -c '')" ] &&
    [ "$(grep -c $'3\r$' "$log")" = 1 ] || fail "the findstr pattern does not pick the status 3 runs"

  # The Ansible task: its command line as written, and its conditions on
  # runs that end with each status.
  local temp=$WINEPREFIX/drive_c/windows/temp
  cp "$E2E_DIST/QuellixCmd.exe" "$temp/"
  local command
  command=$(python3 "$HERE/check-ansible" "$CONSOLE_SOURCE/deploy/quellix-ansible.yml" "$R") ||
    fail "the playbook: $command"
  read -r -a words <<<"$command"
  PROGRAM=${words[0]}
  [ "$PROGRAM" = 'C:\Windows\Temp\QuellixCmd.exe' ] || fail "the playbook runs $PROGRAM"
  qcmd a_clean "${words[@]:1}"
  plant
  qcmd a_removed "${words[@]:1}"
  plant
  hold file 'C:\windows\system32\csrcs.exe' read
  qcmd a_held "${words[@]:1}"
  release
  wine reg add 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\RunServices' /v cftm /t REG_DWORD /d 1 /f >/dev/null 2>&1
  qcmd a_stopped "${words[@]:1}"
  qcmd a_bad "${words[@]:1}" /bogus
  for n in a_clean:0 a_removed:2 a_held:3 a_stopped:5 a_bad:4; do
    [ "$(cat "$R/${n%:*}.rc")" = "${n#*:}" ] || fail "${n%:*}: status $(cat "$R/${n%:*}.rc"), expected ${n#*:}"
  done
  python3 "$HERE/check-ansible" "$CONSOLE_SOURCE/deploy/quellix-ansible.yml" "$R" \
    a_clean=no,no a_removed=yes,no a_held=yes,yes a_stopped=no,yes a_bad=no,yes >&2 ||
    fail "the playbook's conditions"
  rm -rf "$share"
  done_case
}

case $CASE in
  flow|held|badline|concurrent|lock_timeout|log|deploy|native|watchdog) "case_$CASE" ;;
  *) fail "unknown case $CASE" ;;
esac
