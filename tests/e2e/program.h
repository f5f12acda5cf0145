// The real R412_PWM_Utility.exe seen from another process: started with its
// own SDK log, found by its windows, driven and read through messages.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "program_names.h"

namespace e2e {

// Every wait of the driver ends at a deadline of this length.
constexpr DWORD kDeadlineMs = 20000;

constexpr char kPanelTitle[] = R412_PANEL_TITLE;
constexpr char kAboutTitle[] = "About R412 PWM Control";
constexpr char kPopupMenuClass[] = "#32768";

// The shell's tray callback: WM_USER + 1 with the icon id 1.
constexpr UINT kTrayNotify = WM_USER + 1;
constexpr WPARAM kTrayIconId = 1;

struct Program {
  PROCESS_INFORMATION process{};
  HWND panel = nullptr;
};

// Polls `condition` until it holds or the deadline passes.
template <typename Condition>
bool WaitUntil(Condition condition, DWORD deadlineMs = kDeadlineMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (condition()) return true;
    if (GetTickCount() - start > deadlineMs) return false;
    Sleep(10);
  }
}

// Waits until the shell's notification area takes icons, as it does on a
// desktop before a user starts programs. Under Wine it comes up with the
// first window of a session.
bool WaitForNotificationArea();

// Starts the exe with R412_PWM_SDK_LOG naming `log` and waits until the
// control panel exists and the program is in its message loop.
bool Start(Program& program, const std::string& exe, const std::string& log, std::string& error);
// Ends the program if it still runs (a case that failed half-way).
void Stop(Program& program);
bool Running(const Program& program);
// The running program's image file; empty when it cannot be told.
std::string ImagePath(const Program& program);

// A top-level window of the program: by title (null: any), by class (null:
// any), only visible ones when asked.
HWND FindWindowOf(const Program& program, const char* className, const char* title, bool visibleOnly);
// A control of the panel, the About box, the popup menu the program shows,
// and a dialog of the program that is neither the panel nor the About box (a
// message box); null when there is none.
HWND Control(const Program& program, int id);
HWND About(const Program& program);
HWND VisiblePopupMenu(const Program& program);
HWND MessageBoxOf(const Program& program);
// For an action: the panel, or a control of it; false with the error when it
// is not there.
bool NeedPanel(const Program& program, std::string& error);
bool NeedControl(const Program& program, int id, HWND& control, std::string& error);

// Returns once the program has handled every message posted to it so far,
// and what those handlers posted in turn, or once it has ended.
bool Settle(const Program& program);

bool Query(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
std::string TextOf(HWND window);

// A key as a user presses it on a window: WM_KEYDOWN, then WM_KEYUP.
void PostKeyDown(HWND window, UINT key);
void PostKeyUp(HWND window, UINT key);

// Keys pressed and released on the keyboard (SendInput), one after the other:
// the system sends them to the focused window of the foreground thread.
void SendKeys(const std::vector<UINT>& keys);
// The same, returning once the program's thread has read them all, or has
// ended; false when that has not happened by the deadline. Not while a popup
// menu of the program is open.
bool PressKeys(const Program& program, const std::vector<UINT>& keys, DWORD deadlineMs = kDeadlineMs);

// Starts the exe once more beside the running program, with the same SDK log,
// and waits for that process to end; false when it does not end in time.
bool RunToEnd(const std::string& exe, const std::string& log, DWORD& exitCode, std::string& error);

// What a console program printed and how it ended.
struct ConsoleRun {
  DWORD exitCode = 0;
  std::string out;
  std::string err;
  DWORD milliseconds = 0;  // from its start to its end
};
// Runs a console program with `arguments` to its end, its two output streams
// caught in files of `folder`; false when it cannot start or does not end in
// time.
bool RunConsole(const std::string& exe, const std::vector<std::string>& arguments, const std::string& folder,
                ConsoleRun& run, std::string& error);
// The same for a whole command line, in the environment `environment` (a
// block of UTF-16 strings) when one is given, else in this process's.
bool RunConsoleLine(const std::string& commandLine, const std::string& folder, const wchar_t* environment,
                    ConsoleRun& run, std::string& error);

}  // namespace e2e
