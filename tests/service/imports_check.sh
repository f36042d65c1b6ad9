#!/usr/bin/env bash
# The product's service units import only functions that Windows 98 has,
# and binds PSAPI and Toolhelp32 at run time rather than through imports.
#   imports_check.sh PRODUCT_BUILD
set -euo pipefail
lib=$1/service/libquellix_service.a
[ -f "$lib" ] || exit 77
# The system functions the four service units call (the library's other
# members have their own needs).
imports=$(i686-w64-mingw32-nm -u "$lib" | awk '
  /^[A-Za-z]+\.cpp\.obj:$/ { mine = $0 ~ /^(Processes|Files|Registry|HostInfo)\.cpp\.obj:$/; next }
  mine && $1 == "U" { print $2 }' |
  sed -n 's/^__imp__\([A-Za-z0-9_]*\)@[0-9]*$/\1/p; s/^_\([A-Za-z][A-Za-z0-9_]*\)@[0-9]*$/\1/p' | sort -u)
[ -n "$imports" ] || { echo "FAIL no imports found in $lib"; exit 1; }

# kernel32, advapi32, wsock32 and version.dll exports of Windows 98.
windows98='CloseHandle CreateFileA DeleteFileA FindClose FindFirstFileA FindNextFileA FlushFileBuffers
GetComputerNameA GetFileAttributesA GetLastError GetModuleHandleA GetProcAddress GetSystemDirectoryA
GetVersionExA GetWindowsDirectoryA LoadLibraryA OpenProcess SetFileAttributesA SetFilePointer SetLastError
TerminateProcess WriteFile
GetUserNameA RegCloseKey RegDeleteValueA RegOpenKeyExA RegQueryValueExA RegSetValueExA
WSACleanup WSAStartup gethostbyname gethostname inet_ntoa
GetFileVersionInfoA GetFileVersionInfoSizeA VerQueryValueA'
runtime_bound='CreateToolhelp32Snapshot Process32First Process32Next EnumProcesses EnumProcessModules GetModuleFileNameExA'

failures=0
for name in $imports; do
  if grep -qw "$name" <<<"$runtime_bound"; then echo "FAIL imported, must be bound at run time: $name"; failures=1
  elif ! grep -qw "$name" <<<"$windows98"; then echo "FAIL not known on Windows 98: $name"; failures=1
  fi
done
echo "imports: $(echo $imports)"
[ $failures = 0 ]
