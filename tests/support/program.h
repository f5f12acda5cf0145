// Running the real control panel on winsim: its compiled resources, the steps
// of the user while it waits, and the journal condensed into what the board
// and the settings store receive. Everything a test of the program needs,
// also one that drives it one action at a time and looks after each.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "framework_test.h"
#include "panel_snapshot.h"
#include "sequence.h"
#include "settings.h"
#include "settings_key.h"
#include "steps.h"
#include "winsim/environment.h"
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

// Who a client of the program's pipe is: by default pwmctl's kind, the
// desktop's user unelevated (medium integrity) in the program's session.
struct Client {
  winsim::ProcessIdentity identity;
  bool elevated = false;
  bool remote = false;  // it opens the pipe from another computer
};

// pwmctl run against the program as a process of its own without
// administrator rights, on a thread of its own: the whole run but its wait
// for the program's end after an exit (the program's loop ends only once the
// step returns).
struct PwmctlRun {
  int exitCode;
  std::string out;
  std::string err;
};
// pwmctl started and left running (as `client`, pwmctl's kind unless given):
// it runs until it waits for the program,
// and the step (or look) that started it goes on meanwhile; Wait() lets the
// loop the step runs in go on until pwmctl has ended. A run not waited for
// is waited for when the object goes.
class PwmctlProcess {
 public:
  explicit PwmctlProcess(const std::vector<std::string>& arguments, const Client& client = {}, bool toTheEnd = false);
  ~PwmctlProcess();
  PwmctlProcess(const PwmctlProcess&) = delete;
  PwmctlProcess& operator=(const PwmctlProcess&) = delete;
  bool Ended() const;
  PwmctlRun Wait();
  DWORD Process() const { return process_; }

 private:
  struct State;
  std::shared_ptr<State> state_;
  DWORD process_ = 0;
  HANDLE thread_ = nullptr;
};
// pwmctl run to its end, inside a step (or a look).
PwmctlRun Pwmctl(const std::vector<std::string>& arguments);
// The same as pwmctl.exe runs, with the wait for the end of the program that
// took an exit: for a stand-in of the program, which can end meanwhile.
PwmctlRun PwmctlToTheEnd(const std::vector<std::string>& arguments);

// A program other than pwmctl that opens the program's pipe by its name,
// writes `bytes` as one message and reads what comes back, as a process of
// its own, run to its end inside a step.
struct RawExchange {
  DWORD openError = ERROR_SUCCESS;   // CreateFileA's, ERROR_SUCCESS when it opened the pipe
  DWORD writeError = ERROR_SUCCESS;  // WriteFile's
  DWORD readError = ERROR_SUCCESS;   // ReadFile's: ERROR_PIPE_NOT_CONNECTED when cut off
  std::vector<unsigned char> reply;  // what it read
};
RawExchange SendRawBytes(const std::vector<unsigned char>& bytes, const Client& client = {});
// The program's pipe, as its user and session name it.
std::string ProgramPipeName();
// A request of the old kind: raw bytes as WM_COPYDATA with the old request's
// tag to the panel, as pwmctl 1.0 sent them, from a process with or without
// administrator rights, naming a reply window of the old pwmctl's class. The
// panel's answer, the error the send left, and how many replies came back.
struct OldStyleAnswer {
  LRESULT answer;
  DWORD error;
  int replies;
};
OldStyleAnswer SendOldStyleRequest(const std::vector<unsigned char>& bytes, bool elevated);

// The journal as the board and the settings store see it: SDK calls, the
// settings key's creation, and each open-write-close of the key as one Save
// (its writes in order). Reads and refused opens leave no entry, and so do
// reads of the profiles (the tray menu reads them as it opens). Any other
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
// The journal's closings of popup menus, each with the command chosen ("0"
// for none).
std::vector<winsim::Entry> PopupMenusClosed();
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
