// A fresh winsim for every framework test: no windows, an empty registry and
// journal, the test resources as the program's module, and an application
// object whose name captions the framework's message boxes.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

#include "framework.h"
#include "sequence.h"
#include "winsim/environment.h"
#include "winsim/journal.h"
#include "winsim/user.h"

class FrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    winsim::Reset();
    winsim::LoadModule(TEST_DIALOG_RES, "C:\\Tests\\framework_tests.exe");
  }
  void TearDown() override;

  // Steps the modal loop runs, one each time its queue is empty. When they
  // are used up the loop ends (winsim's WM_QUIT).
  static void WhileRunning(std::initializer_list<std::function<void()>> steps) {
    for (const auto& step : steps) winsim::WhenIdle(step);
  }

  static std::vector<winsim::Entry> Journal(std::initializer_list<winsim::Kind> kinds) {
    return winsim::GetJournal().Only(kinds);
  }

  CWinApp m_app{"Framework Test"};
};
