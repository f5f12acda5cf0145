// Comparing UTF-16 text as Windows' kernel32 does.
#include <windows.h>

#include <string>

#include "desktop.h"
#include "winsim/journal.h"

using namespace winsim;

namespace {

// The upper case of the letters the simulation knows: ASCII, Latin-1, the
// basic Greek and Cyrillic letters, and the kana and CJK ideographs, which
// have none (the conformance probes show Windows agrees on them). Any other
// character that may have a case is one the simulation cannot answer.
char16_t UpperCase(char16_t c) {
  struct Range {
    char16_t first, last;
    int offset;
  };
  static const Range kRanges[] = {
      {0x0000, 0x0060, 0},     {0x0061, 0x007A, -0x20}, {0x007B, 0x00B4, 0},     {0x00B6, 0x00DF, 0},
      {0x00E0, 0x00F6, -0x20}, {0x00F7, 0x00F7, 0},     {0x00F8, 0x00FE, -0x20}, {0x0391, 0x03A9, 0},
      {0x03B1, 0x03C1, -0x20}, {0x03C3, 0x03C9, -0x20}, {0x0400, 0x042F, 0},     {0x0430, 0x044F, -0x20},
      {0x0450, 0x045F, -0x50}, {0x3040, 0x30FF, 0},     {0x4E00, 0x9FFF, 0},
  };
  for (const Range& range : kRanges) {
    if (c >= range.first && c <= range.last) return static_cast<char16_t>(c + range.offset);
  }
  Fatal("CompareStringOrdinal ignoring case: character " + Hex(c) + " is beyond what winsim knows");
}

size_t Length(LPCWSTR text, int count) {
  return count < 0 ? std::char_traits<char16_t>::length(text) : static_cast<size_t>(count);
}

}  // namespace

extern "C" {

int WINAPI CompareStringOrdinal(LPCWSTR lpString1, int cchCount1, LPCWSTR lpString2, int cchCount2, BOOL bIgnoreCase) {
  if (!lpString1 || !lpString2) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  size_t length1 = Length(lpString1, cchCount1), length2 = Length(lpString2, cchCount2);
  for (size_t i = 0; i < length1 && i < length2; ++i) {
    char16_t a = bIgnoreCase ? UpperCase(lpString1[i]) : lpString1[i];
    char16_t b = bIgnoreCase ? UpperCase(lpString2[i]) : lpString2[i];
    if (a != b) return a < b ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
  }
  if (length1 == length2) return CSTR_EQUAL;
  return length1 < length2 ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
}

}  // extern "C"
