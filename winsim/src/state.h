// winsim's internal state: one simulated desktop, owned by a single object so
// that Reset() can start every test from nothing.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <commctrl.h>
#include <shellapi.h>
#include <windows.h>

#include "winsim/environment.h"
#include "winsim/journal.h"

namespace winsim {

// A missing piece fails loudly instead of returning a quiet zero.
[[noreturn]] void Fatal(const std::string& what);

// Per-control state, owned by its window.
struct ControlData {
  virtual ~ControlData() = default;
};

struct WindowClass {
  std::string name;
  WNDPROC proc = nullptr;
  UINT style = 0;
  int wndExtra = 0;
  HINSTANCE instance = nullptr;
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
  bool needsPaint = false;
  bool destroyed = false;
  DWORD process = 1;               // the process that created it
  HWND lastActivePopup = nullptr;  // the owned window last made active
  std::set<UINT> letThrough;       // messages allowed past the message filter
};

struct MenuItem {
  UINT flags = 0;  // MF_SEPARATOR, MF_POPUP, MF_CHECKED, MF_GRAYED, ...
  UINT_PTR id = 0;
  std::string text;
  HMENU popup = nullptr;
};

struct Menu {
  std::vector<MenuItem> items;
};

struct RegistryValue {
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

struct RegistryKey {
  std::map<std::string, RegistryValue> values;                  // by upper-case name
  std::map<std::string, std::shared_ptr<RegistryKey>> subkeys;  // by upper-case name
  std::string path;                                             // as first created, for the journal
  bool deleted = false;
  bool denyWrite = false;
};

struct OpenKey {
  std::shared_ptr<RegistryKey> key;
  REGSAM access = 0;
  int ordinal = 0;
};

struct Icon {
  int resourceId = 0;
  int width = 32;
  int height = 32;
};

struct Resource {
  std::u16string typeName;  // empty when the type is an ordinal
  WORD typeId = 0;
  std::u16string name;  // empty when the name is an ordinal
  WORD nameId = 0;
  WORD language = 0;
  std::vector<unsigned char> data;
};

struct Hook {
  int kind = 0;
  HOOKPROC proc = nullptr;
  DWORD process = 1;  // a hook sees the windows of its own process only
};

// An event or a mutex; a named one is found by its name while a handle is
// open on it.
struct KernelObject {
  enum class Type { Event, Mutex };
  Type type = Type::Event;
  std::string name;  // as created, for the journal; empty when unnamed
  bool manualReset = true;
  bool signalled = false;
  int handles = 0;
};

struct KernelHandle {
  std::shared_ptr<KernelObject> object;
  DWORD process = 1;
  int ordinal = 0;
};

// The answer the test gave for the next popup menu.
struct MenuAnswer {
  bool given = false;
  bool choose = false;
  UINT command = 0;
};

struct Sim {
  // Windows.
  std::map<std::string, std::unique_ptr<WindowClass>> classes;  // by upper-case name
  std::map<HWND, std::unique_ptr<Window>> windows;
  uintptr_t nextWindow = 0x10010;
  std::vector<HWND> topLevels;  // in creation order
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND foreground = nullptr;
  HWND capture = nullptr;
  bool commonControls = false;

  // Messages.
  std::deque<MSG> posted;
  std::deque<MSG> input;
  bool quit = false;
  int quitCode = 0;
  std::deque<std::function<void()>> idleSteps;
  // Registered messages belong to the session: Reset keeps them.
  std::map<std::string, UINT> registeredMessages;  // by upper-case name
  UINT nextRegisteredMessage = 0xC000;
  DWORD time = 1000;

  // Hooks.
  std::vector<std::pair<HHOOK, Hook>> hooks;  // most recent first
  uintptr_t nextHook = 0x20010;
  size_t hookDepth = 0;  // index of the hook running now, for CallNextHookEx

  // Menus.
  std::map<HMENU, std::unique_ptr<Menu>> menus;
  uintptr_t nextMenu = 0x30010;
  MenuAnswer menuAnswer;

  // Resources of the process module, and icons made from them.
  std::vector<Resource> resources;
  std::string moduleFileName = "C:\\program.exe";
  std::map<HICON, Icon> icons;
  uintptr_t nextIcon = 0x40010;
  uintptr_t nextDc = 0x50010;

  // Registry.
  std::shared_ptr<RegistryKey> currentUser;
  std::map<HKEY, OpenKey> openKeys;
  uintptr_t nextKey = 0x60010;
  int nextKeyOrdinal = 1;

  // Notification area.
  std::vector<TrayIcon> trayIcons;

  // Processes: the program is process 1; code run through AsProcess, and the
  // window procedures of that code's windows, run as another.
  DWORD currentProcess = 1;
  DWORD nextProcess = 2;

  // Kernel objects.
  std::map<std::string, std::shared_ptr<KernelObject>> namedObjects;  // by upper-case name
  std::map<HANDLE, KernelHandle> kernelHandles;
  uintptr_t nextKernelHandle = 0x70010;
  int nextKernelOrdinal = 1;

  // Input and system.
  POINT cursor{400, 300};
  std::map<int, int> metrics;
  DWORD lastError = 0;

  // Faults.
  bool failShell = false;
  bool failRegistryOpen = false;
  LSTATUS registryOpenError = ERROR_ACCESS_DENIED;
  bool failCursor = false;

  Journal journal;
};

Sim& S();

// Window helpers shared by the implementation files.
Window* FindWindowObject(HWND hwnd);
Window& WindowOrDie(HWND hwnd, const char* caller);
std::string Upper(const std::string& text);
std::string Narrow(const std::u16string& text);
std::string Quoted(const std::string& text);
HWND TopLevelOf(HWND hwnd);
bool IsDialogWindow(HWND hwnd);
void StoreText(HWND hwnd, const char* text);
// ShowWindow's work; `tellWindow` false leaves out WM_SHOWWINDOW, as
// SetWindowPos and EndDialog do.
BOOL ChangeVisibility(HWND hwnd, int command, bool tellWindow);
// Sends WM_COMMAND with a notification code from a control to its parent.
void NotifyParent(HWND control, UINT code);
// The window's client size in pixels.
SIZE ClientSize(const Window& window);

// Resources.
const Resource* FindResourceEntryById(WORD id, WORD type);

// Registration of the built-in control classes.
void RegisterSystemClasses();
void RegisterCommonControlClasses();
LRESULT CALLBACK ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ComboBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK TrackbarProc(HWND, UINT, WPARAM, LPARAM);

// Hooks: runs the chain of hooks of that kind, most recent first.
LRESULT CallHooks(int kind, int code, WPARAM wParam, LPARAM lParam);
// The dialog information the next "#32770" window takes at creation.
void SetPendingDialog(DialogInfo* info);

// Processes: runs the rest of the scope as `process`.
class ProcessScope {
 public:
  explicit ProcessScope(DWORD process);
  ~ProcessScope();
  ProcessScope(const ProcessScope&) = delete;
  ProcessScope& operator=(const ProcessScope&) = delete;

 private:
  DWORD saved_;
};

// Messages.
void PostInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The window input queued for this target reaches: the focus window of the
// moment it is taken from the queue, as keyboard input does.
extern const HWND kKeyboardFocus;
// Dispatches the posted (not input) messages already queued; used by modal
// loops of the system that run inside a call, such as a popup menu.
void DispatchQueuedPosted();

// Trackbar geometry for the user's drag: the x coordinate of a position.
int TrackbarPixelOf(HWND trackbar, int position);
// Combo box: the user's pick from the dropped-down list arrives as this
// message (wParam the item), standing for the mouse input it takes.
UINT ComboPickMessage();

}  // namespace winsim
