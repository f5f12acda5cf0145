// A fresh winsim with the program's compiled resources for every tray test,
// and the run of a TrayTestDialog: its steps, one each time the modal loop
// waits, and what the outside world saw.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sequence.h"
#include "tray_test_dialog.h"
#include "winsim/environment.h"
#include "winsim/journal.h"
#include "winsim/user.h"

class TrayTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs the dialog modally. Once it is up and shown, the journal and the log
  // start afresh; then each step runs when the loop next waits. When the
  // steps are used up the loop ends and the window is destroyed; every step
  // must have run by then.
  static INT_PTR Run(TrayTestDialog& dialog, const std::vector<std::function<void()>>& steps);
};

// The shell's callback for icon `id` with mouse message `message`, sent.
LRESULT Notify(TrayTestDialog& dialog, WPARAM id, LPARAM message);
// The minimise command, posted as the program posts it.
void Minimise(TrayTestDialog& dialog);

// Window, notification-area and menu entries of the journal.
std::vector<winsim::Entry> Seen();

// Expected entries.
winsim::Entry Shell(const char* command, bool ok);  // "Shell_NotifyIconA NIM_ADD id 1 -> 1"
winsim::Entry Window(const char* what);             // "\"About R412 PWM Control\" hidden"
winsim::Entry Menu(const std::string& what);        // "popup menu opened at 10,20"
