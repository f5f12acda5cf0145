// Running the real control panel on winsim: its compiled resources, the user's
// steps while it waits, and the journal condensed into what the board and the
// settings store receive.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "winsim/journal.h"

namespace program_test {

// Expected entries.
winsim::Entry Init();                                          // ZETPWMInit
winsim::Entry Call(int port, int enable, int freq, int duty);  // ZETPWM ...
winsim::Entry Save(int port, int freqId, int freq, int duty);  // the four values, written in this order
winsim::Entry KeyCreated();                                    // the settings key made by a first start
// The five CheckMenuItem calls that mark preset `checked` (0..4) in the tray menu.
std::vector<winsim::Entry> MenuMarks(int checked);

// The journal as the board and the settings store see it: SDK calls, the key's
// creation, and each open-write-close of the settings key as one Save (in the
// order of its writes). Reads and refused opens leave no entry.
std::vector<winsim::Entry> DeviceAndSettings();

// The settings a test stores before the program starts.
void StoreSettings(int port, int freqId, int freq, int duty);
std::optional<int> StoredValue(const char* name);
bool SettingsKeyExists();
void DeleteSettingsKey();

// A fresh winsim with the program's resources loaded.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Queues a step that runs the next time the program waits for input.
  void Then(std::function<void()> step);
  // Runs the program (theApp through the entry point) until its dialog ends
  // or no step is left.
  void RunProgram();
  // Steps that bring the panel out of the tray and then forget what start-up
  // did, so that a test's journal holds only its own actions.
  void ShowPanelThenClearJournal();
  // A step that forgets what happened so far.
  void ClearJournal();
};

// The running control panel, for use inside steps.
HWND Panel();
HWND Item(int id);
bool Checked(int id);
bool Enabled(int id);
int Selection(int id);
int SliderPosition();
std::string Text(int id);
// The edit field inside a drop-down combo box.
HWND ComboEdit(int id);

}  // namespace program_test
