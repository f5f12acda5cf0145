// Comparing journal sequences in tests: a failure prints the expected and the
// actual sequence side by side.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "winsim/journal.h"

namespace testing_support {

::testing::AssertionResult SameSequence(const std::vector<winsim::Entry>& expected,
                                        const std::vector<winsim::Entry>& actual);

}  // namespace testing_support

#define EXPECT_SEQUENCE(expected, actual) EXPECT_TRUE(::testing_support::SameSequence((expected), (actual)))
