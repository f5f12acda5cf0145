/*
 * Runs a dialog under scripted steps and builds the journal entries the tray tests expect.
 * Callbacks are sent and handled before Notify returns, while Minimise only posts, so its effects
 * show in the next step.
 */
#include "tray_fixture.h"

using winsim::Entry;
using winsim::Kind;

INT_PTR TrayTest::Run(TrayTestDialog& dialog, std::vector<Step> steps, testing_support::Ending ending) {
  // Runs at the loop's first wait, so entries from creating and showing the window are dropped.
  steps.insert(steps.begin(), [&dialog] {
    winsim::GetJournal().Clear();
    dialog.m_log.clear();
  });
  return testing_support::RunWithSteps([&dialog] { return dialog.DoModal(); }, std::move(steps), ending);
}

LRESULT Notify(TrayTestDialog& dialog, WPARAM id, LPARAM message) {
  return ::SendMessageA(dialog.m_hWnd, WM_TRAYNOTIFY, id, message);
}

void Minimise(TrayTestDialog& dialog) { dialog.PostMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0); }

std::vector<Entry> Seen() { return winsim::GetJournal().Only({Kind::Window, Kind::Shell, Kind::Menu}); }

// The "1" among the arguments is the icon's id; the last field is the call's result.
Entry Shell(const char* command, bool ok) { return {Kind::Shell, "Shell_NotifyIconA", {command, "1"}, ok ? "1" : "0"}; }

Entry Window(const char* what) { return {Kind::Window, what, {"About R412 PWM Control"}, {}}; }

Entry PopupOpened(int x, int y) {
  return {Kind::Menu, "popup menu opened", {std::to_string(x), std::to_string(y)}, {}};
}

Entry PopupClosed(UINT choice) { return {Kind::Menu, "popup menu closed", {}, std::to_string(choice)}; }
