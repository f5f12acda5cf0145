// The simulated user: each action goes through the queue and the dialog's
// loop, and the dialog hears what Windows would tell it; keys on the keyboard
// and the wheel find their window as Windows does; the shell restarts.
#include <string>
#include <vector>

#include "fixture.h"

namespace winsim_tests {
namespace {

namespace user = winsim::user;

std::string Text(HWND hwnd) {
  char text[64] = "";
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

LRESULT Check(HWND button) { return SendMessageA(button, BM_GETCHECK, 0, 0); }

// The test dialog, its list holding three ports with the first selected.
class UserTest : public WinsimTest {
 protected:
  void SetUp() override {
    WinsimTest::SetUp();
    ASSERT_NE(nullptr, CreateTestDialog());
    for (const char* item : {"Port 0", "Port 1", "Port 2"}) {
      SendMessageA(Item(kList), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    SendMessageA(Item(kList), CB_SETCURSEL, 0, 0);
    testing_support::StartRecording();
  }
};

template <typename Row>
class UserTableTest : public UserTest, public ::testing::WithParamInterface<Row> {};

struct ClickRow {
  const char* name;
  int clicked;
  bool disabled;
  Lines expected;
  LRESULT radioA, radioB, checkBox;
};
void PrintTo(const ClickRow& row, std::ostream* out) { *out << row.name; }

const ClickRow kClicks[] = {
    {"radio button B", kRadioB, false, {"BN_CLICKED 1001"}, BST_UNCHECKED, BST_CHECKED, BST_UNCHECKED},
    {"the check box", kCheckBox, false, {"BN_CLICKED 1023"}, BST_CHECKED, BST_UNCHECKED, BST_CHECKED},
    {"a disabled radio button", kRadioB, true, {}, BST_CHECKED, BST_UNCHECKED, BST_UNCHECKED},
};

using ClickTest = UserTableTest<ClickRow>;

TEST_P(ClickTest, ActsOnEnabledControlsOnly) {
  const ClickRow& row = GetParam();
  SendMessageA(Item(kRadioA), BM_SETCHECK, BST_CHECKED, 0);
  if (row.disabled) EnableWindow(Item(row.clicked), FALSE);
  Act([&] { user::Click(Item(row.clicked)); });
  EXPECT_SEQUENCE(row.expected, Recorded());
  EXPECT_EQ(row.radioA, Check(Item(kRadioA)));
  EXPECT_EQ(row.radioB, Check(Item(kRadioB)));
  EXPECT_EQ(row.checkBox, Check(Item(kCheckBox)));
}

INSTANTIATE_TEST_SUITE_P(Controls, ClickTest, ::testing::ValuesIn(kClicks), RowName<ClickRow>);

struct TypeRow {
  const char* name;
  std::string typed;
  std::string text;
  size_t changes;
};
void PrintTo(const TypeRow& row, std::ostream* out) { *out << row.name; }

const TypeRow kTypings[] = {
    {"digits and a backspace", "12\b3", "13", 4},
    {"a letter in a number edit", "9x9", "99", 2},
    {"backspace into nothing", "\b", "", 0},
};

using TypeTest = UserTableTest<TypeRow>;

TEST_P(TypeTest, EntersCharactersIntoTheFocusedEdit) {
  const TypeRow& row = GetParam();
  Act([&] { user::Type(Item(kEdit), row.typed); });
  EXPECT_EQ(row.text, Text(Item(kEdit)));
  EXPECT_EQ(Item(kEdit), GetFocus());
  Lines expected;
  for (size_t i = 0; i < row.changes; ++i) expected.insert(expected.end(), {"EN_UPDATE 1025", "EN_CHANGE 1025"});
  EXPECT_SEQUENCE(expected, Recorded());
}

INSTANTIATE_TEST_SUITE_P(Texts, TypeTest, ::testing::ValuesIn(kTypings), RowName<TypeRow>);

// Through the dialog's loop, as the user's Ctrl+V: the clipboard's text
// goes in whole, letters and all, at the caret.
TEST_F(UserTest, PasteInsertsTheClipboardText) {
  SetWindowTextA(Item(kEdit), "1");
  SendMessageA(Item(kEdit), EM_SETSEL, 1, 1);
  testing_support::StartRecording();
  Act([&] { user::Paste(Item(kEdit), "-2x"); });
  EXPECT_EQ("1-2x", Text(Item(kEdit)));
  EXPECT_EQ(Item(kEdit), GetFocus());
  EXPECT_SEQUENCE((Lines{"EN_UPDATE 1025", "EN_CHANGE 1025"}), Recorded());
}

TEST_F(UserTest, PickListItemDropsTheListAndChooses) {
  Act([&] { user::PickListItem(Item(kList), 2); });
  EXPECT_SEQUENCE((Lines{"CBN_DROPDOWN 1022", "CBN_SELENDOK 1022", "CBN_CLOSEUP 1022", "CBN_SELCHANGE 1022"}),
                  Recorded());
  EXPECT_EQ(2, SendMessageA(Item(kList), CB_GETCURSEL, 0, 0));
  EXPECT_EQ("Port 2", Text(Item(kList)));
}

TEST_F(UserTest, DragSliderTracksThenReleases) {
  Act([&] { user::DragSlider(Item(kSlider), {30, 60}); });
  EXPECT_SEQUENCE((Lines{"WM_HSCROLL TB_THUMBTRACK 30", "WM_HSCROLL TB_THUMBTRACK 60", "WM_HSCROLL TB_THUMBPOSITION 60",
                         "WM_HSCROLL TB_ENDTRACK", "WM_HSCROLL TB_ENDTRACK"}),
                  Recorded());
  EXPECT_EQ(60, SendMessageA(Item(kSlider), TBM_GETPOS, 0, 0));
}

struct KeyRow {
  const char* name;
  int control;
  UINT key;
  Lines expected;
};
void PrintTo(const KeyRow& row, std::ostream* out) { *out << row.name; }

const KeyRow kKeys[] = {
    {"right on the slider", kSlider, VK_RIGHT, {"WM_HSCROLL TB_LINEDOWN", "WM_HSCROLL TB_ENDTRACK"}},
    {"down on the list", kList, VK_DOWN, {"CBN_SELENDOK 1022", "CBN_SELCHANGE 1022"}},
};

using PressKeyTest = UserTableTest<KeyRow>;

TEST_P(PressKeyTest, GoesToTheControl) {
  const KeyRow& row = GetParam();
  Act([&] { user::PressKey(Item(row.control), row.key); });
  EXPECT_SEQUENCE(row.expected, Recorded());
}

INSTANTIATE_TEST_SUITE_P(Keys, PressKeyTest, ::testing::ValuesIn(kKeys), RowName<KeyRow>);

struct KeyboardRow {
  const char* name;
  bool hidden;     // the dialog hidden, then made the foreground window (as for a tray menu)
  bool focusGone;  // no window has the focus, none is active: the keys are another program's
  Lines expected;
  std::string text;  // the edit's text afterwards
};
void PrintTo(const KeyboardRow& row, std::ostream* out) { *out << row.name; }

const KeyboardRow kKeyboard[] = {
    {"to the focused edit",
     false,
     false,
     {"EN_UPDATE 1025", "EN_CHANGE 1025", "EN_UPDATE 1025", "EN_CHANGE 1025"},
     "42"},
    {"to the focused edit of a hidden dialog",
     true,
     false,
     {"EN_UPDATE 1025", "EN_CHANGE 1025", "EN_UPDATE 1025", "EN_CHANGE 1025"},
     "42"},
    {"nowhere without a focus window", false, true, {}, ""},
};

using KeyboardTest = UserTableTest<KeyboardRow>;

// Keys on the keyboard go to the focus window as they are read, whether or
// not its dialog is visible; PressKey, which stands for a user acting on a
// control they see, refuses a hidden one.
TEST_P(KeyboardTest, GoesToTheFocusWindow) {
  const KeyboardRow& row = GetParam();
  SetFocus(Item(kEdit));
  if (row.hidden) {
    ShowWindow(dialog_, SW_HIDE);
    SetForegroundWindow(dialog_);
    ASSERT_EQ(Item(kEdit), GetFocus());
  }
  if (row.focusGone) SetActiveWindow(nullptr);
  Act([] { user::PressKeys({'4', '2'}); });
  EXPECT_SEQUENCE(row.expected, Recorded());
  EXPECT_EQ(row.text, Text(Item(kEdit)));
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyboardTest, ::testing::ValuesIn(kKeyboard), RowName<KeyboardRow>);

// The wheel goes to the visible window under the cursor, never to a hidden
// one, whatever has the focus.
TEST_F(UserTest, WheelGoesToTheVisibleWindowUnderTheCursor) {
  RECT slider;
  GetWindowRect(Item(kSlider), &slider);
  SetCursorPos((slider.left + slider.right) / 2, (slider.top + slider.bottom) / 2);
  SetFocus(Item(kEdit));
  for (bool hidden : {false, true}) {
    SCOPED_TRACE(hidden ? "hidden" : "shown");
    ShowWindow(dialog_, hidden ? SW_HIDE : SW_SHOW);
    user::TurnMouseWheel(-WHEEL_DELTA);
    MSG msg{};
    bool queued = PeekMessageA(&msg, nullptr, WM_MOUSEWHEEL, WM_MOUSEWHEEL, PM_REMOVE) != FALSE;
    EXPECT_EQ(!hidden, queued);
    if (queued) {
      EXPECT_EQ(Item(kSlider), msg.hwnd);
      EXPECT_EQ(-WHEEL_DELTA, static_cast<short>(HIWORD(msg.wParam)));
    }
  }
}

struct EnterEscapeRow {
  const char* name;
  bool enter;
  bool dropped;
  Lines expected;
};
void PrintTo(const EnterEscapeRow& row, std::ostream* out) { *out << row.name; }

const EnterEscapeRow kEnterEscape[] = {
    {"Enter", true, false, {"WM_COMMAND 1 code 0 (no control)"}},
    {"Escape", false, false, {"WM_COMMAND 2 code 0 (no control)"}},
    {"Enter with the list dropped", true, true, {"CBN_SELENDOK 1022", "CBN_CLOSEUP 1022"}},
    {"Escape with the list dropped", false, true, {"CBN_SELENDCANCEL 1022", "CBN_CLOSEUP 1022"}},
};

using EnterEscapeTest = UserTableTest<EnterEscapeRow>;

TEST_P(EnterEscapeTest, ReachTheDialogUnlessAListIsDropped) {
  const EnterEscapeRow& row = GetParam();
  SetFocus(row.dropped ? Item(kList) : Item(kEdit));
  if (row.dropped) SendMessageA(Item(kList), CB_SHOWDROPDOWN, TRUE, 0);
  testing_support::StartRecording();
  Act([&] { row.enter ? user::PressEnter(dialog_) : user::PressEscape(dialog_); });
  EXPECT_SEQUENCE(row.expected, Recorded());
}

INSTANTIATE_TEST_SUITE_P(Keys, EnterEscapeTest, ::testing::ValuesIn(kEnterEscape), RowName<EnterEscapeRow>);

// A tray callback as the dialog's handler records it.
std::string Tray(UINT mouseMessage) { return "tray 1 " + std::to_string(mouseMessage); }

// The test dialog with a tray icon whose callback it records; a right-button
// press opens the test menu's popup at 10,20.
class TrayTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    NOTIFYICONDATAA icon{};
    icon.cbSize = sizeof icon;
    icon.hWnd = dialog_;
    icon.uID = 1;
    icon.uFlags = NIF_MESSAGE;
    icon.uCallbackMessage = kTrayMessage;
    ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &icon));
    menu_ = LoadMenuW(GetModuleHandleA(nullptr), MAKEINTRESOURCEW(kMenu));
    testing_support::SetDialogHandler([this](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> INT_PTR {
      if (message != kTrayMessage) return FALSE;
      testing_support::Record("tray " + std::to_string(wParam) + " " + std::to_string(lParam));
      if (lParam == WM_RBUTTONDOWN) {
        BOOL result = TrackPopupMenu(GetSubMenu(menu_, 0), TPM_RIGHTBUTTON, 10, 20, 0, dialog, nullptr);
        testing_support::Record("TrackPopupMenu returned " + std::to_string(result));
      }
      return TRUE;
    });
    winsim::GetJournal().Clear();
  }
  void TearDown() override {
    DestroyMenu(menu_);
    UserTest::TearDown();
  }
  HMENU menu_ = nullptr;
};

// A new taskbar: the old one's icons are gone, and every top-level window,
// hidden ones too, is posted "TaskbarCreated"; the next shell call fails when
// asked.
TEST_F(TrayTest, ShellRestartTakesTheIconsAndTellsEveryWindow) {
  HWND hidden = CreateWindowExA(0, "#32770", "hidden", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  const UINT taskbarCreated = RegisterWindowMessageA("TaskbarCreated");
  user::ShellRestarts(true);
  EXPECT_TRUE(winsim::TrayIcons().empty());
  std::vector<HWND> told;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, taskbarCreated, taskbarCreated, PM_REMOVE)) told.push_back(msg.hwnd);
  EXPECT_EQ((std::vector<HWND>{dialog_, hidden}), told);
  EXPECT_SEQUENCE((std::vector<winsim::Entry>{{winsim::Kind::Shell, "restarted", {"1 icon gone"}, {}}}),
                  winsim::GetJournal().Entries());
  NOTIFYICONDATAA icon{};
  icon.cbSize = sizeof icon;
  icon.hWnd = dialog_;
  icon.uID = 1;
  EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, &icon));
  EXPECT_TRUE(Shell_NotifyIconA(NIM_ADD, &icon));
  DestroyWindow(hidden);
}

TEST_F(TrayTest, ClicksOnTheIconArriveAsCallbacks) {
  Act([] { user::DoubleClickTrayIcon(); });
  EXPECT_SEQUENCE((Lines{Tray(WM_LBUTTONDOWN), Tray(WM_LBUTTONUP), Tray(WM_LBUTTONDBLCLK), Tray(WM_LBUTTONUP)}),
                  Recorded());
  testing_support::StartRecording();
  Act([] { user::MoveMouseOverTrayIcon(); });
  EXPECT_SEQUENCE((Lines{Tray(WM_MOUSEMOVE)}), Recorded());
  testing_support::StartRecording();
  Act([] { user::ClickTrayIcon(); });
  EXPECT_SEQUENCE((Lines{Tray(WM_LBUTTONDOWN), Tray(WM_LBUTTONUP)}), Recorded());
}

struct PopupRow {
  const char* name;
  bool choose;
  Lines expected;
  std::vector<winsim::Entry> journal;
};
void PrintTo(const PopupRow& row, std::ostream* out) { *out << row.name; }

const PopupRow kPopups[] = {
    {"an item chosen",
     true,
     {Tray(WM_RBUTTONDOWN), Tray(WM_RBUTTONUP), "TrackPopupMenu returned 1", "WM_COMMAND 32779 code 0 (no control)"},
     {{winsim::Kind::Menu, "popup menu opened", {"10", "20"}, {}},
      {winsim::Kind::Menu, "popup menu closed", {}, "32779"}}},
    {"dismissed",
     false,
     {Tray(WM_RBUTTONDOWN), Tray(WM_RBUTTONUP), "TrackPopupMenu returned 1"},
     {{winsim::Kind::Menu, "popup menu opened", {"10", "20"}, {}}, {winsim::Kind::Menu, "popup menu closed", {}, "0"}}},
};

class PopupMenuTest : public TrayTest, public ::testing::WithParamInterface<PopupRow> {};

TEST_P(PopupMenuTest, TakesTheAnswerGivenBeforehand) {
  const PopupRow& row = GetParam();
  Act([&] {
    row.choose ? user::ChooseMenuItem(32779) : user::DismissMenu();
    user::RightClickTrayIcon();
  });
  EXPECT_SEQUENCE(row.expected, Recorded());
  EXPECT_SEQUENCE(row.journal, winsim::GetJournal().Only({winsim::Kind::Menu}));
}

INSTANTIATE_TEST_SUITE_P(Answers, PopupMenuTest, ::testing::ValuesIn(kPopups), RowName<PopupRow>);

// EndMenu closes the open menu as a click elsewhere would: no command, whatever
// the user was about to choose. With no menu open it does nothing.
TEST_F(TrayTest, EndMenuClosesTheOpenMenuWithoutAChoice) {
  EXPECT_TRUE(EndMenu());
  Act([] {
    user::LookAtNextPopupMenu([](HMENU) { EXPECT_TRUE(EndMenu()); });
    user::ChooseMenuItem(32779);
    user::RightClickTrayIcon();
  });
  EXPECT_SEQUENCE((Lines{Tray(WM_RBUTTONDOWN), Tray(WM_RBUTTONUP), "TrackPopupMenu returned 1"}), Recorded());
  EXPECT_SEQUENCE((std::vector<winsim::Entry>{{winsim::Kind::Menu, "popup menu opened", {"10", "20"}, {}},
                                              {winsim::Kind::Menu, "popup menu closed", {}, "0"}}),
                  winsim::GetJournal().Only({winsim::Kind::Menu}));
  // The next menu takes its answer again.
  testing_support::StartRecording();
  Act([] {
    user::ChooseMenuItem(32779);
    user::RightClickTrayIcon();
  });
  EXPECT_EQ(Recorded().back(), "WM_COMMAND 32779 code 0 (no control)");
}

// A message box disables its owner while it is open, as any modal dialog
// does, and gives it back as it was.
TEST_F(UserTest, MessageBoxDisablesItsOwnerWhileOpen) {
  BOOL enabledWhileOpen = TRUE;
  user::LookAtNextMessageBox([&] { enabledWhileOpen = IsWindowEnabled(dialog_); });
  EXPECT_EQ(IDOK, MessageBoxA(GetDlgItem(dialog_, kEdit), "text", "caption", MB_ICONEXCLAMATION));
  EXPECT_FALSE(enabledWhileOpen);
  EXPECT_TRUE(IsWindowEnabled(dialog_));

  EnableWindow(dialog_, FALSE);
  EXPECT_EQ(IDOK, MessageBoxA(dialog_, "text", "caption", MB_OK));
  EXPECT_FALSE(IsWindowEnabled(dialog_));
}

// The system menu as the user meets it: Alt+Space opens it, the chosen item
// arrives as WM_SYSCOMMAND; what the dialog's style does not allow is grayed,
// and choosing it stops the test.
TEST_F(UserTest, SystemMenuChoiceArrivesAsASystemCommand) {
  std::vector<UINT> commands;
  testing_support::SetDialogHandler([&](HWND, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
    if (message == WM_SYSCOMMAND) commands.push_back(static_cast<UINT>(wParam & 0xFFF0));
    return FALSE;
  });
  UINT minimize = 0;
  Act([&] {
    user::LookAtNextPopupMenu([&](HMENU menu) { minimize = GetMenuState(menu, SC_MINIMIZE, MF_BYCOMMAND); });
    user::ChooseSystemMenuItem(dialog_, SC_MOVE);
  });
  EXPECT_TRUE(minimize & MF_GRAYED);
  EXPECT_EQ((std::vector<UINT>{SC_KEYMENU, SC_MOVE}), commands);
}

TEST_F(UserTest, GrayedSystemMenuItemCannotBeChosen) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(Act([&] { user::ChooseSystemMenuItem(dialog_, SC_MINIMIZE); }), "no enabled item");
}

using TrayDeathTest = TrayTest;

TEST_F(TrayDeathTest, PopupMenuWithoutAnAnswerStopsTheTest) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(TrackPopupMenu(GetSubMenu(menu_, 0), TPM_RIGHTBUTTON, 0, 0, 0, dialog_, nullptr), "did not say");
}

}  // namespace
}  // namespace winsim_tests
