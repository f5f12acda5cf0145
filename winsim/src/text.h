// Text helpers shared by winsim's parts.
#pragma once

#include <string>

namespace winsim {

// ASCII upper case: names of classes, keys, values and messages compare
// without case.
std::string Upper(const std::string& text);

// UTF-16 text (resources) as the narrow text the ANSI
// functions hand out: Latin-1 characters as they are, others as '?'.
std::string NarrowFromUtf16(const char16_t* text, size_t length);
// The same for text that ends with a zero (a W function's argument).
std::string NarrowFromUtf16(const char16_t* text);
// The other way: each byte as the character of that number (Latin-1).
std::u16string Utf16FromNarrow(const std::string& text);

}  // namespace winsim
