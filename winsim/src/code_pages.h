// Text between UTF-8, the text winsim keeps, and UTF-16, the text of the W
// functions.
#pragma once

#include <string>

namespace winsim {

std::string Utf8FromUtf16(const char16_t* text);
std::u16string Utf16FromUtf8(const std::string& text);

}  // namespace winsim
