// A fresh desktop for every framework test: no windows, an empty registry and
// journal, the test resources as the program's module, and an application
// object whose name captions the framework's message boxes. The end checks
// also fail a test that leaves a window object holding its window.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "framework.h"
#include "framework_test.h"
#include "sequence.h"
#include "steps.h"
#include "winsim/environment.h"
#include "winsim/journal.h"
#include "winsim/user.h"

using testing_support::Ending;
using testing_support::RowName;
using testing_support::RunWithSteps;
using testing_support::Step;

class FrameworkTest : public testing_support::FrameworkDesktopTest {
 protected:
  explicit FrameworkTest(const char* fileName = "C:\\Tests\\framework_tests.exe")
      : FrameworkDesktopTest(TEST_DIALOG_RES, fileName) {}

  static std::vector<winsim::Entry> Journal(std::initializer_list<winsim::Kind> kinds) {
    return winsim::GetJournal().Only(kinds);
  }

  CWinApp m_app{"Framework Test"};
};

// A table's fixture: each row a test of its own.
template <typename Row>
class FrameworkTableTest : public FrameworkTest, public ::testing::WithParamInterface<Row> {};
