/*
 * Upper-cases a copy of the string byte by byte; the argument stays as it was.
 */
#include "text.h"

#include <cctype>

namespace winsim {

std::string Upper(const std::string& text) {
  std::string result = text;
  // The cast to unsigned char matters: toupper is undefined for negative values.
  for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

}  // namespace winsim
