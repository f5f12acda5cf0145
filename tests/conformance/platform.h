// The few things a probe cannot do through the Win32 API alone, done once for
// winsim (platform_winsim.cpp) and once for Windows (platform_windows.cpp).
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace platform {

// A clean desktop before each probe, and tidying up after it.
void BeforeProbe();
void AfterProbe();

// What the user does in the next popup menu that the thread opens: choose the
// item at `position` (whose command is `command`), or close the menu without a
// choice when `position` is negative; with `when`, only once the menu is open
// and `when` holds.
void AnswerNextPopupMenu(int position, UINT command, std::function<bool()> when = nullptr);
// Whether the answer reached the menu; false when the menu never came up (or
// `when` never held) in time.
bool PopupMenuAnswered();

// Opens the window's system menu as the user does (Alt+Space), runs `look`
// while it is open, and closes it without a choice; false when it never came
// up in time.
bool LookAtSystemMenu(HWND window, const std::function<void(HMENU menu)>& look);

// The clipboard holds `text` (CF_TEXT) from now on.
bool SetClipboardText(const char* text);

// The key (a path under HKEY_CURRENT_USER, existing) refuses write access from
// now on; it can still be read and deleted.
bool DenyRegistryWrites(const char* subKey);

// Runs `look` while the next message box with this caption is open, then
// answers it with its first button.
void LookAtNextMessageBox(const char* caption, const std::function<void()>& look);

// A modal loop that has not ended after `milliseconds` is ended with `result`.
// winsim needs none: its loops end when the probe has nothing left to do.
void EndDialogAfter(HWND dialog, UINT milliseconds, INT_PTR result);

// Real input, as the keyboard and the mouse wheel give it: each key pressed
// and released in turn; the system decides which window gets it.
void PressKeys(const std::vector<UINT>& virtualKeys);
void TurnMouseWheel(int delta);
// The left mouse button pressed and released over the middle of `window`.
void ClickOver(HWND window);

// Another process of the same session running a helper of the probe program
// (PROBE_HELPER): StartHelper returns once the process runs; FinishHelper
// waits for its end and returns its exit code (-1 when it did not end in
// time). On winsim the helper runs at once, as another simulated process.
struct Helper {
  DWORD processId = 0;
  HANDLE process = nullptr;
  int exitCode = -1;
};
bool StartHelper(const char* role, const std::string& argument, Helper& helper);
int FinishHelper(Helper& helper);
// The helper's thread takes no message for `milliseconds` (as a program busy
// or hung); on winsim, for the rest of the probe.
void HoldThread(DWORD milliseconds);
// A helper's message loop, until `window` is gone. On winsim it returns at
// once: the simulated desktop dispatches the helper's messages as it pumps.
void RunHelperLoop(HWND window);

// The shell is not ready (no taskbar takes icons, as early in a logon), or is
// again. On Windows a window of the taskbar's class that refuses every icon
// stands in front of the real one.
bool SetShellReady(bool ready);

// The probe runs with administrator rights from now on, as the program does,
// and so do the helpers it starts. Under Wine every process has them.
void RunElevated();

// The Task Scheduler's service runs from now on (Wine starts it on demand).
bool StartTaskService();

// The side of an icon's image in pixels (0 for no icon).
int IconSide(HICON icon);

// The display's DPI setting becomes `dpi` (0: back to the machine's own), as
// the Settings app changes it, and the change is broadcast to every top-level
// window (WM_SETTINGCHANGE). On winsim, where a process's metrics are the
// test's, only the broadcast.
bool ChangeDisplayDpi(int dpi);

// Whether the probes run under Wine, for what Wine is known to do otherwise
// than Windows (each probe says what).
bool UnderWine();

// Time passes (the thread does nothing meanwhile): its timers fall due.
void LetTimePass(UINT milliseconds);

// Waits until `condition` holds (it handles the thread's messages itself if
// it needs them); false when it still does not after some seconds.
bool WaitFor(const std::function<bool()>& condition);

}  // namespace platform
