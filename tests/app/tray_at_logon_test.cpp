// The tray at logon: when the start's move into the tray fails (no taskbar
// yet), the panel stays shown and the board has its setting all the same; the
// program goes into the tray once the taskbar takes the icon (a retry every
// few seconds for a minute, or "TaskbarCreated"), unless the user has taken
// to the panel meanwhile.
#include <gtest/gtest.h>

#include <vector>

#include "program.h"
#include "pwm_dlg.h"
#include "resource.h"
#include "winsim/environment.h"

namespace program_test {
namespace {

// The README's promise: a try every 3 s, for a minute.
Step SecondsPass(DWORD seconds) {
  return [seconds] { winsim::PassTime(seconds * 1000); };
}
void ShellReady() { winsim::SetShellReady(true); }
void ShellStarts() { user::ShellStarts(); }
void UserTakesToThePanel() { user::PressKeys({VK_TAB}); }
// A pick with the mouse, which sends and saves (the journal starts afresh
// once it has been taken).
void UserPicksAPort() { user::PickListItem(GetDlgItem(Panel(), IDC_PORT_LIST), 2); }

const Entry kNotAdded = TrayCall("NIM_ADD", false);
const Entry kNotModified = TrayCall("NIM_MODIFY", false);
const Entry kAdded = TrayCall("NIM_ADD", true);
const Entry kStarted{Kind::Shell, "started", {}, {}};

struct LogonRow {
  const char* name;
  std::vector<Step> steps;   // after the start, with no taskbar
  std::vector<Entry> after;  // windows and shell, after the start's refused add
  bool inTray;
};
void PrintTo(const LogonRow& row, std::ostream* out) { *out << row.name; }

const LogonRow kLogons[] = {
    {"no taskbar: the panel stays shown",
     {SecondsPass(3), SecondsPass(3)},
     {kNotAdded, kNotModified, kNotAdded, kNotModified},
     false},
    {"a retry finds the taskbar",
     {SecondsPass(3), ShellReady, SecondsPass(3)},
     {kNotAdded, kNotModified, kAdded, PanelWindow("hidden")},
     true},
    {"the taskbar announces itself", {ShellStarts}, {kStarted, kAdded, PanelWindow("hidden")}, true},
    {"the user took to the panel", {UserTakesToThePanel, ShellStarts, SecondsPass(3)}, {kStarted}, false},
    {"the user picked a port with the mouse",
     {UserPicksAPort, ClearJournal, ShellStarts, SecondsPass(3)},
     {kStarted},
     false},
    {"after the minute, \"TaskbarCreated\" still moves it",
     {SecondsPass(60), ShellReady, SecondsPass(3), ShellStarts},
     {kNotAdded, kNotModified, kStarted, kAdded, PanelWindow("hidden")},
     true},
};

class LogonTest : public ProgramTest, public ::testing::WithParamInterface<LogonRow> {};

TEST_P(LogonTest, PanelGoesIntoTheTrayOnceTheTaskbarTakesTheIcon) {
  const LogonRow& row = GetParam();
  StoreSettings({6, 7, 200, 37});
  winsim::SetShellReady(false);
  std::vector<Step> steps = {[] {
    // The start sent the setting and stayed shown, without an icon.
    EXPECT_SEQUENCE((std::vector<Entry>{Init(), Save(6, 7, 200, 37), Call(14, 1, 200, 37), Call(14, 1, 200, 37),
                                        Save(6, 7, 200, 37), Call(14, 1, 200, 37)}),
                    DeviceAndSettings());
    EXPECT_TRUE(IsWindowVisible(Panel()));
    EXPECT_SEQUENCE((std::vector<Entry>{PanelWindow("shown"), kNotAdded, kNotModified}), WindowsAndShell());
    ClearJournal();
  }};
  steps.insert(steps.end(), row.steps.begin(), row.steps.end());
  steps.push_back([&] {
    EXPECT_SEQUENCE(row.after, WindowsAndShell());
    EXPECT_EQ(!row.inTray, IsWindowVisible(Panel()) != FALSE);
    EXPECT_EQ(row.inTray ? 1u : 0u, winsim::TrayIcons().size());
    EXPECT_SEQUENCE(std::vector<Entry>{}, DeviceAndSettings());
  });
  RunWithSteps(RunProgram, steps);
}

INSTANTIATE_TEST_SUITE_P(Logons, LogonTest, ::testing::ValuesIn(kLogons), RowName<LogonRow>);

// A shell too busy to answer in time may still have taken the icon: the start
// finds it there and goes into the tray with it.
TEST_F(ProgramTest, StartWhoseAddTimedOutFindsTheIconAndHides) {
  winsim::TimeOutNextShellNotifyIcon();
  RunWithSteps(RunProgram, {[] {
                 EXPECT_FALSE(IsWindowVisible(Panel()));
                 EXPECT_EQ(1u, winsim::TrayIcons().size());
               }});
  std::vector<Entry> seen = WindowsAndShell();
  seen.resize(4);
  EXPECT_SEQUENCE((std::vector<Entry>{PanelWindow("shown"), TrayCall("NIM_ADD", false), TrayCall("NIM_MODIFY", true),
                                      PanelWindow("hidden")}),
                  seen);
}

// The panel the start left shown is a panel like any other: its close box
// puts it into the tray once there is a taskbar.
TEST_F(ProgramTest, ShownPanelAtLogonGoesIntoTheTrayByItsCloseBox) {
  winsim::SetShellReady(false);
  RunWithSteps(RunProgram, {UserTakesToThePanel, ShellReady, [] { user::ClickCloseBox(Panel()); },
                            [] {
                              EXPECT_FALSE(IsWindowVisible(Panel()));
                              EXPECT_EQ(1u, winsim::TrayIcons().size());
                            }});
}

}  // namespace
}  // namespace program_test
