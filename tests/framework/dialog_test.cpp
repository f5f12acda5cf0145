// CDialog::DoModal: the dialog's life from creation to destruction, its own
// modal loop, how it ends, and what it does to its owner.
#include <optional>
#include <string>
#include <vector>

#include "fixture.h"
#include "test_dialog.h"

namespace {

using winsim::Kind;
using DialogTest = FrameworkTest;

winsim::Entry Window(const char* what, const std::string& title) { return {Kind::Window, what, {title}, {}}; }

void PostTestMessage(TestDialog& dialog) { dialog.PostMessage(WM_TEST_MESSAGE, 1, 2); }

struct EndingRow {
  const char* name;
  int focus;  // the control with the focus when the key is pressed
  void (*press)(HWND dialog);
  INT_PTR result;
  std::vector<std::string> end;  // what runs after the key
};
void PrintTo(const EndingRow& row, std::ostream* out) { *out << row.name; }

// Until the user acts: the map sees WM_CREATE, then OnInitDialog runs with
// its exchange, then the modal loop handles the message it posted.
const std::vector<std::string> kUntilInput = {"OnCreate", "OnInitDialog", "exchange to the controls",
                                              "OnInitDialog end", "OnTestMessage 1 2"};

const EndingRow kEndings[] = {
    {"Enter", IDC_RADIO_A, winsim::user::PressEnter, IDOK, {"exchange from the controls", "OnDestroy"}},
    {"Enter in the edit", IDC_EDIT, winsim::user::PressEnter, IDOK, {"exchange from the controls", "OnDestroy"}},
    {"Escape", IDC_RADIO_A, winsim::user::PressEscape, IDCANCEL, {"OnDestroy"}},
    {"Escape in the combo box", IDC_COMBO, winsim::user::PressEscape, IDCANCEL, {"OnDestroy"}},
};

using LifecycleTest = FrameworkTableTest<EndingRow>;

// WM_CREATE reaches the map before OnInitDialog; a message posted during
// OnInitDialog is handled by the modal loop before the user acts; Enter ends
// the dialog with IDOK after an exchange from the controls, Escape with
// IDCANCEL without one.
TEST_P(LifecycleTest, FromCreationToTheEndingKey) {
  const EndingRow& row = GetParam();
  TestDialog dialog;
  dialog.m_onInit = PostTestMessage;
  std::vector<std::string> beforeInput;

  INT_PTR result = RunWithSteps([&] { return dialog.DoModal(); }, {[&] {
                                  beforeInput = dialog.m_log;
                                  ::SetFocus(dialog.Item(row.focus));
                                  row.press(dialog);
                                }},
                                Ending::ByItself);

  EXPECT_EQ(row.result, result);
  std::vector<std::string> expected = kUntilInput;
  expected.insert(expected.end(), row.end.begin(), row.end.end());
  EXPECT_SEQUENCE(expected, WithoutPainting(dialog.m_log));
  EXPECT_EQ(kUntilInput, WithoutPainting(beforeInput)) << "the posted message is handled before the user acts";
  EXPECT_SEQUENCE((std::vector<winsim::Entry>{Window("shown", "Framework Test"), Window("hidden", "Framework Test"),
                                              Window("destroyed", "Framework Test")}),
                  Journal({Kind::Window}));
  EXPECT_EQ(nullptr, dialog.m_hWnd);
}

INSTANTIATE_TEST_SUITE_P(Keys, LifecycleTest, ::testing::ValuesIn(kEndings), RowName<EndingRow>);

struct LengthRow {
  const char* name;
  const char* text;  // set by the program, so the edit's limit does not bind
  bool refused;
};
void PrintTo(const LengthRow& row, std::ostream* out) { *out << row.name; }

const LengthRow kLengths[] = {
    {"empty", "", false},
    {"five characters", "12345", false},
    {"six characters", "123456", true},
    {"ten characters", "1234567890", true},
};

using LengthTest = FrameworkTableTest<LengthRow>;

// OnOK runs the exchange from the controls and ends the dialog only when it
// succeeds. A text over the length limit shows the length message, puts the
// focus on the edit with its whole text selected, and the dialog stays until
// Escape.
TEST_P(LengthTest, EnterIsRefusedWhileTheTextIsTooLong) {
  const LengthRow& row = GetParam();
  const winsim::Entry kLengthMessage = {Kind::MessageBox,
                                        "MessageBoxA",
                                        {"Enter no more than 5 characters.", "Framework Test", "MB_ICONEXCLAMATION"},
                                        {}};
  TestDialog dialog;
  bool focusOnEdit = false;
  DWORD selStart = 99, selEnd = 99;
  bool shown = false;
  std::vector<Step> steps = {[&] {
    ::SetFocus(dialog.Item(IDC_RADIO_A));
    ::SetWindowTextA(dialog.Item(IDC_EDIT), row.text);
    winsim::user::PressEnter(dialog);
  }};
  if (row.refused) {
    steps.push_back([&] {
      shown = dialog.IsWindowVisible();
      focusOnEdit = ::GetFocus() == dialog.Item(IDC_EDIT);
      ::SendMessageA(dialog.Item(IDC_EDIT), EM_GETSEL, reinterpret_cast<WPARAM>(&selStart),
                     reinterpret_cast<LPARAM>(&selEnd));
      winsim::user::PressEscape(dialog);
    });
  }

  INT_PTR result = RunWithSteps([&] { return dialog.DoModal(); }, steps, Ending::ByItself);

  EXPECT_EQ(row.text, dialog.m_strText.str()) << "the exchange read the text before the check";
  if (row.refused) {
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_SEQUENCE(std::vector<winsim::Entry>{kLengthMessage}, Journal({Kind::MessageBox}));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(focusOnEdit);
    EXPECT_EQ(0u, selStart);
    EXPECT_EQ(std::string(row.text).size(), selEnd);
  } else {
    EXPECT_EQ(IDOK, result);
    EXPECT_SEQUENCE(std::vector<winsim::Entry>{}, Journal({Kind::MessageBox}));
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, LengthTest, ::testing::ValuesIn(kLengths), RowName<LengthRow>);

struct VisibilityRow {
  const char* name;
  UINT templateId;
  bool hideOnPostedMessage;
  bool visibleWhenPostedMessageHandled;
  bool visibleWhenIdle;
  std::string title;
};
void PrintTo(const VisibilityRow& row, std::ostream* out) { *out << row.name; }

const VisibilityRow kVisibilities[] = {
    {"a visible template is shown by its creation", IDD_TEST, false, true, true, "Framework Test"},
    {"a dialog that hides itself from a message posted during initialisation stays hidden", IDD_TEST, true, true, false,
     "Framework Test"},
    {"a template without WS_VISIBLE is shown when the loop first has nothing to do", IDD_TEST_HIDDEN, false, false,
     true, "Hidden Test"},
};

using VisibilityTest = FrameworkTableTest<VisibilityRow>;

// The modal loop shows the dialog on idle only when it was not visible as
// the loop started, so it never shows again a dialog that hid itself.
TEST_P(VisibilityTest, TheLoopShowsOnlyADialogThatWasNotVisible) {
  const VisibilityRow& row = GetParam();
  TestDialog dialog(row.templateId);
  dialog.m_onInit = PostTestMessage;
  bool visibleWhenHandled = !row.visibleWhenPostedMessageHandled;
  dialog.m_onTestMessage = [&](TestDialog& d, WPARAM) {
    visibleWhenHandled = d.IsWindowVisible() != FALSE;
    if (row.hideOnPostedMessage) d.ShowWindow(SW_HIDE);
  };
  std::vector<bool> visibleWhenIdle;
  auto look = [&] { visibleWhenIdle.push_back(dialog.IsWindowVisible() != FALSE); };

  RunWithSteps([&] { return dialog.DoModal(); }, {look, look});

  EXPECT_EQ(row.visibleWhenPostedMessageHandled, visibleWhenHandled);
  EXPECT_EQ(std::vector<bool>(2, row.visibleWhenIdle), visibleWhenIdle);
  EXPECT_SEQUENCE((std::vector<winsim::Entry>{Window("shown", row.title), Window("hidden", row.title),
                                              Window("destroyed", row.title)}),
                  Journal({Kind::Window}));
}

INSTANTIATE_TEST_SUITE_P(Templates, VisibilityTest, ::testing::ValuesIn(kVisibilities), RowName<VisibilityRow>);

// A window that can own the dialog.
class OwnerWindow {
 public:
  OwnerWindow() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "FrameworkTestOwner";
    RegisterClassA(&windowClass);
    m_hWnd = CreateWindowExA(0, "FrameworkTestOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                             nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    m_hChild = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, m_hWnd, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    m_wnd.Attach(m_hWnd);
    m_child.Attach(m_hChild);
  }
  ~OwnerWindow() {
    m_wnd.Detach();
    m_child.Detach();
  }
  HWND m_hWnd;
  HWND m_hChild;
  CWnd m_wnd;
  CWnd m_child;
};

enum class Parent { Given, ChildGiven, MainWindow, DialogIsMainWindow };

struct OwnerRow {
  const char* name;
  Parent parent;
  UINT templateId;
  bool enabledBefore;
  bool owned;                               // the window owns the dialog
  std::optional<bool> enabledWhileRunning;  // none: the loop never ran
  bool enabledAfter;
  INT_PTR result;
};
void PrintTo(const OwnerRow& row, std::ostream* out) { *out << row.name; }

const OwnerRow kOwners[] = {
    {"the parent given", Parent::Given, IDD_TEST, true, true, false, true, IDCANCEL},
    {"a child window given: its top-level window", Parent::ChildGiven, IDD_TEST, true, true, false, true, IDCANCEL},
    {"no parent: the application's main window", Parent::MainWindow, IDD_TEST, true, true, false, true, IDCANCEL},
    {"the dialog is itself the main window: no owner", Parent::DialogIsMainWindow, IDD_TEST, true, false, true, true,
     IDCANCEL},
    {"an owner disabled before stays disabled", Parent::Given, IDD_TEST, false, true, false, false, IDCANCEL},
    {"a template that does not exist: -1, the owner left as it was", Parent::Given, 999, true, false, std::nullopt,
     true, -1},
};

using OwnerTest = FrameworkTableTest<OwnerRow>;

TEST_P(OwnerTest, TheOwnerIsDisabledWhileTheDialogRuns) {
  const OwnerRow& row = GetParam();
  OwnerWindow other;
  ::EnableWindow(other.m_hWnd, row.enabledBefore);
  CWnd* parent = row.parent == Parent::Given        ? &other.m_wnd
                 : row.parent == Parent::ChildGiven ? &other.m_child
                                                    : nullptr;
  TestDialog dialog(row.templateId, parent);
  if (row.parent == Parent::MainWindow) m_app.m_pMainWnd = &other.m_wnd;
  if (row.parent == Parent::DialogIsMainWindow) m_app.m_pMainWnd = &dialog;
  bool owned = false;
  std::optional<bool> enabledWhileRunning;
  std::vector<Step> steps;
  if (row.enabledWhileRunning) {
    steps.push_back([&] {
      owned = ::GetWindow(dialog, GW_OWNER) == other.m_hWnd;
      enabledWhileRunning = ::IsWindowEnabled(other.m_hWnd) != FALSE;
      winsim::user::PressEscape(dialog);
    });
  }

  EXPECT_EQ(row.result, RunWithSteps([&] { return dialog.DoModal(); }, steps, Ending::ByItself));

  EXPECT_EQ(row.owned, owned);
  EXPECT_EQ(row.enabledWhileRunning, enabledWhileRunning);
  EXPECT_EQ(row.enabledAfter, ::IsWindowEnabled(other.m_hWnd) != FALSE);
  m_app.m_pMainWnd = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Owners, OwnerTest, ::testing::ValuesIn(kOwners), RowName<OwnerRow>);

struct EndDialogRow {
  const char* name;
  bool duringInit;
};
void PrintTo(const EndDialogRow& row, std::ostream* out) { *out << row.name; }

const EndDialogRow kEndDialogs[] = {{"during OnInitDialog", true}, {"outside any message the loop dispatched", false}};

using EndDialogTest = FrameworkTableTest<EndDialogRow>;

// However the dialog is ended, DoModal returns without waiting for more
// input: it ends by itself, before the loop would wait again.
TEST_P(EndDialogTest, EndsTheLoopWhereverItIsCalled) {
  TestDialog dialog;
  std::vector<Step> steps;
  if (GetParam().duringInit) {
    dialog.m_onInit = [](TestDialog& d) { d.EndDialog(IDABORT); };
  } else {
    steps.push_back([&] { dialog.EndDialog(IDABORT); });
  }

  EXPECT_EQ(IDABORT, RunWithSteps([&] { return dialog.DoModal(); }, steps, Ending::ByItself));

  EXPECT_EQ(nullptr, dialog.m_hWnd);
}

INSTANTIATE_TEST_SUITE_P(Places, EndDialogTest, ::testing::ValuesIn(kEndDialogs), RowName<EndDialogRow>);

// The dialog's trackbar is a common control: the framework registers its
// class before it creates each dialog, also on a desktop where no one has
// since the framework last did (the framework keeps no memory of it).
TEST_F(DialogTest, CommonControlsAreRegisteredBeforeEachDialogIsCreated) {
  for (const char* run : {"first dialog", "dialog on a fresh desktop"}) {
    SCOPED_TRACE(run);
    TestDialog dialog;
    char className[32] = "";

    RunWithSteps([&] { return dialog.DoModal(); },
                 {[&] { ::GetClassNameA(dialog.Item(IDC_SLIDER), className, sizeof className); }});

    EXPECT_STREQ("msctls_trackbar32", className);
    CheckNothingLeft();
    winsim::Reset();
  }
}

// Each time its queue runs dry, and before it waits, the loop tells the
// dialog (WM_KICKIDLE): once for all the messages it handled in one go. A
// message sent while it waits inside GetMessage (from another thread or
// process) is handled there, and the loop does not wake for it.
TEST_F(DialogTest, LoopTellsTheDialogOnceItsQueueRunsDry) {
  TestDialog dialog;
  int atFirstWait = -1, afterPosted = -1, afterSent = -1;
  RunWithSteps([&] { return dialog.DoModal(); }, {[&] {
                                                    atFirstWait = dialog.m_nKickIdle;
                                                    for (int i = 0; i < 3; ++i) PostTestMessage(dialog);
                                                  },
                                                  [&] {
                                                    afterPosted = dialog.m_nKickIdle;
                                                    dialog.SendMessage(WM_TEST_MESSAGE, 3, 4);
                                                  },
                                                  [&] { afterSent = dialog.m_nKickIdle; }});
  EXPECT_EQ(1, atFirstWait);
  EXPECT_EQ(2, afterPosted);
  EXPECT_EQ(2, afterSent);
}

// The program's path through the framework: the entry point runs
// InitInstance, which runs the dialog as the main window and returns FALSE;
// the process ends with ExitInstance's code and no message loop of its own.
class DialogApp : public CWinAppEx {
 public:
  BOOL InitInstance() override {
    AfxEnableControlContainer();
    TestDialog dialog;
    m_pMainWnd = &dialog;
    m_result = dialog.DoModal();
    m_mainWindowCleared = m_pMainWnd == nullptr;
    return FALSE;
  }
  int ExitInstance() override { return 3; }
  INT_PTR m_result = 0;
  bool m_mainWindowCleared = false;
};

class WinAppTest : public FrameworkTest {
 protected:
  WinAppTest() : FrameworkTest("C:\\Program Files\\Test\\Framework_App.exe") {}
};

TEST_F(WinAppTest, TheEntryPointRunsInitInstanceAndEndsWithExitInstance) {
  DialogApp app;

  EXPECT_EQ(3, RunWithSteps(
                   [] { return AfxWinMain(GetModuleHandleA(nullptr), nullptr, const_cast<char*>(""), SW_SHOWNORMAL); },
                   {[] { winsim::user::PressEnter(::FindWindowA(nullptr, "Framework Test")); }}, Ending::ByItself));

  EXPECT_EQ(IDOK, app.m_result);
  EXPECT_TRUE(app.m_mainWindowCleared) << "the destroyed dialog is no longer the main window";
  EXPECT_STREQ("Framework_App", app.m_pszAppName);
  EXPECT_EQ(&app, AfxGetApp());
}

}  // namespace
