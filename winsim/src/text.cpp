#include "text.h"

#include <cctype>

namespace winsim {

std::string Upper(const std::string& text) {
  std::string result = text;
  for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

std::string NarrowFromUtf16(const char16_t* text, size_t length) {
  std::string result;
  result.reserve(length);
  for (size_t i = 0; i < length; ++i) result += text[i] < 0x100 ? static_cast<char>(text[i]) : '?';
  return result;
}

std::string NarrowFromUtf16(const char16_t* text) {
  size_t length = 0;
  while (text && text[length]) ++length;
  return NarrowFromUtf16(text, length);
}

std::u16string Utf16FromNarrow(const std::string& text) {
  std::u16string result;
  result.reserve(text.size());
  for (char c : text) result += static_cast<char16_t>(static_cast<unsigned char>(c));
  return result;
}

}  // namespace winsim
