// Stand-in for the board maker's R412_PWM_SDK.dll, for machines without the
// board. When R412_PWM_SDK_LOG names a file, each call appends one line to it:
// "ZETPWMInit" or "ZETPWM <port> <enable> <freq> <duty>".
#include <windows.h>

#include <cstdio>

#include "R412_PWM_SDK.h"

namespace {

// Opens, appends and closes for every call, so that a reader following the
// file sees each call as soon as it is made, even if the program is killed.
void AppendLine(const char* line) {
  char path[MAX_PATH];
  DWORD length = GetEnvironmentVariableA("R412_PWM_SDK_LOG", path, sizeof path);
  if (length == 0 || length >= sizeof path) return;
  HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, line, static_cast<DWORD>(lstrlenA(line)), &written, nullptr);
  CloseHandle(file);
}

}  // namespace

extern "C" int __cdecl ZETPWMInit(void) {
  AppendLine("ZETPWMInit\n");
  return 0;
}

extern "C" int __cdecl ZETPWM(int port, int enable, int frequency, int duty) {
  char line[80];
  std::snprintf(line, sizeof line, "ZETPWM %d %d %d %d\n", port, enable, frequency, duty);
  AppendLine(line);
  return 0;
}
