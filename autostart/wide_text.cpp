/*
 * Converts between UTF-8 and UTF-16 by calling the system twice, first to measure the text and
 * then to fill a buffer of that size.
 */
#include "wide_text.h"

std::vector<WCHAR> WideText(const std::string& utf8) {
  int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  // The extra element stays zero and ends the text; AllocateBstr takes size() - 1 as the length.
  std::vector<WCHAR> wide(static_cast<size_t>(length) + 1, WCHAR{});
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
  return wide;
}

std::string Utf8(const WCHAR* text, size_t length) {
  int size = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), utf8.data(), size, nullptr, nullptr);
  return utf8;
}

std::string Utf8(const WCHAR* text) {
  size_t length = 0;
  while (text && text[length]) ++length;
  return Utf8(text, length);
}
