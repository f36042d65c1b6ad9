#pragma once
// Every function the programs find at run time rather than import: those some
// Windows they run on lacks (an import would keep the program from starting
// there), and those of DLLs that Windows does not always take from the system
// directory (an import would let a copy beside the program run).
//
// One line each: X(where, DLL, name, result, (parameters)), all WINAPI.
//   Loaded  the DLL is imported at load time, so the copy already in the
//           process is asked (for comctl32 that is version 6 of the manifest,
//           which a load from the system directory would not give);
//   ByPath  the DLL is loaded by full path from the system directory at the
//           first use and kept (KeptSystemLibrary).
// Each line declares quellix::Dyn<name>, a SystemFunction: Dyn<name>.get() is
// the entry point, or null while it is missing. An entry is an inline
// variable, so only a program that uses it carries it, its names included
// (the console program names no window function). tests/ninex reads this
// file: none of these may be in an import table.
#include <windows.h>
#include <accctrl.h>
#include <commctrl.h>
#include <htmlhelp.h>
#include <oleacc.h>
#include <shellapi.h>
#include <shlwapi.h>
#include <tlhelp32.h>
#include <winsock.h>

#include "SystemLibrary.h"

#define QUELLIX_RUN_TIME_IMPORTS(X)                                                                    \
    /* Toolhelp32: kernel32 of Windows 95 and of 2000 on, not of NT 4 */                             \
    X(Loaded, "kernel32.dll", CreateToolhelp32Snapshot, HANDLE, (DWORD, DWORD))                        \
    X(Loaded, "kernel32.dll", Process32First, BOOL, (HANDLE, PROCESSENTRY32*))                         \
    X(Loaded, "kernel32.dll", Process32Next, BOOL, (HANDLE, PROCESSENTRY32*))                          \
    /* 64-bit Windows: XP SP2 and later, where the registry has its native view */                   \
    X(Loaded, "kernel32.dll", IsWow64Process, BOOL, (HANDLE, BOOL*))                                   \
    /* 64-bit Windows: the native system32 for the calls between the two (XP x64 on) */             \
    X(Loaded, "kernel32.dll", Wow64DisableWow64FsRedirection, BOOL, (void**))                          \
    X(Loaded, "kernel32.dll", Wow64RevertWow64FsRedirection, BOOL, (void*))                            \
    /* the NT family, NT 4 on: an open file's own name, and its deletion through the handle */        \
    X(Loaded, "ntdll.dll", NtQueryInformationFile, LONG, (HANDLE, void*, void*, ULONG, ULONG))         \
    X(Loaded, "ntdll.dll", NtSetInformationFile, LONG, (HANDLE, void*, void*, ULONG, ULONG))           \
    /* the NT family, XP on: copies that guard each other held still while they are ended */        \
    X(Loaded, "ntdll.dll", NtSuspendProcess, LONG, (HANDLE))                                            \
    X(Loaded, "ntdll.dll", NtResumeProcess, LONG, (HANDLE))                                             \
    /* PSAPI: the NT family only */                                                                    \
    X(ByPath, "PSAPI.dll", EnumProcesses, BOOL, (DWORD*, DWORD, DWORD*))                               \
    X(ByPath, "PSAPI.dll", EnumProcessModules, BOOL, (HANDLE, HMODULE*, DWORD, DWORD*))                \
    X(ByPath, "PSAPI.dll", GetModuleFileNameExA, DWORD, (HANDLE, HMODULE, LPSTR, DWORD))               \
    /* the token: stubs on the 9x family; CheckTokenMembership from 2000 on */                        \
    X(Loaded, "advapi32.dll", OpenProcessToken, BOOL, (HANDLE, DWORD, HANDLE*))                        \
    X(Loaded, "advapi32.dll", GetTokenInformation, BOOL, (HANDLE, TOKEN_INFORMATION_CLASS, void*, DWORD, DWORD*)) \
    X(Loaded, "advapi32.dll", CheckTokenMembership, BOOL, (HANDLE, PSID, BOOL*))                       \
    /* a privilege of the process's token: the debug privilege before a kill, the shutdown privilege */ \
    X(Loaded, "advapi32.dll", LookupPrivilegeValueA, BOOL, (LPCSTR, LPCSTR, LUID*))                    \
    X(Loaded, "advapi32.dll", AdjustTokenPrivileges, BOOL, (HANDLE, BOOL, TOKEN_PRIVILEGES*, DWORD, TOKEN_PRIVILEGES*, DWORD*)) \
    /* the watch after a removal: the NT family is told of a key's change, the 9x family polls */    \
    X(Loaded, "advapi32.dll", RegNotifyChangeKeyValue, LONG, (HKEY, BOOL, DWORD, HANDLE, BOOL))       \
    /* private namespaces: Vista and later (the removal lock) */                                     \
    X(Loaded, "kernel32.dll", CreateBoundaryDescriptorW, HANDLE, (LPCWSTR, ULONG))                     \
    X(Loaded, "kernel32.dll", AddSIDToBoundaryDescriptor, BOOL, (HANDLE*, PSID))                       \
    X(Loaded, "kernel32.dll", CreatePrivateNamespaceW, HANDLE, (LPSECURITY_ATTRIBUTES, LPVOID, LPCWSTR)) \
    X(Loaded, "kernel32.dll", OpenPrivateNamespaceW, HANDLE, (LPVOID, LPCWSTR))                        \
    X(Loaded, "kernel32.dll", ClosePrivateNamespace, BOOLEAN, (HANDLE, ULONG))                         \
    X(Loaded, "kernel32.dll", DeleteBoundaryDescriptor, VOID, (HANDLE))                                \
    /* a kernel object's owner and a security descriptor in words: the NT family, 2000 on */         \
    X(Loaded, "advapi32.dll", GetSecurityInfo, DWORD, (HANDLE, SE_OBJECT_TYPE, SECURITY_INFORMATION, PSID*, PSID*, PACL*, PACL*, PSECURITY_DESCRIPTOR*)) \
    X(Loaded, "advapi32.dll", ConvertStringSecurityDescriptorToSecurityDescriptorA, BOOL, (LPCSTR, DWORD, PSECURITY_DESCRIPTOR*, PULONG)) \
    X(Loaded, "advapi32.dll", LookupAccountSidA, BOOL, (LPCSTR, PSID, LPSTR, LPDWORD, LPSTR, LPDWORD, PSID_NAME_USE)) \
    /* the Event Log: stubs on the 9x family */                                                     \
    X(Loaded, "advapi32.dll", RegisterEventSourceA, HANDLE, (LPCSTR, LPCSTR))                          \
    X(Loaded, "advapi32.dll", ReportEventA, BOOL, (HANDLE, WORD, WORD, DWORD, PSID, WORD, DWORD, LPCSTR*, void*)) \
    X(Loaded, "advapi32.dll", DeregisterEventSource, BOOL, (HANDLE))                                   \
    /* the host's address and a file's version */                                                      \
    X(ByPath, "wsock32.dll", WSAStartup, int, (WORD, WSADATA*))                                        \
    X(ByPath, "wsock32.dll", WSACleanup, int, ())                                                      \
    X(ByPath, "wsock32.dll", gethostname, int, (char*, int))                                           \
    X(ByPath, "wsock32.dll", gethostbyname, hostent*, (const char*))                                   \
    X(ByPath, "wsock32.dll", inet_ntoa, char*, (in_addr))                                              \
    X(ByPath, "version.dll", GetFileVersionInfoSizeA, DWORD, (LPCSTR, DWORD*))                         \
    X(ByPath, "version.dll", GetFileVersionInfoA, BOOL, (LPCSTR, DWORD, DWORD, void*))                 \
    X(ByPath, "version.dll", VerQueryValueA, BOOL, (const void*, LPCSTR, void**, UINT*))               \
    /* shell32 only when a link is opened or a program started: its share of the working set */       \
    X(ByPath, "shell32.dll", ShellExecuteExA, BOOL, (SHELLEXECUTEINFOA*))                              \
    X(ByPath, "hhctrl.ocx", HtmlHelpA, HWND, (HWND, LPCSTR, UINT, DWORD_PTR))                          \
    /* the widget layer: the oldest comctl32 lacks these; user32 before Windows 10 the DPI */         \
    X(Loaded, "comctl32.dll", InitCommonControlsEx, BOOL, (const INITCOMMONCONTROLSEX*))               \
    X(Loaded, "comctl32.dll", DllGetVersion, HRESULT, (DLLVERSIONINFO*))                               \
    X(Loaded, "user32.dll", GetDpiForWindow, UINT, (HWND))                                             \
    /* a monitor's work area: user32 of Windows 98 and 2000 on */                                     \
    X(Loaded, "user32.dll", MonitorFromWindow, HMONITOR, (HWND, DWORD))                                \
    X(Loaded, "user32.dll", GetMonitorInfoA, BOOL, (HMONITOR, MONITORINFO*))                           \
    /* a screen reader's objects (oleacc with ole32 and oleaut32, 98 and NT 4 SP6 on) */              \
    X(ByPath, "oleacc.dll", CreateStdAccessibleObject, HRESULT, (HWND, LONG, REFIID, void**))          \
    X(ByPath, "oleacc.dll", LresultFromObject, LRESULT, (REFIID, WPARAM, LPUNKNOWN))                   \
    X(ByPath, "ole32.dll", CoInitialize, HRESULT, (LPVOID))                                            \
    X(ByPath, "ole32.dll", CoDisconnectObject, HRESULT, (LPUNKNOWN, DWORD))                            \
    X(ByPath, "oleaut32.dll", SysAllocStringLen, BSTR, (const OLECHAR*, UINT))

namespace quellix {

#define QUELLIX_DECLARE_RUN_TIME_IMPORT(where, dll, name, result, parameters) \
    inline const SystemFunction<result(WINAPI*) parameters> Dyn##name{FoundIn::where, dll, #name};
QUELLIX_RUN_TIME_IMPORTS(QUELLIX_DECLARE_RUN_TIME_IMPORT)
#undef QUELLIX_DECLARE_RUN_TIME_IMPORT

}  // namespace quellix
