// Window behaviour: the close box hides into the tray, the About box, the
// minimised window's icon, resume from sleep, and how the program ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program.h"
#include "pwm_dlg.h"
#include "sequence.h"
#include "winsim/environment.h"
#include "winsim/user.h"

namespace program_test {
namespace {

using winsim::Entry;
using winsim::Kind;
namespace user = winsim::user;

const Entry kHidden{Kind::Window, "\"R412 PWM Control\" hidden"};
const Entry kAdded{Kind::Shell, "Shell_NotifyIconA NIM_ADD id 1 -> 1"};
const Entry kRemoved{Kind::Shell, "Shell_NotifyIconA NIM_DELETE id 1 -> 1"};

std::vector<Entry> WindowsAndShell() { return winsim::GetJournal().Only({Kind::Window, Kind::Shell}); }

class WindowBehaviourTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    StoreSettings(6, 7, 200, 37);
  }
};

TEST_F(WindowBehaviourTest, CloseBoxHidesIntoTheTray) {
  ShowPanelThenClearJournal();
  Then([] { user::ClickCloseBox(Panel()); });
  Then([] {
    EXPECT_FALSE(IsWindowVisible(Panel()));
    ASSERT_EQ(winsim::TrayIcons().size(), 1u);
    // Closed into the tray, the window is still there to come back.
    user::DoubleClickTrayIcon();
  });
  Then([] { EXPECT_TRUE(IsWindowVisible(Panel())); });
  RunProgram();
  EXPECT_SEQUENCE((std::vector<Entry>{kAdded,
                                      kHidden,
                                      kRemoved,
                                      {Kind::Window, "\"R412 PWM Control\" shown"},
                                      kHidden,
                                      {Kind::Window, "\"R412 PWM Control\" destroyed"}}),
                  WindowsAndShell());
  EXPECT_TRUE(DeviceAndSettings().empty());
}

TEST_F(WindowBehaviourTest, CloseWhileInTheTrayChangesNothing) {
  ClearJournal();
  Then([] {
    SendMessageA(Panel(), WM_SYSCOMMAND, SC_CLOSE, 0);
    SendMessageA(Panel(), WM_CLOSE, 0, 0);
  });
  Then([] {
    EXPECT_FALSE(IsWindowVisible(Panel()));
    EXPECT_EQ(winsim::TrayIcons().size(), 1u);
    // Nothing was added, shown or hidden so far.
    EXPECT_TRUE(WindowsAndShell().empty());
  });
  RunProgram();
  EXPECT_TRUE(DeviceAndSettings().empty());
}

// Commands 16 to 31 are the About item (the low four bits are the system's);
// the box's OK and Escape close only the box, and the panel is disabled while
// it is open.
TEST_F(WindowBehaviourTest, SystemCommands16To31OpenTheAboutBox) {
  struct Row {
    UINT command;
    bool byEscape;
  };
  const Row rows[] = {{16, false}, {17, true}, {31, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE("command " + std::to_string(row.command));
    winsim::Reset();
    SetUp();
    ShowPanelThenClearJournal();
    Then([&] { PostMessageA(Panel(), WM_SYSCOMMAND, row.command, 0); });
    Then([&] {
      HWND about = FindWindowA(nullptr, "About R412 PWM Control");
      ASSERT_NE(about, nullptr);
      EXPECT_TRUE(IsWindowVisible(about));
      EXPECT_FALSE(IsWindowEnabled(Panel()));
      if (row.byEscape) {
        user::PressEscape(about);
      } else {
        user::Click(GetDlgItem(about, IDOK));
      }
    });
    Then([] {
      EXPECT_EQ(FindWindowA(nullptr, "About R412 PWM Control"), nullptr);
      EXPECT_TRUE(IsWindowVisible(Panel()));
      EXPECT_TRUE(IsWindowEnabled(Panel()));
    });
    RunProgram();
    EXPECT_TRUE(DeviceAndSettings().empty());
    // The box added nothing to the tray.
    EXPECT_TRUE(winsim::GetJournal().Only({Kind::Shell}).empty());
  }
}

TEST_F(WindowBehaviourTest, AboutItemFollowsASeparatorInTheSystemMenu) {
  Then([] {
    HMENU menu = GetSystemMenu(Panel(), FALSE);
    int count = GetMenuItemCount(menu);
    ASSERT_GE(count, 2);
    EXPECT_EQ(GetMenuItemID(menu, count - 1), static_cast<UINT>(IDM_ABOUTBOX));
    char text[64] = "";
    GetMenuStringA(menu, count - 1, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&About R412_PWM_Sample...");
    EXPECT_TRUE(GetMenuState(menu, count - 2, MF_BYPOSITION) & MF_SEPARATOR);
  });
  RunProgram();
}

// The minimised window shows the icon centred; the halves truncate toward
// zero, so a negative odd difference gives -8, not -9. The client area of the
// panel is 383 x 120.
TEST_F(WindowBehaviourTest, MinimisedWindowPaintsTheCentredIcon) {
  struct Row {
    int cxIcon, cyIcon;
    const char* drawn;
  };
  const Row rows[] = {
      {32, 32, "DrawIcon 128 at 176,44"},
      {33, 31, "DrawIcon 128 at 175,45"},
      {400, 200, "DrawIcon 128 at -8,-39"},
      {401, 121, "DrawIcon 128 at -8,0"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.drawn);
    winsim::Reset();
    SetUp();
    winsim::SetSystemMetric(SM_CXICON, row.cxIcon);
    winsim::SetSystemMetric(SM_CYICON, row.cyIcon);
    ShowPanelThenClearJournal();
    Then([] {
      RECT client;
      GetClientRect(Panel(), &client);
      ASSERT_EQ(client.right, 383);
      ASSERT_EQ(client.bottom, 120);
      ShowWindow(Panel(), SW_MINIMIZE);
      UpdateWindow(Panel());
    });
    RunProgram();
    EXPECT_SEQUENCE((std::vector<Entry>{{Kind::Paint, row.drawn}}), winsim::GetJournal().Only({Kind::Paint}));
  }
}

TEST_F(WindowBehaviourTest, ShownWindowPaintsNoIcon) {
  ShowPanelThenClearJournal();
  Then([] {
    InvalidateRect(Panel(), nullptr, TRUE);
    UpdateWindow(Panel());
  });
  RunProgram();
  EXPECT_TRUE(winsim::GetJournal().Only({Kind::Paint}).empty());
}

TEST_F(WindowBehaviourTest, DragIconIsTheProgramIcon) {
  Then([] {
    auto icon = reinterpret_cast<HICON>(SendMessageA(Panel(), WM_QUERYDRAGICON, 0, 0));
    EXPECT_EQ(winsim::IconResourceId(icon), 128);
  });
  RunProgram();
}

// Resume sends the state as it stands, without reading the controls or
// saving; other power events send nothing.
TEST_F(WindowBehaviourTest, ResumeSendsTheCurrentStateOnce) {
  ShowPanelThenClearJournal();
  Then([] { user::Click(Item(IDC_PWM_ENABLE)); });
  ClearJournal();
  Then([] {
    user::PowerEvent(PBT_APMSUSPEND);
    user::PowerEvent(PBT_APMRESUMESUSPEND);
    user::PowerEvent(PBT_APMRESUMEAUTOMATIC);
  });
  RunProgram();
  EXPECT_SEQUENCE((std::vector<Entry>{Call(14, 0, 200, 37)}), DeviceAndSettings());
}

TEST_F(WindowBehaviourTest, ResumeWhileInTheTraySendsToo) {
  ClearJournal();
  Then([] { user::PowerEvent(PBT_APMRESUMEAUTOMATIC); });
  RunProgram();
  EXPECT_SEQUENCE((std::vector<Entry>{Call(14, 1, 200, 37)}), DeviceAndSettings());
}

TEST_F(WindowBehaviourTest, EnterAndEscapeEndTheProgramWithoutCallOrSave) {
  for (bool enter : {true, false}) {
    SCOPED_TRACE(enter ? "Enter" : "Escape");
    winsim::Reset();
    SetUp();
    ShowPanelThenClearJournal();
    Then([&] {
      if (enter) {
        user::PressEnter(Panel());
      } else {
        user::PressEscape(Panel());
      }
    });
    // A step left over means the dialog did not end.
    Then([] { ADD_FAILURE() << "the program is still running"; });
    RunProgram();
    EXPECT_TRUE(DeviceAndSettings().empty());
    // Ended while shown: hidden and destroyed, with no tray icon to remove.
    EXPECT_SEQUENCE((std::vector<Entry>{kHidden, {Kind::Window, "\"R412 PWM Control\" destroyed"}}), WindowsAndShell());
    EXPECT_TRUE(winsim::TrayIcons().empty());
  }
}

TEST_F(WindowBehaviourTest, EnterIsRefusedWhileTheBoxHoldsMoreThanFiveCharacters) {
  StoreSettings(6, 0, 123456, 37);
  ShowPanelThenClearJournal();
  Then([] { user::PressEnter(Panel()); });
  Then([] {
    EXPECT_TRUE(IsWindowVisible(Panel()));
    EXPECT_EQ(GetFocus(), Item(IDC_CUSTOM_FREQ));
    user::PressEscape(Panel());
  });
  RunProgram();
  EXPECT_EQ(winsim::GetJournal().Only({Kind::MessageBox}).size(), 1u);
  EXPECT_TRUE(DeviceAndSettings().empty());
}

// Ended while in the tray, the window takes its icon with it.
TEST_F(WindowBehaviourTest, DestructionInTheTrayRemovesTheIcon) {
  ClearJournal();
  Then([] { PostMessageA(Panel(), WM_COMMAND, IDCANCEL, 0); });
  RunProgram();
  EXPECT_SEQUENCE((std::vector<Entry>{{Kind::Window, "\"R412 PWM Control\" destroyed"}, kRemoved}), WindowsAndShell());
  EXPECT_TRUE(winsim::TrayIcons().empty());
}

}  // namespace
}  // namespace program_test
