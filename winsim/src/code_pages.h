// Text between UTF-8, the text winsim keeps, and UTF-16, the text of the W
// functions.
#pragma once

#include <string>

namespace winsim {

std::string Utf8FromUtf16(const char16_t* text);
std::u16string Utf16FromUtf8(const std::string& text);
// The ANSI code page's text (Latin-1), which the A functions hand out and
// take: characters beyond it become '?'. A null `text` is empty.
std::string AnsiFromUtf16(const char16_t* text, size_t length);
std::string AnsiFromUtf16(const char16_t* text);  // up to its zero
std::u16string Utf16FromAnsi(const std::string& text);

}  // namespace winsim
