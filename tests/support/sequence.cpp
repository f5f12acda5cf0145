#include "sequence.h"

namespace testing_support {

::testing::AssertionResult SameSequence(const std::vector<winsim::Entry>& expected,
                                        const std::vector<winsim::Entry>& actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the sequences differ:\n" << winsim::SideBySide(expected, actual);
}

}  // namespace testing_support
