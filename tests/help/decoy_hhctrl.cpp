// A planted hhctrl.ocx: it marks the process it is loaded into.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) SetEnvironmentVariableA("QUELLIX_DECOY_HHCTRL", "loaded");
  return TRUE;
}

extern "C" __declspec(dllexport) HWND WINAPI HtmlHelpA(HWND, LPCSTR, UINT, DWORD_PTR) {
  SetEnvironmentVariableA("QUELLIX_DECOY_HHCTRL", "called");
  return nullptr;
}
