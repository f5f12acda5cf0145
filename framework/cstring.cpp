#include "cstring.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "winapp.h"

void CString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::vector<char> buffer(static_cast<size_t>(length > 0 ? length : 0) + 1);
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
  va_end(args);
  text_.assign(buffer.data(), static_cast<size_t>(length > 0 ? length : 0));
}

BOOL CString::LoadString(UINT id) {
  // A string resource holds at most 65535 characters.
  std::vector<char> buffer(65536);
  int length = ::LoadStringA(AfxGetResourceHandle(), id, buffer.data(), static_cast<int>(buffer.size()));
  text_.assign(buffer.data(), static_cast<size_t>(length));
  return length > 0;
}

int CString::Compare(const char* other) const { return text_.compare(other ? other : ""); }

void AfxFormatString1(CString& rString, UINT nIDS, const char* lpsz1) {
  CString pattern;
  pattern.LoadString(nIDS);
  std::string text = pattern.str();
  for (size_t at = text.find("%1"); at != std::string::npos; at = text.find("%1", at + std::string(lpsz1).size())) {
    text.replace(at, 2, lpsz1);
  }
  rString = text.c_str();
}
