#!/usr/bin/env bash
# Drivers around import_check for the cases ctest cannot express alone.
#   run-check.sh expect-fail EMULATOR WINEROOT CHECKER LISTS EXE [--OPTION FILE]... LINE...
#     the check of EXE (with the options) must fail and print every LINE (a
#     "FAIL ..." prefix).
#   run-check.sh product EMULATOR WINEROOT CHECKER LISTS EXE PRODUCT_BUILD OPTION...
#     checks EXE when it exists. When it does not: fails if the product build
#     tree links an executable of that name (it should have been built),
#     otherwise reports "skipped: not built" and exits 77 (SKIP_RETURN_CODE).
#     The OPTIONs (--allow FILE, --dlls FILE) go to the checker.
set -uo pipefail
mode=$1 emulator=$2 wineroot=$3 checker=$4 lists=$5 exe=$6
shift 6
case $mode in
  expect-fail)
    options=()
    while [[ ${1:-} == --* ]]; do options+=("$1" "$2"); shift 2; done
    out=$("$emulator" "$wineroot" "$checker" --lists "$lists" "${options[@]}" "$exe")
    rc=$?
    printf '%s\n' "$out"
    [ $rc = 1 ] || { echo "expected exit status 1, got $rc"; exit 1; }
    missing=0
    for line in "$@"; do
      grep -qF -- "$line" <<<"$out" || { echo "not reported: $line"; missing=1; }
    done
    exit $missing ;;
  product)
    product_build=$1; shift
    if [ ! -f "$exe" ]; then
      name=$(basename "$exe")
      if [ -d "$product_build" ] &&
         grep -rqsE --include=link.txt -- "(^|[ /])${name//./\\.}( |\$)" "$product_build"; then
        echo "$exe is missing although the product tree builds it"
        exit 1
      fi
      echo "skipped: not built ($exe)"
      exit 77
    fi
    exec "$emulator" "$wineroot" "$checker" --lists "$lists" "$@" "$exe" ;;
  *) echo "unknown mode $mode"; exit 2 ;;
esac
