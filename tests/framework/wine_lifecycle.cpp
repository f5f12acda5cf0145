// The framework's test dialog through its life on real Windows (Wine here),
// driven from inside the process: created, exchanged both ways, ended with
// Enter and with Escape, and Enter refused while the text is too long. Each
// step is a message the dialog posts to itself, so it runs once the modal
// loop has handled what came before it. The exit code counts the failed
// checks.
#include <cstdio>
#include <string>
#include <vector>

#include "framework.h"
#include "test_dialog.h"

namespace {

// Whatever happens, the run ends within this time.
constexpr UINT kDeadlineMs = 60000;

int g_failures = 0;

void Check(bool ok, const std::string& what) {
  if (ok) return;
  ++g_failures;
  std::fprintf(stderr, "FAILED: %s\n", what.c_str());
}

std::string Join(const std::vector<std::string>& entries) {
  std::string text;
  for (const std::string& entry : entries) text += "  " + entry + "\n";
  return text;
}

void CheckLog(const std::vector<std::string>& expected, const std::vector<std::string>& log, const char* run) {
  std::vector<std::string> actual = WithoutPainting(log);
  Check(expected == actual,
        std::string(run) + ": the handlers ran as\n" + Join(actual) + "instead of\n" + Join(expected));
}

std::string TextOf(HWND window) {
  char text[256] = "";
  ::GetWindowTextA(window, text, sizeof text);
  return text;
}

bool Checked(const TestDialog& dialog, int id) {
  return ::SendMessageA(dialog.Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Step(TestDialog& dialog, WPARAM step) { dialog.PostMessage(WM_TEST_MESSAGE, step, 0); }

// Keys as the user presses them on the dialog.
void PressKey(TestDialog& dialog, UINT key) { dialog.PostMessage(WM_KEYDOWN, key, 1); }

void Type(HWND edit, const char* text) {
  ::SendMessageA(edit, EM_SETSEL, 0, -1);
  for (const char* c = text; *c; ++c) ::SendMessageA(edit, WM_CHAR, static_cast<WPARAM>(*c), 1);
}

void CALLBACK Deadline(HWND, UINT, UINT_PTR, DWORD) {
  std::fprintf(stderr, "FAILED: the run did not end within %u ms\n", kDeadlineMs);
  ::ExitProcess(100);
}

const std::vector<std::string> kStart = {"OnCreate", "OnInitDialog", "exchange to the controls", "OnInitDialog end",
                                         "OnTestMessage 1 0"};

std::vector<std::string> Then(std::vector<std::string> log, const std::vector<std::string>& more) {
  log.insert(log.end(), more.begin(), more.end());
  return log;
}

// Members to the controls, the user's changes back to the members, Enter.
void EnteredChanges() {
  TestDialog dialog;
  AfxGetApp()->m_pMainWnd = &dialog;
  dialog.m_nChoice = 1;
  dialog.m_strText = "42";
  dialog.m_onInit = [](TestDialog& d) { Step(d, 1); };
  dialog.m_onTestMessage = [](TestDialog& d, WPARAM) {
    Check(d.IsWindowVisible() != FALSE, "Enter: the dialog is shown when the loop runs");
    Check(!Checked(d, IDC_RADIO_A) && Checked(d, IDC_RADIO_B) && !Checked(d, IDC_RADIO_C),
          "Enter: place 1 checks the second radio button");
    Check(TextOf(d.Item(IDC_EDIT)) == "42", "Enter: the text reaches the edit");
    Check(::SendMessageA(d.Item(IDC_EDIT), EM_GETLIMITTEXT, 0, 0) == 5, "Enter: the edit is limited to 5 characters");
    ::SendMessageA(d.Item(IDC_RADIO_C), BM_CLICK, 0, 0);
    ::SendMessageA(d.Item(IDC_CHECK), BM_CLICK, 0, 0);
    Type(d.Item(IDC_EDIT), "75");
    PressKey(d, VK_RETURN);
  };

  INT_PTR result = dialog.DoModal();

  Check(result == IDOK, "Enter: DoModal returns IDOK, not " + std::to_string(result));
  Check(dialog.m_nChoice == 2, "Enter: the third radio button is place 2 (the trackbar is passed over), not " +
                                   std::to_string(dialog.m_nChoice));
  Check(dialog.m_strText == "75", "Enter: the typed text reaches the member, not " + dialog.m_strText.str());
  CheckLog(Then(kStart,
                {"OnCheckClicked 1", "OnEditChange 7", "OnEditChange 75", "exchange from the controls", "OnDestroy"}),
           dialog.m_log, "Enter");
}

// Escape ends the dialog without reading the controls.
void EscapedChanges() {
  TestDialog dialog;
  AfxGetApp()->m_pMainWnd = &dialog;
  dialog.m_nChoice = 0;
  dialog.m_onInit = [](TestDialog& d) { Step(d, 1); };
  dialog.m_onTestMessage = [](TestDialog& d, WPARAM) {
    Check(Checked(d, IDC_RADIO_A), "Escape: place 0 checks the first radio button");
    ::SendMessageA(d.Item(IDC_RADIO_B), BM_CLICK, 0, 0);
    PressKey(d, VK_ESCAPE);
  };

  INT_PTR result = dialog.DoModal();

  Check(result == IDCANCEL, "Escape: DoModal returns IDCANCEL, not " + std::to_string(result));
  Check(dialog.m_nChoice == 0, "Escape: the members keep their values");
  CheckLog(Then(kStart, {"OnDestroy"}), dialog.m_log, "Escape");
}

// The message box of the failed length check: the thread's other visible
// dialog window.
struct BoxSearch {
  HWND dialog;
  HWND found;
};

BOOL CALLBACK LookForMessageBox(HWND window, LPARAM lParam) {
  auto* search = reinterpret_cast<BoxSearch*>(lParam);
  char className[16] = "";
  ::GetClassNameA(window, className, sizeof className);
  if (window == search->dialog || std::string(className) != "#32770" || !::IsWindowVisible(window)) return TRUE;
  search->found = window;
  return FALSE;
}

HWND FindMessageBox(HWND dialog) {
  BoxSearch search{dialog, nullptr};
  ::EnumThreadWindows(::GetCurrentThreadId(), LookForMessageBox, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

bool HasChildWithText(HWND window, const std::string& text) {
  for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (TextOf(child) == text) return true;
  }
  return false;
}

// Enter with a text over the limit: the length message, the focus on the
// edit with its whole text selected, and the dialog stays until Escape.
void RefusedEnter() {
  TestDialog dialog;
  AfxGetApp()->m_pMainWnd = &dialog;
  bool boxSeen = false;
  dialog.m_onInit = [](TestDialog& d) { Step(d, 1); };
  dialog.m_onTestMessage = [&boxSeen](TestDialog& d, WPARAM step) {
    switch (step) {
      case 1:
        ::SetWindowTextA(d.Item(IDC_EDIT), "123456");
        PressKey(d, VK_RETURN);
        Step(d, 2);  // handled by the message box's own loop
        break;
      case 2: {
        HWND box = FindMessageBox(d);
        Check(box != nullptr, "refused Enter: a message box is shown");
        if (!box) break;
        boxSeen = true;
        Check(HasChildWithText(box, "Enter no more than 5 characters."), "refused Enter: the length message's text");
        Check(TextOf(box) == AfxGetApp()->m_pszAppName, "refused Enter: the message box carries the program's name");
        ::PostMessageA(box, WM_COMMAND, IDOK, 0);
        Step(d, 3);
        break;
      }
      case 3: {
        DWORD start = 99, end = 99;
        ::SendMessageA(d.Item(IDC_EDIT), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        Check(::GetFocus() == d.Item(IDC_EDIT), "refused Enter: the focus is on the edit");
        Check(start == 0 && end == 6, "refused Enter: the edit's whole text is selected");
        Check(d.IsWindowVisible() != FALSE, "refused Enter: the dialog stays");
        PressKey(d, VK_ESCAPE);
        break;
      }
      default: break;
    }
  };

  INT_PTR result = dialog.DoModal();

  Check(boxSeen, "refused Enter: the message box was found");
  Check(result == IDCANCEL, "refused Enter: Escape ends the dialog, result " + std::to_string(result));
  Check(dialog.m_strText == "123456", "refused Enter: the member holds the long text");
}

class LifecycleApp : public CWinAppEx {
 public:
  BOOL InitInstance() override {
    AfxEnableControlContainer();
    ::SetTimer(nullptr, 0, kDeadlineMs, Deadline);
    EnteredChanges();
    EscapedChanges();
    RefusedEnter();
    std::fprintf(stderr, "%s\n", g_failures ? "framework lifecycle: FAILED" : "framework lifecycle: passed");
    return FALSE;
  }
  int ExitInstance() override { return g_failures; }
};

LifecycleApp theApp;

}  // namespace
