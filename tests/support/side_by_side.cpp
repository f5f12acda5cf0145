/*
 * Builds the two-column table in one pass over the longer sequence, comparing row by row at the
 * same index. Nothing is realigned, so one inserted row can mark all that follow.
 */
#include "side_by_side.h"

#include <algorithm>

namespace testing_support {

std::string SideBySide(const std::vector<std::string>& expected, const std::vector<std::string>& actual) {
  const std::string kMissing = "-";
  // Starts at the heading's 8 characters. The column must be at least as wide as whatever padded
  // gets, or its unsigned subtraction would wrap.
  size_t width = std::string("expected").size();
  for (const std::string& row : expected) width = std::max(width, row.size());
  auto padded = [width](const std::string& text) { return text + std::string(width - text.size(), ' '); };
  std::string out = "   " + padded("expected") + " | actual\n";
  for (size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
    // Keeps a missing row marked even when the other side's text is itself "-".
    bool both = i < expected.size() && i < actual.size();
    const std::string& left = i < expected.size() ? expected[i] : kMissing;
    const std::string& right = i < actual.size() ? actual[i] : kMissing;
    out += (both && left == right ? "   " : "=> ") + padded(left) + " | " + right + "\n";
  }
  return out;
}

}  // namespace testing_support
