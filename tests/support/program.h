// Running the real control panel on winsim: its compiled resources, the steps
// of the user while it waits, and the journal condensed into what the board
// and the settings store receive. Everything a test of the program needs,
// also one that drives it one action at a time and looks after each.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "framework_test.h"
#include "panel_snapshot.h"
#include "sequence.h"
#include "settings.h"
#include "settings_key.h"
#include "steps.h"
#include "winsim/journal.h"
#include "winsim/user.h"

namespace program_test {

using testing_support::Ending;
using testing_support::kNoPreset;
using testing_support::PanelSnapshot;
using testing_support::RowName;
using testing_support::RunWithSteps;
using testing_support::Step;
using winsim::Entry;
using winsim::Kind;
namespace user = winsim::user;

// Where the program runs from, as GetModuleFileName reports it: the path the
// logon task names.
constexpr char kProgramPath[] = "C:\\Program Files\\R412 PWM Control\\R412_PWM_Utility.exe";
// The board's library beside it, with both functions, as an installed copy
// has it (testing_support::ProgramFilesPlace).
constexpr char kLibraryPath[] = "C:\\Program Files\\R412 PWM Control\\R412_PWM_SDK.dll";

// A fresh desktop with the program's resources, and the end checks. The
// program runs with administrator rights, as its manifest asks, from its
// folder under Program Files, as its installer puts it.
class ProgramTest : public testing_support::FrameworkDesktopTest {
 protected:
  ProgramTest();
  void SetUp() override;
};

// Runs the program (theApp through the framework's entry point) until its
// dialog ends or winsim ends its loop; for RunWithSteps.
void RunProgram();

// Settings stored before a start, behind the program's back; the journal
// starts afresh afterwards.
void StoreSettings(const StoredSettings& settings);

// Steps.
void ShowPanel();     // the tray icon double-clicked
void ClearJournal();  // forget what happened so far

// A second start of the program while it runs, inside a step: the start's own
// code (the application's InitInstance, as the entry point calls it) run as
// another process of the session. Returns what InitInstance returned; the
// process it ran as goes into `process`.
BOOL SecondStart(DWORD* process = nullptr);

// pwmctl run against the program, inside a step, as a process of its own
// without administrator rights: the whole run but its wait for the program's
// end after an exit (the program's loop ends only once the step returns).
struct PwmctlRun {
  int exitCode;
  std::string out;
  std::string err;
};
PwmctlRun Pwmctl(const std::vector<std::string>& arguments);

// Raw bytes sent to the panel as WM_COPYDATA with `tag`, as any process
// without administrator rights can send them, naming a reply window of
// pwmctl's class when `withReplyWindow`: the panel's answer, and how many
// replies came back.
struct RawAnswer {
  LRESULT answer;
  int replies;
};
RawAnswer SendRawRequest(const std::vector<unsigned char>& bytes, ULONG_PTR tag, bool withReplyWindow = true);

// The journal as the board and the settings store see it: SDK calls, the
// settings key's creation, and each open-write-close of the key as one Save
// (its writes in order). Reads and refused opens leave no entry. Any other
// registry entry (a failed write, a write to an unknown handle, another key,
// a refused creation) appears as it is, so a comparison fails on it.
std::vector<winsim::Entry> DeviceAndSettings();

// Expected entries.
winsim::Entry Init();                                                  // ZETPWMInit
winsim::Entry Call(int port, int enable, int freq, int duty);          // ZETPWM ...
winsim::Entry Save(int portIndex, int freqIndex, int freq, int duty);  // the four values, in this order
winsim::Entry Save(const StoredSettings& settings);
winsim::Entry KeyCreated();                  // the settings key made by a first start
winsim::Entry KeyNotCreated(LSTATUS error);  // RegCreateKeyExA of the settings key, refused
winsim::Entry KeyDeleted();                  // the settings key deleted (by a test, behind the program's back)
// A call of `process` (1: the program) on a named object or another process,
// as winsim journals it: the process first, then the arguments.
winsim::Entry ProcessCall(DWORD process, const char* call, std::vector<std::string> arguments,
                          const std::string& result);
// The five CheckMenuItem calls that mark preset `checked` (0..4) in the tray menu.
std::vector<winsim::Entry> MenuMarks(int checked);
// What happened to the panel's window: "shown", "hidden", "destroyed", ...
winsim::Entry PanelWindow(const char* what);
// Shell_NotifyIconA with "NIM_ADD", "NIM_MODIFY" or "NIM_DELETE" for the
// panel's icon, and whether the shell took it.
winsim::Entry TrayCall(const char* command, bool ok);
// The window and notification-area entries of the journal, in order.
std::vector<winsim::Entry> WindowsAndShell();

// The running control panel.
HWND Panel();
HWND Item(int id);
PanelSnapshot ReadPanel();
bool Checked(int id);
bool Enabled(int id);
int Selection(int id);
int SliderPosition();
std::string Text(int id);
// The edit field inside a drop-down combo box.
HWND ComboEdit(int id);

}  // namespace program_test
