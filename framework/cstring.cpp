#include "cstring.h"

#include <cstdarg>
#include <cstring>
#include <vector>

#include "winapp.h"

void CString::Format(const char* format, ...) {
  // Windows' own formatter: integers, strings and characters, which is all
  // the program formats, without the C library's floating-point printf.
  // It writes at most 1024 bytes, the terminating zero included.
  char buffer[1024];
  va_list args;
  va_start(args, format);
  ::wvsprintfA(buffer, format, args);
  va_end(args);
  // Output cut at the limit returns one more than it wrote: the text is as
  // long as what was written.
  text_.assign(buffer, strnlen(buffer, sizeof buffer));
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
