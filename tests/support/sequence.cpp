/*
 * Compares two sequences with the vectors' own operator== and turns them into text only when they
 * differ, so a passing check does no formatting. Both overloads end in SideBySide: journal entries
 * go through Lines first, text lines go in as they are.
 */
#include "sequence.h"

#include "side_by_side.h"

namespace testing_support {

namespace {

// Keeps the order and the count, so row i of the printed table is entry i of the sequence.
std::vector<std::string> Lines(const std::vector<winsim::Entry>& entries) {
  std::vector<std::string> lines;
  for (const winsim::Entry& entry : entries) lines.push_back(winsim::ToString(entry));
  return lines;
}

}  // namespace

::testing::AssertionResult SameSequence(const std::vector<winsim::Entry>& expected,
                                        const std::vector<winsim::Entry>& actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the sequences differ:\n" << SideBySide(Lines(expected), Lines(actual));
}

::testing::AssertionResult SameSequence(const std::vector<std::string>& expected,
                                        const std::vector<std::string>& actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the sequences differ:\n" << SideBySide(expected, actual);
}

}  // namespace testing_support
