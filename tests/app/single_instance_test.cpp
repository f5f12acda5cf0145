// One copy per session: the running copy announces itself once start-up is
// over, and a second start shows it and ends without touching anything.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "program.h"
#include "program_names.h"
#include "resource.h"
#include "winsim/environment.h"
#include "winsim/user.h"

namespace program_test {
namespace {

constexpr char kRunningCopy[] = "Local\\R412_PWM_Utility";

Entry Window(const char* what, const char* title) { return {Kind::Window, what, {title}, {}}; }

class SingleInstanceTest : public ProgramTest {};

// One copy per session: the running copy holds its name from the start to the
// end, and sets it only once start-up is over, the panel in the tray.
TEST_F(SingleInstanceTest, RunningCopyAnnouncesItselfOnceInTheTray) {
  RunWithSteps(RunProgram, {});
  EXPECT_SEQUENCE(
      (std::vector<Entry>{ProcessCall(1, "CreateEventA", {kRunningCopy, "#1"}, "0"), TrayCall("NIM_ADD", true),
                          ProcessCall(1, "OpenEventA", {kRunningCopy, "#2"}, "0"),
                          ProcessCall(1, "SetEvent", {"#2"}, "1"), ProcessCall(1, "CloseHandle", {"#2"}, "1"),
                          TrayCall("NIM_DELETE", true), ProcessCall(1, "CloseHandle", {"#1"}, "1")}),
      winsim::GetJournal().Only({Kind::Process, Kind::Shell}));
}

struct SecondStartRow {
  const char* name;
  std::vector<Step> before;         // what the user did with the running copy
  std::vector<Entry> windowsShell;  // what the running copy's panel did when asked
  const char* front;                // the window brought to the front
};
void PrintTo(const SecondStartRow& row, std::ostream* out) { *out << row.name; }

const SecondStartRow kSecondStarts[] = {
    {"running copy in the tray",
     {},
     {TrayCall("NIM_DELETE", true), PanelWindow("shown"), PanelWindow("brought to the foreground")},
     R412_PANEL_TITLE},
    {"running copy in the tray, its icon gone with Explorer",
     {[] { user::ShellStops(); }},
     {TrayCall("NIM_DELETE", false), TrayCall("NIM_MODIFY", false), PanelWindow("shown"),
      PanelWindow("brought to the foreground")},
     R412_PANEL_TITLE},
    {"running copy shown", {ShowPanel}, {PanelWindow("brought to the foreground")}, R412_PANEL_TITLE},
    {"running copy with the About box open",
     {ShowPanel, [] { user::ChooseSystemMenuItem(Panel(), IDM_ABOUTBOX); }},
     {Window("brought to the foreground", "About R412 PWM Control")},
     "About R412 PWM Control"},
};

class SecondStartTest : public ProgramTest, public ::testing::WithParamInterface<SecondStartRow> {};

// A second start finds the running copy, lets it take the foreground, asks its
// panel to show itself as a double-click on the icon would, and ends: it
// reads no setting, calls no board function and adds no icon.
TEST_P(SecondStartTest, ShowsTheRunningCopyAndEnds) {
  const SecondStartRow& row = GetParam();
  StoreSettings({6, 7, 200, 37});
  std::vector<Step> steps = row.before;
  steps.push_back(ClearJournal);
  steps.push_back([&] {
    DWORD second = 0;
    EXPECT_FALSE(SecondStart(&second));
    EXPECT_EQ(0u, winsim::OpenKernelHandles(second)) << "the second start left a handle open";
    // The running copy opened handles #1 and #2 (the journal numbers only
    // named events and mutexes).
    EXPECT_SEQUENCE((std::vector<Entry>{ProcessCall(second, "CreateEventA", {kRunningCopy, "#3"}, "183"),
                                        ProcessCall(second, "WaitForSingleObject", {"#3", "30000"}, "WAIT_OBJECT_0"),
                                        ProcessCall(second, "AllowSetForegroundWindow", {"process 1"}, "1"),
                                        ProcessCall(second, "CloseHandle", {"#3"}, "1")}),
                    winsim::GetJournal().Only({Kind::Process}));
    EXPECT_SEQUENCE(row.windowsShell, winsim::GetJournal().Only({Kind::Window, Kind::Shell}));
    EXPECT_SEQUENCE(std::vector<Entry>{}, DeviceAndSettings());
    EXPECT_TRUE(IsWindowVisible(Panel()));
    EXPECT_EQ(FindWindowA(nullptr, row.front), GetForegroundWindow());
    EXPECT_TRUE(winsim::TrayIcons().empty());
  });
  RunWithSteps(RunProgram, steps);
}

INSTANTIATE_TEST_SUITE_P(RunningCopies, SecondStartTest, ::testing::ValuesIn(kSecondStarts), RowName<SecondStartRow>);

struct UnreachableRow {
  const char* name;
  bool ready;  // the other copy's start-up is over
  std::vector<Entry> expected;
};
void PrintTo(const UnreachableRow& row, std::ostream* out) { *out << row.name; }

// Process 2 holds the name; the second start runs as process 3. It narrows
// the DLL search first, and never loads the board's library.
const Entry kSystem32Only = {
    Kind::Module, "SetDefaultDllDirectories", {winsim::Hex(LOAD_LIBRARY_SEARCH_SYSTEM32)}, "1"};
const UnreachableRow kUnreachable[] = {
    {"still starting",
     false,
     {kSystem32Only, ProcessCall(3, "CreateEventA", {kRunningCopy, "#2"}, "183"),
      ProcessCall(3, "WaitForSingleObject", {"#2", "30000"}, "WAIT_TIMEOUT"),
      ProcessCall(3, "CloseHandle", {"#2"}, "1")}},
    {"no panel to ask",
     true,
     {kSystem32Only, ProcessCall(3, "CreateEventA", {kRunningCopy, "#2"}, "183"),
      ProcessCall(3, "WaitForSingleObject", {"#2", "30000"}, "WAIT_OBJECT_0"),
      ProcessCall(3, "CloseHandle", {"#2"}, "1")}},
};

class UnreachableCopyTest : public ProgramTest, public ::testing::WithParamInterface<UnreachableRow> {};

// A copy that cannot be reached within a few seconds is left alone: the
// second start simply ends, having done nothing else.
TEST_P(UnreachableCopyTest, SecondStartEndsWithoutAnything) {
  const UnreachableRow& row = GetParam();
  DWORD other = winsim::NewProcess();
  HANDLE held = nullptr;
  winsim::AsProcess(other, [&] {
    held = CreateEventA(nullptr, TRUE, FALSE, kRunningCopy);
    if (row.ready) SetEvent(held);
  });
  ClearJournal();
  EXPECT_FALSE(SecondStart());
  EXPECT_SEQUENCE(row.expected, winsim::GetJournal().Entries());
  winsim::AsProcess(other, [&] { CloseHandle(held); });
}

INSTANTIATE_TEST_SUITE_P(Copies, UnreachableCopyTest, ::testing::ValuesIn(kUnreachable), RowName<UnreachableRow>);

}  // namespace
}  // namespace program_test
