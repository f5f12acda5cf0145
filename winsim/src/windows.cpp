// The window manager: creation and destruction, window data, the window tree,
// visibility, activation, focus, text and geometry.
#include "window_manager.h"

#include <algorithm>
#include <cstring>

#include "hooks.h"
#include "processes.h"
#include "shell.h"
#include "system.h"
#include "text.h"
#include "threads.h"
#include "winsim/environment.h"
#include "winsim/journal.h"

using namespace winsim;

namespace winsim {

namespace {

// Picks the list that holds this window and returns it by reference, so callers add to and remove
// from the real list. The choice is made from the current style and parent.
std::vector<HWND>& SiblingsOf(Window& window) {
  if ((window.style & WS_CHILD) && window.parent) return WindowOrDie(window.parent, "siblings").children;
  if (window.messageOnly) return TheWindowManager().messageOnly;
  return TheWindowManager().topLevels;
}

// Screen position of the client area's origin.
POINT ClientOrigin(HWND hwnd) {
  Window& window = WindowOrDie(hwnd, "ClientOrigin");
  POINT origin{window.rect.left, window.rect.top};
  if ((window.style & WS_CHILD) && window.parent) {
    POINT parent = ClientOrigin(window.parent);
    origin.x += parent.x;
    origin.y += parent.y;
    if (window.style & WS_BORDER) {
      origin.x += kBorderThickness;
      origin.y += kBorderThickness;
    }
  } else {
    if (window.style & (WS_DLGFRAME | WS_BORDER)) {
      origin.x += kFrameThickness;
      origin.y += kFrameThickness;
    }
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME together, so the test compares against the
    // whole mask; a plain border alone must not count as a caption.
    if ((window.style & WS_CAPTION) == WS_CAPTION) origin.y += kCaptionHeight;
  }
  return origin;
}

// WM_DESTROY goes to the parent before its children, the reverse of SendNcDestroy, so a parent's
// handler can still use its controls.
void SendDestroy(HWND hwnd) {
  if (!FindWindowObject(hwnd)) return;
  SendMessageA(hwnd, WM_DESTROY, 0, 0);
  // The handler may have destroyed the window itself, so it is looked up again before its children
  // are read.
  Window* window = FindWindowObject(hwnd);
  if (!window) return;
  // Works on a copy, because handlers can change the child list while the loop runs.
  std::vector<HWND> children = window->children;
  for (HWND child : children) SendDestroy(child);
}

// WM_NCDESTROY goes to the children first, so it is the last message of this walk that each window
// gets.
void SendNcDestroy(HWND hwnd) {
  Window* window = FindWindowObject(hwnd);
  if (!window) return;
  std::vector<HWND> children = window->children;
  for (HWND child : children) SendNcDestroy(child);
  SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
}

// Flags the whole subtree and drops the manager's references to it, sending no messages. The
// records stay in the map, so a Window pointer held by a caller up the stack still points to a
// record.
void MarkDestroyed(HWND hwnd) {
  Window* window = FindWindowObject(hwnd);
  if (!window) return;
  std::vector<HWND> children = window->children;
  for (HWND child : children) MarkDestroyed(child);
  WindowManager& manager = TheWindowManager();
  if (manager.focus == hwnd) manager.focus = nullptr;
  if (manager.capture == hwnd) manager.capture = nullptr;
  if (manager.active == hwnd) manager.active = nullptr;
  if (manager.foreground == hwnd) manager.foreground = nullptr;
  if (window->systemMenu) DestroyMenu(window->systemMenu);
  window->destroyed = true;
}

// What the outside world sees of a top-level window: `what` happened to it.
void RecordWindow(const char* what, const std::string& title) {
  TheJournal().Record({Kind::Window, what, {title}, {}});
}

}  // namespace

// Destroyed windows keep their entry in the map, so the map's size would count too many.
size_t LiveWindows() {
  size_t count = 0;
  for (const auto& entry : TheWindowManager().windows) count += entry.second->destroyed ? 0 : 1;
  return count;
}

// Gives null for an unknown handle and for a destroyed window alike. Code that sends a message
// calls this again afterwards to learn whether the window survived the handler.
Window* FindWindowObject(HWND hwnd) {
  auto& windows = TheWindowManager().windows;
  auto it = windows.find(hwnd);
  if (it == windows.end() || it->second->destroyed) return nullptr;
  return it->second.get();
}

// For handles that must be valid: the dereference relies on Fatal not returning.
Window& WindowOrDie(HWND hwnd, const char* caller) {
  Window* window = FindWindowObject(hwnd);
  if (!window) Fatal(std::string(caller) + ": not a window");
  return *window;
}

// Climbs through the parents until it meets a window that is not a child. The result is null when
// the handle, or a parent on the way, is no longer a window.
HWND TopLevelOf(HWND hwnd) {
  Window* window = FindWindowObject(hwnd);
  while (window && (window->style & WS_CHILD) && window->parent) {
    hwnd = window->parent;
    window = FindWindowObject(hwnd);
  }
  return window ? hwnd : nullptr;
}

bool IsDialogWindow(HWND hwnd) {
  Window* window = FindWindowObject(hwnd);
  return window && window->dialog;
}

// The counterpart of ClientOrigin, using the same frame sizes. A captioned top-level window of 200
// by 100 has a client area of 194 by 75: 6 off the width, and 19 and 6 off the height.
SIZE ClientSize(const Window& window) {
  SIZE size{window.rect.right - window.rect.left, window.rect.bottom - window.rect.top};
  if (!(window.style & WS_CHILD)) {
    if ((window.style & WS_CAPTION) == WS_CAPTION) size.cy -= kCaptionHeight;
    if (window.style & (WS_DLGFRAME | WS_BORDER)) {
      size.cx -= 2 * kFrameThickness;
      size.cy -= 2 * kFrameThickness;
    }
  } else if (window.style & WS_BORDER) {
    size.cx -= 2 * kBorderThickness;
    size.cy -= 2 * kBorderThickness;
  }
  // A window smaller than its frame has an empty client area, not a negative one.
  if (size.cx < 0) size.cx = 0;
  if (size.cy < 0) size.cy = 0;
  return size;
}

// The parent has handled the command by the time this returns, so the control may be gone by then.
// Windows without a parent notify nobody. MAKEWPARAM keeps the low 16 bits of the id and puts the
// code above them.
void NotifyParent(HWND control, UINT code) {
  Window* window = FindWindowObject(control);
  if (!window || !window->parent) return;
  SendMessageA(window->parent, WM_COMMAND, MAKEWPARAM(window->id, code), reinterpret_cast<LPARAM>(control));
}

// Returns whether the window was visible before, as ShowWindow does. With `tellWindow` set,
// WM_SHOWWINDOW is sent before the style changes and only when visibility changes, so a handler
// still sees the old state.
BOOL ChangeVisibility(HWND hWnd, int nCmdShow, bool tellWindow) {
  WindowManager& manager = TheWindowManager();
  Window* window = FindWindowObject(hWnd);
  if (!window) return FALSE;
  bool wasVisible = (window->style & WS_VISIBLE) != 0;
  bool topLevel = !(window->style & WS_CHILD);
  // Copied before any message goes out, so the journal gets the title as it was when the call
  // began.
  std::string title = window->text;
  switch (nCmdShow) {
    case SW_HIDE:
      if (!wasVisible) return FALSE;
      if (tellWindow) SendMessageA(hWnd, WM_SHOWWINDOW, FALSE, 0);
      // The WM_SHOWWINDOW handler may have destroyed the window; it had been visible, so the
      // answer is still TRUE.
      if (!(window = FindWindowObject(hWnd))) return TRUE;
      window->style &= ~WS_VISIBLE;
      if (topLevel) {
        RecordWindow("hidden", title);
        if (manager.active == hWnd) {
          HWND owner = window->owner;
          // Activation passes to a visible owner, as when a popup closes over its main window.
          // Otherwise nothing is active, and SetActiveWindow then drops the focus too.
          SetActiveWindow(owner && IsWindowVisible(owner) ? owner : nullptr);
        }
      } else if (manager.focus == hWnd || IsChild(hWnd, manager.focus)) {
        SetFocus(nullptr);
      }
      return TRUE;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
      if (!wasVisible && tellWindow) SendMessageA(hWnd, WM_SHOWWINDOW, TRUE, 0);
      if (!(window = FindWindowObject(hWnd))) return wasVisible;
      // Recorded when the state changes; minimizing a window that is already visible and minimized
      // adds no entry.
      if (!(window->style & WS_MINIMIZE) || !wasVisible) RecordWindow("minimized", title);
      window->style |= WS_VISIBLE | WS_MINIMIZE;
      window->needsPaint = true;
      // SW_MINIMIZE gives up activation; the two other minimizing commands leave the active window
      // as it is.
      if (manager.active == hWnd && nCmdShow == SW_MINIMIZE) SetActiveWindow(nullptr);
      return wasVisible;
    default: {
      // These commands also undo minimizing. SW_SHOW does not, so a minimized window shown with it
      // stays minimized.
      bool restore = nCmdShow == SW_SHOWNORMAL || nCmdShow == SW_RESTORE || nCmdShow == SW_SHOWMAXIMIZED;
      bool wasIconic = (window->style & WS_MINIMIZE) != 0;
      if (!wasVisible && tellWindow) SendMessageA(hWnd, WM_SHOWWINDOW, TRUE, 0);
      if (!(window = FindWindowObject(hWnd))) return wasVisible;
      if (restore) window->style &= ~WS_MINIMIZE;
      window->style |= WS_VISIBLE;
      window->needsPaint = true;
      // Restoring a visible but minimized window counts as showing it, while SW_SHOW on a visible
      // window adds no entry.
      if (topLevel && (!wasVisible || (restore && wasIconic))) RecordWindow("shown", title);
      // SW_SHOWNA and SW_SHOWNOACTIVATE show the window without taking activation from another.
      if (topLevel && nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE) SetActiveWindow(hWnd);
      return wasVisible;
    }
  }
}

// Reads the set that ChangeWindowMessageFilterEx keeps. It belongs to the one window, so an
// allowance on a parent does not cover its children.
bool LetsThrough(HWND hwnd, UINT message) {
  Window* window = FindWindowObject(hwnd);
  return window && window->letThrough.count(message) != 0;
}

}  // namespace winsim

extern "C" {

// Validates the class and parent, links the new record into the tree, then runs the CBT hook,
// WM_NCCREATE and WM_CREATE in that order. Each of the three can stop the creation, and the window
// is shown only after all of them have passed.
HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y,
                            int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                            LPVOID lpParam) {
  WindowManager& manager = TheWindowManager();
  if (!lpClassName || IS_INTRESOURCE(lpClassName)) Fatal("CreateWindowExA: class atoms are not supported");
  const WindowClass* found = FindClass(lpClassName);
  if (!found) {
    SetLastError(1407);  // ERROR_CANNOT_FIND_WND_CLASS
    return nullptr;
  }
  // HWND_MESSAGE is a marker, not a real window, so it is replaced by null before the parent
  // checks below would reject it.
  bool messageOnly = hWndParent == HWND_MESSAGE;
  if (messageOnly) {
    if (dwStyle & (WS_CHILD | WS_VISIBLE)) Fatal("CreateWindowExA: a visible or child message-only window");
    hWndParent = nullptr;
  }
  // A child needs a live parent; a null parent fails here as well.
  if ((dwStyle & WS_CHILD) && !FindWindowObject(hWndParent)) {
    SetLastError(1406);  // ERROR_TLW_WITH_WSCHILD
    return nullptr;
  }
  if (hWndParent && !FindWindowObject(hWndParent)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }

  auto window = std::make_unique<Window>();
  HWND hwnd = reinterpret_cast<HWND>(manager.nextWindow);
  manager.nextWindow += 4;
  window->handle = hwnd;
  window->windowClass = found;
  window->proc = found->proc;
  // WS_VISIBLE is held back until the end, so that showing the window is a real change from hidden
  // to visible. With the bit already set, ChangeVisibility would send no WM_SHOWWINDOW and record
  // nothing.
  window->style = dwStyle & ~WS_VISIBLE;
  window->exStyle = dwExStyle;
  window->instance = hInstance;
  window->process = TheProcesses().current;
  window->thread = CurrentThread().id;
  window->messageOnly = messageOnly;
  window->extra.assign(static_cast<size_t>(std::max(0, found->wndExtra)), 0);
  // The first window of the dialog class takes the pending information. It is reset at once, so a
  // second dialog created by this one's handlers does not take it as well.
  if (manager.pendingDialog && Upper(lpClassName) == "#32770") {
    window->dialog = std::make_unique<DialogInfo>(*manager.pendingDialog);
    manager.pendingDialog.reset();
  }
  // A default X makes Y meaningless, and a default width does the same for the height, so each
  // pair is replaced together.
  if (X == CW_USEDEFAULT) X = Y = 0;
  if (nWidth == CW_USEDEFAULT) {
    nWidth = 400;
    nHeight = 300;
  }
  window->rect = {X, Y, X + nWidth, Y + nHeight};
  if (dwStyle & WS_CHILD) {
    window->parent = hWndParent;
    window->id = reinterpret_cast<LONG_PTR>(hMenu);
  } else {
    // An owner is a top-level window: when a control is passed as the parent, the window that
    // contains it becomes the owner.
    window->owner = hWndParent ? TopLevelOf(hWndParent) : nullptr;
  }
  // Refers to the record itself, which stays in place when its unique_ptr moves into the map.
  Window& created = *window;
  manager.windows[hwnd] = std::move(window);
  // Must come before the hook and the first message, since their handlers can look the window up
  // by its handle.
  SiblingsOf(created).push_back(hwnd);

  // CREATESTRUCTA lists height before width and y before x. The style is passed as requested, with
  // WS_VISIBLE if it was asked for.
  CREATESTRUCTA cs{lpParam,      hInstance,   hMenu,    hWndParent, nHeight, nWidth, Y, X, static_cast<LONG>(dwStyle),
                   lpWindowName, lpClassName, dwExStyle};
  // Withdraws a window that has not yet received WM_CREATE: it is unlinked and flagged without
  // WM_DESTROY or a journal entry.
  auto fail = [&]() -> HWND {
    if (Window* w = FindWindowObject(hwnd)) {
      auto& siblings = SiblingsOf(*w);
      siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
      w->destroyed = true;
    }
    return nullptr;
  };
  CBT_CREATEWNDA cbt{&cs, nullptr};
  if (CallHooks(WH_CBT, HCBT_CREATEWND, reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(&cbt))) {
    return fail();
  }
  if (!SendMessageA(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) return fail();
  // From WM_CREATE on, the window may own children and state, so a refusal goes through the full
  // DestroyWindow and its messages.
  if (SendMessageA(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  // The WM_CREATE handler may have destroyed the window and still answered with success.
  if (!FindWindowObject(hwnd)) return nullptr;
  if (dwStyle & WS_VISIBLE) {
    if (dwStyle & WS_CHILD) {
      // A child turns visible without WM_SHOWWINDOW or a journal entry; a top-level window goes
      // through ShowWindow, which also activates it.
      WindowOrDie(hwnd, "CreateWindowExA").style |= WS_VISIBLE;
      WindowOrDie(hwnd, "CreateWindowExA").needsPaint = true;
    } else {
      ShowWindow(hwnd, SW_SHOW);
    }
  }
  return hwnd;
}

// Owned windows go first, then the window is hidden and recorded, told, unlinked and flagged.
// Handlers run at several of these steps and may destroy the window themselves, hence the repeated
// lookups.
BOOL WINAPI DestroyWindow(HWND hWnd) {
  WindowManager& manager = TheWindowManager();
  Window* window = FindWindowObject(hWnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  CallHooks(WH_CBT, HCBT_DESTROYWND, reinterpret_cast<WPARAM>(hWnd), 0);
  bool topLevel = !(window->style & WS_CHILD);
  if (topLevel) {
    // Collected first, because each DestroyWindow below removes an entry from `topLevels`, which
    // would upset a loop over that list.
    std::vector<HWND> owned;
    for (HWND other : manager.topLevels) {
      Window* candidate = FindWindowObject(other);
      if (candidate && candidate->owner == hWnd) owned.push_back(other);
    }
    for (HWND other : owned) DestroyWindow(other);
    window = FindWindowObject(hWnd);
    if (!window) return TRUE;
    // Hiding comes before the messages, so activation has already moved to a visible owner, and
    // the journal shows "hidden" ahead of "destroyed".
    if (window->style & WS_VISIBLE) ShowWindow(hWnd, SW_HIDE);
    RecordWindow("destroyed", window->text);
  }
  SendDestroy(hWnd);
  SendNcDestroy(hWnd);
  window = FindWindowObject(hWnd);
  if (!window) return TRUE;
  auto& siblings = SiblingsOf(*window);
  siblings.erase(std::remove(siblings.begin(), siblings.end(), hWnd), siblings.end());
  MarkDestroyed(hWnd);
  // MarkDestroyed may have just cleared the active window, for example one that was active without
  // being visible. If hiding already activated the owner, nothing is left to do.
  if (topLevel && !manager.active) {
    HWND owner = window->owner;
    if (owner && FindWindowObject(owner) && IsWindowVisible(owner)) SetActiveWindow(owner);
  }
  return TRUE;
}

BOOL WINAPI IsWindow(HWND hWnd) { return FindWindowObject(hWnd) != nullptr; }

LONG_PTR WINAPI GetWindowLongPtrA(HWND hWnd, int nIndex) {
  Window* window = FindWindowObject(hWnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  switch (nIndex) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(window->proc);
    // The cast to LONG sign-extends, so a style with the top bit set, such as WS_POPUP, comes back
    // negative.
    case GWL_STYLE: return static_cast<LONG>(window->style);
    case GWL_EXSTYLE: return static_cast<LONG>(window->exStyle);
    case GWLP_ID: return window->id;
    case GWLP_USERDATA: return window->userData;
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(window->instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(window->parent ? window->parent : window->owner);
    default: break;
  }
  // The whole value must fit: with 30 extra bytes and an 8-byte LONG_PTR, index 16 passes (24) and
  // index 24 does not (32). Negative indexes not handled above end here too.
  if (nIndex < 0 || static_cast<size_t>(nIndex) + sizeof(LONG_PTR) > window->extra.size()) {
    Fatal("GetWindowLongPtrA: index " + std::to_string(nIndex) + " outside the window's extra bytes");
  }
  LONG_PTR value;
  // Copied bytewise, since an index into the extra bytes need not be aligned for a LONG_PTR.
  std::memcpy(&value, window->extra.data() + nIndex, sizeof(value));
  return value;
}

LONG_PTR WINAPI SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
  Window* window = FindWindowObject(hWnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // Also serves as the range check: a bad index ends in Fatal here, before the memcpy below writes
  // to the extra bytes.
  LONG_PTR old = GetWindowLongPtrA(hWnd, nIndex);
  switch (nIndex) {
    case GWLP_WNDPROC: window->proc = reinterpret_cast<WNDPROC>(dwNewLong); break;
    // Replaces the bits and nothing more: no message, journal entry or change of activation
    // follows, unlike ShowWindow and EnableWindow.
    case GWL_STYLE: window->style = static_cast<DWORD>(dwNewLong); break;
    case GWL_EXSTYLE: window->exStyle = static_cast<DWORD>(dwNewLong); break;
    case GWLP_ID: window->id = dwNewLong; break;
    case GWLP_USERDATA: window->userData = dwNewLong; break;
    case GWLP_HINSTANCE: window->instance = reinterpret_cast<HINSTANCE>(dwNewLong); break;
    case GWLP_HWNDPARENT: window->owner = reinterpret_cast<HWND>(dwNewLong); break;
    default: std::memcpy(window->extra.data() + nIndex, &dwNewLong, sizeof(dwNewLong)); break;
  }
  return old;
}

LONG WINAPI GetWindowLongA(HWND hWnd, int nIndex) {
  // Extra bytes are read here in LONG size, so with 8 extra bytes index 4 is valid, which
  // GetWindowLongPtrA would refuse. Negative indexes go to that function and are cut to a LONG.
  if (nIndex >= 0) {
    Window* window = FindWindowObject(hWnd);
    if (!window) return 0;
    if (static_cast<size_t>(nIndex) + sizeof(LONG) > window->extra.size()) Fatal("GetWindowLongA: index");
    LONG value;
    std::memcpy(&value, window->extra.data() + nIndex, sizeof(value));
    return value;
  }
  return static_cast<LONG>(GetWindowLongPtrA(hWnd, nIndex));
}

LONG WINAPI SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong) {
  if (nIndex >= 0) {
    Window* window = FindWindowObject(hWnd);
    if (!window) return 0;
    if (static_cast<size_t>(nIndex) + sizeof(LONG) > window->extra.size()) Fatal("SetWindowLongA: index");
    LONG old;
    std::memcpy(&old, window->extra.data() + nIndex, sizeof(old));
    std::memcpy(window->extra.data() + nIndex, &dwNewLong, sizeof(dwNewLong));
    return old;
  }
  // A 64-bit procedure address does not fit into a LONG.
  if (nIndex == GWLP_WNDPROC) Fatal("SetWindowLongA: window procedures need SetWindowLongPtrA on 64-bit hosts");
  return static_cast<LONG>(SetWindowLongPtrA(hWnd, nIndex, dwNewLong));
}

LRESULT WINAPI CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (!lpPrevWndFunc) return 0;
  return lpPrevWndFunc(hWnd, Msg, wParam, lParam);
}

HWND WINAPI GetParent(HWND hWnd) {
  Window* window = FindWindowObject(hWnd);
  if (!window) return nullptr;
  return (window->style & WS_CHILD) ? window->parent : window->owner;
}

HWND WINAPI GetWindow(HWND hWnd, UINT uCmd) {
  Window* window = FindWindowObject(hWnd);
  if (!window) return nullptr;
  if (uCmd == GW_CHILD) return window->children.empty() ? nullptr : window->children.front();
  if (uCmd == GW_OWNER) return window->owner;
  // The list is in creation order, which is also the Z order here, so "next" means created later
  // and lying lower.
  const std::vector<HWND>& siblings = SiblingsOf(*window);
  auto it = std::find(siblings.begin(), siblings.end(), hWnd);
  switch (uCmd) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    case GW_HWNDNEXT: return (it == siblings.end() || it + 1 == siblings.end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV: return (it == siblings.begin() || it == siblings.end()) ? nullptr : *(it - 1);
    default: Fatal("GetWindow: relation " + std::to_string(uCmd));
  }
}

// True at any depth, but a window is not its own child. A null `hWnd` gives FALSE, so callers can
// pass the current focus unchecked.
BOOL WINAPI IsChild(HWND hWndParent, HWND hWnd) {
  Window* window = FindWindowObject(hWnd);
  while (window && (window->style & WS_CHILD) && window->parent) {
    if (window->parent == hWndParent) return TRUE;
    window = FindWindowObject(window->parent);
  }
  return FALSE;
}

// The earliest created match wins. Class names compare without regard to case, titles exactly, and
// a null argument matches anything. Message-only windows are in a list of their own and are not
// found.
HWND WINAPI FindWindowA(LPCSTR lpClassName, LPCSTR lpWindowName) {
  if (lpClassName && Upper(lpClassName) == "SHELL_TRAYWND" && !lpWindowName) return TaskbarWindow();
  for (HWND hwnd : TheWindowManager().topLevels) {
    Window* window = FindWindowObject(hwnd);
    if (!window) continue;
    if (lpClassName && Upper(window->windowClass->name) != Upper(lpClassName)) continue;
    if (lpWindowName && window->text != lpWindowName) continue;
    return hwnd;
  }
  return nullptr;
}

// A process's first thread is numbered as the process; a thread it starts
// has a number of its own.
DWORD WINAPI GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId) {
  // The null test keeps a null handle from matching if there is no taskbar window.
  if (hWnd && hWnd == TaskbarWindow()) {
    if (lpdwProcessId) *lpdwProcessId = kExplorerProcess;
    return kExplorerProcess;
  }
  Window* window = FindWindowObject(hWnd);
  if (!window) return 0;
  if (lpdwProcessId) *lpdwProcessId = window->process;
  return window->thread ? window->thread : window->process;
}

// The top-level windows of the thread (each process has one thread, numbered
// as the process), in creation order, until `lpfn` answers FALSE.
BOOL WINAPI EnumThreadWindows(DWORD dwThreadId, WNDENUMPROC lpfn, LPARAM lParam) {
  // A copy, because `lpfn` may create or destroy windows; those destroyed meanwhile are skipped by
  // the lookup below.
  std::vector<HWND> windows = TheWindowManager().topLevels;
  for (HWND hwnd : windows) {
    Window* window = FindWindowObject(hwnd);
    DWORD thread = window ? (window->thread ? window->thread : window->process) : 0;
    if (window && thread == dwThreadId && !lpfn(hwnd, lParam)) return FALSE;
  }
  return TRUE;
}

HWND WINAPI GetLastActivePopup(HWND hWnd) {
  Window* window = FindWindowObject(hWnd);
  if (!window) return nullptr;
  // The remembered popup is not cleared when it is destroyed, so it is checked here, with the
  // window itself as the fallback.
  return FindWindowObject(window->lastActivePopup) ? window->lastActivePopup : hWnd;
}

BOOL WINAPI ChangeWindowMessageFilterEx(HWND hwnd, UINT message, DWORD action, PCHANGEFILTERSTRUCT) {
  Window* window = FindWindowObject(hwnd);
  if (!window) {
    TheSystem().lastError = ERROR_INVALID_WINDOW_HANDLE;
    return FALSE;
  }
  switch (action) {
    case MSGFLT_ALLOW: window->letThrough.insert(message); return TRUE;
    case MSGFLT_DISALLOW: window->letThrough.erase(message); return TRUE;
    // Forgets all the window's allowed messages, whatever `message` says.
    case MSGFLT_RESET: window->letThrough.clear(); return TRUE;
    default: TheSystem().lastError = ERROR_INVALID_PARAMETER; return FALSE;
  }
}

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) { return ChangeVisibility(hWnd, nCmdShow, true); }

// A child counts as visible when it and all its ancestors have WS_VISIBLE. The climb ends at the
// top-level window, so a hidden owner does not matter.
BOOL WINAPI IsWindowVisible(HWND hWnd) {
  Window* window = FindWindowObject(hWnd);
  while (window) {
    if (!(window->style & WS_VISIBLE)) return FALSE;
    if (!(window->style & WS_CHILD)) return TRUE;
    window = FindWindowObject(window->parent);
  }
  return FALSE;
}

BOOL WINAPI IsIconic(HWND hWnd) {
  Window* window = FindWindowObject(hWnd);
  return window && (window->style & WS_MINIMIZE) ? TRUE : FALSE;
}

// Returns whether the window was disabled before, and sends WM_ENABLE only on a change.
BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable) {
  Window* window = FindWindowObject(hWnd);
  if (!window) return FALSE;
  bool wasDisabled = (window->style & WS_DISABLED) != 0;
  if (bEnable && wasDisabled) {
    window->style &= ~WS_DISABLED;
    SendMessageA(hWnd, WM_ENABLE, TRUE, 0);
  } else if (!bEnable && !wasDisabled) {
    window->style |= WS_DISABLED;
    HWND focus = TheWindowManager().focus;
    // A disabled window must not keep the focus, nor may its children. The style is already set,
    // so a WM_KILLFOCUS handler sees the window disabled.
    if (focus == hWnd || IsChild(hWnd, focus)) SetFocus(nullptr);
    SendMessageA(hWnd, WM_ENABLE, FALSE, 0);
  }
  return wasDisabled ? TRUE : FALSE;
}

BOOL WINAPI IsWindowEnabled(HWND hWnd) {
  Window* window = FindWindowObject(hWnd);
  return window && !(window->style & WS_DISABLED) ? TRUE : FALSE;
}

HWND WINAPI SetFocus(HWND hWnd) {
  WindowManager& manager = TheWindowManager();
  HWND old = manager.focus;
  if (hWnd && !FindWindowObject(hWnd)) return nullptr;
  if (hWnd == old) return old;
  if (hWnd) {
    HWND top = TopLevelOf(hWnd);
    if (top != manager.active) {
      // Activation comes first, and WM_ACTIVATE handlers may move the focus themselves. If one has
      // already put it on `hWnd`, the work is done; otherwise `old` is read again so that
      // WM_KILLFOCUS reaches the present holder.
      SetActiveWindow(top);
      if (manager.focus == hWnd) return old;
      old = manager.focus;
    }
  }
  // Set before the messages, so GetFocus already names the new window inside a WM_KILLFOCUS
  // handler.
  manager.focus = hWnd;
  if (old && FindWindowObject(old)) SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
  // That handler may have moved the focus on or destroyed the window, in which case WM_SETFOCUS
  // would be untrue.
  if (hWnd && TheWindowManager().focus == hWnd && FindWindowObject(hWnd)) {
    SendMessageA(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  }
  return old;
}

HWND WINAPI GetFocus(void) { return TheWindowManager().focus; }
HWND WINAPI GetActiveWindow(void) { return TheWindowManager().active; }

HWND WINAPI SetActiveWindow(HWND hWnd) {
  WindowManager& manager = TheWindowManager();
  HWND old = manager.active;
  if (hWnd == old) return old;
  if (hWnd && !FindWindowObject(hWnd)) return nullptr;
  // Stored before any message is sent, so a SetFocus from a WM_ACTIVATE handler finds its window
  // active and does not activate it again.
  manager.active = hWnd;
  if (hWnd) manager.foreground = hWnd;
  // Its owners remember it as their last active popup.
  for (Window* window = FindWindowObject(hWnd); window && window->owner;) {
    Window* owner = FindWindowObject(window->owner);
    if (owner) owner->lastActivePopup = hWnd;
    window = owner;
  }
  if (old && FindWindowObject(old)) SendMessageA(old, WM_ACTIVATE, 0, reinterpret_cast<LPARAM>(hWnd));
  // Skipped when the old window's handler has already activated something else.
  if (hWnd && TheWindowManager().active == hWnd) {
    SendMessageA(hWnd, WM_ACTIVATE, 1, reinterpret_cast<LPARAM>(old));
  } else if (!hWnd && manager.focus) {
    HWND focus = manager.focus;
    manager.focus = nullptr;
    if (FindWindowObject(focus)) SendMessageA(focus, WM_KILLFOCUS, 0, 0);
  }
  return old;
}

BOOL WINAPI SetForegroundWindow(HWND hWnd) {
  Window* window = FindWindowObject(hWnd);
  if (!window) return FALSE;
  RecordWindow("brought to the foreground", window->text);
  HWND top = TopLevelOf(hWnd);
  // Set here as well, because SetActiveWindow returns early when `top` is already active and would
  // leave the foreground unchanged.
  TheWindowManager().foreground = top;
  SetActiveWindow(top);
  return TRUE;
}

HWND WINAPI GetForegroundWindow(void) { return TheWindowManager().foreground; }

HWND WINAPI SetCapture(HWND hWnd) {
  HWND old = TheWindowManager().capture;
  TheWindowManager().capture = hWnd;
  return old;
}

BOOL WINAPI ReleaseCapture(void) {
  TheWindowManager().capture = nullptr;
  return TRUE;
}

HWND WINAPI GetCapture(void) { return TheWindowManager().capture; }

BOOL WINAPI SetWindowTextA(HWND hWnd, LPCSTR lpString) {
  if (!FindWindowObject(hWnd)) return FALSE;
  // Goes through the window procedure, so a control or a subclass can act on the new text;
  // GetWindowTextA reads it back the same way.
  return static_cast<BOOL>(SendMessageA(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)));
}

int WINAPI GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount) {
  // A negative count must stop here, since the cast to the unsigned WPARAM would turn it into a
  // huge buffer size.
  if (!FindWindowObject(hWnd) || nMaxCount <= 0) return 0;
  return static_cast<int>(
      SendMessageA(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), reinterpret_cast<LPARAM>(lpString)));
}

int WINAPI GetWindowTextLengthA(HWND hWnd) {
  if (!FindWindowObject(hWnd)) return 0;
  return static_cast<int>(SendMessageA(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) {
  Window* window = FindWindowObject(hWnd);
  if (!window || !lpRect) return FALSE;
  SIZE size = ClientSize(*window);
  *lpRect = {0, 0, size.cx, size.cy};
  return TRUE;
}

BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect) {
  Window* window = FindWindowObject(hWnd);
  if (!window || !lpRect) return FALSE;
  *lpRect = window->rect;
  // A child's rectangle is kept in parent client coordinates and is shifted to the screen:
  // (10,20)-(60,40) in a captioned window at (100,100) becomes (113,142)-(163,162).
  if ((window->style & WS_CHILD) && window->parent) {
    POINT origin = ClientOrigin(window->parent);
    lpRect->left += origin.x;
    lpRect->right += origin.x;
    lpRect->top += origin.y;
    lpRect->bottom += origin.y;
  }
  return TRUE;
}

BOOL WINAPI SetWindowPos(HWND hWnd, HWND, int X, int Y, int cx, int cy, UINT uFlags) {
  Window* window = FindWindowObject(hWnd);
  if (!window) return FALSE;
  RECT& r = window->rect;
  if (!(uFlags & SWP_NOMOVE)) {
    // Moving keeps the size, and the sizing step then measures from the new corner. Moving
    // (10,10)-(110,60) to (30,40) gives (30,40)-(130,90); a size of 20 by 10 then gives
    // (30,40)-(50,50).
    int w = r.right - r.left, h = r.bottom - r.top;
    r = {X, Y, X + w, Y + h};
  }
  if (!(uFlags & SWP_NOSIZE)) {
    r.right = r.left + cx;
    r.bottom = r.top + cy;
  }
  // Unlike ShowWindow, SetWindowPos sends no WM_SHOWWINDOW (measured under Wine).
  if (uFlags & SWP_HIDEWINDOW) ChangeVisibility(hWnd, SW_HIDE, false);
  if (uFlags & SWP_SHOWWINDOW) ChangeVisibility(hWnd, (uFlags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW, false);
  return TRUE;
}

}  // extern "C"
