// The program's icons: loaded once at start-up, each an image of its own,
// shown by the tray, the panel and the About box, never loaded again for a
// device call, and destroyed when the program ends. A new display scale that
// changes the icon sizes loads them again once, whatever message brings it,
// and the old ones go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program.h"
#include "pwm_dlg.h"
#include "winsim/environment.h"
#include "winsim/user.h"

namespace program_test {
namespace {

HICON WindowIcon(HWND window, WPARAM kind) {
  return reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, kind, 0));
}

HICON TrayIcon() {
  std::vector<winsim::TrayIcon> icons = winsim::TrayIcons();
  return icons.size() == 1 ? icons[0].icon : nullptr;
}

HWND AboutBox() { return FindWindowA(nullptr, "About R412 PWM Control"); }

// What a window or the tray shows: the icon's resource and size.
std::string Described(HICON icon) {
  if (!icon) return "no icon";
  SIZE size = winsim::IconSize(icon);
  return std::to_string(winsim::IconResourceId(icon)) + " " + std::to_string(size.cx) + "x" + std::to_string(size.cy) +
         (winsim::IconDestroyed(icon) ? " destroyed" : "");
}

std::string Icon(int id, int side) {
  return std::to_string(id) + " " + std::to_string(side) + "x" + std::to_string(side);
}

void SetIconSizes(int small, int big) {
  winsim::SetSystemMetric(SM_CXSMICON, small);
  winsim::SetSystemMetric(SM_CYSMICON, small);
  winsim::SetSystemMetric(SM_CXICON, big);
  winsim::SetSystemMetric(SM_CYICON, big);
}

struct Handles {
  HICON tray, big, small;
  bool operator==(const Handles& other) const { return tray == other.tray && big == other.big && small == other.small; }
};

Handles Shown() { return {TrayIcon(), WindowIcon(Panel(), ICON_BIG), WindowIcon(Panel(), ICON_SMALL)}; }

using ProgramIconsTest = ProgramTest;

// Device calls of every kind use the icons loaded at start-up: the same
// three handles all along, the tray's on icon being the panel's small one.
TEST_F(ProgramIconsTest, DeviceCallsLoadNoIcon) {
  Handles atStart{}, afterCalls{};
  size_t liveAtStart = 0, liveAfterCalls = 0;
  RunWithSteps(RunProgram, {[&] {
                              atStart = Shown();
                              liveAtStart = winsim::LiveIcons();
                              ShowPanel();
                            },
                            [&] {
                              for (int i = 0; i < 10; ++i) user::PressKey(Item(IDC_DUTY_SLIDER), VK_RIGHT);
                              user::Click(Item(IDC_PWM_ENABLE));
                              user::Click(Item(IDC_PWM_ENABLE));
                              user::PickListItem(Item(IDC_FREQ_LIST), 5);
                              user::Click(Item(IDC_DUTY_75));
                            },
                            [&] { user::ClickCloseBox(Panel()); },
                            [&] {
                              user::PowerEvent(PBT_APMRESUMEAUTOMATIC);
                              EXPECT_EQ(0, Pwmctl({"set", "--duty", "20"}).exitCode);
                            },
                            [&] {
                              afterCalls = Shown();
                              liveAfterCalls = winsim::LiveIcons();
                            }});
  EXPECT_EQ(3u, liveAtStart);
  EXPECT_EQ(3u, liveAfterCalls);
  EXPECT_EQ(atStart.small, atStart.tray);
  EXPECT_TRUE(atStart == afterCalls);
  EXPECT_EQ(0u, winsim::LiveIcons()) << "the program ended with its icons";
}

// The output switched off shows the off icon loaded at start-up, and back on
// the on icon again: no load either way.
TEST_F(ProgramIconsTest, OffAndOnAgainShowTheIconsOfTheStart) {
  HICON on = nullptr, onAgain = nullptr;
  std::string described, off;
  RunWithSteps(RunProgram, {[&] {
                              on = TrayIcon();
                              described = Described(on);
                              EXPECT_EQ(0, Pwmctl({"set", "--off"}).exitCode);
                            },
                            [&] {
                              off = Described(TrayIcon());
                              EXPECT_EQ(0, Pwmctl({"set", "--on"}).exitCode);
                            },
                            [&] { onAgain = TrayIcon(); }});
  EXPECT_EQ(Icon(IDR_MAINFRAME, 16), described);
  EXPECT_EQ(Icon(IDI_PWM_OFF, 16), off);
  EXPECT_EQ(on, onAgain);
}

struct ScaleTrigger {
  const char* name;
  void (*fire)();
  std::vector<Entry> shell;  // the shell calls it brings, hidden in the tray
};
void PrintTo(const ScaleTrigger& row, std::ostream* out) { *out << row.name; }

const ScaleTrigger kTriggers[] = {
    {"SettingChange", user::SystemSettingChanges, {TrayCall("NIM_MODIFY", true)}},
    {"DisplayModeChange", [] { user::DisplayModeChanges(32, 1920, 1080); }, {TrayCall("NIM_MODIFY", true)}},
    // The new taskbar keeps the icon: the add is refused, the change taken.
    {"TaskbarMadeAnew",
     user::DisplayScaleChanges,
     {{Kind::Shell, "taskbar re-created", {"1 icon kept"}, {}},
      TrayCall("NIM_ADD", false),
      TrayCall("NIM_MODIFY", true)}},
};

class ScaleTriggerTest : public ProgramTest, public ::testing::WithParamInterface<ScaleTrigger> {};

// Hidden in the tray at 100 %, then 150 %: the message loads the icons at
// 24 and 48 pixels once, the tray and the panel show them, the old three are
// destroyed; the same message again loads nothing.
TEST_P(ScaleTriggerTest, NewIconSizesLoadTheIconsOnce) {
  const ScaleTrigger& row = GetParam();
  Handles before{}, after{}, again{};
  std::vector<Entry> shell;
  std::vector<std::string> shown, old;
  size_t live = 0;
  RunWithSteps(RunProgram, {[&] {
                              before = Shown();
                              ClearJournal();
                              SetIconSizes(24, 48);
                              row.fire();
                            },
                            [&] {
                              shell = winsim::GetJournal().Only({Kind::Shell});
                              after = Shown();
                              shown = {Described(after.tray), Described(after.big), Described(after.small)};
                              old = {Described(before.tray), Described(before.big), Described(before.small)};
                              live = winsim::LiveIcons();
                              row.fire();
                            },
                            [&] { again = Shown(); }});
  EXPECT_EQ((std::vector<std::string>{Icon(IDR_MAINFRAME, 24), Icon(IDR_MAINFRAME, 48), Icon(IDR_MAINFRAME, 24)}),
            shown);
  EXPECT_EQ((std::vector<std::string>{Icon(IDR_MAINFRAME, 16) + " destroyed", Icon(IDR_MAINFRAME, 32) + " destroyed",
                                      Icon(IDR_MAINFRAME, 16) + " destroyed"}),
            old);
  EXPECT_EQ(3u, live);
  EXPECT_SEQUENCE(row.shell, shell);
  EXPECT_TRUE(after == again) << "the same sizes again loaded the icons again";
}

INSTANTIATE_TEST_SUITE_P(Messages, ScaleTriggerTest, ::testing::ValuesIn(kTriggers), RowName<ScaleTrigger>);

// A message that comes with no new icon size loads nothing and tells the
// shell nothing.
TEST_F(ProgramIconsTest, SameIconSizesLoadNothing) {
  Handles before{}, after{};
  std::vector<Entry> shell;
  RunWithSteps(RunProgram, {[&] {
                              before = Shown();
                              ClearJournal();
                              user::SystemSettingChanges();
                              user::DisplayModeChanges(32, 1920, 1080);
                            },
                            [&] {
                              after = Shown();
                              shell = winsim::GetJournal().Only({Kind::Shell});
                            }});
  EXPECT_TRUE(before == after);
  EXPECT_SEQUENCE(std::vector<Entry>{}, shell);
}

// With the output off and the About box open over the shown panel: the
// About box shows the panel's icons, and after the change both windows show
// the new ones, and the tray's record the new off icon, which the next add
// shows.
TEST_F(ProgramIconsTest, NewIconSizesReachEveryWindowAndTheRecord) {
  std::string aboutBefore, aboutBig, aboutSmall, panelBig, panelSmall, tray;
  bool aboutSharesThePanels = false;
  RunWithSteps(RunProgram, {ShowPanel, [&] { user::Click(Item(IDC_PWM_ENABLE)); },
                            [&] { PostMessageA(Panel(), WM_SYSCOMMAND, IDM_ABOUTBOX, 0); },
                            [&] {
                              aboutSharesThePanels =
                                  WindowIcon(AboutBox(), ICON_BIG) == WindowIcon(Panel(), ICON_BIG) &&
                                  WindowIcon(AboutBox(), ICON_SMALL) == WindowIcon(Panel(), ICON_SMALL);
                              aboutBefore = Described(WindowIcon(AboutBox(), ICON_SMALL));
                              SetIconSizes(32, 64);
                              user::SystemSettingChanges();
                            },
                            [&] {
                              aboutBig = Described(WindowIcon(AboutBox(), ICON_BIG));
                              aboutSmall = Described(WindowIcon(AboutBox(), ICON_SMALL));
                              panelBig = Described(WindowIcon(Panel(), ICON_BIG));
                              panelSmall = Described(WindowIcon(Panel(), ICON_SMALL));
                              user::PressEscape(AboutBox());
                            },
                            [&] { user::ClickCloseBox(Panel()); }, [&] { tray = Described(TrayIcon()); }});
  EXPECT_TRUE(aboutSharesThePanels);
  EXPECT_EQ(Icon(IDR_MAINFRAME, 16), aboutBefore);
  EXPECT_EQ(Icon(IDR_MAINFRAME, 64), aboutBig);
  EXPECT_EQ(Icon(IDR_MAINFRAME, 32), aboutSmall);
  EXPECT_EQ(Icon(IDR_MAINFRAME, 64), panelBig);
  EXPECT_EQ(Icon(IDR_MAINFRAME, 32), panelSmall);
  EXPECT_EQ(Icon(IDI_PWM_OFF, 32), tray);
}

}  // namespace
}  // namespace program_test
