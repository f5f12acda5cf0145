// wvsprintfA, the formatter the framework's CString::Format uses: integers,
// strings and characters as printf has them, and at most 1024 bytes of
// output, the terminating zero included. Output cut at the limit returns
// 1024, one more than the characters written.
#include <climits>
#include <cstdarg>
#include <cstring>
#include <string>

#include "probe.h"

namespace {

struct Formatted {
  int result;
  std::string text;
};

Formatted Format(const char* format, ...) {
  // Filled beyond Windows' limit, so that a write past it shows.
  char buffer[1100];
  std::memset(buffer, '#', sizeof buffer);
  va_list args;
  va_start(args, format);
  int result = wvsprintfA(buffer, format, args);
  va_end(args);
  return {result, std::string(buffer, strnlen(buffer, sizeof buffer))};
}

}  // namespace

PROBE(format, IntegersAsPrintfHasThem) {
  struct Case {
    const char* name;
    Formatted actual;
    const char* expected;
  };
  const Case kCases[] = {
      {"zero", Format("%d", 0), "0"},
      {"a frequency", Format("%d", 20000), "20000"},
      {"negative", Format("%d", -1), "-1"},
      {"largest int", Format("%d", INT_MAX), "2147483647"},
      {"smallest int", Format("%d", INT_MIN), "-2147483648"},
      {"unsigned", Format("%u", 4294967295u), "4294967295"},
      {"hexadecimal", Format("%x", 255), "ff"},
      {"width and text", Format("[%5d|%-3d|%s|%c]", 42, 7, "Hz", 'x'), "[   42|7  |Hz|x]"},
  };
  for (const Case& c : kCases) {
    probe::CaseScope scope(c.name);
    CHECK_EQ(std::string(c.expected), c.actual.text);
    CHECK_EQ(static_cast<int>(c.actual.text.size()), c.actual.result);
  }
}

PROBE(format, LongOutputStopsAtTheLimit) {
  const std::string longText(2000, 'x');
  Formatted formatted = Format("%s", longText.c_str());
  CHECK_EQ(std::string(1023, 'x'), formatted.text);
  CHECK_EQ(1024, formatted.result);
}
