#include "tray_fixture.h"

#include <afxstate.h>

using winsim::Entry;
using winsim::Kind;

void TrayTest::SetUp() {
  winsim::Reset();
  winsim::LoadModule(R412_PROGRAM_RES_PATH, "R412_PWM_Utility.exe");
}

void TrayTest::TearDown() {
  // Window handles are reused after a reset: no object may still hold one.
  AfxDeleteTempMap();
  EXPECT_TRUE(AfxGetState().permanentWindows.empty()) << "a window object still holds its window";
  winsim::Reset();
}

INT_PTR TrayTest::Run(TrayTestDialog& dialog, const std::vector<std::function<void()>>& steps) {
  winsim::WhenIdle([&dialog] {
    winsim::GetJournal().Clear();
    dialog.m_log.clear();
  });
  for (const auto& step : steps) winsim::WhenIdle(step);
  INT_PTR result = dialog.DoModal();
  EXPECT_EQ(0u, winsim::PendingIdleSteps()) << "the dialog ended before all its steps ran";
  return result;
}

LRESULT Notify(TrayTestDialog& dialog, WPARAM id, LPARAM message) {
  return ::SendMessageA(dialog.m_hWnd, WM_TRAYNOTIFY, id, message);
}

void Minimise(TrayTestDialog& dialog) { dialog.PostMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0); }

std::vector<Entry> Seen() { return winsim::GetJournal().Only({Kind::Window, Kind::Shell, Kind::Menu}); }

Entry Shell(const char* command, bool ok) {
  return {Kind::Shell, std::string("Shell_NotifyIconA ") + command + " id 1 -> " + (ok ? "1" : "0")};
}

Entry Window(const char* what) { return {Kind::Window, std::string("\"About R412 PWM Control\" ") + what}; }

Entry Menu(const std::string& what) { return {Kind::Menu, what}; }
