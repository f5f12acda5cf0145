// Comparing sequences in host tests: journal entries field by field, or lines
// of text; a failure prints both sequences side by side.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "winsim/journal.h"

namespace testing_support {

::testing::AssertionResult SameSequence(const std::vector<winsim::Entry>& expected,
                                        const std::vector<winsim::Entry>& actual);
::testing::AssertionResult SameSequence(const std::vector<std::string>& expected,
                                        const std::vector<std::string>& actual);

}  // namespace testing_support

#define EXPECT_SEQUENCE(expected, actual) EXPECT_TRUE(::testing_support::SameSequence((expected), (actual)))
