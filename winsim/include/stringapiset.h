// winsim: text between code pages: UTF-8 (CP_UTF8) and the ANSI code page
// (CP_ACP, Latin-1 here, as the ANSI functions hand text out) to UTF-16 and
// back. Other code pages are not simulated.
#pragma once

#include "windef.h"

extern "C" {

#define CP_ACP 0
#define CP_UTF8 65001

// A length of -1 takes the text up to and with its terminating zero. A
// character the code page cannot hold becomes '?', an invalid UTF-8 sequence
// U+FFFD.
int WINAPI MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                               LPWSTR lpWideCharStr, int cchWideChar);
int WINAPI WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                               LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar, LPBOOL lpUsedDefaultChar);

}  // extern "C"
