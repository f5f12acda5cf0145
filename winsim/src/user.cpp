// The simulated user, shell and power manager. Input goes into the queue as
// the system would put it there; the program handles it when the test step
// returns to the program's message loop.
#include "winsim/user.h"

#include <commctrl.h>
#include <shellapi.h>

#include "controls.h"
#include "menus.h"
#include "message_queue.h"
#include "shell.h"
#include "system.h"
#include "window_manager.h"
#include "winsim/environment.h"
#include "winsim/journal.h"

namespace winsim::user {

namespace {

// Ctrl with a letter gives the letter's place in the alphabet, and V is the 22nd.
constexpr WPARAM kCtrlV = 0x16;

LPARAM PointAt(int x, int y) { return MAKELPARAM(x, y); }

// A client area starts at 0,0, so half its right and bottom edges is the centre, in client
// coordinates.
POINT CentreOf(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  return POINT{client.right / 2, client.bottom / 2};
}

// Exactly one icon must be there; with none or several the test would not say which it means, so
// the run stops.
const TrayIcon& TheTrayIcon() {
  const std::vector<TrayIcon>& icons = TheNotificationArea().icons;
  if (icons.size() != 1) {
    Fatal("the test acts on the tray icon, but the notification area holds " + std::to_string(icons.size()) + " icons");
  }
  return icons.front();
}

// The icon's window gets its own callback message, with the icon's id in wParam and the mouse
// message in lParam. An icon added without NIF_MESSAGE asked for no callback and gets none.
void TrayCallback(UINT mouseMessage) {
  const TrayIcon& icon = TheTrayIcon();
  if (!(icon.flags & NIF_MESSAGE)) return;
  PostMessageA(icon.hwnd, icon.callbackMessage, icon.id, mouseMessage);
}

// Compares in screen coordinates; the right and bottom edges lie outside the window.
bool Contains(HWND hwnd, POINT point) {
  RECT rect;
  return IsWindowVisible(hwnd) && GetWindowRect(hwnd, &rect) && point.x >= rect.left && point.x < rect.right &&
         point.y >= rect.top && point.y < rect.bottom;
}

// The visible window under `point`: the foreground window first, then the
// other top-level windows, the last created on top; inside it, the deepest
// visible child there.
HWND WindowAt(POINT point) {
  // The first entry may be null, which the loop skips, and the foreground window may come up again
  // among the top-level ones, which changes nothing.
  std::vector<HWND> order{GetForegroundWindow()};
  const std::vector<HWND>& topLevels = TheWindowManager().topLevels;
  order.insert(order.end(), topLevels.rbegin(), topLevels.rend());
  HWND found = nullptr;
  for (HWND hwnd : order) {
    if (hwnd && Contains(hwnd, point)) {
      found = hwnd;
      break;
    }
  }
  // Each round goes down one level, to the first child in the list that contains the point, and
  // the search ends where no child does.
  for (bool deeper = found != nullptr; deeper;) {
    deeper = false;
    for (HWND child : WindowOrDie(found, "WindowAt").children) {
      if (Contains(child, point)) {
        found = child;
        deeper = true;
        break;
      }
    }
  }
  return found;
}

// A disabled window passes: each action decides for itself what a disabled target means.
void RequireUsable(HWND hwnd, const char* action) {
  if (!IsWindow(hwnd)) Fatal(std::string(action) + ": not a window");
  if (!IsWindowVisible(hwnd)) Fatal(std::string(action) + ": the window is not visible to the user");
}

}  // namespace

// A disabled control takes no clicks: the window it lies on gets them, in its
// own client coordinates; a disabled top-level window gets none.
void Click(HWND control) {
  RequireUsable(control, "Click");
  HWND target = control;
  POINT at = CentreOf(control);
  // A child's rect is relative to its parent, so adding its corner turns the point into the
  // parent's coordinates: 40,12 in a control placed at 10,20 becomes 50,32.
  while (!IsWindowEnabled(target) && (GetWindowLongA(target, GWL_STYLE) & WS_CHILD)) {
    const RECT& rect = WindowOrDie(target, "Click").rect;
    at = POINT{rect.left + at.x, rect.top + at.y};
    target = GetParent(target);
  }
  if (!IsWindowEnabled(target)) return;
  PostInput(target, WM_LBUTTONDOWN, MK_LBUTTON, PointAt(at.x, at.y));
  PostInput(target, WM_LBUTTONUP, 0, PointAt(at.x, at.y));
}

// The focus moves at once, while the characters wait in the queue, one WM_CHAR for each byte. The
// unsigned cast keeps a byte such as 0xE9 from being sign-extended in wParam.
void Type(HWND edit, const std::string& text) {
  RequireUsable(edit, "Type");
  if (!IsWindowEnabled(edit)) return;
  if (GetFocus() != edit) SetFocus(edit);
  for (char c : text) PostInput(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
}

// Ctrl+V reaches the edit as the character TranslateMessage makes of it.
void Paste(HWND edit, const std::string& text) {
  RequireUsable(edit, "Paste");
  // The clipboard is filled even when the edit is disabled and the key press is then dropped.
  SetClipboardText(text);
  if (!IsWindowEnabled(edit)) return;
  if (GetFocus() != edit) SetFocus(edit);
  PostInput(edit, WM_CHAR, kCtrlV, 1);
}

void PressKey(HWND target, UINT virtualKey) {
  RequireUsable(target, "PressKey");
  if (!IsWindowEnabled(target)) return;
  if (GetFocus() != target) SetFocus(target);
  PostInput(target, WM_KEYDOWN, virtualKey, 1);
  // In the lParam of a key release, the two top bits say that the key was down and is going up;
  // the low 1 is the repeat count.
  PostInput(target, WM_KEYUP, virtualKey, static_cast<LPARAM>(0xC0000001u));
}

// The keys are addressed to kKeyboardFocus instead of a window, so PressKey's checks and its
// change of focus do not apply.
void PressKeys(const std::vector<UINT>& virtualKeys) {
  for (UINT key : virtualKeys) {
    PostInput(kKeyboardFocus, WM_KEYDOWN, key, 1);
    PostInput(kKeyboardFocus, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
  }
}

// The press carries 0x20000001 and the release 0xE0000001. The Alt key itself posts no message of
// its own.
void PressAltAnd(UINT virtualKey) {
  constexpr LPARAM kAltHeld = 0x20000000;  // the context code: Alt is down
  PostInput(kKeyboardFocus, WM_SYSKEYDOWN, virtualKey, kAltHeld | 1);
  PostInput(kKeyboardFocus, WM_SYSKEYUP, virtualKey, static_cast<LPARAM>(0xC0000001u | kAltHeld));
}

// The wheel goes to the window under the cursor, not to the focus, and is lost when there is none.
// Unlike a click it carries screen coordinates. The delta sits in the high word as a signed 16-bit
// value: -120 becomes 0xFF88.
void TurnMouseWheel(int delta) {
  POINT cursor = TheSystem().cursor;
  HWND target = WindowAt(cursor);
  if (!target) return;
  PostInput(target, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))),
            MAKELPARAM(cursor.x, cursor.y));
}

void PickListItem(HWND combo, int index) {
  RequireUsable(combo, "PickListItem");
  if (!IsWindowEnabled(combo)) return;
  // The focus may already be in a child of the combo box, such as its edit field, and is left
  // there.
  if (GetFocus() != combo && !IsChild(combo, GetFocus())) SetFocus(combo);
  // The mouse button on the combo box drops the list down; the program sees
  // that click in its message loop, as any other.
  POINT centre = CentreOf(combo);
  PostInput(combo, WM_LBUTTONDOWN, MK_LBUTTON, PointAt(centre.x, centre.y));
  PostInput(combo, WM_LBUTTONUP, 0, PointAt(centre.x, centre.y));
  // Queued behind the click, so the list is asked to drop down before the item is picked.
  PostInput(combo, ComboPickMessage(), static_cast<WPARAM>(index), 0);
}

// Pixels are computed now from the current range, but the messages are handled later, so the range
// must not change in between. With fewer pixels than positions the thumb may land on a neighbour:
// on a 200-pixel channel with the range 0 to 1000, position 501 maps to pixel offset 100, which
// reads back as 500.
void DragSlider(HWND trackbar, const std::vector<int>& positions) {
  RequireUsable(trackbar, "DragSlider");
  if (!IsWindowEnabled(trackbar) || positions.empty()) return;
  RECT client;
  GetClientRect(trackbar, &client);
  int y = client.bottom / 2;
  // Pressing on the centre of the thumb starts a drag; a press beside it would page instead.
  int start = TrackbarPixelOf(trackbar, static_cast<int>(SendMessageA(trackbar, TBM_GETPOS, 0, 0)));
  PostInput(trackbar, WM_LBUTTONDOWN, MK_LBUTTON, PointAt(start, y));
  int x = start;
  for (int position : positions) {
    x = TrackbarPixelOf(trackbar, position);
    PostInput(trackbar, WM_MOUSEMOVE, MK_LBUTTON, PointAt(x, y));
  }
  // Released at the last point, so the release adds no further movement.
  PostInput(trackbar, WM_LBUTTONUP, 0, PointAt(x, y));
}

void PressEnter(HWND dialog) {
  HWND focus = GetFocus();
  // The key goes to the focused control if it lies inside the dialog, and otherwise to the dialog
  // itself. The focus is read now, not when the message is handled.
  HWND target = focus && IsChild(dialog, focus) ? focus : dialog;
  PostInput(target, WM_KEYDOWN, VK_RETURN, 1);
  PostInput(target, WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC0000001u));
}

void PressEscape(HWND dialog) {
  HWND focus = GetFocus();
  HWND target = focus && IsChild(dialog, focus) ? focus : dialog;
  PostInput(target, WM_KEYDOWN, VK_ESCAPE, 1);
  PostInput(target, WM_KEYUP, VK_ESCAPE, static_cast<LPARAM>(0xC0000001u));
}

void ClickCloseBox(HWND window) {
  RequireUsable(window, "ClickCloseBox");
  // The close box yields SC_CLOSE, so the window procedure can act on WM_SYSCOMMAND before
  // DefWindowProc turns it into WM_CLOSE.
  PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void ChooseSystemMenuItem(HWND window, UINT command) {
  // The answer is in place before the request to open the menu is queued. There is room for one
  // answer only: a later choice or dismissal replaces it.
  ChooseMenuItem(command);
  OpenSystemMenu(window);
}

void OpenSystemMenu(HWND window) {
  RequireUsable(window, "OpenSystemMenu");
  // SC_KEYMENU with a space is what Alt+Space produces, and it opens the system menu.
  PostInput(window, WM_SYSCOMMAND, SC_KEYMENU, ' ');
}

void ClickTrayIcon() {
  TrayCallback(WM_LBUTTONDOWN);
  TrayCallback(WM_LBUTTONUP);
}

// The second press arrives as WM_LBUTTONDBLCLK in place of another WM_LBUTTONDOWN, so a program
// that acts on single clicks sees one here as well.
void DoubleClickTrayIcon() {
  TrayCallback(WM_LBUTTONDOWN);
  TrayCallback(WM_LBUTTONUP);
  TrayCallback(WM_LBUTTONDBLCLK);
  TrayCallback(WM_LBUTTONUP);
}

void RightClickTrayIcon() {
  TrayCallback(WM_RBUTTONDOWN);
  TrayCallback(WM_RBUTTONUP);
}

void MoveMouseOverTrayIcon() { TrayCallback(WM_MOUSEMOVE); }

void ChooseMenuItem(UINT command) { TheMenuTable().answer = MenuAnswer{true, true, command}; }

void DismissMenu() { TheMenuTable().answer = MenuAnswer{true, false, 0}; }

void LookAtNextPopupMenu(std::function<void(HMENU menu)> look) { TheMenuTable().look = std::move(look); }
void LookAtNextMessageBox(std::function<void()> look) { TheWindowManager().messageBoxLook = std::move(look); }

void AnswerNextMessageBox(int button) { TheWindowManager().messageBoxAnswer = button; }
// The icons are counted before they are cleared. The failure is armed before the broadcast is
// posted, so it is ready when the program answers TaskbarCreated by adding its icon again.
void ShellRestarts(bool nextAddFails) {
  NotificationArea& area = TheNotificationArea();
  size_t gone = area.icons.size();
  TheJournal().Record(
      {Kind::Shell, "restarted", {std::to_string(gone) + (gone == 1 ? " icon gone" : " icons gone")}, {}});
  area.icons.clear();
  if (nextAddFails) FailNextShellNotifyIcon();
  PostMessageA(HWND_BROADCAST, RegisterWindowMessageA("TaskbarCreated"), 0, 0);
}

// The same broadcast as after a restart, but the icons stay: a program that answers by adding its
// icon finds the old one still in place.
void DisplayScaleChanges() {
  size_t kept = TheNotificationArea().icons.size();
  TheJournal().Record(
      {Kind::Shell, "taskbar re-created", {std::to_string(kept) + (kept == 1 ? " icon kept" : " icons kept")}, {}});
  PostMessageA(HWND_BROADCAST, RegisterWindowMessageA("TaskbarCreated"), 0, 0);
}

// Nothing is broadcast here; programs hear of the shell again only from ShellStarts.
void ShellStops() {
  NotificationArea& area = TheNotificationArea();
  size_t gone = area.icons.size();
  TheJournal().Record(
      {Kind::Shell, "stopped", {std::to_string(gone) + (gone == 1 ? " icon gone" : " icons gone")}, {}});
  area.icons.clear();
  SetShellReady(false);
}

void ShellStarts() {
  TheJournal().Record({Kind::Shell, "started", {}, {}});
  // Ready before the broadcast goes out, so a program that answers it meets a running shell.
  SetShellReady(true);
  PostMessageA(HWND_BROADCAST, RegisterWindowMessageA("TaskbarCreated"), 0, 0);
}

namespace {

// A broadcast the system sends: to every top-level window, in turn.
void SendToTopLevels(UINT message, WPARAM wParam, LPARAM lParam) {
  // A copy, because a handler may create or destroy windows and so change the list during the
  // loop. Windows destroyed meanwhile are skipped, and new ones do not get the message.
  std::vector<HWND> windows = TheWindowManager().topLevels;
  for (HWND hwnd : windows) {
    if (IsWindow(hwnd)) SendMessageA(hwnd, message, wParam, lParam);
  }
}

}  // namespace

// Sent rather than queued: the handlers have run by the time this returns, without the program's
// message loop.
void PowerEvent(WPARAM event) { SendToTopLevels(WM_POWERBROADCAST, event, 0); }

void SystemSettingChanges() {
  // lParam points to the name of the setting that changed.
  static const char kArea[] = "WindowMetrics";
  SendToTopLevels(WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(kArea));
}

void DisplayModeChanges(int bitsPerPixel, int width, int height) {
  SendToTopLevels(WM_DISPLAYCHANGE, static_cast<WPARAM>(bitsPerPixel), MAKELPARAM(width, height));
}

void MoveCursor(int x, int y) { SetCursorPos(x, y); }

}  // namespace winsim::user
