// MultiByteToWideChar and WideCharToMultiByte for UTF-8 and the ANSI code
// page (Latin-1).
#include <stringapiset.h>
#include <windows.h>

#include <string>

#include "code_pages.h"
#include "desktop.h"
#include "system.h"

namespace winsim {

namespace {

// Converts between bytes and UTF-16 one code point at a time, putting this character in place of
// malformed input instead of failing. The exported functions and the internal helpers share one
// converter for each direction. Those converters treat any page but UTF-8 as Latin-1, so the
// exported functions check the page first.
constexpr char32_t kReplacement = 0xFFFD;

// The code point of UTF-8 text at `i`, moving `i` past it.
char32_t NextCodePoint(const std::string& text, size_t& i) {
  // The lead byte is consumed before any check, so even a bad byte moves the caller's loop
  // forward.
  const unsigned char lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  // Counts the continuation bytes. Stray continuation bytes, 0xC0, 0xC1 and leads from 0xF5 up
  // give -1.
  int more = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 && lead < 0xF0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : -1;
  if (more < 0) return kReplacement;
  char32_t code = lead & (0x3F >> more);
  for (int k = 0; k < more; ++k) {
    // The byte that breaks a sequence is not consumed: E2 41 yields the replacement, then "A".
    if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return kReplacement;
    code = (code << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
  }
  // Rejects values written longer than needed, such as E0 80 80 for zero. Two-byte forms need no
  // test, as leads start at 0xC2.
  bool overlong = (more == 2 && code < 0x800) || (more == 3 && code < 0x10000);
  return overlong || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000) ? kReplacement : code;
}

void AppendUtf8(std::string& text, char32_t code) {
  if (code < 0x80) {
    text += static_cast<char>(code);
    return;
  }
  int more = code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
  static constexpr unsigned char kLeads[] = {0, 0xC0, 0xE0, 0xF0};
  // The lead holds the top bits and each later byte six more: U+20AC becomes E2 82 AC.
  text += static_cast<char>(kLeads[more] | (code >> (6 * more)));
  for (int k = more - 1; k >= 0; --k) text += static_cast<char>(0x80 | ((code >> (6 * k)) & 0x3F));
}

std::u16string Utf16From(UINT codePage, const std::string& text) {
  std::u16string wide;
  for (size_t i = 0; i < text.size();) {
    char32_t code = codePage == CP_UTF8 ? NextCodePoint(text, i) : static_cast<unsigned char>(text[i++]);
    if (code >= 0x10000) {
      // Beyond 16 bits a surrogate pair is needed: U+1F600 leaves 0xF600, giving D83D and DE00.
      wide += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      wide += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      wide += static_cast<char16_t>(code);
    }
  }
  return wide;
}

std::string TextFrom(UINT codePage, const std::u16string& wide) {
  std::string text;
  for (size_t i = 0; i < wide.size(); ++i) {
    char32_t code = wide[i];
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] < 0xE000) {
      // The increment consumes the low surrogate too, so a pair yields one character, or a single
      // "?" in the ANSI page.
      code = 0x10000 + ((code - 0xD800) << 10) + (wide[++i] - 0xDC00);
    } else if (code >= 0xD800 && code < 0xE000) {
      // A surrogate without its partner has no code point of its own.
      code = kReplacement;
    }
    if (codePage == CP_UTF8) {
      AppendUtf8(text, code);
    } else {
      text += code < 0x100 ? static_cast<char>(code) : '?';
    }
  }
  return text;
}

void CheckCodePage(UINT codePage, const char* call) {
  if (codePage != CP_UTF8 && codePage != CP_ACP) Fatal(std::string(call) + ": code page not simulated");
}

// The converted text handed out as the functions do: its length when there
// is no buffer, else as much as fits, failing with ERROR_INSUFFICIENT_BUFFER
// when it does not.
template <typename Char, typename Text>
int HandOut(const Text& converted, Char* buffer, int size) {
  int length = static_cast<int>(converted.size());
  // A size of zero is a query, answered before the buffer is touched.
  if (size == 0) return length;
  // An exact fit succeeds, since no zero is added here; the text carries one only if the input
  // did.
  if (length > size) {
    TheSystem().lastError = ERROR_INSUFFICIENT_BUFFER;
    return 0;
  }
  for (int i = 0; i < length; ++i) buffer[i] = static_cast<Char>(converted[static_cast<size_t>(i)]);
  return length;
}

}  // namespace

std::string Utf8FromUtf16(const char16_t* text) { return TextFrom(CP_UTF8, std::u16string(text ? text : u"")); }

std::u16string Utf16FromUtf8(const std::string& text) { return Utf16From(CP_UTF8, text); }

// The explicit length lets zeros inside the text through, where the overload without it stops at
// the first.
std::string AnsiFromUtf16(const char16_t* text, size_t length) {
  return text ? TextFrom(CP_ACP, std::u16string(text, length)) : std::string();
}

std::string AnsiFromUtf16(const char16_t* text) { return TextFrom(CP_ACP, std::u16string(text ? text : u"")); }

std::u16string Utf16FromAnsi(const std::string& text) { return Utf16From(CP_ACP, text); }

}  // namespace winsim

extern "C" {

int WINAPI MultiByteToWideChar(UINT CodePage, DWORD, LPCSTR lpMultiByteStr, int cbMultiByte, LPWSTR lpWideCharStr,
                               int cchWideChar) {
  winsim::CheckCodePage(CodePage, "MultiByteToWideChar");
  if (!lpMultiByteStr || cbMultiByte == 0 || cbMultiByte < -1) {
    winsim::TheSystem().lastError = ERROR_INVALID_PARAMETER;
    return 0;
  }
  // A length of -1 takes in the closing zero, which is then converted and counted: "ab" gives 3,
  // but with length 2 it gives 2 and no zero.
  std::string text = cbMultiByte < 0 ? std::string(lpMultiByteStr, std::char_traits<char>::length(lpMultiByteStr) + 1)
                                     : std::string(lpMultiByteStr, static_cast<size_t>(cbMultiByte));
  return winsim::HandOut(winsim::Utf16From(CodePage, text), lpWideCharStr, cchWideChar);
}

int WINAPI WideCharToMultiByte(UINT CodePage, DWORD, LPCWSTR lpWideCharStr, int cchWideChar, LPSTR lpMultiByteStr,
                               int cbMultiByte, LPCSTR, LPBOOL) {
  winsim::CheckCodePage(CodePage, "WideCharToMultiByte");
  if (!lpWideCharStr || cchWideChar == 0 || cchWideChar < -1) {
    winsim::TheSystem().lastError = ERROR_INVALID_PARAMETER;
    return 0;
  }
  // As in the other direction, -1 includes the zero and an explicit length takes exactly that many
  // units.
  std::u16string wide = cchWideChar < 0
                            ? std::u16string(lpWideCharStr, std::char_traits<char16_t>::length(lpWideCharStr) + 1)
                            : std::u16string(lpWideCharStr, static_cast<size_t>(cchWideChar));
  return winsim::HandOut(winsim::TextFrom(CodePage, wide), lpMultiByteStr, cbMultiByte);
}

}  // extern "C"
