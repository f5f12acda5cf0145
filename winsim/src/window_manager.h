// The window manager's records (window classes, windows, focus and
// activation) and the helpers that the controls and the dialog manager share.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <windows.h>

#include "desktop.h"

namespace winsim {

// A dialog frame, as Wine draws it: 3 pixels on each side and a caption 19
// pixels high; a child window's border is 1 pixel.
constexpr int kFrameThickness = 3;
constexpr int kCaptionHeight = 19;
constexpr int kBorderThickness = 1;

// Per-control state, owned by its window.
struct ControlData {
  virtual ~ControlData() = default;
};

struct WindowClass {
  std::string name;
  WNDPROC proc = nullptr;
  int wndExtra = 0;
  HICON icon = nullptr;
};

struct DialogInfo {
  int baseUnitX = 6;   // average character width of the dialog font, pixels
  int baseUnitY = 12;  // character height, pixels
  HWND savedFocus = nullptr;
  int defaultId = IDOK;  // DM_GETDEFID reports IDOK until DM_SETDEFID
  bool ended = false;
  INT_PTR result = 0;
};

struct Window {
  HWND handle = nullptr;
  const WindowClass* windowClass = nullptr;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  std::string text;
  HWND parent = nullptr;       // child windows
  HWND owner = nullptr;        // top-level windows
  std::vector<HWND> children;  // in Z order: the first created is on top
  LONG_PTR id = 0;
  HINSTANCE instance = nullptr;
  RECT rect{};  // window rectangle: parent client coordinates, or screen
  LONG_PTR userData = 0;
  std::vector<unsigned char> extra;  // cbWndExtra (DWLP_* for dialogs)
  std::unique_ptr<ControlData> control;
  std::unique_ptr<DialogInfo> dialog;
  HMENU systemMenu = nullptr;
  HICON bigIcon = nullptr;  // WM_SETICON
  HICON smallIcon = nullptr;
  bool needsPaint = false;
  bool destroyed = false;
  DWORD process = 1;               // the process that created it
  DWORD thread = 0;                // and its thread (0: the first thread)
  HWND lastActivePopup = nullptr;  // the owned window last made active
  std::set<UINT> letThrough;       // messages allowed past the message filter
  bool messageOnly = false;        // made with the parent HWND_MESSAGE
};

struct WindowManager {
  // By their owner (a process, or 0 for the system's) and upper-case name.
  std::map<std::string, std::unique_ptr<WindowClass>> classes;
  std::map<HWND, std::unique_ptr<Window>> windows;
  uintptr_t nextWindow = 0x10010;
  std::vector<HWND> topLevels;    // in creation order
  std::vector<HWND> messageOnly;  // message-only windows, in creation order
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND foreground = nullptr;
  HWND capture = nullptr;
  bool commonControls = false;
  // The dialog information (font metrics) that the dialog being created by
  // CreateDialogIndirectParamA takes before its first message.
  std::optional<DialogInfo> pendingDialog;
  uintptr_t nextDc = 0x50010;  // device contexts handed out by BeginPaint
  // What the test does while the next message box is open, and the button
  // it answers with (none: the box's first button).
  std::function<void()> messageBoxLook;
  std::optional<int> messageBoxAnswer;
};

// The class of that name the current process may use: its own, else the
// system's.
const WindowClass* FindClass(const std::string& name);
Window* FindWindowObject(HWND hwnd);
Window& WindowOrDie(HWND hwnd, const char* caller);
HWND TopLevelOf(HWND hwnd);
bool IsDialogWindow(HWND hwnd);
// ShowWindow's work; `tellWindow` false leaves out WM_SHOWWINDOW, as
// SetWindowPos and EndDialog do.
BOOL ChangeVisibility(HWND hwnd, int command, bool tellWindow);
// Sends WM_COMMAND with a notification code from a control to its parent.
void NotifyParent(HWND control, UINT code);
// The window's client size in pixels.
SIZE ClientSize(const Window& window);

// A control's own state, made when the control first needs it; `control`
// names the kind of control when the window is not one.
template <typename Data>
Data& ControlDataOf(HWND hwnd, const char* control) {
  Window& window = WindowOrDie(hwnd, control);
  if (!window.control) window.control = std::make_unique<Data>();
  return static_cast<Data&>(*window.control);
}

}  // namespace winsim
