// The simulated user: each action goes through the queue and the dialog's
// loop, and the dialog hears what Windows would tell it.
#include <string>
#include <vector>

#include "fixture.h"
#include "sequence.h"

namespace winsim_tests {
namespace {

using Lines = std::vector<std::string>;
namespace user = winsim::user;

std::string Text(HWND hwnd) {
  char text[64] = "";
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

LRESULT Check(HWND button) { return SendMessageA(button, BM_GETCHECK, 0, 0); }

class UserTest : public WinsimTest {
 protected:
  void SetUp() override { Restart(); }
  // A fresh winsim and test dialog, for each row of a table.
  void Restart() {
    WinsimTest::SetUp();
    ASSERT_NE(nullptr, CreateTestDialog());
    for (const char* item : {"Port 0", "Port 1", "Port 2"}) {
      SendMessageA(Item(kList), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    SendMessageA(Item(kList), CB_SETCURSEL, 0, 0);
    Received().clear();
  }
  // Runs `action` when the dialog's loop goes idle, then the loop to its end.
  template <typename Action>
  void Act(Action action) {
    winsim::WhenIdle(action);
    RunLoop();
  }
};

TEST_F(UserTest, ClickActsOnEnabledControlsOnly) {
  struct Case {
    const char* name;
    int clicked;
    bool disabled;
    Lines expected;
    LRESULT radioA, radioB, checkBox;
  };
  const Case kCases[] = {
      {"radio button B", kRadioB, false, {"BN_CLICKED 1001"}, BST_UNCHECKED, BST_CHECKED, BST_UNCHECKED},
      {"the check box", kCheckBox, false, {"BN_CLICKED 1023"}, BST_CHECKED, BST_UNCHECKED, BST_CHECKED},
      {"a disabled radio button", kRadioB, true, {}, BST_CHECKED, BST_UNCHECKED, BST_UNCHECKED},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Restart();
    SendMessageA(Item(kRadioA), BM_SETCHECK, BST_CHECKED, 0);
    if (c.disabled) EnableWindow(Item(c.clicked), FALSE);
    Act([&] { user::Click(Item(c.clicked)); });
    EXPECT_EQ(c.expected, Received());
    EXPECT_EQ(c.radioA, Check(Item(kRadioA)));
    EXPECT_EQ(c.radioB, Check(Item(kRadioB)));
    EXPECT_EQ(c.checkBox, Check(Item(kCheckBox)));
  }
}

TEST_F(UserTest, TypeEntersCharactersIntoTheFocusedEdit) {
  struct Case {
    const char* name;
    std::string typed;
    std::string text;
    size_t changes;
  };
  const Case kCases[] = {
      {"digits and a backspace", "12\b3", "13", 4},
      {"a letter in a number edit", "9x9", "99", 2},
      {"backspace into nothing", "\b", "", 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Restart();
    Act([&] { user::Type(Item(kEdit), c.typed); });
    EXPECT_EQ(c.text, Text(Item(kEdit)));
    EXPECT_EQ(Item(kEdit), GetFocus());
    Lines expected;
    for (size_t i = 0; i < c.changes; ++i) expected.insert(expected.end(), {"EN_UPDATE 1025", "EN_CHANGE 1025"});
    EXPECT_EQ(expected, Received());
  }
}

TEST_F(UserTest, PickListItemDropsTheListAndChooses) {
  Act([&] { user::PickListItem(Item(kList), 2); });
  EXPECT_EQ((Lines{"CBN_DROPDOWN 1022", "CBN_SELENDOK 1022", "CBN_CLOSEUP 1022", "CBN_SELCHANGE 1022"}), Received());
  EXPECT_EQ(2, SendMessageA(Item(kList), CB_GETCURSEL, 0, 0));
  EXPECT_EQ("Port 2", Text(Item(kList)));
}

TEST_F(UserTest, DragSliderTracksThenReleases) {
  Act([&] { user::DragSlider(Item(kSlider), {30, 60}); });
  EXPECT_EQ((Lines{"WM_HSCROLL TB_THUMBTRACK 30", "WM_HSCROLL TB_THUMBTRACK 60", "WM_HSCROLL TB_THUMBPOSITION 60",
                   "WM_HSCROLL TB_ENDTRACK", "WM_HSCROLL TB_ENDTRACK"}),
            Received());
  EXPECT_EQ(60, SendMessageA(Item(kSlider), TBM_GETPOS, 0, 0));
}

TEST_F(UserTest, PressKeyGoesToTheControl) {
  struct Case {
    const char* name;
    int control;
    UINT key;
    Lines expected;
  };
  const Case kCases[] = {
      {"right on the slider", kSlider, VK_RIGHT, {"WM_HSCROLL TB_LINEDOWN", "WM_HSCROLL TB_ENDTRACK"}},
      {"down on the list", kList, VK_DOWN, {"CBN_SELENDOK 1022", "CBN_SELCHANGE 1022"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Restart();
    Act([&] { user::PressKey(Item(c.control), c.key); });
    EXPECT_EQ(c.expected, Received());
  }
}

TEST_F(UserTest, EnterAndEscapeReachTheDialogUnlessAListIsDropped) {
  struct Case {
    const char* name;
    bool enter;
    bool dropped;
    Lines expected;
  };
  const Case kCases[] = {
      {"Enter", true, false, {"command 1"}},
      {"Escape", false, false, {"command 2"}},
      {"Enter with the list dropped", true, true, {"CBN_SELENDOK 1022", "CBN_CLOSEUP 1022"}},
      {"Escape with the list dropped", false, true, {"CBN_SELENDCANCEL 1022", "CBN_CLOSEUP 1022"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Restart();
    SetFocus(c.dropped ? Item(kList) : Item(kEdit));
    if (c.dropped) SendMessageA(Item(kList), CB_SHOWDROPDOWN, TRUE, 0);
    Received().clear();
    Act([&] { c.enter ? user::PressEnter(dialog_) : user::PressEscape(dialog_); });
    EXPECT_EQ(c.expected, Received());
  }
}

class TrayTest : public UserTest {
 protected:
  void SetUp() override { Restart(); }
  void Restart() {
    UserTest::Restart();
    NOTIFYICONDATAA icon{};
    icon.cbSize = sizeof icon;
    icon.hWnd = dialog_;
    icon.uID = 1;
    icon.uFlags = NIF_MESSAGE;
    icon.uCallbackMessage = kTrayMessage;
    ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &icon));
    TrayPopup() = GetSubMenu(LoadMenuW(GetModuleHandleA(nullptr), MAKEINTRESOURCEW(130)), 0);
    winsim::GetJournal().Clear();
  }
  static std::string Tray(UINT mouseMessage) { return "tray 1 " + std::to_string(mouseMessage); }
};

TEST_F(TrayTest, ClicksOnTheIconArriveAsCallbacks) {
  Act([] { user::DoubleClickTrayIcon(); });
  EXPECT_EQ((Lines{Tray(WM_LBUTTONDOWN), Tray(WM_LBUTTONUP), Tray(WM_LBUTTONDBLCLK), Tray(WM_LBUTTONUP)}), Received());
  Received().clear();
  Act([] { user::MoveMouseOverTrayIcon(); });
  EXPECT_EQ((Lines{Tray(WM_MOUSEMOVE)}), Received());
}

TEST_F(TrayTest, PopupMenuTakesTheAnswerGivenBeforehand) {
  struct Case {
    const char* name;
    bool choose;
    Lines expected;
    std::vector<winsim::Entry> journal;
  };
  using winsim::Kind;
  const Case kCases[] = {
      {"an item chosen",
       true,
       {Tray(WM_RBUTTONDOWN), Tray(WM_RBUTTONUP), "TrackPopupMenu returned 1", "command 32779"},
       {{Kind::Menu, "popup menu opened at 10,20"}, {Kind::Menu, "popup menu closed: chose 32779"}}},
      {"dismissed",
       false,
       {Tray(WM_RBUTTONDOWN), Tray(WM_RBUTTONUP), "TrackPopupMenu returned 1"},
       {{Kind::Menu, "popup menu opened at 10,20"}, {Kind::Menu, "popup menu closed without a choice"}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Restart();
    Act([&] {
      c.choose ? user::ChooseMenuItem(32779) : user::DismissMenu();
      user::RightClickTrayIcon();
    });
    EXPECT_EQ(c.expected, Received());
    EXPECT_SEQUENCE(c.journal, winsim::GetJournal().Only({winsim::Kind::Menu}));
  }
}

using TrayDeathTest = TrayTest;

TEST_F(TrayDeathTest, PopupMenuWithoutAnAnswerStopsTheTest) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(TrackPopupMenu(TrayPopup(), TPM_RIGHTBUTTON, 0, 0, 0, dialog_, nullptr), "did not say");
}

}  // namespace
}  // namespace winsim_tests
