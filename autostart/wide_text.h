// UTF-8, the program's text, and UTF-16, the text of the system's wide
// functions.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// UTF-16 text with its terminating null, for a wide function's argument:
// WideText(path).data().
std::vector<WCHAR> WideText(const std::string& utf8);
std::string Utf8(const WCHAR* text, size_t length);
// Up to the terminating null.
std::string Utf8(const WCHAR* text);
