// Window behaviour: the close box hides into the tray, the About box, the
// minimised window's icon, resume from sleep, and how the program ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program.h"
#include "pwm_dlg.h"
#include "winsim/environment.h"
#include "winsim/user.h"

namespace program_test {
namespace {

const Entry kShown = PanelWindow("shown");
const Entry kHidden = PanelWindow("hidden");
const Entry kDestroyed = PanelWindow("destroyed");
const Entry kAdded = TrayCall("NIM_ADD", true);
const Entry kRemoved = TrayCall("NIM_DELETE", true);

class WindowBehaviourTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    StoreSettings({6, 7, 200, 37});
  }
};

template <typename Row>
class WindowBehaviourTableTest : public WindowBehaviourTest, public ::testing::WithParamInterface<Row> {};

TEST_F(WindowBehaviourTest, CloseBoxHidesIntoTheTray) {
  RunWithSteps(RunProgram, {ShowPanel, ClearJournal, [] { user::ClickCloseBox(Panel()); },
                            [] {
                              EXPECT_FALSE(IsWindowVisible(Panel()));
                              ASSERT_EQ(winsim::TrayIcons().size(), 1u);
                              // Closed into the tray, the window is still there to come back.
                              user::DoubleClickTrayIcon();
                            },
                            [] { EXPECT_TRUE(IsWindowVisible(Panel())); }});
  EXPECT_SEQUENCE((std::vector<Entry>{kAdded, kHidden, kRemoved, kShown, kHidden, kDestroyed}), WindowsAndShell());
  EXPECT_SEQUENCE(std::vector<Entry>{}, DeviceAndSettings());
}

TEST_F(WindowBehaviourTest, CloseWhileInTheTrayChangesNothing) {
  RunWithSteps(RunProgram, {ClearJournal,
                            [] {
                              SendMessageA(Panel(), WM_SYSCOMMAND, SC_CLOSE, 0);
                              SendMessageA(Panel(), WM_CLOSE, 0, 0);
                            },
                            [] {
                              EXPECT_FALSE(IsWindowVisible(Panel()));
                              EXPECT_EQ(winsim::TrayIcons().size(), 1u);
                              // Nothing was added, shown or hidden so far.
                              EXPECT_SEQUENCE(std::vector<Entry>{}, WindowsAndShell());
                            }});
  EXPECT_SEQUENCE(std::vector<Entry>{}, DeviceAndSettings());
}

struct AboutRow {
  const char* name;
  UINT command;
  bool byEscape;
};
void PrintTo(const AboutRow& row, std::ostream* out) { *out << row.name; }

const AboutRow kAboutCommands[] = {
    {"command 16, OK", 16, false}, {"command 17, Escape", 17, true}, {"command 31, OK", 31, false}};

using AboutBoxTest = WindowBehaviourTableTest<AboutRow>;

// Commands 16 to 31 are the About item (the low four bits are the system's);
// the box's OK and Escape close only the box, and the panel is disabled while
// it is open.
TEST_P(AboutBoxTest, SystemCommands16To31OpenTheAboutBox) {
  const AboutRow& row = GetParam();
  RunWithSteps(RunProgram, {ShowPanel, ClearJournal, [&] { PostMessageA(Panel(), WM_SYSCOMMAND, row.command, 0); },
                            [&] {
                              HWND about = FindWindowA(nullptr, "About R412 PWM Control");
                              ASSERT_NE(about, nullptr);
                              EXPECT_TRUE(IsWindowVisible(about));
                              EXPECT_FALSE(IsWindowEnabled(Panel()));
                              if (row.byEscape) {
                                user::PressEscape(about);
                              } else {
                                user::Click(GetDlgItem(about, IDOK));
                              }
                            },
                            [] {
                              EXPECT_EQ(FindWindowA(nullptr, "About R412 PWM Control"), nullptr);
                              EXPECT_TRUE(IsWindowVisible(Panel()));
                              EXPECT_TRUE(IsWindowEnabled(Panel()));
                            }});
  EXPECT_SEQUENCE(std::vector<Entry>{}, DeviceAndSettings());
  // The box added nothing to the tray.
  EXPECT_SEQUENCE(std::vector<Entry>{}, winsim::GetJournal().Only({Kind::Shell}));
}

INSTANTIATE_TEST_SUITE_P(Commands, AboutBoxTest, ::testing::ValuesIn(kAboutCommands), RowName<AboutRow>);

TEST_F(WindowBehaviourTest, AboutItemFollowsASeparatorInTheSystemMenu) {
  RunWithSteps(RunProgram, {[] {
                 HMENU menu = GetSystemMenu(Panel(), FALSE);
                 int count = GetMenuItemCount(menu);
                 ASSERT_GE(count, 2);
                 EXPECT_EQ(GetMenuItemID(menu, count - 1), static_cast<UINT>(IDM_ABOUTBOX));
                 char text[64] = "";
                 GetMenuStringA(menu, count - 1, text, sizeof text, MF_BYPOSITION);
                 EXPECT_STREQ(text, "&About R412_PWM_Sample...");
                 EXPECT_TRUE(GetMenuState(menu, count - 2, MF_BYPOSITION) & MF_SEPARATOR);
               }});
}

struct IconRow {
  const char* name;
  int cxIcon, cyIcon;
  int x, y;  // where the icon is drawn
};
void PrintTo(const IconRow& row, std::ostream* out) { *out << row.name; }

const IconRow kIcons[] = {
    {"32 by 32", 32, 32, 176, 44},
    {"33 by 31", 33, 31, 175, 45},
    {"wider and taller than the window", 400, 200, -8, -39},
    {"one odd pixel wider and taller", 401, 121, -8, 0},
};

using MinimisedIconTest = WindowBehaviourTableTest<IconRow>;

// The minimised window shows the icon centred; the halves truncate toward
// zero, so a negative odd difference gives -8, not -9. The client area of the
// panel is 383 x 120.
TEST_P(MinimisedIconTest, MinimisedWindowPaintsTheCentredIcon) {
  const IconRow& row = GetParam();
  winsim::SetSystemMetric(SM_CXICON, row.cxIcon);
  winsim::SetSystemMetric(SM_CYICON, row.cyIcon);
  RunWithSteps(RunProgram, {ShowPanel, ClearJournal, [] {
                              RECT client;
                              GetClientRect(Panel(), &client);
                              ASSERT_EQ(client.right, 383);
                              ASSERT_EQ(client.bottom, 120);
                              ShowWindow(Panel(), SW_MINIMIZE);
                              UpdateWindow(Panel());
                            }});
  EXPECT_SEQUENCE(
      (std::vector<Entry>{{Kind::Paint, "DrawIcon", {"128", std::to_string(row.x), std::to_string(row.y)}, {}}}),
      winsim::GetJournal().Only({Kind::Paint}));
}

INSTANTIATE_TEST_SUITE_P(Sizes, MinimisedIconTest, ::testing::ValuesIn(kIcons), RowName<IconRow>);

TEST_F(WindowBehaviourTest, ShownWindowPaintsNoIcon) {
  RunWithSteps(RunProgram, {ShowPanel, ClearJournal, [] {
                              ASSERT_TRUE(IsWindowVisible(Panel()));
                              ASSERT_FALSE(IsIconic(Panel()));
                              InvalidateRect(Panel(), nullptr, TRUE);
                              UpdateWindow(Panel());
                            }});
  EXPECT_SEQUENCE(std::vector<Entry>{}, winsim::GetJournal().Only({Kind::Paint}));
}

TEST_F(WindowBehaviourTest, DragIconIsTheProgramIcon) {
  RunWithSteps(RunProgram, {[] {
                 auto icon = reinterpret_cast<HICON>(SendMessageA(Panel(), WM_QUERYDRAGICON, 0, 0));
                 EXPECT_EQ(winsim::IconResourceId(icon), 128);
               }});
}

// Resume sends the state as it stands, without reading the controls or
// saving; other power events send nothing.
TEST_F(WindowBehaviourTest, ResumeSendsTheCurrentStateOnce) {
  RunWithSteps(RunProgram, {ShowPanel, ClearJournal, [] { user::Click(Item(IDC_PWM_ENABLE)); }, ClearJournal,
                            [] {
                              user::PowerEvent(PBT_APMSUSPEND);
                              user::PowerEvent(PBT_APMRESUMESUSPEND);
                              user::PowerEvent(PBT_APMRESUMEAUTOMATIC);
                            }});
  EXPECT_SEQUENCE((std::vector<Entry>{Call(14, 0, 200, 37)}), DeviceAndSettings());
}

TEST_F(WindowBehaviourTest, ResumeWhileInTheTraySendsToo) {
  RunWithSteps(RunProgram, {ClearJournal, [] { user::PowerEvent(PBT_APMRESUMEAUTOMATIC); }});
  EXPECT_SEQUENCE((std::vector<Entry>{Call(14, 1, 200, 37)}), DeviceAndSettings());
}

struct EndingKey {
  const char* name;
  void (*press)(HWND dialog);
};
void PrintTo(const EndingKey& row, std::ostream* out) { *out << row.name; }

const EndingKey kEndingKeys[] = {{"Enter", user::PressEnter}, {"Escape", user::PressEscape}};

using EndingKeyTest = WindowBehaviourTableTest<EndingKey>;

// The program ends by itself on the key: it does not wait for input again.
TEST_P(EndingKeyTest, EnterAndEscapeEndTheProgramWithoutCallOrSave) {
  const EndingKey& row = GetParam();
  RunWithSteps(RunProgram, {ShowPanel, ClearJournal, [&] { row.press(Panel()); }}, Ending::ByItself);
  EXPECT_SEQUENCE(std::vector<Entry>{}, DeviceAndSettings());
  // Ended while shown: hidden and destroyed, with no tray icon to remove.
  EXPECT_SEQUENCE((std::vector<Entry>{kHidden, kDestroyed}), WindowsAndShell());
  EXPECT_TRUE(winsim::TrayIcons().empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, EndingKeyTest, ::testing::ValuesIn(kEndingKeys), RowName<EndingKey>);

// Typing stops at five characters and no stored value gives more; only
// another program setting the box's text can.
TEST_F(WindowBehaviourTest, EnterIsRefusedWhileTheBoxHoldsMoreThanFiveCharacters) {
  StoreSettings({6, 0, 1234, 37});
  RunWithSteps(
      RunProgram,
      {ShowPanel, [] { SendMessageA(Item(IDC_CUSTOM_FREQ), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("123456")); },
       ClearJournal, [] { user::PressEnter(Panel()); },
       [] {
         EXPECT_TRUE(IsWindowVisible(Panel()));
         EXPECT_EQ(GetFocus(), Item(IDC_CUSTOM_FREQ));
         user::PressEscape(Panel());
       }},
      Ending::ByItself);
  EXPECT_EQ(winsim::GetJournal().Only({Kind::MessageBox}).size(), 1u);
  EXPECT_SEQUENCE(std::vector<Entry>{}, DeviceAndSettings());
}

struct StrayKeysRow {
  const char* name;
  std::vector<Step> menu;  // the tray menu, which makes the hidden panel the foreground window
  std::vector<UINT> keys;  // typed on the keyboard once the menu has closed
};
void PrintTo(const StrayKeysRow& row, std::ostream* out) { *out << row.name; }

void RightClickAndDismiss() {
  user::DismissMenu();
  user::RightClickTrayIcon();
}

void RightClickAndChoose75() {
  user::ChooseMenuItem(ID_TRAY_DUTYCYCLE75);
  user::RightClickTrayIcon();
}

const std::vector<UINT> kStrayKeys = {VK_RIGHT, VK_UP, VK_TAB, '7', VK_SPACE, VK_ESCAPE, VK_RETURN};

const StrayKeysRow kStrayKeyRows[] = {
    {"the menu closed without a choice", {RightClickAndDismiss}, kStrayKeys},
    {"a preset chosen from the menu", {RightClickAndChoose75}, kStrayKeys},
    {"Escape alone", {RightClickAndDismiss}, {VK_ESCAPE}},
    {"Enter alone", {RightClickAndDismiss}, {VK_RETURN}},
    {"arrows only", {RightClickAndDismiss}, {VK_LEFT, VK_RIGHT, VK_DOWN, VK_UP, VK_HOME, VK_END}},
    {"two menus", {RightClickAndDismiss, RightClickAndChoose75}, kStrayKeys},
};

using StrayKeysTest = WindowBehaviourTableTest<StrayKeysRow>;

// A right-click on the icon leaves the hidden panel the foreground window when
// the menu closes, with the focus on one of its controls. Keys typed then
// reach nothing: nothing is sent, saved or ended, the panel stays hidden. Once
// it is shown again it takes keys as before: Escape ends the program.
TEST_P(StrayKeysTest, KeysTypedWhileHiddenReachNothing) {
  const StrayKeysRow& row = GetParam();
  std::vector<Step> steps = row.menu;
  steps.push_back([&] {
    ASSERT_EQ(Panel(), GetForegroundWindow());
    ASSERT_TRUE(IsChild(Panel(), GetFocus()));
    ASSERT_FALSE(IsWindowVisible(Panel()));
    ClearJournal();
    user::PressKeys(row.keys);
  });
  steps.push_back([] {
    EXPECT_FALSE(IsWindowVisible(Panel()));
    EXPECT_SEQUENCE(std::vector<Entry>{}, DeviceAndSettings());
    EXPECT_SEQUENCE(std::vector<Entry>{}, WindowsAndShell());
    EXPECT_SEQUENCE(std::vector<Entry>{}, winsim::GetJournal().Only({Kind::Menu, Kind::MessageBox}));
  });
  steps.push_back(ShowPanel);
  steps.push_back([] { user::PressKeys({VK_ESCAPE}); });
  RunWithSteps(RunProgram, steps, Ending::ByItself);
  EXPECT_FALSE(IsWindow(Panel()));
}

INSTANTIATE_TEST_SUITE_P(Keys, StrayKeysTest, ::testing::ValuesIn(kStrayKeyRows), RowName<StrayKeysRow>);

// Shown, the panel takes keys from the keyboard as before: Right from the
// focused "0%" button checks "25%", which sends and saves.
TEST_F(WindowBehaviourTest, KeysReachTheShownPanel) {
  RunWithSteps(RunProgram, {ShowPanel, ClearJournal,
                            [] {
                              ASSERT_EQ(Item(IDC_DUTY_0), GetFocus());
                              user::PressKeys({VK_RIGHT});
                            },
                            [] { EXPECT_TRUE(Checked(IDC_DUTY_25)); }});
  EXPECT_SEQUENCE((std::vector<Entry>{Call(14, 1, 200, 25), Save(6, 7, 200, 25)}), DeviceAndSettings());
}

Entry ShellEvent(const char* what, int icons, const char* fate) {
  return {Kind::Shell, what, {std::to_string(icons) + (icons == 1 ? " icon " : " icons ") + fate}, {}};
}
const Entry kNotAdded = TrayCall("NIM_ADD", false);
const Entry kModified = TrayCall("NIM_MODIFY", true);
const Entry kNotModified = TrayCall("NIM_MODIFY", false);

void Restart() { user::ShellRestarts(); }
void RestartRefusingTheIcon() { user::ShellRestarts(true); }
void ScaleChange() { user::DisplayScaleChanges(); }

struct ShellRestartRow {
  const char* name;
  std::vector<Step> before;
  Step shellEvent;
  std::vector<Entry> expected;  // windows and shell
  bool shown;
};
void PrintTo(const ShellRestartRow& row, std::ostream* out) { *out << row.name; }

const ShellRestartRow kShellRestarts[] = {
    {"in the tray", {}, Restart, {ShellEvent("restarted", 1, "gone"), kAdded}, false},
    {"in the tray, the add refused",
     {},
     RestartRefusingTheIcon,
     {ShellEvent("restarted", 1, "gone"), kNotAdded, kNotModified, kShown},
     true},
    {"in the tray, a new display scale: the icon kept",
     {},
     ScaleChange,
     {ShellEvent("taskbar re-created", 1, "kept"), kNotAdded, kModified},
     false},
    {"shown", {ShowPanel}, Restart, {ShellEvent("restarted", 0, "gone")}, true},
    {"shown, a new display scale", {ShowPanel}, ScaleChange, {ShellEvent("taskbar re-created", 0, "kept")}, true},
    {"shown again after the tray",
     {ShowPanel, [] { user::ClickCloseBox(Panel()); }, ShowPanel},
     Restart,
     {ShellEvent("restarted", 0, "gone")},
     true},
};

using ShellRestartTest = WindowBehaviourTableTest<ShellRestartRow>;

// A new taskbar has none of the old one's icons, or, made for a new display
// scale, still has them. In the tray, the panel puts its icon back or keeps
// it; refused, it shows itself rather than stay hidden with no icon to bring
// it back. Shown, nothing changes. No device call, no save.
TEST_P(ShellRestartTest, IconComesBackOrThePanelShows) {
  const ShellRestartRow& row = GetParam();
  std::vector<Step> steps = row.before;
  steps.push_back(ClearJournal);
  steps.push_back(row.shellEvent);
  steps.push_back([&] {
    EXPECT_SEQUENCE(row.expected, WindowsAndShell());
    EXPECT_EQ(row.shown, IsWindowVisible(Panel()) != FALSE);
    EXPECT_EQ(row.shown ? 0u : 1u, winsim::TrayIcons().size());
    EXPECT_SEQUENCE(std::vector<Entry>{}, DeviceAndSettings());
    // Either way the user can reach the panel: by the icon, or it is shown.
    if (!row.shown) user::DoubleClickTrayIcon();
  });
  steps.push_back([] {
    EXPECT_TRUE(IsWindowVisible(Panel()));
    // The close box puts it into the tray again, also after a refused add.
    user::ClickCloseBox(Panel());
  });
  steps.push_back([] {
    EXPECT_FALSE(IsWindowVisible(Panel()));
    EXPECT_EQ(1u, winsim::TrayIcons().size());
  });
  RunWithSteps(RunProgram, steps);
}

INSTANTIATE_TEST_SUITE_P(Restarts, ShellRestartTest, ::testing::ValuesIn(kShellRestarts), RowName<ShellRestartRow>);

// Ended while in the tray, the window takes its icon with it.
TEST_F(WindowBehaviourTest, DestructionInTheTrayRemovesTheIcon) {
  RunWithSteps(RunProgram, {ClearJournal, [] { PostMessageA(Panel(), WM_COMMAND, IDCANCEL, 0); }}, Ending::ByItself);
  EXPECT_SEQUENCE((std::vector<Entry>{kDestroyed, kRemoved}), WindowsAndShell());
  EXPECT_TRUE(winsim::TrayIcons().empty());
}

}  // namespace
}  // namespace program_test
