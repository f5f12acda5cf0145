// The framework's test dialog through its life on real Windows (Wine here),
// as probes of the conformance harness: created, exchanged both ways, ended
// with Enter and with Escape, and Enter refused while the text is too long.
// Each step is a message the dialog posts to itself, so it runs once the
// modal loop has handled what came before it.
#include <cstdio>
#include <string>
#include <vector>

#include "framework.h"
#include "probe.h"
#include "probe_window.h"
#include "test_dialog.h"

namespace {

// The application object: its name captions the framework's message box.
CWinApp theApp("Framework Probes");

// Whatever happens, a probe ends within this time.
constexpr UINT kDeadlineMs = 60000;

void CALLBACK Overdue(HWND, UINT, UINT_PTR, DWORD) {
  std::printf("FAIL: a probe did not end within %u ms\n", kDeadlineMs);
  std::fflush(stdout);
  ::ExitProcess(100);
}

// The deadline of one probe.
class Deadline {
 public:
  Deadline() : timer_(::SetTimer(nullptr, 0, kDeadlineMs, Overdue)) {}
  ~Deadline() { ::KillTimer(nullptr, timer_); }
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;

 private:
  UINT_PTR timer_;
};

bool Checked(const TestDialog& dialog, int id) {
  return ::SendMessageA(dialog.Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Step(TestDialog& dialog, WPARAM step) { dialog.PostMessage(WM_TEST_MESSAGE, step, 0); }

// Keys as the user presses them on the dialog.
void PressKey(TestDialog& dialog, UINT key) { dialog.PostMessage(WM_KEYDOWN, key, 1); }

const std::vector<std::string> kStart = {"OnCreate", "OnInitDialog", "exchange to the controls", "OnInitDialog end",
                                         "OnTestMessage 1 0"};

std::vector<std::string> Then(std::vector<std::string> log, const std::vector<std::string>& more) {
  log.insert(log.end(), more.begin(), more.end());
  return log;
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
    if (probe::TextOf(child) == text) return true;
  }
  return false;
}

}  // namespace

// Members to the controls, the user's changes back to the members, Enter.
PROBE(framework, EnterTakesTheChangesIntoTheMembers) {
  Deadline deadline;
  TestDialog dialog;
  theApp.m_pMainWnd = &dialog;
  dialog.m_nChoice = 1;
  dialog.m_strText = "42";
  dialog.m_onInit = [](TestDialog& d) { Step(d, 1); };
  dialog.m_onTestMessage = [](TestDialog& d, WPARAM) {
    CHECK(d.IsWindowVisible() != FALSE);
    CHECK(!Checked(d, IDC_RADIO_A) && Checked(d, IDC_RADIO_B) && !Checked(d, IDC_RADIO_C));
    CHECK_EQ(std::string("42"), probe::TextOf(d.Item(IDC_EDIT)));
    CHECK_EQ(5, ::SendMessageA(d.Item(IDC_EDIT), EM_GETLIMITTEXT, 0, 0));
    ::SendMessageA(d.Item(IDC_RADIO_C), BM_CLICK, 0, 0);
    ::SendMessageA(d.Item(IDC_CHECK), BM_CLICK, 0, 0);
    ::SendMessageA(d.Item(IDC_EDIT), EM_SETSEL, 0, -1);
    probe::Type(d.Item(IDC_EDIT), "75");
    PressKey(d, VK_RETURN);
  };

  CHECK_EQ(IDOK, dialog.DoModal());

  // The third radio button is place 2: the trackbar between is passed over.
  CHECK_EQ(2, dialog.m_nChoice);
  CHECK_EQ(std::string("75"), dialog.m_strText.str());
  CHECK_SEQUENCE(Then(kStart, {"OnCheckClicked 1", "OnEditChange 7", "OnEditChange 75", "exchange from the controls",
                               "OnDestroy"}),
                 WithoutPainting(dialog.m_log));
  theApp.m_pMainWnd = nullptr;
}

// Escape ends the dialog without reading the controls.
PROBE(framework, EscapeLeavesTheMembers) {
  Deadline deadline;
  TestDialog dialog;
  theApp.m_pMainWnd = &dialog;
  dialog.m_nChoice = 0;
  dialog.m_onInit = [](TestDialog& d) { Step(d, 1); };
  dialog.m_onTestMessage = [](TestDialog& d, WPARAM) {
    CHECK(Checked(d, IDC_RADIO_A));
    ::SendMessageA(d.Item(IDC_RADIO_B), BM_CLICK, 0, 0);
    PressKey(d, VK_ESCAPE);
  };

  CHECK_EQ(IDCANCEL, dialog.DoModal());

  CHECK_EQ(0, dialog.m_nChoice);
  CHECK_SEQUENCE(Then(kStart, {"OnDestroy"}), WithoutPainting(dialog.m_log));
  theApp.m_pMainWnd = nullptr;
}

// Enter with a text over the limit: the length message, the focus on the
// edit with its whole text selected, and the dialog stays until Escape.
PROBE(framework, EnterIsRefusedWhileTheTextIsTooLong) {
  Deadline deadline;
  TestDialog dialog;
  theApp.m_pMainWnd = &dialog;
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
        CHECK(box != nullptr);
        if (!box) break;
        boxSeen = true;
        CHECK(HasChildWithText(box, "Enter no more than 5 characters."));
        CHECK_EQ(std::string(theApp.m_pszAppName), probe::TextOf(box));
        ::PostMessageA(box, WM_COMMAND, IDOK, 0);
        Step(d, 3);
        break;
      }
      case 3: {
        DWORD start = 99, end = 99;
        ::SendMessageA(d.Item(IDC_EDIT), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        CHECK(::GetFocus() == d.Item(IDC_EDIT));
        CHECK_EQ(0u, start);
        CHECK_EQ(6u, end);
        CHECK(d.IsWindowVisible() != FALSE);
        PressKey(d, VK_ESCAPE);
        break;
      }
      default: break;
    }
  };

  CHECK_EQ(IDCANCEL, dialog.DoModal());

  CHECK(boxSeen);
  CHECK_EQ(std::string("123456"), dialog.m_strText.str());
  theApp.m_pMainWnd = nullptr;
}
