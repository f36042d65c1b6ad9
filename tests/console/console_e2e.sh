#!/usr/bin/env bash
# End to end: the real QuellixCmd.exe on a fresh prefix of its own, with the
# stand-in infection. CONSOLE_CASE picks the case, E2E_MODE the system:
# nt (a 32-bit prefix), win98 (Wine's Windows 98 mode, code page 1251) or
# win64 (a 64-bit prefix; the program runs under WOW64 and the infection lies
# in its 32-bit views).
#   flow          the statuses of a scan and a removal (0, 1, 2), the output
#                 lines and the JSON document, the log's fields and runs
#                 appending lines; the scan and a run whose log cannot take
#                 its line change nothing in the whole registry, the removal
#                 exactly the worm's values
#   held          a file the removal leaves: status 3 with position 2 still 1,
#                 as lines and as JSON, and a second run once it can removes
#                 it. In 98 mode the file is held and WININIT.INI cannot be
#                 written, so the removal stops there ("Cannot open file");
#                 on the NT family the file has a second name, which the
#                 removal refuses to touch
#   badline       bad command lines: status 4, the usage on standard error,
#                 nothing scanned, logged or changed; /? prints the usage
#                 (with /quiet too), /version the version
#   concurrent    two removals at once run one after the other; a removal
#                 waits while another holds the lock; a mutex of the lock's
#                 name taken first by another program (an ordinary user's
#                 restricted token, a plain one, one that shuts others out)
#                 makes no removal wait
#   lock_timeout  a lock held for over a minute: status 5, nothing changed
#   log           every log target that cannot take a line (each device
#                 name and object-namespace path, a folder, no folder, no
#                 drive, a wildcard, a hard link, a link to nothing, a file
#                 held by a reader, a full disk, a read-only disk) with a
#                 scan and a removal: devices are status 4 before anything is
#                 done, the rest end with the machine's status and one line
#                 on standard error; a log held for a moment is waited for; a
#                 Cyrillic folder under code page 1252; a log on a share (a
#                 folder standing in for \\fileserver\quellix$) takes whole
#                 lines from many runs at once
#   links         the worm's file replaced by a hard link or a symbolic link
#                 (Unix ones, which Wine shows as the file they point to; one
#                 outside the machine's disk) to a document, before the run or
#                 in the pause after the kill: status 3, the file "still
#                 found", the document's bytes and mode as they were, nothing
#                 listed for the restart
#   restart       the worm's file held open without delete sharing: the
#                 removal leaves it for the restart ('3'), every value removed
#                 and no error; after wineboot -r it is gone and a scan finds
#                 nothing; another program's pending rename (and in 98 mode a
#                 neighbouring line of WININIT.INI, which is consumed) is
#                 carried out too
#   native_file   (64-bit only) the worm's file in the native system32: found
#                 with view 64, and removed there
#   native        (64-bit only) values in the native registry view: the view
#                 column and the JSON's "view" say 64; the removal removes them
#   views         (64-bit only) the whole infection with values in both views,
#                 one only in the native one: found, and removed in each view;
#                 nothing else in either view changes
#   othertype     a REG_DWORD at each trace value's name, one key at a time,
#                 with the whole infection: that line says "other type" (and
#                 the JSON's "type"), the six other traces are removed, and
#                 the number stays
#   watchdog      a program writes Run\cftm back the moment it is deleted (or
#                 with CONSOLE_WATCHDOG_POLL, looking every so many ms):
#                 status 3 with that line "still found", the rest removed
#   names         (NT) a Cyrillic user under code page 1252: whole in the
#                 JSON document, in the ANSI code page in the log
#   events        (NT and 98) each run's event, as Wine's own trace of the
#                 event calls shows it: the source, the id and type for each
#                 status, the log line and the JSON document, the reason a
#                 log took no line; the source's key where the program may
#                 register it, none from a program without the rights, no
#                 event at all on the 9x family (where /summary reads the
#                 logs by their ANSI names)
#   wave          500 runs at once on one log with every append slowed to
#                 50 ms: every run's line, whole
#   deploy        deploy/quellix-startup.cmd under Wine's cmd with a drive
#                 standing in for the share, including a start that fails;
#                 the PsExec wrapper with a stand-in PsExec, its worst status
#                 and its usage; the Ansible tasks' conditions on real runs;
#                 /summary on the real logs, the script's own line included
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
  # Where a planted value is found: Policies\Explorer\Run is one key in
  # both views of a 64-bit registry, so its values are in the native view too.
  PLANT_VIEWS=$(fields_with '')
  case $MODE in
    nt) new_prefix "$W/prefix" null ;;
    win98)
      new_prefix "$W/prefix" null
      wine reg add 'HKCU\Software\Wine\AppDefaults\QuellixCmd.exe' /v Version /d win98 /f >/dev/null 2>&1
      export LC_ALL=ru_RU.UTF-8  # ANSI code page 1251 in Wine
      LOCK_NAME='QuellixCmd.Removal' ;;
    win64) new_prefix64 "$W/prefix"; SYSDIR=syswow64; PLANT_VIEWS=$(fields_with '' "${POLICY_VIEWS[@]}") ;;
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

# expect_output NAME STATES SIGNATURES [VIEWS]: the whole standard output;
# STATES and VIEWS are comma-separated, one field per trace (VIEWS each
# empty or 64, all empty when not given); a line per trace names it as
# common.sh's trace_line does.
expect_output() {
  local name=$1 states=$2 signatures=$3 views=${4:-$(fields_with '')} p
  IFS=, read -r -a state <<<"$states"
  IFS=, read -r -a view <<<"$views,"
  { for p in $TRACE_POSITIONS; do printf '%s\t%s\t%s\n' "$(trace_line "$p")" "${view[p-1]:-}" "${state[p-1]}"; done
    printf 'signature\t%s\n' "$signatures"; } >"$R/$name.expected"
  diff -u "$R/$name.expected" "$R/$name.txt" >&2 || fail "$name: the output differs"
  # CR LF line ends, as on any Windows console program.
  [ "$(grep -c $'\r$' "$R/$name.out")" = $((TRACE_COUNT + 1)) ] || fail "$name: the lines do not end in CR LF"
}

# tab FIELD...: the fields joined by tabs (a log line's last three, two signatures).
tab() { local IFS=$'\t'; printf '%s' "$*"; }

# The signatures and states of the cases, as long as the trace table.
PROCESS=$(trace_at process) FILE=$(trace_at file) RUN=$(trace_at value cftm 'CurrentVersion\Run')
SHELL_VALUE=$(trace_at shell)
CLEAN=$(sig_all 0) FOUND=$(sig_all 1) REMOVED=$(sig_all 2)
ALL_FOUND=$(states_of "$FOUND") ALL_ABSENT=$(states_of "$CLEAN") ALL_REMOVED=$(states_of "$REMOVED")
# What a removal's states after say of a signature after: 1 is still found.
after_of() { states_of "$1" absent 'still found' removed; }
# The worm's file held: the process removed, the rest still found; the next
# run finds the rest and removes it.
HELD_AFTER=$(sig_with 1 "$PROCESS=2") HELD_BEFORE=$(sig_with 1 "$PROCESS=0") HELD_SECOND=$(sig_with 2 "$PROCESS=0")
# Policies\Explorer\Run is one key in both views of a 64-bit registry, so
# its values are found in the native view too.
POLICY_VIEWS=()
for p in $VALUE_POSITIONS; do [[ ${TRACE_KEY[p]} == *'\Policies\'* ]] && POLICY_VIEWS+=("$p=64"); done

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

# hold file PATH SHARE | hold lock | hold mutex NAME [HOW]: the helper holds
# a file, the removal lock as a run takes it, or a mutex of any name made as
# another program would (HOW: restricted, shut) until release.
hold() {
  rm -f "$R/held" "$R/release"
  case $1 in
    file) wine "$CONSOLE_HELPER" hold-file "$2" "$3" "$(winpath "$R/held")" "$(winpath "$R/release")" & ;;
    # The 9x family's lock is the plain mutex; the helper runs as NT.
    lock) if [ "$MODE" = win98 ]; then
            wine "$CONSOLE_HELPER" hold-mutex "$LOCK_NAME" "$(winpath "$R/held")" "$(winpath "$R/release")" &
          else
            wine "$CONSOLE_HELPER" hold-lock "$(winpath "$R/held")" "$(winpath "$R/release")" &
          fi ;;
    *) wine "$CONSOLE_HELPER" hold-mutex "$2" "$(winpath "$R/held")" "$(winpath "$R/release")" ${3:+"$3"} & ;;
  esac
  HOLDER=$!
  for _ in $(seq 100); do [ -e "$R/held" ] && return 0; sleep 0.1; done
  fail "the helper did not take hold of $2"
}
release() { touch "$R/release"; wait "$HOLDER" || fail "the holder ended with an error"; }

# refuse: the worm's file made one the removal leaves, so that it ends with
# status 3. The NT family never touches a file of two names. The 9x family,
# which has no links, cannot open a held file, nor have it deleted at the
# restart while WININIT.INI is a folder, and stops there. REFUSED: what the
# removal of the whole infection leaves; LEFT: what a scan then finds.
# allow undoes it.
refuse() {
  if [ "$MODE" = win98 ]; then
    mkdir "$WINEPREFIX/drive_c/windows/wininit.ini"
    hold file 'C:\windows\system32\csrcs.exe' read
    REFUSED=$HELD_AFTER LEFT=$HELD_BEFORE
  else
    ln -f "$WORM_FILE" "$WORM_FILE.second"
    REFUSED=$(sig_with 2 "$FILE=1") LEFT=$(sig_with 0 "$FILE=1")
  fi
}
allow() {
  if [ "$MODE" = win98 ]; then
    release; rmdir "$WINEPREFIX/drive_c/windows/wininit.ini"
  else
    rm -f "$WORM_FILE.second"
  fi
}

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

# expect_json NAME KEY=VALUE...: NAME's standard output is the JSON document
# that check-json expects.
expect_json() {
  local name=$1; shift
  python3 "$HERE/check-json" "$R/$name.out" computer="$COMPUTER" user="$USER_NAME" "$@" >&2 ||
    fail "$name: the JSON document"
}

case_flow() {
  console_prefix
  qcmd clean
  expect_rc clean 0; expect_output clean $ALL_ABSENT "$CLEAN"; expect_no_stderr clean
  qcmd clean_json /json
  expect_rc clean_json 0
  expect_json clean_json status=0 remove=no signatures=$CLEAN,$CLEAN before=$ALL_ABSENT
  qcmd clean_remove /remove /quiet
  expect_rc clean_remove 0
  [ ! -s "$R/clean_remove.out" ] || fail "/quiet printed: $(cat "$R/clean_remove.out")"
  qcmd quiet_json /remove /quiet /json
  expect_rc quiet_json 0
  [ ! -s "$R/quiet_json.out" ] || fail "/quiet /json printed: $(cat "$R/quiet_json.out")"

  plant
  regdump planted
  # A log that cannot take the line changes nothing the scan says.
  qcmd nolog /log 'C:\no such folder\pc.log'
  expect_rc nolog 1; expect_output nolog $ALL_FOUND "$FOUND" "$PLANT_VIEWS"
  [ "$(cat "$R/nolog.err")" = \
    'QuellixCmd: the log line was not written to C:\no such folder\pc.log: the folder was not found (system error 3)' ] ||
    fail "nolog: $(cat "$R/nolog.err")"
  qcmd scan
  expect_rc scan 1; expect_output scan $ALL_FOUND "$FOUND" "$PLANT_VIEWS"; expect_no_stderr scan
  qcmd scan_json -JSON
  expect_rc scan_json 1
  expect_json scan_json status=1 remove=no signatures=$FOUND,$FOUND before=$ALL_FOUND views=$PLANT_VIEWS
  regdump scanned
  expect_registry same planted scanned
  expect_untouched "the scan"

  qcmd remove /REMOVE -Log 'C:\logs\pc.log'
  expect_rc remove 2; expect_output remove $ALL_REMOVED "$(tab "$FOUND" "$REMOVED")" "$PLANT_VIEWS"; expect_no_stderr remove
  regdump removed
  expect_registry removed scanned removed
  worm_ended || fail "the worm's process still runs"
  [ ! -e "$WORM_FILE" ] || fail "the worm's file is still there"

  qcmd again -remove /log 'C:\logs\pc.log'
  expect_rc again 0; expect_output again $ALL_ABSENT "$(tab "$CLEAN" "$CLEAN")"
  qcmd scan_logged /log 'C:\logs\pc.log' /quiet
  expect_rc scan_logged 0
  expect_log "$WINEPREFIX/drive_c/logs/pc.log" \
    "$(tab "$FOUND" "$REMOVED" 2)" "$(tab "$CLEAN" "$CLEAN" 0)" "$(tab "$CLEAN" "$CLEAN" 0)"

  plant
  qcmd remove_json /remove /json
  expect_rc remove_json 2
  expect_json remove_json status=2 remove=yes signatures=$FOUND,$REMOVED before=$ALL_FOUND after=$ALL_REMOVED \
    views=$PLANT_VIEWS
  done_case
}

# The 98 mode: the file held and WININIT.INI a folder, so the restart cannot
# take it either, and the removal stops at the file as "Cannot open file".
# The NT family: the file of two names, which the removal refuses to touch.
case_held() {
  console_prefix
  plant
  if [ "$MODE" = win98 ]; then
    mkdir "$WINEPREFIX/drive_c/windows/wininit.ini"
    # Another program reads the file and lets nobody write it.
    hold file 'C:\windows\system32\csrcs.exe' read
    qcmd held /remove /log 'C:\logs\pc.log'
    expect_rc held 3
    expect_output held "$(after_of "$HELD_AFTER")" "$(tab "$FOUND" "$HELD_AFTER")" "$PLANT_VIEWS"
    [ "$(cat "$R/held.err")" = 'QuellixCmd: the removal stopped: Cannot open file C:\windows\system32\csrcs.exe' ] ||
      fail "held: standard error: $(cat "$R/held.err")"
    [ -e "$WORM_FILE" ] || fail "held: the file is gone"
    worm_ended || fail "held: the process still runs"
    # The same partial machine as JSON: the process gone, the rest still found.
    qcmd held_json /remove /json
    expect_rc held_json 3
    expect_json held_json status=3 remove=yes signatures=$HELD_BEFORE,$HELD_BEFORE \
      before="$(states_of "$HELD_BEFORE")" after="$(after_of "$HELD_BEFORE")" views=$PLANT_VIEWS
    release
    qcmd second /remove /log 'C:\logs\pc.log'
    expect_rc second 2
    expect_output second "$(states_of "$HELD_SECOND")" "$(tab "$HELD_BEFORE" "$HELD_SECOND")" "$PLANT_VIEWS"
    [ ! -e "$WORM_FILE" ] || fail "second: the file is still there"
    expect_log "$WINEPREFIX/drive_c/logs/pc.log" "$(tab "$FOUND" "$HELD_AFTER" 3)" "$(tab "$HELD_BEFORE" "$HELD_SECOND" 2)"
    done_case
    return
  fi
  ln -f "$WORM_FILE" "$WORM_FILE.second"
  # The file left, everything else removed; a scan then finds the file alone.
  local refused left second
  refused=$(sig_with 2 "$FILE=1") left=$(sig_with 0 "$FILE=1") second=$(sig_with 0 "$FILE=2")
  qcmd held /remove /log 'C:\logs\pc.log'
  expect_rc held 3
  expect_output held "$(after_of "$refused")" "$(tab "$FOUND" "$refused")" "$PLANT_VIEWS"
  expect_no_stderr held
  [ -e "$WORM_FILE" ] || fail "held: the file is gone"
  worm_ended || fail "held: the process still runs"
  # Again, as JSON: still refused.
  qcmd held_json /remove /json
  expect_rc held_json 3
  expect_json held_json status=3 remove=yes signatures=$left,$left \
    before="$(states_of "$left")" after="$(after_of "$left")" views="$(fields_with '')"
  # One name again: the next run removes it.
  rm -f "$WORM_FILE.second"
  qcmd second /remove /log 'C:\logs\pc.log'
  expect_rc second 2
  expect_output second "$(states_of "$second")" "$(tab "$left" "$second")"
  [ ! -e "$WORM_FILE" ] || fail "second: the file is still there"
  expect_log "$WINEPREFIX/drive_c/logs/pc.log" "$(tab "$FOUND" "$refused" 3)" "$(tab "$left" "$second" 2)"
  done_case
}

case_views() {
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
  # The policy key is one key in both views.
  local views
  views=$(fields_with '' "${POLICY_VIEWS[@]}" "$(trace_at value cftm 'CurrentVersion\RunServices')=64" "$RUN=64" \
    "$SHELL_VALUE=64")
  qcmd scan
  expect_rc scan 1; expect_output scan $ALL_FOUND "$FOUND" "$views"; expect_no_stderr scan
  qcmd remove /remove
  expect_rc remove 2; expect_output remove $ALL_REMOVED "$(tab "$FOUND" "$REMOVED")" "$views"; expect_no_stderr remove
  regdump removed
  expect_registry removed planted removed
  qcmd again
  expect_rc again 0; expect_output again $ALL_ABSENT "$CLEAN"
  done_case
}

case_othertype() {
  console_prefix
  local n key name before after
  for n in $VALUE_POSITIONS; do
    key=$(reg_key "$n"); name=${TRACE_NAME[n]}
    plant
    wine reg add "$key" /v "$name" /t REG_DWORD /d 7 /f >/dev/null 2>&1 || fail "reg add $key $name"
    before=$(sig_with 1 "$n=0") after=$(sig_with 2 "$n=0")
    qcmd odd$n /remove
    expect_rc odd$n 2
    expect_no_stderr odd$n
    expect_output odd$n "$(states_of "$after" 'other type' found removed)" "$(tab "$before" "$after")"
    worm_ended || fail "odd$n: the worm's process still runs"
    qcmd odd${n}json /json
    expect_rc odd${n}json 0
    grep -q "\"value\":\"$name\",\"view\":null,\"type\":\"other\",\"before\":\"other type\"" "$R/odd${n}json.txt" ||
      fail "odd$n: the JSON document: $(cat "$R/odd${n}json.txt")"
    wine reg query "$key" /v "$name" 2>/dev/null | tr -d '\r' | grep -q "REG_DWORD[[:space:]]*0x7" ||
      fail "odd$n: the number at $key\\$name did not stay"
    wine reg delete "$key" /v "$name" /f >/dev/null 2>&1
  done
  done_case
}

case_watchdog() {
  console_prefix
  plant
  rm -f "$R/armed" "$R/rewrites" "$R/stop"
  wine "$CONSOLE_WATCHDOG" "$(winpath "$R/armed")" "$(winpath "$R/rewrites")" "$(winpath "$R/stop")" \
    ${CONSOLE_WATCHDOG_POLL:+"$CONSOLE_WATCHDOG_POLL"} &
  local watchdog=$!
  wait_file "$R/armed" 30
  qcmd remove /remove /log 'C:\logs\pc.log'
  expect_rc remove 3
  local left
  left=$(sig_with 2 "$RUN=1")
  expect_output remove "$(after_of "$left")" "$(tab "$FOUND" "$left")"
  [ -s "$R/rewrites" ] || fail "the watchdog never wrote the value back"
  expect_log "$WINEPREFIX/drive_c/logs/pc.log" "$(tab "$FOUND" "$left" 3)"
  touch "$R/stop"; wait "$watchdog" || true
  done_case
}

# qevent NAME ARGS...: qcmd with Wine's trace of the event calls; the event
# as "type id" in $R/NAME.event (one line per event), its text's lines in
# $R/NAME.text, the source asked for in $R/NAME.source.
qevent() {
  local name=$1; shift
  WINEDEBUG=-all,fixme+advapi,+eventlog qcmd "$name" "$@"
  sed -n 's/^[0-9a-f]*:fixme:advapi:ReportEventA (\([^,]*\),0x\([0-9a-f]*\),0x[0-9a-f]*,0x\([0-9a-f]*\),.*/\2 \3/p' \
    "$R/$name.err" >"$R/$name.event"
  sed -n 's/^[0-9a-f]*:[a-z]*:eventlog:ReportEventW L"\(.*\)"\(\.\.\.\)\{0,1\}$/\1/p' "$R/$name.err" >"$R/$name.text"
  sed -n 's/^[0-9a-f]*:fixme:advapi:RegisterEventSourceA ((null),"\(.*\)"): stub$/\1/p' "$R/$name.err" >"$R/$name.source"
}

# expect_event NAME TYPE ID LOGFIELDS [NOTE]: one event of source Quellix,
# of that type (4 information, 2 warning, 1 error) and id, whose text is the
# run's log line (its fields after the time, computer and user given here),
# the note when given, and the JSON document.
expect_event() {
  local name=$1 type=$2 id=$3 fields=$4 note=${5:-}
  [ "$(cat "$R/$name.source")" = Quellix ] || fail "$name: source '$(cat "$R/$name.source")'"
  [ "$(cat "$R/$name.event")" = "$(printf '%04x %08x' "$type" "$id")" ] ||
    fail "$name: event '$(cat "$R/$name.event")', expected type $type id $id"
  # Wine's trace shows the text on one line, a tab as \t, a line end as
  # \r\n, a backslash doubled, and cuts it after some 300 characters.
  local text line time rest
  text=$(head -1 "$R/$name.text" | sed 's/\\t/\t/g; s/\\r\\n/\n/g; s/\\\\/\\/g')
  line=$(sed -n 1p <<<"$text")
  time=$(cut -f1 <<<"$line"); rest=$(cut -f2- <<<"$line")
  [[ $time =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z$ ]] || fail "$name: the event's time '$time'"
  [ "$rest" = "$COMPUTER"$'\t'"$USER_NAME"$'\t'"$fields" ] || fail "$name: the event's log line: $line"
  local json=2
  if [ -n "$note" ]; then
    [ "$(sed -n 2p <<<"$text")" = "$note" ] || fail "$name: the event's second line: $(sed -n 2p <<<"$text")"
    json=3
  fi
  sed -n ${json}p <<<"$text" | grep -q '^{\\"version\\":\\"' || fail "$name: no JSON document: $text"
}

# The event's id is the status, its type the status's kind; the text is the
# run's log line and JSON document (the whole text is checked over a fake
# system in console_test.cpp: Wine's trace cuts it).
case_events() {
  console_prefix
  local key='HKLM\SYSTEM\CurrentControlSet\Services\EventLog\Application\Quellix'
  if [ "$MODE" = win98 ]; then
    plant
    qevent scan /log 'C:\logs\pc.log'
    expect_rc scan 1
    [ ! -s "$R/scan.event" ] && [ ! -s "$R/scan.source" ] || fail "98: an event was written: $(cat "$R/scan.event")"
    wine reg query "$key" >/dev/null 2>&1 && fail "98: the source was registered"
    # The logs read through the 9x family's ANSI names.
    qcmd summary /summary 'C:\logs'
    expect_rc summary 1
    [ "$(cut -f2- "$R/summary.txt")" = "$(tab "$COMPUTER" "$USER_NAME" "$FOUND" "$FOUND" 1)" ] ||
      fail "98: the summary: $(cat "$R/summary.txt")"
    done_case
    return
  fi
  qevent clean
  expect_rc clean 0; expect_event clean 4 0 "$(tab "$CLEAN" "$CLEAN" 0)"
  wine reg query "$key" /v EventMessageFile >"$R/registered" 2>&1 || fail "the source was not registered"
  grep -q 'REG_EXPAND_SZ *%SystemRoot%\\Microsoft.NET\\Framework\\v4.0.30319\\EventLogMessages.dll;' "$R/registered" ||
    fail "the message file: $(cat "$R/registered")"
  wine reg query "$key" /v TypesSupported | grep -q 'REG_DWORD *0x7' || fail "the types supported"
  plant
  qevent scan /json
  expect_rc scan 1; expect_event scan 2 1 "$(tab "$FOUND" "$FOUND" 1)"
  # A log that takes no line: the event says why, on a line of its own.
  qevent remove /remove /quiet /log 'C:\no such folder\pc.log'
  expect_rc remove 2
  expect_event remove 4 2 "$(tab "$FOUND" "$REMOVED" 2)" \
    'the log line was not written to C:\no such folder\pc.log: the folder was not found (system error 3)'
  # A program that writes Run\cftm back the moment it is gone: a trace left.
  plant
  rm -f "$R/armed" "$R/rewrites" "$R/stop"
  wine "$CONSOLE_WATCHDOG" "$(winpath "$R/armed")" "$(winpath "$R/rewrites")" "$(winpath "$R/stop")" &
  local watchdog=$!
  wait_file "$R/armed" 30
  qevent left /remove
  expect_rc left 3; expect_event left 1 3 "$(tab "$FOUND" "$(sig_with 2 "$RUN=1")" 3)"
  touch "$R/stop"; wait "$watchdog" || true
  # Without the administrator's rights the event is written, and the
  # registry is not asked to take the source.
  wine reg delete "$key" /f >/dev/null 2>&1 || fail "reg delete"
  PROGRAM=$(winpath "$CONSOLE_LIMITED")
  qevent limited /remove
  expect_rc limited 2; expect_event limited 4 2 "$(tab "$(sig_with 0 "$RUN=1")" "$(sig_with 0 "$RUN=2")" 2)"
  wine reg query "$key" >/dev/null 2>&1 && fail "a program without the rights registered the source"
  # A file held by another program, deleted at the restart: a warning.
  PROGRAM='C:\Quellix\QuellixCmd.exe'
  plant
  hold file 'C:\windows\system32\csrcs.exe' read
  qevent pending /remove
  expect_rc pending 6
  expect_event pending 2 6 "$(tab "$FOUND" "$(awk -F'\t' '/^signature/ {print $3}' "$R/pending.txt")" 6)"
  release
  done_case
}

case_names() {
  console_prefix
  # Wine's user name is the process's USER; C.UTF-8 gives code page 1252,
  # which has no Cyrillic letter.
  USER=Иван LC_ALL=C.UTF-8 qcmd names /json /log 'C:\logs\pc.log'
  expect_rc names 0
  python3 -c 'import json, sys; user = json.load(open(sys.argv[1], encoding="ascii"))["user"]; sys.exit(user != "Иван" and "user %r" % user)' \
    "$R/names.out" || fail "names: the JSON document's user: $(cat "$R/names.out")"
  USER_NAME='????' expect_log "$WINEPREFIX/drive_c/logs/pc.log" "$(tab "$CLEAN" "$CLEAN" 0)"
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
  '/remove|/log|EMPTY' 'QuellixCmd: /log needs a file name'
  '/remove|/log|  ' 'QuellixCmd: /log needs a file name'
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
    for quiet in '' /quiet; do
      qcmd usage "$arg" /remove $quiet
      expect_rc usage 0; expect_no_stderr usage
      head -1 "$R/usage.txt" | grep -q '^QuellixCmd [0-9.]*: finds the traces of the worm csrcs.exe' ||
        fail "$arg $quiet: the usage: $(head -1 "$R/usage.txt")"
      for status in '  0  no trace was found' '  2  every trace found was removed' \
          '  3  after /remove, a trace is still there' '  5  could not run'; do
        grep -q "^$status" "$R/usage.txt" || fail "$arg $quiet: no '$status'"
      done
      LC_ALL=C grep -q '[^ -~]' "$R/usage.txt" && fail "$arg: the usage is not plain ASCII"
    done
  done
  qcmd version /version /remove
  expect_rc version 0; expect_no_stderr version
  local want
  want=$(sed -n 's/^project(Quellix VERSION \([0-9.]*\).*/\1/p' "$CONSOLE_SOURCE/CMakeLists.txt")
  [ "$(cat "$R/version.out")" = "QuellixCmd $want"$'\r' ] || fail "/version: $(cat -A "$R/version.out")"
  if [ "$MODE" != win98 ]; then
    # Read as UTF-16: a fullwidth solidus is no option sign (an ANSI reading
    # would take it for '/').
    qcmd fullwidth $'\xef\xbc\x8fremove'
    expect_rc fullwidth 4
    [ "$(head -1 "$R/fullwidth.err")" = 'QuellixCmd: unexpected argument ?remove' ] ||
      fail "fullwidth: $(head -1 "$R/fullwidth.err")"
  fi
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
  expect_log "$WINEPREFIX/drive_c/logs/fleet.log" "$(tab "$FOUND" "$REMOVED" 2)" "$(tab "$CLEAN" "$CLEAN" 0)"

  # While another holds the lock, a removal waits and changes nothing.
  plant
  hold lock
  qcmd_bg waiting /remove /log "$log"
  sleep 3
  [ ! -e "$R/waiting.rc" ] || fail "the removal did not wait for the lock (status $(cat "$R/waiting.rc"))"
  expect_untouched "a removal waiting for the lock"
  release
  wait_file "$R/waiting.rc" 30
  [ "$(cat "$R/waiting.rc")" = 2 ] || fail "after the lock was let go: status $(cat "$R/waiting.rc")"
  worm_ended || fail "after the wait the worm's process still runs"

  # Programs that take the lock's name first (an ordinary user's, as a worm
  # would, and a plain one): the removal does not wait for them, and says so.
  # The 9x family has no owners to tell them apart.
  if [ "$MODE" != win98 ]; then
    local how
    for how in restricted plain shut; do
      plant
      hold mutex "$LOCK_NAME" "${how/plain/}"
      local start=$SECONDS
      qcmd "squatter_$how" /remove /log "$log"
      expect_rc "squatter_$how" 2
      (( SECONDS - start < 30 )) || fail "squatter_$how: the removal waited $((SECONDS - start)) s"
      grep -qx "QuellixCmd: the removal lock's name Global.QuellixCmd.Removal is held by .*: it counts as free" \
        "$R/squatter_$how.err" || fail "squatter_$how: standard error: $(cat "$R/squatter_$how.err")"
      worm_ended || fail "squatter_$how: the worm's process still runs"
      release
    done
  fi
  done_case
}

case_lock_timeout() {
  console_prefix
  plant
  hold lock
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

# log_run NAME WHY ARGS...: a scan (NAME ending in _scan) or a removal of
# the planted infection whose log cannot take the line: the machine's own
# status (1 or 2) and the machine as that status says, with one line on
# standard error that says WHY.
log_run() {
  local name=$1 why=$2; shift 2
  plant
  qcmd "$name" "$@"
  local expect_err="QuellixCmd: the log line was not written to $why"
  [ "$(cat "$R/$name.err")" = "$expect_err" ] || fail "$name: standard error: $(cat "$R/$name.err")"
  case $name in
    *_scan) expect_rc "$name" 1; expect_output "$name" $ALL_FOUND "$FOUND" "$PLANT_VIEWS"; expect_untouched "$name" ;;
    *) expect_rc "$name" 2; expect_output "$name" $ALL_REMOVED "$(tab "$FOUND" "$REMOVED")" "$PLANT_VIEWS"
       worm_ended || fail "$name: the worm's process still runs"
       [ ! -e "$WORM_FILE" ] || fail "$name: the worm's file is still there" ;;
  esac
}

# Every log target that cannot take a line, with a scan and with a removal:
# the log never decides the status, and a removal is never undone or left
# out for it. Device names are a bad command line before anything is done.
case_log() {
  # The full disk and the read-only disk are small file systems of their
  # own, mounted in a mount namespace of this case alone.
  if [ -z "${CONSOLE_LOG_NS:-}" ] && [ "$(id -u)" = 0 ] && unshare -m --propagation private true 2>/dev/null; then
    CONSOLE_LOG_NS=1 exec unshare -m --propagation private "$0"
  fi
  console_prefix
  plant
  regdump planted
  local device
  for device in NUL CON PRN AUX COM1 COM9 LPT1 LPT9 nul.log 'C:\logs\nul.log' 'C:\logs\COM1.txt' '\\.\C:' \
      '\\.\pipe\log' ' '; do
    for mode in scan remove; do
      if [ $mode = scan ]; then qcmd device /log "$device"; else qcmd device /remove /log "$device"; fi
      expect_rc device 4
      [ ! -s "$R/device.out" ] || fail "/log '$device': standard output"
      case $device in
        ' ') want='QuellixCmd: /log needs a file name' ;;
        *) want="QuellixCmd: /log $device names a device, not a file" ;;
      esac
      [ "$(head -1 "$R/device.err")" = "$want" ] || fail "/log '$device': $(head -1 "$R/device.err")"
    done
  done
  # The object namespace's devices, a pipe on the local machine by its name,
  # and the superscript ports (the 9x family's code page 1251 here has no
  # superscript digits). The standard error is in the ANSI code page.
  local spellings=('\\?\pipe\quellix' '\??\pipe\quellix' '\\?\GLOBALROOT\Device\Null'
    '\\?\PhysicalDrive0' '\??\PhysicalDrive0' '\\?\C:' '\\?\Volume{0b1c2d3e-0000-0000-0000-100000000000}'
    '\\localhost\pipe\quellix' '\\?\UNC\localhost\pipe\quellix')
  [ "$MODE" != win98 ] && spellings+=('COM¹' 'LPT²' 'C:\logs\COM³.log' 'lpt¹.txt')
  for device in "${spellings[@]}"; do
    LC_ALL=C.UTF-8 qcmd device /remove /log "$device"
    expect_rc device 4
    [ ! -s "$R/device.out" ] || fail "/log '$device': standard output"
    head -1 "$R/device.err" | LC_ALL=C grep -aq '^QuellixCmd: /log .* names a device, not a file$' ||
      fail "/log '$device': $(head -1 "$R/device.err")"
  done
  regdump devices
  expect_registry same planted devices
  expect_untouched "the device names"

  local where
  for where in scan remove; do
    local flag=; [ $where = remove ] && flag=/remove
    log_run "nofolder_$where" 'C:\no such folder\pc.log: the folder was not found (system error 3)' \
      $flag /log 'C:\no such folder\pc.log'
    log_run "folder_$where" 'C:\logs: it is a folder' $flag /log 'C:\logs'
    log_run "nodrive_$where" 'Q:\logs\pc.log: there is no drive Q:' $flag /log 'Q:\logs\pc.log'
    log_run "wildcard_$where" 'C:\logs\*.log: the name is not valid (system error 123)' $flag /log 'C:\logs\*.log'
  done
  [ -z "$(ls "$WINEPREFIX/drive_c/logs")" ] || fail "a log that could not be written left a file: $(ls "$WINEPREFIX/drive_c/logs")"

  # A link as the log, planted where the log goes: a second name of
  # another file, and a link to a file that is not there. Neither is
  # written through, and no file is made. (Wine shows a symbolic link to a
  # file as that file itself, so a link to an existing file with one name
  # cannot be made here.) The 9x family has no links.
  if [ "$MODE" != win98 ]; then
    local victim=$W/victim.doc
    printf 'the document' >"$victim"
    ln "$victim" "$WINEPREFIX/drive_c/logs/hard.log"
    ln -s "$W/nowhere.doc" "$WINEPREFIX/drive_c/logs/dangling.log"
    for where in scan remove; do
      local flag=; [ $where = remove ] && flag=/remove
      log_run "hard_$where" 'C:\logs\hard.log: it has more than one name (a hard link), which the log never writes through' \
        $flag /log 'C:\logs\hard.log'
      log_run "dangling_$where" 'C:\logs\dangling.log: it is a link (a symbolic link or a junction), which the log never follows' \
        $flag /log 'C:\logs\dangling.log'
    done
    [ "$(cat "$victim")" = 'the document' ] || fail "the hard link's other file changed: $(cat -A "$victim")"
    [ ! -e "$W/nowhere.doc" ] || fail "the dangling link's target was made"
    rm -f "$WINEPREFIX/drive_c/logs/hard.log" "$WINEPREFIX/drive_c/logs/dangling.log" "$victim"
  fi

  # A spreadsheet has the fleet's log open, reading, and lets nobody write:
  # the run waits the ten seconds for it and then goes on without the line.
  local log=$WINEPREFIX/drive_c/logs/pc.log
  printf 'earlier line\r\n' >"$log"
  hold file 'C:\logs\pc.log' read
  for where in scan remove; do
    local flag=; [ $where = remove ] && flag=/remove
    local start=$SECONDS
    log_run "held_$where" 'C:\logs\pc.log: another program has the file open, still after 10 seconds' \
      $flag /log 'C:\logs\pc.log'
    (( SECONDS - start >= 9 )) || fail "held_$where: gave up after $((SECONDS - start)) s"
  done
  release
  [ "$(cat "$log")" = $'earlier line\r' ] || fail "the held log changed"
  # Held for a moment only: the run waits and writes its line after the
  # earlier one.
  hold file 'C:\logs\pc.log' read
  ( sleep 2; touch "$R/release" ) &
  plant
  qcmd waited /remove /log 'C:\logs\pc.log'
  wait "$HOLDER"
  expect_rc waited 2; expect_no_stderr waited
  [ "$(head -1 "$log")" = $'earlier line\r' ] || fail "the log's earlier line changed"
  sed -i 1d "$log"
  expect_log "$log" "$(tab "$FOUND" "$REMOVED" 2)"

  # A full disk, and a file on a disk that refuses writing: small tmpfs
  # mounts as drives F: and R:. The attribute alone would not do: Wine lets
  # root write a read-only file.
  if [ -n "${CONSOLE_LOG_NS:-}" ] && mkdir -p "$W/full" "$W/ro" && mount -t tmpfs -o size=64k tmpfs "$W/full" &&
      mount -t tmpfs -o size=64k tmpfs "$W/ro"; then
    dd if=/dev/zero of="$W/full/fill" bs=1k 2>/dev/null || true
    printf 'earlier line\r\n' >"$W/ro/pc.log"
    mount -o remount,ro "$W/ro"
    ln -sfn "$W/full" "$WINEPREFIX/dosdevices/f:"
    ln -sfn "$W/ro" "$WINEPREFIX/dosdevices/r:"
    for where in scan remove; do
      local flag=; [ $where = remove ] && flag=/remove
      log_run "full_$where" 'F:\pc.log: the disk is full (system error 112)' $flag /log 'F:\pc.log'
      log_run "readonly_$where" 'R:\pc.log: access is denied (system error 5)' $flag /log 'R:\pc.log'
    done
    [ ! -s "$W/full/pc.log" ] || fail "a part of a line is on the full disk: $(cat -A "$W/full/pc.log")"
    [ "$(cat "$W/ro/pc.log")" = $'earlier line\r' ] || fail "the read-only log changed"
    umount "$W/full" "$W/ro"
  else
    echo "console log: no mount namespace here; the full and read-only disks are left out" >&2
  fi

  # A Cyrillic folder, whatever the ANSI code page (read as UTF-16 on NT; on
  # the 9x family the ANSI line is all there is).
  if [ "$MODE" != win98 ]; then
    mkdir -p "$WINEPREFIX/drive_c/logs/журнал"
    LC_ALL=C.UTF-8 qcmd cyrillic /log 'C:\logs\журнал\pc.log' /quiet
    expect_rc cyrillic 0; expect_no_stderr cyrillic
    expect_log "$WINEPREFIX/drive_c/logs/журнал/pc.log" "$(tab "$CLEAN" "$CLEAN" 0)"
  fi

  # A share: \\fileserver\quellix$ is a folder here. Many machines' runs at
  # once each add one whole line.
  mkdir -p "$W/share/logs" "$WINEPREFIX/dosdevices/unc/fileserver"
  ln -sfn "$W/share" "$WINEPREFIX/dosdevices/unc/fileserver/quellix\$"
  # Wine appends in two steps that writers can meet between; the test build
  # appends as Windows' file systems do (see case_wave).
  mkdir -p "$WINEPREFIX/drive_c/Quellix/appends"
  cp "$CONSOLE_APPENDS" "$WINEPREFIX/drive_c/Quellix/appends/QuellixCmd.exe"
  local i program=$PROGRAM
  PROGRAM='C:\Quellix\appends\QuellixCmd.exe'
  for i in $(seq 12); do qcmd_bg "share$i" /log '\\fileserver\quellix$\logs\fleet.log' /quiet; done
  for i in $(seq 12); do wait_file "$R/share$i.rc" 120; [ "$(cat "$R/share$i.rc")" = 0 ] || fail "share$i: status $(cat "$R/share$i.rc")"; done
  local lines=()
  for i in $(seq 12); do lines+=("$(tab "$CLEAN" "$CLEAN" 0)"); done
  expect_log "$W/share/logs/fleet.log" "${lines[@]}"
  PROGRAM=$program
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
  # A file of two names, which the removal refuses to touch.
  ln -f "$WORM_FILE" "$WORM_FILE.second"
  script_rc=0; wine cmd /c 'S:\quellix-startup.cmd' 'S:' >/dev/null 2>&1 </dev/null || script_rc=$?
  [ "$script_rc" = 3 ] || fail "the start-up script with a refused file ended with $script_rc"
  rm -f "$WORM_FILE.second"
  script_rc=0; wine cmd /c 'S:\quellix-startup.cmd' 'S:' >/dev/null 2>&1 </dev/null || script_rc=$?
  [ "$script_rc" = 2 ] || fail "the third start-up ended with $script_rc"
  expect_log "$log" "$(tab "$FOUND" "$REMOVED" 2)" "$(tab "$FOUND" "$(sig_with 2 "$FILE=1")" 3)" "$(tab "$(sig_with 0 "$FILE=1")" "$(sig_with 0 "$FILE=2")" 2)"
  # The summary recipe over the share's logs: this machine's last run.
  qcmd summary /summary 'S:\logs'
  expect_rc summary 2
  [ "$(cut -f2- "$R/summary.txt")" = "$(tab "$COMPUTER" "$USER_NAME" "$(sig_with 0 "$FILE=1")" "$(sig_with 0 "$FILE=2")" 2)" ] ||
    fail "summary: $(cat "$R/summary.txt")"

  # The program cannot be started: the script writes a line of its own in
  # the log's six fields, the time in UTC as the program writes it, and ends
  # with the system's code (9009; a process's status reaches Linux as its
  # low byte). Without the share's log folder the line goes to the machine's
  # own folder, which only SYSTEM and the Administrators may write.
  local startup_line fallback=$WINEPREFIX/drive_c/ProgramData/Quellix/QuellixCmd-startup.log
  iso_now() {  # iso_now LINE WHAT: the line's time is ISO UTC and this run's
    local time; time=$(cut -f1 <<<"$1")
    [[ $time =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z$ ]] || fail "$2: time '$time'"
    (( $(date -u -d "${time%Z}" +%s) > $(date -u +%s) - 600 )) || fail "$2: time $time is not this run's"
  }
  mv "$share/QuellixCmd.exe" "$share/QuellixCmd.exe.away"
  script_rc=0; wine cmd /c 'S:\quellix-startup.cmd' 'S:' >"$R/nostart.out" 2>&1 </dev/null || script_rc=$?
  [ "$script_rc" = $((9009 & 255)) ] || fail "a start that failed ended with $script_rc: $(cat "$R/nostart.out")"
  startup_line=$(tail -1 "$log" | tr -d '\r')
  [ "$(awk -F'\t' '{print NF}' <<<"$startup_line")" = 6 ] || fail "the could-not-start line: $(cat -A <<<"$startup_line")"
  [ "$(cut -f2- <<<"$startup_line")" = "$COMPUTER"$'\t'"$USER_NAME"$'\tcould not start\t\t9009' ] ||
    fail "the could-not-start line: $(cat -A <<<"$startup_line")"
  iso_now "$startup_line" "the could-not-start line"
  # Its state is its own in the summary, and ranks as a run that could not be made.
  qcmd nostart_summary /summary 'S:\logs'
  expect_rc nostart_summary 5
  [ "$(cat "$R/nostart_summary.txt")" = "$startup_line" ] || fail "summary: $(cat "$R/nostart_summary.txt")"
  mv "$share/logs" "$share/logs.away"
  script_rc=0; wine cmd /c 'S:\quellix-startup.cmd' 'S:' >/dev/null 2>&1 </dev/null || script_rc=$?
  [ "$script_rc" = $((9009 & 255)) ] || fail "a start that failed without the log folder ended with $script_rc"
  startup_line=$(tail -1 "$fallback" | tr -d '\r')
  [ "$(cut -f2- <<<"$startup_line")" = "$COMPUTER"$'\t'"$USER_NAME"$'\tcould not start\t\t9009' ] ||
    fail "no could-not-start line in the machine's folder: $(cat -A "$fallback")"
  iso_now "$startup_line" "the could-not-start line in the machine's folder"
  # The program runs, but the share has no log folder: its own line is not
  # written, so the script's line says what the run did, in the machine's
  # folder.
  mv "$share/QuellixCmd.exe.away" "$share/QuellixCmd.exe"
  plant
  script_rc=0; wine cmd /c 'S:\quellix-startup.cmd' 'S:' >/dev/null 2>&1 </dev/null || script_rc=$?
  [ "$script_rc" = 2 ] || fail "a removal without the log folder ended with $script_rc"
  worm_ended || fail "a removal without the log folder left the worm's process"
  startup_line=$(tail -1 "$fallback" | tr -d '\r')
  [ "$(cut -f2- <<<"$startup_line")" = "$(tab "$COMPUTER" "$USER_NAME" "$FOUND" "$REMOVED" 2)" ] ||
    fail "the unlogged run's line: $(cat -A "$fallback")"
  iso_now "$startup_line" "the unlogged run's line"
  [ "$(grep -c '' "$fallback")" = 2 ] || fail "the machine's file: $(cat -A "$fallback")"

  # Without PowerShell the time is WMI's local time less its offset: a
  # stand-in wmic ahead on the PATH gives the local times of a table, across
  # a day, a month, a year and a leap day, each way.
  mkdir -p "$WINEPREFIX/drive_c/fakewmic"
  printf '@echo LocalDateTime\r\n@echo %%QUELLIX_TEST_STAMP%%\r\n@echo.\r\n' >"$WINEPREFIX/drive_c/fakewmic/wmic.cmd"
  printf '@set "PATH=C:\\fakewmic;%%PATH%%"\r\n@call S:\\quellix-startup.cmd S:\r\n' >"$WINEPREFIX/drive_c/fakewmic/run.cmd"
  mv "$share/QuellixCmd.exe" "$share/QuellixCmd.exe.away"
  local stamp want
  for stamp in 20261224101500.000000+000=2026-12-24T10:15:00Z 20270101003000.123000+060=2026-12-31T23:30:00Z \
      20261231233009.000000-090=2027-01-01T01:00:09Z 20240301004500.000000+120=2024-02-29T22:45:00Z \
      20230228230000.000000-120=2023-03-01T01:00:00Z 20240229230000.000000-120=2024-03-01T01:00:00Z \
      20260901080800.000000+540=2026-08-31T23:08:00Z 21000301003000.000000+060=2100-02-28T23:30:00Z; do
    want=${stamp#*=}
    QUELLIX_TEST_STAMP=${stamp%=*} wine cmd /c 'C:\fakewmic\run.cmd' >/dev/null 2>&1 </dev/null || true
    [ "$(tail -1 "$fallback" | cut -f1)" = "$want" ] ||
      fail "the local time ${stamp%=*} gave $(tail -1 "$fallback" | cut -f1), expected $want"
  done
  mv "$share/logs.away" "$share/logs"; mv "$share/QuellixCmd.exe.away" "$share/QuellixCmd.exe"

  # The PsExec wrapper, with a stand-in PsExec beside it: each machine's
  # status, and the worst of them as the script's (3 > 5 > 6 > 2 > 1 > 0; a
  # machine PsExec cannot reach counts as 5). "local" runs the real program
  # here, on the planted infection.
  cp "$CONSOLE_SOURCE/deploy/quellix-psexec.cmd" "$share/"
  cp "$CONSOLE_HELPER" "$share/psexec.exe"
  local fleet=$share/logs/fleet.log list expect
  for list in 'pc-0 pc-1:1' 'pc-1 pc-2 pc-0:2' 'pc-2 pc-5 pc-1:5' 'pc-5 pc-3 pc-2:3' 'pc-0 offline:5' \
      'pc-3 pc-0 pc-5:3' 'pc-0:0' 'pc-4 pc-2:5' 'pc-2 pc-6 pc-1:6' 'pc-6 pc-5:5' 'pc-6 pc-3:3' 'local pc-0:2'; do
    expect=${list##*:}
    : >"$share/psexec-calls.txt"
    { echo '# machines of the test'; echo; for name in ${list%:*}; do echo "$name"; done; } | sed 's/$/\r/' >"$share/machines.txt"
    [ "${list%% *}" = local ] && plant
    script_rc=0; wine cmd /c 'S:\quellix-psexec.cmd' 'S:\machines.txt' 'S:\logs\fleet.log' >"$R/psexec.out" 2>&1 </dev/null ||
      script_rc=$?
    [ "$script_rc" = "$expect" ] || fail "PsExec over '${list%:*}' ended with $script_rc, expected $expect: $(cat "$R/psexec.out")"
    grep -q "^worst"$'\t'"$expect" "$R/psexec.out" || fail "PsExec over '${list%:*}': $(cat "$R/psexec.out")"
    [ "$(grep -c '' "$share/psexec-calls.txt")" = "$(wc -w <<<"${list%:*}")" ] ||
      fail "PsExec over '${list%:*}' ran: $(cat "$share/psexec-calls.txt")"
  done
  grep -qx '"S:\\psexec.exe" \\\\local -accepteula -s -c -f "S:\\QuellixCmd.exe" /remove /log "S:\\logs\\fleet.log"'$'\r' \
    "$share/psexec-calls.txt" || fail "the PsExec command line: $(cat "$share/psexec-calls.txt")"
  worm_ended || fail "the PsExec run left the worm's process"
  expect_log "$fleet" "$(tab "$FOUND" "$REMOVED" 2)"
  # Called without its arguments it prints its usage and runs nothing.
  : >"$share/psexec-calls.txt"
  for args in '' 'S:\machines.txt' 'S:\no such list.txt|S:\logs\fleet.log'; do
    IFS='|' read -r -a words <<<"$args"
    script_rc=0; wine cmd /c 'S:\quellix-psexec.cmd' "${words[@]}" >"$R/psexec.out" 2>&1 </dev/null || script_rc=$?
    [ "$script_rc" = 4 ] || fail "PsExec wrapper with '$args' ended with $script_rc"
    grep -q 'usage: quellix-psexec.cmd MACHINES.TXT LOG\|is not there' "$R/psexec.out" ||
      fail "PsExec wrapper with '$args': $(cat "$R/psexec.out")"
  done
  [ ! -s "$share/psexec-calls.txt" ] || fail "the wrapper without its arguments ran PsExec"

  # The Ansible task: its command line as written, and its conditions on
  # runs that end with each status.
  local temp=$WINEPREFIX/drive_c/ProgramData/Quellix
  mkdir -p "$temp"; cp "$E2E_DIST/QuellixCmd.exe" "$temp/"
  local command
  command=$(python3 "$HERE/check-ansible" "$CONSOLE_SOURCE/deploy/quellix-ansible.yml" "$R") ||
    fail "the playbook: $command"
  read -r -a words <<<"$command"
  PROGRAM=${words[0]}
  [ "$PROGRAM" = 'C:\ProgramData\Quellix\QuellixCmd.exe' ] || fail "the playbook runs $PROGRAM"
  qcmd a_clean "${words[@]:1}"
  plant
  qcmd a_removed "${words[@]:1}"
  plant
  ln -f "$WORM_FILE" "$WORM_FILE.second"
  qcmd a_held "${words[@]:1}"
  rm -f "$WORM_FILE.second"
  wine reg add 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\RunServices' /v cftm /t REG_DWORD /d 1 /f >/dev/null 2>&1
  qcmd a_odd "${words[@]:1}"
  qcmd a_bad "${words[@]:1}" /bogus
  wine reg delete 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\RunServices' /v cftm /f >/dev/null 2>&1
  # The machine's log cannot take the line (a folder stands where it goes):
  # the removal still counts, and no line is read back.
  mv "$temp/QuellixCmd.log" "$temp/QuellixCmd.log.away"; mkdir "$temp/QuellixCmd.log"
  plant
  qcmd a_nolog "${words[@]:1}"
  rmdir "$temp/QuellixCmd.log"; mv "$temp/QuellixCmd.log.away" "$temp/QuellixCmd.log"
  for n in a_clean:0 a_removed:2 a_held:3 a_odd:2 a_bad:4 a_nolog:2; do
    [ "$(cat "$R/${n%:*}.rc")" = "${n#*:}" ] || fail "${n%:*}: status $(cat "$R/${n%:*}.rc"), expected ${n#*:}"
  done
  # A run that left a file for the restart, as the program reports it.
  printf 6 >"$R/a_restart.rc"; : >"$R/a_restart.err"
  printf '%s\t\tpending\r\nsignature\t%s\r\n' "$(trace_line "$FILE")" \
    "$(tab "$FOUND" "$(sig_with 2 "$PROCESS=3" "$FILE=3")")" >"$R/a_restart.out"
  python3 "$HERE/check-ansible" "$CONSOLE_SOURCE/deploy/quellix-ansible.yml" "$R" \
    a_restart=yes,no,yes,yes a_clean=no,no,yes,no a_removed=yes,no,yes,no a_held=yes,yes,yes a_odd=yes,no,yes a_bad=no,yes,no \
    a_nolog=yes,no,no >&2 || fail "the playbook's conditions"
  # What is read back is this run's line: the log's last one. A number at a
  # trace's name (a_odd) stops nothing: the file a_held left is removed.
  expect_log "$temp/QuellixCmd.log" "$(tab "$CLEAN" "$CLEAN" 0)" "$(tab "$FOUND" "$REMOVED" 2)" "$(tab "$FOUND" "$(sig_with 2 "$FILE=1")" 3)" \
    "$(tab "$(sig_with 0 "$FILE=1")" "$(sig_with 0 "$FILE=2")" 2)"
  rm -rf "$share"
  done_case
}

# The worm's file as a link to a document. KIND: hard, symbolic (to a file
# on the machine's disk) or outside (to one outside it); WHEN: planted
# before the run, or swapped in the moment the kill has ended the worm, in
# the pause before the file step.
case_links() {
  console_prefix
  local kind when attempt
  for kind in hard symbolic outside; do
    for when in planted swapped; do
      # On a loaded machine the swapper can miss the pause and swap in only
      # after the file step removed the worm's own file: that run tried
      # nothing against a link, so it is made again (the document is
      # checked after every attempt).
      for attempt in 1 2 3 4 5; do
        links_try && break
        [ "$attempt" -lt 5 ] || fail "$kind $when: the swap came after the file step five times"
        echo "console $MODE $CASE: $kind $when: the swap came after the file step, once more" >&2
      done
    done
  done
  done_case
}

# One run of case_links for $kind and $when; 1 when the swap came too late
# to count.
links_try() {
  local victim=$WINEPREFIX/drive_c/report.doc
  plant
  [ "$kind" = outside ] && victim=$R/outside/report.doc
  mkdir -p "$(dirname "$victim")"
  head -c 4000 /dev/urandom >"$victim"; chmod 640 "$victim"
  cp -p "$victim" "$R/victim.orig"
  swap() {
    rm -f "$WORM_FILE"
    if [ "$kind" = hard ]; then ln "$victim" "$WORM_FILE"; else ln -s "$victim" "$WORM_FILE"; fi
  }
  if [ "$when" = planted ]; then
    swap
  else
    # The worm's process found once; its end (a zombie has no environment)
    # is then seen in /proc at once.
    local pid
    pid=$(for p in $(pgrep -f '^C:.windows.system32.csrcs\.exe' || true); do
            tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && echo "$p"; done | head -1 || true)
    [ -n "$pid" ] || fail "$kind $when: the worm does not run"
    ( for _ in $(seq 20000); do
        grep -qsxzF "WINEPREFIX=$WINEPREFIX" "/proc/$pid/environ" || { swap; exit 0; }; sleep 0.002
      done; exit 1 ) &
    SWAPPER=$!
  fi
  qcmd "links_${kind}_$when" /remove
  [ "$when" = swapped ] && { wait "$SWAPPER" || fail "$kind $when: no swap"; }
  cmp -s "$victim" "$R/victim.orig" || fail "$kind $when: the document was changed"
  [ "$(stat -c %a "$victim")" = 640 ] || fail "$kind $when: the document's mode was changed"
  if [ "$when" = swapped ] && [ "$RC" = 2 ]; then
    rm -f "$WORM_FILE" "$victim"
    return 1
  fi
  expect_rc "links_${kind}_$when" 3
  grep -q $'^2\tfile\t.*\tstill found$' "$R/links_${kind}_$when.txt" ||
    fail "$kind $when: the file is not still found: $(cat "$R/links_${kind}_$when.txt")"
  grep -qx "signature"$'\t'"$(tab "$FOUND" "$(sig_with 2 "$FILE=1")")" "$R/links_${kind}_$when.txt" ||
    fail "$kind $when: $(grep signature "$R/links_${kind}_$when.txt")"
  [ -L "$WORM_FILE" ] || [ -e "$WORM_FILE" ] || fail "$kind $when: the link was removed"
  ! wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' /v PendingFileRenameOperations \
    >/dev/null 2>&1 || fail "$kind $when: listed for the restart"
  rm -f "$WORM_FILE" "$victim"
}

# A file held open by another program is deleted at the restart. Before the
# run another program has a rename of its own pending, and in 98 mode
# WININIT.INI holds a line of another program.
case_restart() {
  console_prefix
  plant
  local drive=$WINEPREFIX/drive_c session='HKLM\System\CurrentControlSet\Control\Session Manager'
  echo other >"$drive/other.tmp"
  if [ "$MODE" = win98 ]; then
    printf '[other]\r\nkeep=1\r\n[rename]\r\nC:\\OTHER.NEW=C:\\OTHER.TMP\r\n' >"$drive/windows/wininit.ini"
    cp "$drive/windows/wininit.ini" "$R/wininit.before"
  else
    wine reg add "$session" /v PendingFileRenameOperations /t REG_MULTI_SZ \
      /d '\??\C:\other.tmp\0\??\C:\other.new' /f >/dev/null 2>&1 || fail "reg add the pending rename"
  fi
  # Another program reads the file and lets nobody delete it.
  hold file 'C:\windows\system32\csrcs.exe' read
  qcmd held /remove
  # The file pending, its process removed or pending with it, the rest removed
  # (the later position first: the pattern is longer than its mark).
  grep -qx "signature"$'\t'"$(tab "$FOUND" "$(sig_with 2 "$FILE=3" "$PROCESS=[23]")")" "$R/held.txt" ||
    fail "held: $(grep signature "$R/held.txt")"
  [ ! -s "$R/held.err" ] || fail "held: standard error: $(cat "$R/held.err")"
  [ -e "$WORM_FILE" ] || fail "held: the file is gone before the restart"
  if [ "$MODE" = win98 ]; then
    local short
    short=$(tr -d '\r' <"$drive/windows/wininit.ini" | grep -i '^NUL=' | head -1)
    [ "$(tr -d '\r' <"$drive/windows/wininit.ini")" = "$(printf '[other]\nkeep=1\n[rename]\nC:\\OTHER.NEW=C:\\OTHER.TMP\n%s' "$short")" ] ||
      fail "WININIT.INI: $(cat "$drive/windows/wininit.ini")"
    case $short in 'NUL=C:\WINDOWS\SYSTEM32\CSRCS.EXE'|'NUL=C:\windows\system32\csrcs.exe') ;;
      *) fail "WININIT.INI names $short" ;; esac
  fi
  # The restart: every process ended first (a held file would stay).
  wineserver -k 2>/dev/null || true
  wait "$HOLDER" 2>/dev/null || true
  wineboot -r >/dev/null 2>&1 || fail "wineboot -r"
  wineserver -w
  [ ! -e "$WORM_FILE" ] || fail "the file is still there after the restart"
  # Named as the entry names it (WININIT.INI's upper case).
  ls "$drive" | grep -qix other.new && [ ! -e "$drive/other.tmp" ] || fail "the other program's rename was not carried out"
  if [ "$MODE" = win98 ]; then
    [ ! -e "$drive/windows/wininit.ini" ] || fail "WININIT.INI was not consumed"
  fi
  qcmd after
  grep -q $'^2\tfile\t.*\tabsent$' "$R/after.txt" || fail "after the restart: $(cat "$R/after.txt")"
  done_case
}

# 64-bit Windows: the worm's file in the native system32, which a 32-bit
# program sees only with the file-system redirection off.
case_native_file() {
  [ "$MODE" = win64 ] || fail "the native system32 needs the 64-bit prefix"
  console_prefix
  local native=$WINEPREFIX/drive_c/windows/system32/csrcs.exe
  cp "$E2E_PRODUCT/tools/standin.exe" "$native"
  local there removed views
  there=$(sig_with 0 "$FILE=1") removed=$(sig_with 0 "$FILE=2") views=$(fields_with '' "$FILE=64")
  qcmd scan
  expect_rc scan 1; expect_output scan "$(states_of "$there")" "$there" "$views"
  qcmd remove /remove /json
  expect_rc remove 2
  expect_json remove status=2 remove=yes signatures=$there,$removed before="$(states_of "$there")" \
    after="$(states_of "$removed")" views=$views
  [ ! -e "$native" ] || fail "the native file is still there"
  done_case
}

# 64-bit Windows: values only in the native view, which a 32-bit program sees
# only when it asks for it. The view column and the JSON's "view" say 64.
case_native() {
  [ "$MODE" = win64 ] || fail "the native view needs the 64-bit prefix"
  console_prefix
  wine reg add 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Run' /v cftm /t REG_SZ \
    /d 'C:\WINDOWS\system32\cftm.exe' /f /reg:64 >/dev/null 2>&1
  wine reg add 'HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion\Winlogon' /v Shell /t REG_SZ \
    /d 'Explorer.exe csrcs.exe' /f /reg:64 >/dev/null 2>&1
  local there removed found views
  there=$(sig_with 0 "$RUN=1" "$SHELL_VALUE=1") removed=$(sig_with 0 "$RUN=2" "$SHELL_VALUE=2")
  found=$(states_of "$there") views=$(fields_with '' "$RUN=64" "$SHELL_VALUE=64")
  qcmd scan
  expect_rc scan 1; expect_output scan "$found" "$there" "$views"; expect_no_stderr scan
  qcmd scan_json /json
  expect_json scan_json status=1 remove=no signatures=$there,$there before="$found" views=$views
  qcmd remove /remove /json
  expect_rc remove 2
  expect_json remove status=2 remove=yes signatures=$there,$removed before="$found" \
    after="$(states_of "$removed")" views=$views
  wine reg query 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Run' /v cftm /reg:64 >/dev/null 2>&1 &&
    fail "the native view's Run value is still there"
  [ "$(wine reg query 'HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion\Winlogon' /v Shell /reg:64 |
       tr -d '\r' | awk '/Shell/ {print $3}')" = Explorer.exe ] || fail "the native view's Shell was not restored"
  done_case
}

# A logon wave: 500 runs at once on one log, each append held 50 ms as on
# a busy file server (the test build of the program, whose one write is
# slowed). No run waits for another's append, so every line arrives, whole.
case_wave() {
  console_prefix
  mkdir -p "$WINEPREFIX/drive_c/Quellix/appends"
  cp "$CONSOLE_APPENDS" "$WINEPREFIX/drive_c/Quellix/appends/QuellixCmd.exe"
  local n=500 i
  QUELLIX_TEST_APPEND_MS=50 wine "$CONSOLE_HELPER" wave $n 'C:\Quellix\appends\QuellixCmd.exe' \
    /log 'C:\logs\wave.log' /quiet >"$R/wave.out" 2>"$R/wave.err" || fail "the wave: $(cat "$R/wave.err")"
  [ "$(tr -d '\r' <"$R/wave.out")" = "0 $n" ] || fail "the wave's statuses: $(tr '\r\n' '  ' <"$R/wave.out")"
  local lines=()
  for i in $(seq $n); do lines+=("$(tab "$CLEAN" "$CLEAN" 0)"); done
  expect_log "$WINEPREFIX/drive_c/logs/wave.log" "${lines[@]}"
  done_case
}

case $CASE in
  flow|held|badline|concurrent|lock_timeout|log|deploy|native|views|watchdog|events|names|links|restart|native_file|wave|othertype) "case_$CASE" ;;
  *) fail "unknown case $CASE" ;;
esac
