// A fresh winsim for each test, with the test resources (winsim_test.rc)
// loaded, the test dialog 100 on a procedure that records what reaches it,
// and a message loop that runs until the test has no step left.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <commctrl.h>
#include <windows.h>

#include "winsim/environment.h"
#include "winsim/journal.h"
#include "winsim/user.h"

namespace winsim_tests {

constexpr int kRadioA = 1000;
constexpr int kRadioB = 1001;
constexpr int kSlider = 1018;
constexpr int kLabel = 1019;
constexpr int kList = 1022;
constexpr int kCheckBox = 1023;
constexpr int kEdit = 1025;
constexpr UINT kTrayMessage = WM_USER + 1;

class WinsimTest : public ::testing::Test {
 public:
  // What reached the dialog procedure: control notifications (focus changes
  // left out), commands, scroll messages and tray callbacks, as text.
  static std::vector<std::string>& Received();
  // The popup the tray callback opens on a right-button press.
  static HMENU& TrayPopup();

 protected:
  void SetUp() override;
  void TearDown() override;

  // Dialog 100 from the test resources, modeless.
  HWND CreateTestDialog();
  HWND Item(int id) const { return GetDlgItem(dialog_, id); }
  // The dialog's loop: keys through IsDialogMessageA, until no idle step is left.
  void RunLoop();

  HWND dialog_ = nullptr;
};

}  // namespace winsim_tests
