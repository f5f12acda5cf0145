// The user at the desk, and the shell and power manager around the program.
// Every action puts input into the message queue (or sends what the system
// itself would send) and returns; the program handles it when the test step
// returns to the program's message loop.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <windows.h>

namespace winsim::user {

// Press and release the left mouse button on a control; on a disabled one
// the click goes to the window it lies on.
void Click(HWND control);
// Type characters into the focused edit control `edit` ('\b' is backspace).
// The edit gets the focus first, as a click into it would give.
void Type(HWND edit, const std::string& text);
// Put `text` on the clipboard and paste it into the edit control `edit`
// with Ctrl+V; the edit gets the focus first, as a click into it would give.
void Paste(HWND edit, const std::string& text);
// Press and release a key with the focus on `target`.
void PressKey(HWND target, UINT virtualKey);
// Drop down a combo box's list and click the item at `index`.
void PickListItem(HWND combo, int index);
// Drag a trackbar's thumb through `positions` and release it at the last one.
void DragSlider(HWND trackbar, const std::vector<int>& positions);

// Keys pressed and released on the keyboard, one after the other. Each goes
// where the system sends keyboard input: to the focus window of the moment it
// is read from the queue, even inside a hidden window (as measured under Wine
// after a hidden window was made the foreground window for a popup menu).
void PressKeys(const std::vector<UINT>& virtualKeys);
// A key pressed and released with Alt held (Alt+D), on the keyboard, as
// PressKeys does: a letter or digit makes WM_SYSCHAR, a dialog's mnemonic.
void PressAltAnd(UINT virtualKey);
// The mouse wheel turned by `delta` (WHEEL_DELTA a notch away from the user):
// it goes to the visible window under the cursor, if any, never to a hidden one.
void TurnMouseWheel(int delta);

// Enter and Escape pressed on a dialog (on the control that has the focus).
void PressEnter(HWND dialog);
void PressEscape(HWND dialog);
// The caption's close box, and a choice from the window's system menu.
void ClickCloseBox(HWND window);
void ChooseSystemMenuItem(HWND window, UINT command);
// Alt+Space: the window's system menu opens, its items enabled as the window's
// style allows (say first what the user does in it, as for any popup menu).
void OpenSystemMenu(HWND window);

// The notification area: the shell's callbacks for the one icon it shows
// (fails the test when there is none, or more than one).
void ClickTrayIcon();
void DoubleClickTrayIcon();
void RightClickTrayIcon();
void MoveMouseOverTrayIcon();
// What the user does in the next popup menu: choose an item by command id, or
// close it without a choice. A popup menu with no answer waiting is a test error.
void ChooseMenuItem(UINT command);
void DismissMenu();
// `look` runs while the next popup menu is open, before the answer is taken:
// it sees the menu as the user does, and may give the answer itself.
void LookAtNextPopupMenu(std::function<void(HMENU menu)> look);
// `look` runs while the next message box is open, before the user answers it
// with its first button.
void LookAtNextMessageBox(std::function<void()> look);
// The next message box is answered with `button` (IDNO, IDCANCEL, ...)
// instead of its first one.
void AnswerNextMessageBox(int button);

// The shell restarts (Explorer crashed or was restarted): the old taskbar's
// icons are gone, and the new one posts "TaskbarCreated" to every top-level
// window. With `nextAddFails`, the first Shell_NotifyIconA after it fails.
void ShellRestarts(bool nextAddFails = false);
// The taskbar is created anew for a new display scale (a remote-desktop
// connection, a monitor plugged in): the icons stay, and "TaskbarCreated"
// goes to every top-level window all the same.
void DisplayScaleChanges();
// Explorer ends (it crashed, or is being restarted): its taskbar and the
// icons on it are gone, and until user::ShellStarts no call reaches the shell
// (SetShellReady(false)).
void ShellStops();
// The shell that was not ready starts its taskbar: it takes icons from now on
// and posts "TaskbarCreated" to every top-level window.
void ShellStarts();

// The power manager's broadcast to every top-level window.
void PowerEvent(WPARAM event);
// A system setting changes (the Settings app, SystemParametersInfo with
// SPIF_SENDCHANGE): WM_SETTINGCHANGE, wParam 0 and the area "WindowMetrics",
// goes to every top-level window. What GetSystemMetrics reports changes only
// as the test sets it (SetSystemMetric).
void SystemSettingChanges();
// The display takes a new mode: WM_DISPLAYCHANGE with the bits per pixel and
// the size goes to every top-level window.
void DisplayModeChanges(int bitsPerPixel, int width, int height);

// The cursor position GetCursorPos reports.
void MoveCursor(int x, int y);

}  // namespace winsim::user
