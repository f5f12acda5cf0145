// Shown and In tray: the minimise command, the left double-click on the icon,
// the popup menu on a right click, and the window's destruction in each state.
#include <algorithm>

#include "resource.h"
#include "tray_fixture.h"

namespace {

using winsim::Entry;

enum class Act {
  Minimise,       // the minimise command, posted
  DoubleClick,    // the shell's left double-click callback for icon 1
  FailShell,      // the next Shell_NotifyIconA fails
  KeepOutOfTray,  // m_bMinimizeToTray cleared
};

std::vector<std::function<void()>> Steps(TrayTestDialog& dialog, const std::vector<Act>& acts) {
  std::vector<std::function<void()>> steps;
  for (Act act : acts) {
    steps.push_back([&dialog, act] {
      switch (act) {
        case Act::Minimise: Minimise(dialog); break;
        case Act::DoubleClick: Notify(dialog, 1, WM_LBUTTONDBLCLK); break;
        case Act::FailShell: winsim::FailNextShellNotifyIcon(); break;
        case Act::KeepOutOfTray: dialog.m_bMinimizeToTray = FALSE; break;
      }
    });
  }
  return steps;
}

struct Transition {
  const char* name;
  std::vector<Act> acts;
  std::vector<Entry> expected;
  bool visible;
  bool inTray;
  bool iconic;
};

const Transition kTransitions[] = {
    {"minimise while shown", {Act::Minimise}, {Shell("NIM_ADD", true), Window("hidden")}, false, true, false},
    {"second minimise in the tray",
     {Act::Minimise, Act::Minimise},
     {Shell("NIM_ADD", true), Window("hidden")},
     false,
     true,
     false},
    {"NIM_ADD fails", {Act::FailShell, Act::Minimise}, {Shell("NIM_ADD", false)}, true, false, false},
    {"the minimise after a failed NIM_ADD tries again",
     {Act::FailShell, Act::Minimise, Act::Minimise},
     {Shell("NIM_ADD", false), Shell("NIM_ADD", true), Window("hidden")},
     false,
     true,
     false},
    {"double-click in the tray",
     {Act::Minimise, Act::DoubleClick},
     {Shell("NIM_ADD", true), Window("hidden"), Shell("NIM_DELETE", true), Window("shown")},
     true,
     false,
     false},
    {"NIM_DELETE fails",
     {Act::Minimise, Act::FailShell, Act::DoubleClick},
     {Shell("NIM_ADD", true), Window("hidden"), Shell("NIM_DELETE", false)},
     false,
     true,
     false},
    {"the double-click after a failed NIM_DELETE tries again",
     {Act::Minimise, Act::FailShell, Act::DoubleClick, Act::DoubleClick},
     {Shell("NIM_ADD", true), Window("hidden"), Shell("NIM_DELETE", false), Shell("NIM_DELETE", true), Window("shown")},
     true,
     false,
     false},
    {"double-click while shown", {Act::DoubleClick}, {}, true, false, false},
    {"minimise without minimise-to-tray",
     {Act::KeepOutOfTray, Act::Minimise},
     {Window("minimized")},
     true,
     false,
     true},
    {"double-click in the tray without minimise-to-tray",
     {Act::Minimise, Act::KeepOutOfTray, Act::DoubleClick},
     {Shell("NIM_ADD", true), Window("hidden")},
     false,
     true,
     false},
};

TEST_F(TrayTest, MinimiseAndDoubleClickMoveBetweenShownAndTray) {
  for (const Transition& row : kTransitions) {
    SCOPED_TRACE(row.name);
    SetUp();
    TrayTestDialog dialog;
    std::vector<Entry> seen;
    bool visible = false, inTray = false, iconic = false;
    size_t icons = 0;
    std::vector<std::function<void()>> steps = Steps(dialog, row.acts);
    steps.push_back([&] {
      seen = Seen();
      visible = dialog.IsWindowVisible();
      iconic = dialog.IsIconic();
      inTray = dialog.m_bInTray;
      icons = winsim::TrayIcons().size();
    });

    Run(dialog, steps);

    EXPECT_SEQUENCE(row.expected, seen);
    EXPECT_EQ(row.visible, visible);
    EXPECT_EQ(row.inTray, inTray);
    EXPECT_EQ(row.iconic, iconic);
    EXPECT_EQ(row.inTray ? 1u : 0u, icons);
  }
}

// Only the minimise command, with any of the low four bits, goes to the tray;
// every other system command gets the default processing.
TEST_F(TrayTest, OnlyTheMinimiseCommandGoesToTheTray) {
  std::vector<std::pair<UINT, bool>> commands = {{SC_MAXIMIZE, false}, {SC_CLOSE, false}, {SC_RESTORE, false}};
  for (UINT low = 0; low < 16; ++low) commands.push_back({SC_MINIMIZE + low, true});
  for (const auto& [command, toTray] : commands) {
    SCOPED_TRACE(::testing::Message() << "system command 0x" << std::hex << command);
    SetUp();
    TrayTestDialog dialog;
    std::vector<std::string> log;
    std::vector<Entry> shell;
    Run(dialog, {[&] {
          ::SendMessageA(dialog.m_hWnd, WM_SYSCOMMAND, command, 0);
          log = dialog.m_log;
          shell = winsim::GetJournal().Only({winsim::Kind::Shell});
        }});

    bool reachedDefault = std::count(log.begin(), log.end(), DefaultSysCommand(command)) == 1;
    EXPECT_EQ(!toTray, reachedDefault);
    EXPECT_SEQUENCE(toTray ? std::vector<Entry>{Shell("NIM_ADD", true)} : std::vector<Entry>{}, shell);
  }
}

struct Ending {
  const char* name;
  std::vector<Act> acts;
  std::vector<Entry> shell;  // from the first act to the destroyed window
};

const Ending kEndings[] = {
    {"shown", {}, {}},
    {"in the tray", {Act::Minimise}, {Shell("NIM_ADD", true), Shell("NIM_DELETE", true)}},
    {"shown again by a double-click",
     {Act::Minimise, Act::DoubleClick},
     {Shell("NIM_ADD", true), Shell("NIM_DELETE", true)}},
    {"in the tray after a failed NIM_DELETE",
     {Act::Minimise, Act::FailShell, Act::DoubleClick},
     {Shell("NIM_ADD", true), Shell("NIM_DELETE", false), Shell("NIM_DELETE", true)}},
    {"shown after a failed NIM_ADD", {Act::FailShell, Act::Minimise}, {Shell("NIM_ADD", false)}},
};

// Destroying the window removes the icon exactly when it is in the tray.
TEST_F(TrayTest, DestructionRemovesTheIconOnlyFromTheTray) {
  for (const Ending& row : kEndings) {
    SCOPED_TRACE(row.name);
    SetUp();
    TrayTestDialog dialog;

    Run(dialog, Steps(dialog, row.acts));

    EXPECT_EQ(nullptr, dialog.m_hWnd);
    EXPECT_SEQUENCE(row.shell, winsim::GetJournal().Only({winsim::Kind::Shell}));
    EXPECT_TRUE(winsim::TrayIcons().empty());
  }
}

struct Popup {
  const char* name;
  bool inTray;
  LPARAM message;
  UINT choice;  // 0: closed without a choice
};

const Popup kPopups[] = {
    {"right button in the tray, an item chosen", true, WM_RBUTTONDOWN, ID_TRAY_DUTYCYCLE75},
    {"context menu in the tray, dismissed", true, WM_CONTEXTMENU, 0},
    {"right button while shown, dismissed", false, WM_RBUTTONDOWN, 0},
    {"context menu while shown, an item chosen", false, WM_CONTEXTMENU, ID_TRAY_DUTYCYCLE0},
};

// The dialog comes to the foreground and the first popup of the tray menu
// opens at the cursor; the choice arrives as WM_COMMAND, and WM_NULL is posted
// after the menu closes. Neither the window nor the tray state changes.
TEST_F(TrayTest, RightClickOpensTheTrayMenuAtTheCursor) {
  for (const Popup& row : kPopups) {
    SCOPED_TRACE(row.name);
    SetUp();
    TrayTestDialog dialog;
    ASSERT_TRUE(dialog.SetTrayMenu(IDR_TRAY_MENU));
    std::vector<std::string> logWhileSent, log;
    std::vector<Entry> seen;
    bool visible = false, inTray = false;
    std::vector<std::function<void()>> steps;
    if (row.inTray) steps.push_back([&] { Minimise(dialog); });
    steps.push_back([&] {
      winsim::GetJournal().Clear();
      dialog.m_log.clear();
      winsim::user::MoveCursor(640, 470);
      if (row.choice) {
        winsim::user::ChooseMenuItem(row.choice);
      } else {
        winsim::user::DismissMenu();
      }
      Notify(dialog, 1, row.message);
      logWhileSent = dialog.m_log;
    });
    steps.push_back([&] {
      log = dialog.m_log;
      seen = Seen();
      visible = dialog.IsWindowVisible();
      inTray = dialog.m_bInTray;
    });

    Run(dialog, steps);

    std::string closed =
        row.choice ? "popup menu closed: chose " + std::to_string(row.choice) : "popup menu closed without a choice";
    EXPECT_SEQUENCE(
        (std::vector<Entry>{Window("brought to the foreground"), Menu("popup menu opened at 640,470"), Menu(closed)}),
        seen);
    std::vector<std::string> expected = {kExchange, Operation("OnTrayRButtonDown", 640, 470)};
    EXPECT_EQ(expected, logWhileSent);
    if (row.choice) expected.push_back(Command(row.choice));
    expected.push_back(kNull);
    EXPECT_EQ(expected, log);
    EXPECT_EQ(!row.inTray, visible);
    EXPECT_EQ(row.inTray, inTray);
  }
}

// Our choice: without a tray menu there is nothing to show, and nothing happens.
TEST_F(TrayTest, RightClickWithoutATrayMenuDoesNothing) {
  TrayTestDialog dialog;
  std::vector<Entry> seen;
  std::vector<std::string> log;
  Run(dialog, {[&] { Minimise(dialog); },
               [&] {
                 winsim::GetJournal().Clear();
                 dialog.m_log.clear();
                 winsim::user::MoveCursor(10, 20);
                 Notify(dialog, 1, WM_RBUTTONDOWN);
                 Notify(dialog, 1, WM_CONTEXTMENU);
               },
               [&] {
                 seen = Seen();
                 log = dialog.m_log;
               }});

  EXPECT_SEQUENCE(std::vector<Entry>{}, seen);
  EXPECT_EQ((std::vector<std::string>{kExchange, Operation("OnTrayRButtonDown", 10, 20), kExchange,
                                      Operation("OnTrayRButtonDown", 10, 20)}),
            log);
}

}  // namespace
