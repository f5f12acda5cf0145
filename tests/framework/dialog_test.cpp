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

winsim::Entry Window(const std::string& text) { return {Kind::Window, text}; }

void PostTestMessage(TestDialog& dialog) { dialog.PostMessage(WM_TEST_MESSAGE, 1, 2); }

struct Ending {
  const char* name;
  int focus;  // the control with the focus when the key is pressed
  void (*press)(HWND dialog);
  INT_PTR result;
  std::vector<std::string> end;  // what runs after the key
};

// Until the user acts: the map sees WM_CREATE, then OnInitDialog runs with
// its exchange, then the modal loop handles the message it posted.
const std::vector<std::string> kUntilInput = {"OnCreate", "OnInitDialog", "exchange to the controls",
                                              "OnInitDialog end", "OnTestMessage 1 2"};

const Ending kEndings[] = {
    {"Enter", IDC_RADIO_A, winsim::user::PressEnter, IDOK, {"exchange from the controls", "OnDestroy"}},
    {"Enter in the edit", IDC_EDIT, winsim::user::PressEnter, IDOK, {"exchange from the controls", "OnDestroy"}},
    {"Escape", IDC_RADIO_A, winsim::user::PressEscape, IDCANCEL, {"OnDestroy"}},
    {"Escape in the combo box", IDC_COMBO, winsim::user::PressEscape, IDCANCEL, {"OnDestroy"}},
};

// WM_CREATE reaches the map before OnInitDialog; a message posted during
// OnInitDialog is handled by the modal loop before the user acts; Enter ends
// the dialog with IDOK after an exchange from the controls, Escape with
// IDCANCEL without one.
TEST_F(DialogTest, LifecycleFromCreationToTheEndingKey) {
  for (const Ending& ending : kEndings) {
    SCOPED_TRACE(ending.name);
    SetUp();
    TestDialog dialog;
    dialog.m_onInit = PostTestMessage;
    std::vector<std::string> beforeInput;
    WhileRunning({[&] {
      beforeInput = dialog.m_log;
      ::SetFocus(dialog.Item(ending.focus));
      ending.press(dialog);
    }});

    EXPECT_EQ(ending.result, dialog.DoModal());

    std::vector<std::string> expected = kUntilInput;
    expected.insert(expected.end(), ending.end.begin(), ending.end.end());
    EXPECT_EQ(expected, WithoutPainting(dialog.m_log));
    EXPECT_EQ(kUntilInput, WithoutPainting(beforeInput)) << "the posted message is handled before the user acts";
    EXPECT_SEQUENCE((std::vector<winsim::Entry>{Window("\"Framework Test\" shown"), Window("\"Framework Test\" hidden"),
                                                Window("\"Framework Test\" destroyed")}),
                    Journal({Kind::Window}));
    EXPECT_EQ(nullptr, dialog.m_hWnd);
  }
}

struct LengthCase {
  const char* text;  // set by the program, so the edit's limit does not bind
  bool refused;
};

const LengthCase kLengths[] = {{"", false}, {"12345", false}, {"123456", true}, {"1234567890", true}};

// OnOK runs the exchange from the controls and ends the dialog only when it
// succeeds. A text over the length limit shows the length message, puts the
// focus on the edit with its whole text selected, and the dialog stays.
TEST_F(DialogTest, EnterIsRefusedWhileTheTextIsTooLong) {
  const winsim::Entry kLengthMessage = {
      Kind::MessageBox,
      "MessageBoxA \"Enter no more than 5 characters.\" caption \"Framework Test\" MB_ICONEXCLAMATION"};
  for (const LengthCase& row : kLengths) {
    SCOPED_TRACE(row.text);
    SetUp();
    TestDialog dialog;
    bool focusOnEdit = false;
    DWORD selStart = 99, selEnd = 99;
    bool shown = false;
    WhileRunning({[&] {
                    ::SetFocus(dialog.Item(IDC_RADIO_A));
                    ::SetWindowTextA(dialog.Item(IDC_EDIT), row.text);
                    winsim::user::PressEnter(dialog);
                  },
                  [&] {
                    shown = dialog.IsWindowVisible();
                    focusOnEdit = ::GetFocus() == dialog.Item(IDC_EDIT);
                    ::SendMessageA(dialog.Item(IDC_EDIT), EM_GETSEL, reinterpret_cast<WPARAM>(&selStart),
                                   reinterpret_cast<LPARAM>(&selEnd));
                    winsim::user::PressEscape(dialog);
                  }});

    INT_PTR result = dialog.DoModal();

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
}

struct Visibility {
  const char* name;
  UINT templateId;
  bool hideOnPostedMessage;
  bool visibleWhenPostedMessageHandled;
  bool visibleWhenIdle;
  std::string title;
};

const Visibility kVisibilities[] = {
    {"a visible template is shown by its creation", IDD_TEST, false, true, true, "\"Framework Test\""},
    {"a dialog that hides itself from a message posted during initialisation stays hidden", IDD_TEST, true, true, false,
     "\"Framework Test\""},
    {"a template without WS_VISIBLE is shown when the loop first has nothing to do", IDD_TEST_HIDDEN, false, false,
     true, "\"Hidden Test\""},
};

// The modal loop shows the dialog on idle only when it was not visible as
// the loop started, so it never shows again a dialog that hid itself.
TEST_F(DialogTest, TheLoopShowsOnlyADialogThatWasNotVisible) {
  for (const Visibility& row : kVisibilities) {
    SCOPED_TRACE(row.name);
    SetUp();
    TestDialog dialog(row.templateId);
    dialog.m_onInit = PostTestMessage;
    bool visibleWhenHandled = !row.visibleWhenPostedMessageHandled;
    dialog.m_onTestMessage = [&](TestDialog& d, WPARAM) {
      visibleWhenHandled = d.IsWindowVisible() != FALSE;
      if (row.hideOnPostedMessage) d.ShowWindow(SW_HIDE);
    };
    std::vector<bool> visibleWhenIdle;
    auto look = [&] { visibleWhenIdle.push_back(dialog.IsWindowVisible() != FALSE); };
    WhileRunning({look, look});

    dialog.DoModal();

    EXPECT_EQ(row.visibleWhenPostedMessageHandled, visibleWhenHandled);
    EXPECT_EQ(std::vector<bool>(2, row.visibleWhenIdle), visibleWhenIdle);
    std::vector<winsim::Entry> expected = {Window(row.title + " shown"), Window(row.title + " hidden"),
                                           Window(row.title + " destroyed")};
    EXPECT_SEQUENCE(expected, Journal({Kind::Window}));
  }
}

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

struct OwnerCase {
  const char* name;
  Parent parent;
  UINT templateId;
  bool enabledBefore;
  bool owned;                               // the window owns the dialog
  std::optional<bool> enabledWhileRunning;  // none: the loop never ran
  bool enabledAfter;
  INT_PTR result;
};

const OwnerCase kOwners[] = {
    {"the parent given", Parent::Given, IDD_TEST, true, true, false, true, IDCANCEL},
    {"a child window given: its top-level window", Parent::ChildGiven, IDD_TEST, true, true, false, true, IDCANCEL},
    {"no parent: the application's main window", Parent::MainWindow, IDD_TEST, true, true, false, true, IDCANCEL},
    {"the dialog is itself the main window: no owner", Parent::DialogIsMainWindow, IDD_TEST, true, false, true, true,
     IDCANCEL},
    {"an owner disabled before stays disabled", Parent::Given, IDD_TEST, false, true, false, false, IDCANCEL},
    {"a template that does not exist: -1, the owner left as it was", Parent::Given, 999, true, false, std::nullopt,
     true, -1},
};

TEST_F(DialogTest, TheOwnerIsDisabledWhileTheDialogRuns) {
  for (const OwnerCase& row : kOwners) {
    SCOPED_TRACE(row.name);
    SetUp();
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
    WhileRunning({[&] {
      owned = ::GetWindow(dialog, GW_OWNER) == other.m_hWnd;
      enabledWhileRunning = ::IsWindowEnabled(other.m_hWnd) != FALSE;
      winsim::user::PressEscape(dialog);
    }});

    EXPECT_EQ(row.result, dialog.DoModal());

    EXPECT_EQ(row.owned, owned);
    EXPECT_EQ(row.enabledWhileRunning, enabledWhileRunning);
    EXPECT_EQ(row.enabledAfter, ::IsWindowEnabled(other.m_hWnd) != FALSE);
    m_app.m_pMainWnd = nullptr;
  }
}

// However the dialog is ended, DoModal returns without waiting for more
// input: a step queued after the end never runs.
TEST_F(DialogTest, EndDialogEndsTheLoopWhereverItIsCalled) {
  struct Case {
    const char* name;
    bool duringInit;
  };
  for (const Case& row : {Case{"during OnInitDialog", true}, Case{"outside any message the loop dispatched", false}}) {
    SCOPED_TRACE(row.name);
    SetUp();
    TestDialog dialog;
    if (row.duringInit) dialog.m_onInit = [](TestDialog& d) { d.EndDialog(IDABORT); };
    bool laterStepRan = false;
    WhileRunning({[&] { dialog.EndDialog(IDABORT); }, [&] { laterStepRan = true; }});

    EXPECT_EQ(IDABORT, dialog.DoModal());

    EXPECT_FALSE(laterStepRan);
    EXPECT_EQ(nullptr, dialog.m_hWnd);
  }
}

// The dialog's trackbar is a common control: the framework registers its
// class before it creates the first dialog, on a system where no one has.
TEST_F(DialogTest, CommonControlsAreRegisteredBeforeTheDialogIsCreated) {
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "first dialog" : "dialog on a system reset since");
    SetUp();
    TestDialog dialog;
    char className[32] = "";
    WhileRunning({[&] { ::GetClassNameA(dialog.Item(IDC_SLIDER), className, sizeof className); }});

    dialog.DoModal();

    EXPECT_STREQ("msctls_trackbar32", className);
  }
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

TEST(WinAppTest, TheEntryPointRunsInitInstanceAndEndsWithExitInstance) {
  winsim::Reset();
  winsim::LoadModule(TEST_DIALOG_RES, "C:\\Program Files\\Test\\Framework_App.exe");
  DialogApp app;
  winsim::WhenIdle([] { winsim::user::PressEnter(::FindWindowA(nullptr, "Framework Test")); });

  EXPECT_EQ(3, AfxWinMain(GetModuleHandleA(nullptr), nullptr, const_cast<char*>(""), SW_SHOWNORMAL));

  EXPECT_EQ(IDOK, app.m_result);
  EXPECT_TRUE(app.m_mainWindowCleared) << "the destroyed dialog is no longer the main window";
  EXPECT_STREQ("Framework_App", app.m_pszAppName);
  EXPECT_EQ(&app, AfxGetApp());
  EXPECT_EQ(0u, winsim::PendingIdleSteps());
  AfxDeleteTempMap();
}

}  // namespace
