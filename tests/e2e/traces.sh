# The traces as tests/fixtures/traces.tsv writes them out by hand, read
# into shell arrays for the scripts (the counterpart of
# tests/support/TraceFixture.h and TraceSignatures.h). Sourced by common.sh
# and by scripts of their own; defines variables and functions only.
# TRACE_COUNT, and for each position 1 to TRACE_COUNT: TRACE_KIND (process,
# file, value, shell), TRACE_NAME (the process or file name, or the value
# name), TRACE_KEY (under HKEY_LOCAL_MACHINE), TRACE_DATA (what the worm
# writes), TRACE_RESTORED (shell: what the removal writes back), TRACE_TOPIC
# and TRACE_PAGE (its help page). Scripts take signatures, rows and lines
# from these, so that a trace added to the table and the fixture needs no
# script rewritten.
TRACE_KIND=() TRACE_NAME=() TRACE_KEY=() TRACE_DATA=() TRACE_RESTORED=() TRACE_TOPIC=() TRACE_PAGE=()
while IFS=$'\t' read -r _position _kind _name _key _data _restored _topic _page _; do
  [[ -z $_position || $_position == '#'* ]] && continue
  TRACE_KIND[_position]=$_kind; TRACE_NAME[_position]=$_name
  TRACE_KEY[_position]=${_key#-}; TRACE_DATA[_position]=${_data#-}; TRACE_RESTORED[_position]=${_restored#-}
  TRACE_TOPIC[_position]=$_topic; TRACE_PAGE[_position]=$_page
done <"$(dirname "${BASH_SOURCE[0]}")/../fixtures/traces.tsv"
unset _position _kind _name _key _data _restored _topic _page
TRACE_COUNT=${#TRACE_KIND[@]}
# The positions 1 to TRACE_COUNT, and those of the registry rows.
TRACE_POSITIONS=$(seq "$TRACE_COUNT" | tr '\n' ' ')
VALUE_POSITIONS=$(for p in $TRACE_POSITIONS; do case ${TRACE_KIND[p]} in value|shell) printf '%s ' "$p" ;; esac; done)

# trace_at KIND [NAME [KEY-ENDING]]: the position of the first trace of that
# kind, value name and key (its key ends in KEY-ENDING, "CurrentVersion\Run"
# say).
trace_at() {
  local p
  for p in $TRACE_POSITIONS; do
    [[ ${TRACE_KIND[p]} == "$1" && ( -z ${2:-} || ${TRACE_NAME[p]} == "${2:-}" ) &&
       ( -z ${3:-} || ${TRACE_KEY[p]} == *"${3:-}" ) ]] && { echo "$p"; return 0; }
  done
  echo "no trace $*" >&2
  return 1
}

# sig_all C: C at every position. sig_with BASE P=C...: BASE (a signature,
# or one character for every position) with C at each position P.
sig_all() { local s=; for _ in $TRACE_POSITIONS; do s+=$1; done; printf '%s' "$s"; }
sig_with() {
  local s=$1 mark; shift
  [ ${#s} = 1 ] && s=$(sig_all "$s")
  for mark in "$@"; do s=${s:0:${mark%%=*}-1}${mark#*=}${s:${mark%%=*}}; done
  printf '%s' "$s"
}

# states_of SIGNATURE [WORD0 WORD1 WORD2]: the console's states of a
# signature, comma-separated, each character 0, 1, 2 as absent, found,
# removed or as the words given.
states_of() {
  local words=("${2:-absent}" "${3:-found}" "${4:-removed}") out= i
  for ((i = 0; i < ${#1}; i++)); do out+=${out:+,}${words[${1:i:1}]}; done
  printf '%s' "$out"
}

# fields_with FILL P=WORD...: one comma-separated field per trace, FILL
# but WORD at each position P (the console's views: fields_with '' 5=64).
fields_with() {
  local fill=$1 p mark fields=(); shift
  for p in $TRACE_POSITIONS; do fields[p]=$fill; done
  for mark in "$@"; do fields[${mark%%=*}]=${mark#*=}; done
  local IFS=,
  printf '%s' "${fields[*]}"
}

# trace_line P [SYSDIR]: what the console's line of position P names: its
# position, its kind and its target (the process name, the file's path, the
# value's full path).
trace_line() {
  local p=$1
  case ${TRACE_KIND[p]} in
    process) printf '%s\tprocess\t%s' "$p" "${TRACE_NAME[p]}" ;;
    file) printf '%s\tfile\tC:\\windows\\%s\\%s' "$p" "${2:-system32}" "${TRACE_NAME[p]}" ;;
    *) printf '%s\tvalue\tHKEY_LOCAL_MACHINE\\%s\\%s' "$p" "${TRACE_KEY[p]}" "${TRACE_NAME[p]}" ;;
  esac
}

# A registry row's key as reg.exe takes it.
reg_key() { printf 'HKLM\\%s' "${TRACE_KEY[$1]}"; }
# Every key that holds a registry row, once each, in trace order.
TRACE_REG_KEYS=()
for _p in $VALUE_POSITIONS; do
  [[ " ${TRACE_REG_KEYS[*]/%/|} " == *" $(reg_key "$_p")| "* ]] || TRACE_REG_KEYS+=("$(reg_key "$_p")")
done
unset _p
