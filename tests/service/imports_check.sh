#!/usr/bin/env bash
# The product's service units import only functions that Windows 98 has,
# and bind PSAPI, Toolhelp32, wsock32, version.dll and shell32 at run time
# rather than through imports; the widget layer binds shell32 at run time too.
#   imports_check.sh PRODUCT_BUILD
set -euo pipefail
libs=("$1/service/libquellix_service.a" "$1/system/libquellix_system.a")
kit=$1/ui/kit/libquellix_kit.a
for lib in "${libs[@]}" "$kit"; do [ -f "$lib" ] || exit 77; done
# The system functions the service units and their loader call (the
# library's other members have their own needs).
imports=$(i686-w64-mingw32-nm -u "${libs[@]}" | awk '
  /^[A-Za-z]+\.cpp\.obj:$/ { mine = $0 ~ /^(Processes|Files|Registry|HostInfo|RegEdit|SystemLibrary|ModuleFile)\.cpp\.obj:$/; next }
  mine && $1 == "U" { print $2 }' |
  sed -n 's/^__imp__\([A-Za-z0-9_]*\)@[0-9]*$/\1/p; s/^_\([A-Za-z][A-Za-z0-9_]*\)@[0-9]*$/\1/p' | sort -u)
[ -n "$imports" ] || { echo "FAIL no imports found in ${libs[*]}"; exit 1; }

# kernel32, advapi32 and user32 exports of Windows 98 (WaitForInputIdle is user32's).
windows98='CloseHandle CreateFileA DeleteFileA FindClose FindFirstFileA FindNextFileA FlushFileBuffers
GetComputerNameA GetFileAttributesA GetLastError GetModuleFileNameA GetModuleHandleA GetProcAddress GetSystemDirectoryA
GetVersionExA GetWindowsDirectoryA LoadLibraryA LoadLibraryExA OpenProcess SetFileAttributesA SetFilePointer
SetLastError TerminateProcess WriteFile
Sleep WaitForInputIdle
GetUserNameA RegCloseKey RegDeleteValueA RegOpenKeyExA RegQueryValueExA RegSetValueExA
FindWindowA FindWindowExA SendMessageA SetForegroundWindow ShowWindow'
runtime_bound='CreateToolhelp32Snapshot Process32First Process32Next EnumProcesses EnumProcessModules GetModuleFileNameExA
WSACleanup WSAStartup gethostbyname gethostname inet_ntoa
GetFileVersionInfoA GetFileVersionInfoSizeA VerQueryValueA
ShellExecuteExA ShellExecuteA'

failures=0
for name in $imports; do
  if grep -qw "$name" <<<"$runtime_bound"; then echo "FAIL imported, must be bound at run time: $name"; failures=1
  elif ! grep -qw "$name" <<<"$windows98"; then echo "FAIL not known on Windows 98: $name"; failures=1
  fi
done
# (Captured first: with pipefail, grep -q ending early would fail the pipe.)
kit_imports=$(i686-w64-mingw32-nm -u "$kit")
if grep -qE '(__imp__|^ *U _)ShellExecute' <<<"$kit_imports"; then
  echo "FAIL the widget layer imports ShellExecute instead of loading shell32 when a link is opened"; failures=1
fi
echo "imports: $(echo $imports)"
[ $failures = 0 ]
