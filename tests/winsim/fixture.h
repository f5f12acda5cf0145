// winsim's own tests: a fresh desktop with the test resources (winsim_test.rc)
// loaded, dialog 100 on the tests' recording dialog procedure, and the
// dialog's own message loop.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <commctrl.h>
#include <windows.h>

#include "desktop_test.h"
#include "recording_dialog.h"
#include "sequence.h"
#include "steps.h"
#include "winsim/environment.h"
#include "winsim/journal.h"
#include "winsim/user.h"

namespace winsim_tests {

using testing_support::Ending;
using testing_support::Recorded;
using testing_support::RowName;
using testing_support::RunWithSteps;
using testing_support::Step;
using Lines = std::vector<std::string>;

constexpr int kRadioA = 1000;
constexpr int kRadioB = 1001;
constexpr int kSlider = 1018;
constexpr int kLabel = 1019;
constexpr int kList = 1022;
constexpr int kCheckBox = 1023;
constexpr int kEdit = 1025;
constexpr int kMenu = 130;
constexpr UINT kTrayMessage = WM_USER + 1;
// A key of the tests' own.
constexpr char kKey[] = "Software\\winsim";
constexpr char kKeyPath[] = "HKCU\\Software\\winsim";

class WinsimTest : public testing_support::DesktopTest {
 protected:
  WinsimTest();
  void SetUp() override;     // also starts the recording
  void TearDown() override;  // stops it

  // Dialog 100 from the test resources, modeless.
  HWND CreateTestDialog();
  HWND Item(int id) const { return GetDlgItem(dialog_, id); }
  // The dialog's loop: keys through IsDialogMessageA, until winsim ends it.
  void RunLoop();
  // Runs the loop with one step.
  void Act(Step step) {
    RunWithSteps([this] { RunLoop(); }, {std::move(step)});
  }

  HWND dialog_ = nullptr;
};

}  // namespace winsim_tests
