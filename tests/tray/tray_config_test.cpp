// The notification-icon record: what the constructor and window creation put
// into it, what SetTrayIcon, SetTrayTip and SetTrayMenu add, what
// ModifyTrayIcon changes while the window is shown, and the same record added
// again after a shell restart.
#include <cstring>
#include <string>

#include "resource.h"
#include "tray_fixture.h"

namespace {

using winsim::Entry;

HICON ProgramIcon() { return ::LoadIconW(GetModuleHandleA(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME)); }

std::string Tip(const NOTIFYICONDATAA& nid) { return std::string(nid.szTip, strnlen(nid.szTip, sizeof nid.szTip)); }

// The control panel's configuration, as its initialisation makes it: the
// record holds the window, icon 1, the callback message and the three flags
// before the first NIM_ADD, and the icon the shell shows is made from it.
TEST_F(TrayTest, ConfiguredRecordBeforeTheFirstAdd) {
  TrayTestDialog dialog;
  EXPECT_EQ(sizeof(NOTIFYICONDATAA), dialog.m_nid.cbSize);
  EXPECT_EQ(nullptr, dialog.m_nid.hWnd);
  EXPECT_EQ(1u, dialog.m_nid.uID);
  EXPECT_EQ(UINT(NIF_MESSAGE), dialog.m_nid.uFlags);
  EXPECT_EQ(1025u, dialog.m_nid.uCallbackMessage);
  EXPECT_EQ(nullptr, dialog.m_nid.hIcon);
  EXPECT_EQ("", Tip(dialog.m_nid));

  dialog.m_onInit = [](TrayTestDialog& d) {
    d.SetTrayIcon(ProgramIcon());
    d.SetTrayTip("PWM Controller");
    d.SetTrayMenu(IDR_TRAY_MENU);
  };
  NOTIFYICONDATAA before{};
  HWND window = nullptr;
  std::vector<winsim::TrayIcon> icons;
  Run(dialog, {[&] {
                 before = dialog.m_nid;
                 window = dialog.m_hWnd;
                 Minimise(dialog);
               },
               [&] { icons = winsim::TrayIcons(); }});

  EXPECT_EQ(sizeof(NOTIFYICONDATAA), before.cbSize);
  EXPECT_EQ(window, before.hWnd);
  EXPECT_EQ(1u, before.uID);
  EXPECT_EQ(UINT(NIF_MESSAGE | NIF_ICON | NIF_TIP), before.uFlags);
  EXPECT_EQ(1025u, before.uCallbackMessage);
  EXPECT_EQ(IDR_MAINFRAME, winsim::IconResourceId(before.hIcon));
  EXPECT_EQ("PWM Controller", Tip(before));
  ASSERT_EQ(1u, icons.size());
  EXPECT_EQ(window, icons[0].hwnd);
  EXPECT_EQ(1u, icons[0].id);
  EXPECT_EQ(1025u, icons[0].callbackMessage);
  EXPECT_EQ(IDR_MAINFRAME, winsim::IconResourceId(icons[0].icon));
  EXPECT_EQ("PWM Controller", icons[0].tip);
}

// The program runs elevated and the shell does not: the window lets the
// shell's "TaskbarCreated" through the message filter from its creation on,
// and after a shell restart the icon is added again from the same record.
TEST_F(TrayTest, ShellRestartAddsTheSameIconAgain) {
  TrayTestDialog dialog;
  dialog.m_onInit = [](TrayTestDialog& d) {
    d.SetTrayIcon(ProgramIcon());
    d.SetTrayTip("PWM Controller");
  };
  const UINT taskbarCreated = RegisterWindowMessageA("TaskbarCreated");
  EXPECT_EQ(taskbarCreated, CTrayDialog::WM_TASKBARCREATED);
  bool letThrough = false;
  std::vector<winsim::TrayIcon> before, after;
  Run(dialog, {[&] {
                 letThrough = winsim::LetsThrough(dialog.m_hWnd, taskbarCreated);
                 Minimise(dialog);
               },
               [&] {
                 before = winsim::TrayIcons();
                 winsim::user::ShellRestarts();
                 EXPECT_TRUE(winsim::TrayIcons().empty());
               },
               [&] { after = winsim::TrayIcons(); }});

  EXPECT_TRUE(letThrough);
  ASSERT_EQ(1u, before.size());
  ASSERT_EQ(1u, after.size());
  EXPECT_EQ(before[0].hwnd, after[0].hwnd);
  EXPECT_EQ(before[0].id, after[0].id);
  EXPECT_EQ(before[0].flags, after[0].flags);
  EXPECT_EQ(before[0].callbackMessage, after[0].callbackMessage);
  EXPECT_EQ(before[0].icon, after[0].icon);
  EXPECT_EQ(before[0].tip, after[0].tip);
}

HICON OffIcon() { return ::LoadIconW(GetModuleHandleA(nullptr), MAKEINTRESOURCEW(IDI_PWM_OFF)); }

// A change of icon and tip goes into the record at any time; while the
// window is shown the shell hears nothing, and the next add shows the record
// (tray_update_test.cpp: how changes reach the shell in the tray).
TEST_F(TrayTest, ChangeWhileShownGoesIntoTheRecordForTheNextAdd) {
  TrayTestDialog dialog;
  dialog.m_onInit = [](TrayTestDialog& d) {
    d.SetTrayIcon(ProgramIcon());
    d.SetTrayTip("PWM Controller");
  };
  std::vector<winsim::TrayIcon> added;
  std::vector<Entry> shown;
  Run(dialog, {[&] {
                 dialog.ModifyTrayIcon(OffIcon(), "shown");
                 EXPECT_EQ(OffIcon(), dialog.m_nid.hIcon);
                 EXPECT_EQ("shown", Tip(dialog.m_nid));
                 // Null parts stay as they were.
                 dialog.ModifyTrayIcon(nullptr, nullptr);
                 EXPECT_EQ(OffIcon(), dialog.m_nid.hIcon);
                 EXPECT_EQ("shown", Tip(dialog.m_nid));
                 Minimise(dialog);
               },
               [&] {
                 shown = Seen();
                 added = winsim::TrayIcons();
               }});
  EXPECT_SEQUENCE((std::vector<Entry>{Shell("NIM_ADD", true), Window("hidden")}), shown);
  ASSERT_EQ(1u, added.size());
  EXPECT_EQ(IDI_PWM_OFF, winsim::IconResourceId(added[0].icon));
  EXPECT_EQ("shown", added[0].tip);
  EXPECT_EQ(UINT(NIF_MESSAGE | NIF_ICON | NIF_TIP), added[0].flags);
}

TEST_F(TrayTest, NullIconChangesNothing) {
  TrayTestDialog dialog;
  dialog.SetTrayIcon(nullptr);
  EXPECT_EQ(UINT(NIF_MESSAGE), dialog.m_nid.uFlags);
  EXPECT_EQ(nullptr, dialog.m_nid.hIcon);

  HICON icon = ProgramIcon();
  ASSERT_NE(nullptr, icon);
  dialog.SetTrayIcon(icon);
  dialog.SetTrayIcon(nullptr);
  EXPECT_EQ(UINT(NIF_MESSAGE | NIF_ICON), dialog.m_nid.uFlags);
  EXPECT_EQ(icon, dialog.m_nid.hIcon);
}

struct TipRow {
  const char* name;
  size_t length;
};
void PrintTo(const TipRow& row, std::ostream* out) { *out << row.name; }

const TipRow kTips[] = {
    {"empty", 0}, {"14 characters", 14}, {"127 characters", 127}, {"128 characters", 128}, {"200 characters", 200},
};

using TipTest = TrayTableTest<TipRow>;

// Our choice: a tip longer than the record's 127 characters is cut there.
TEST_P(TipTest, TipIsCutAtTheRecordsLength) {
  std::string text;
  for (size_t i = 0; i < GetParam().length; ++i) text += static_cast<char>('a' + i % 26);
  TrayTestDialog dialog;

  dialog.SetTrayTip(text.c_str());

  EXPECT_EQ(text.substr(0, 127), Tip(dialog.m_nid));
  EXPECT_EQ(UINT(NIF_MESSAGE | NIF_TIP), dialog.m_nid.uFlags);
}

INSTANTIATE_TEST_SUITE_P(Lengths, TipTest, ::testing::ValuesIn(kTips), RowName<TipRow>);

TEST_F(TrayTest, NullTipIsIgnored) {
  TrayTestDialog dialog;
  dialog.SetTrayTip(nullptr);
  EXPECT_EQ(UINT(NIF_MESSAGE), dialog.m_nid.uFlags);

  dialog.SetTrayTip("PWM Controller");
  dialog.SetTrayTip(nullptr);
  EXPECT_EQ("PWM Controller", Tip(dialog.m_nid));
  EXPECT_EQ(UINT(NIF_MESSAGE | NIF_TIP), dialog.m_nid.uFlags);
}

TEST_F(TrayTest, TrayMenuLoadsFromTheProgramsResources) {
  TrayTestDialog dialog;
  EXPECT_NE(FALSE, dialog.SetTrayMenu(IDR_TRAY_MENU));
  ASSERT_NE(nullptr, dialog.m_trayMenu.GetSubMenu(0));
  EXPECT_EQ(11, GetMenuItemCount(dialog.m_trayMenu.GetSubMenu(0)->m_hMenu));

  TrayTestDialog other;  // the program has no menu 999
  EXPECT_EQ(FALSE, other.SetTrayMenu(999));
  EXPECT_EQ(nullptr, other.m_trayMenu.GetSafeHmenu());
}

}  // namespace
