// The installer's helper asks the copy of the program running in this
// session to end, as "Exit" in its tray menu does, before the files are
// replaced or removed: the real program on winsim, the helper as an elevated
// process of its own.
#include <gtest/gtest.h>

#include <memory>

#include "program.h"
#include "resource.h"
#include "setup_commands.h"
#include "winsim/environment.h"
#include "winsim/threads.h"

namespace program_test {
namespace {

// The helper on a thread of its own, as a process of its own: the program's
// loop goes on meanwhile and answers it.
SetupRun RunHelper(const std::vector<std::string>& arguments) {
  DWORD helper = winsim::NewProcess();
  winsim::SetElevated(helper, true);
  struct State {
    bool ended = false;
    SetupRun run;
  };
  auto state = std::make_shared<State>();
  HANDLE thread = winsim::StartProcess(helper, [arguments, state] {
    state->run = RunSetupCommand(arguments);
    state->ended = true;
    return static_cast<DWORD>(state->run.exitCode);
  });
  winsim::PumpUntil([state] { return state->ended; });
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  return state->run;
}

using RunningCopyTest = ProgramTest;

TEST_F(RunningCopyTest, NoCopyRunning) {
  SetupRun run = RunHelper({"close"});
  EXPECT_EQ(kSetupDone, run.exitCode);
  EXPECT_EQ(0u, run.processToWaitFor);
}

// Hidden in the tray, or shown: it ends without a device call or a save, its
// icon goes, and the helper waits for its process.
TEST_F(RunningCopyTest, TheRunningCopyEndsAsExitEndsIt) {
  for (bool shown : {false, true}) {
    SCOPED_TRACE(shown ? "shown" : "hidden");
    StoreSettings({6, 7, 200, 37});
    SetupRun run;
    std::vector<Step> steps;
    if (shown) steps.push_back(ShowPanel);
    steps.push_back(ClearJournal);
    steps.push_back([&] { run = RunHelper({"close"}); });
    RunWithSteps(RunProgram, steps, Ending::ByItself);
    EXPECT_EQ(kSetupClosedCopy, run.exitCode);
    EXPECT_EQ(GetCurrentProcessId(), run.processToWaitFor);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_TRUE(winsim::TrayIcons().empty());
    EXPECT_SEQUENCE(std::vector<Entry>{}, DeviceAndSettings());
  }
}

// A box of the program open: it goes on running, and the helper says why, so that the installer can ask the user
// to answer the box first. Nothing has been changed yet.
TEST_F(RunningCopyTest, ABoxOpenKeepsTheCopyRunning) {
  SetupRun run;
  RunWithSteps(RunProgram, {ShowPanel, [] { PostMessageA(Panel(), WM_SYSCOMMAND, IDM_ABOUTBOX, 0); },
                            [&] {
                              run = RunHelper({"close"});
                              HWND about = FindWindowA(nullptr, "About R412 PWM Control");
                              ASSERT_NE(about, nullptr);
                              user::PressEscape(about);
                            }});
  EXPECT_EQ(kSetupCopyBusy, run.exitCode);
  EXPECT_EQ(0u, run.processToWaitFor);
}

}  // namespace
}  // namespace program_test
