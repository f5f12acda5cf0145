// wvsprintfA: printf's integers, strings and characters, at most 1024 bytes.
#include <windows.h>

#include <cstdio>

int WINAPI wvsprintfA(LPSTR lpOut, LPCSTR lpFmt, va_list arglist) {
  // Windows writes at most 1024 bytes, the terminating zero included, and
  // returns 1024 for output it had to cut.
  constexpr int kLimit = 1024;
  int length = std::vsnprintf(lpOut, kLimit, lpFmt, arglist);
  if (length < 0) {
    lpOut[0] = '\0';
    return 0;
  }
  return length < kLimit ? length : kLimit;
}
