// "Exit" in the tray menu ends the program as Escape on the shown panel does:
// no device call, no save, the icon removed. While a box of the program is
// open over the panel, the box comes to the front and the program goes on.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "program.h"
#include "resource.h"
#include "winsim/environment.h"

namespace program_test {
namespace {

void ChooseExit() {
  user::ChooseMenuItem(ID_TRAY_EXIT);
  user::RightClickTrayIcon();
}

class ExitTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    StoreSettings({6, 7, 200, 37});
  }
};

// Exit while hidden ends the program and takes the icon; a shell that
// refuses the first removal, with the icon still there, is asked again: no
// icon of an ended program stays in the tray.
struct IconRow {
  const char* name;
  bool shellRefusesOnce;
  std::vector<Entry> windowsAndShell;
};
void PrintTo(const IconRow& row, std::ostream* out) { *out << row.name; }

const IconRow kIconRows[] = {
    {"the shell takes the icon",
     false,
     {PanelWindow("brought to the foreground"), PanelWindow("destroyed"), TrayCall("NIM_DELETE", true)}},
    {"the shell refuses once",
     true,
     {PanelWindow("brought to the foreground"), PanelWindow("destroyed"), TrayCall("NIM_DELETE", false),
      TrayCall("NIM_MODIFY", true), TrayCall("NIM_DELETE", true)}},
};

class ExitIconTest : public ExitTest, public ::testing::WithParamInterface<IconRow> {};

TEST_P(ExitIconTest, ExitWhileHiddenEndsTheProgramAndTakesTheIcon) {
  const IconRow& row = GetParam();
  RunWithSteps(RunProgram,
               {ClearJournal,
                [&] {
                  if (row.shellRefusesOnce) winsim::FailNextShellNotifyIcon();
                  ChooseExit();
                }},
               Ending::ByItself);
  EXPECT_FALSE(IsWindow(Panel()));
  EXPECT_SEQUENCE(row.windowsAndShell, WindowsAndShell());
  EXPECT_SEQUENCE(std::vector<Entry>{}, DeviceAndSettings());
  EXPECT_TRUE(winsim::TrayIcons().empty());
}

INSTANTIATE_TEST_SUITE_P(Shells, ExitIconTest, ::testing::ValuesIn(kIconRows), RowName<IconRow>);

// The menu was open when a second start of the program showed the panel;
// "Exit" chosen then ends the shown panel as well.
TEST_F(ExitTest, ExitChosenAfterThePanelWasShownEndsItToo) {
  RunWithSteps(RunProgram,
               {ClearJournal,
                [] {
                  user::LookAtNextPopupMenu([](HMENU) {
                    SecondStart();
                    ASSERT_TRUE(IsWindowVisible(Panel()));
                    user::ChooseMenuItem(ID_TRAY_EXIT);
                  });
                  user::RightClickTrayIcon();
                }},
               Ending::ByItself);
  EXPECT_FALSE(IsWindow(Panel()));
  EXPECT_SEQUENCE(std::vector<Entry>{}, DeviceAndSettings());
  EXPECT_TRUE(winsim::TrayIcons().empty());
}

// With the About box open the panel takes no command from the user; Exit
// brings the box to the front instead, and works once the box is closed.
TEST_F(ExitTest, ExitWithTheAboutBoxOpenBringsTheBoxToTheFront) {
  RunWithSteps(RunProgram,
               {ShowPanel, ClearJournal, [] { user::ChooseSystemMenuItem(Panel(), IDM_ABOUTBOX); },
                [] {
                  SetForegroundWindow(Panel());
                  PostMessageA(Panel(), WM_COMMAND, ID_TRAY_EXIT, 0);
                },
                [] {
                  HWND about = FindWindowA(nullptr, "About R412 PWM Control");
                  ASSERT_NE(nullptr, about);
                  EXPECT_EQ(about, GetForegroundWindow());
                  EXPECT_TRUE(IsWindow(Panel()));
                  user::PressEscape(about);
                },
                [] {
                  EXPECT_EQ(nullptr, FindWindowA(nullptr, "About R412 PWM Control"));
                  PostMessageA(Panel(), WM_COMMAND, ID_TRAY_EXIT, 0);
                }},
               Ending::ByItself);
  EXPECT_FALSE(IsWindow(Panel()));
  EXPECT_SEQUENCE(std::vector<Entry>{}, DeviceAndSettings());
}

}  // namespace
}  // namespace program_test
