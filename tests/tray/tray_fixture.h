// A fresh desktop with the program's compiled resources for every tray test,
// and the run of a TrayTestDialog: its steps, one each time the modal loop
// waits, and what the outside world saw.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework_test.h"
#include "sequence.h"
#include "steps.h"
#include "tray_test_dialog.h"
#include "winsim/environment.h"
#include "winsim/journal.h"
#include "winsim/user.h"

using testing_support::RowName;
using testing_support::Step;

class TrayTest : public testing_support::FrameworkDesktopTest {
 protected:
  TrayTest() : FrameworkDesktopTest(R412_PROGRAM_RES_PATH, "R412_PWM_Utility.exe") {}

  // Runs the dialog modally. Once it is up and shown, the journal and the log
  // start afresh; then each step runs when the loop next waits. Every step
  // must run, and the loop end as `ending` says: by default it still waits
  // after the last step, winsim then ends it and the window is destroyed.
  static INT_PTR Run(TrayTestDialog& dialog, std::vector<Step> steps,
                     testing_support::Ending ending = testing_support::Ending::StillWaiting);
};

// A table's fixture: each row a test of its own.
template <typename Row>
class TrayTableTest : public TrayTest, public ::testing::WithParamInterface<Row> {};

// The shell's callback for icon `id` with mouse message `message`, sent.
LRESULT Notify(TrayTestDialog& dialog, WPARAM id, LPARAM message);
// The minimise command, posted as the program posts it.
void Minimise(TrayTestDialog& dialog);

// Window, notification-area and menu entries of the journal.
std::vector<winsim::Entry> Seen();

// Expected entries.
winsim::Entry Shell(const char* command, bool ok);  // Shell_NotifyIconA NIM_ADD 1 -> 1
winsim::Entry Window(const char* what);             // the About box's window "hidden"
winsim::Entry PopupOpened(int x, int y);
winsim::Entry PopupClosed(UINT choice);  // 0: without a choice
