/*
 * Turns what a user, the shell or the system does to the program into Action values, which do
 * nothing until their function is performed on a Run. Most find their target window first and fail
 * with a message when it is missing, then post input and return without waiting for its effect.
 * Menu actions also wait for the popup to open or close, since their keys need an open menu.
 * Screenshots go through a pair of files shared with an outside script. An action that leaves
 * something behind, such as an open menu or the unready taskbar, relies on a later one to undo it.
 */
#include "user_actions.h"

#include <resource.h>
#include <shellapi.h>

#include <algorithm>

#include "expectations.h"
#include "unready_taskbar.h"

namespace e2e {

namespace {

bool OpenTrayMenu(Run& run, HWND& menu, std::string& error) {
  if (!NeedPanel(run.program, error)) return false;

  // This is the form in which the shell reports a click: the icon's id in wParam and the mouse
  // message in lParam. It is posted because a send would wait for the handler, which may not
  // return while a menu is open.
  PostMessageA(run.program.panel, kTrayNotify, kTrayIconId, WM_RBUTTONDOWN);

  // The condition also stores the handle, so menu is set for the caller when the wait succeeds.
  if (WaitUntil([&] { return (menu = VisiblePopupMenu(run.program)) != nullptr; })) return true;
  error = "no popup menu opened";
  return false;
}

bool WaitMenuClosed(Run& run, std::string& error) {
  if (WaitUntil([&] { return VisiblePopupMenu(run.program) == nullptr; })) return true;
  error = "the popup menu stayed open";
  return false;
}

// The area to crop around a window, as X geometry. Wine draws the frame
// itself, inside the window's rectangle: the rectangle is the whole picture.
std::string Geometry(const RECT& window) {
  // A window partly off the screen is cropped at the edge, and its size is counted from there.
  // Left -10, top 20, right 300, bottom 220 gives "300x200+0+20".
  LONG left = std::max(0L, window.left);
  LONG top = std::max(0L, window.top);
  return std::to_string(window.right - left) + "x" + std::to_string(window.bottom - top) + "+" + std::to_string(left) +
         "+" + std::to_string(top);
}

// Writes <name>.ready, holding the area to crop (X geometry, or "tray"), into
// the screenshot folder and waits for <name>.done, which the script that
// photographs the screen writes.
bool HandOverScreen(const std::string& folder, const std::string& name, const std::string& geometry,
                    std::string& error) {
  std::string ready = folder + "\\" + name + ".ready";
  std::string done = folder + "\\" + name + ".done";
  // A .done file left by an earlier run would end the wait before any photograph was taken, so it
  // goes before .ready appears.
  DeleteFileA(done.c_str());
  HANDLE file = CreateFileA(ready.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = "cannot write " + ready;
    return false;
  }
  DWORD written = 0;
  WriteFile(file, geometry.data(), static_cast<DWORD>(geometry.size()), &written, nullptr);
  // Opened without sharing, the file cannot be read by others until this close, so it must come
  // before the wait.
  CloseHandle(file);
  if (WaitUntil([&] { return GetFileAttributesA(done.c_str()) != INVALID_FILE_ATTRIBUTES; }, 3 * kDeadlineMs)) {
    return true;
  }
  error = "nobody photographed " + name;
  return false;
}

}  // namespace

// One key press is checked in three places: the call in the log, the panel's button and slider,
// and the stored settings. The 200 and 75 of the log line recur in the settings.
Step RightKeyToSeventyFive() {
  return {"Right: 75%",
          KeyboardKeys({VK_RIGHT}),
          {"ZETPWM 14 1 200 75"},
          {Checked(IDC_DUTY_75), SliderAt(75)},
          StoredSettings{6, 7, 200, 75}};
}

Action StartProgram() {
  return {[](Run& run, std::string& error) {
    // Stopping comes first because Start fills the same run.program, which would otherwise lose
    // track of a program still running.
    Stop(run.program);
    return Start(run.program, run.options.exe, run.log, error);
  }};
}

Action TrayDoubleClick() {
  return {[](Run& run, std::string& error) {
    if (!NeedPanel(run.program, error)) return false;
    PostMessageA(run.program.panel, kTrayNotify, kTrayIconId, WM_LBUTTONDBLCLK);
    return true;
  }};
}

// The first Down selects the first item.
Action TrayMenuChoose(int position) {
  return {[position](Run& run, std::string& error) {
    HWND menu = nullptr;
    if (!OpenTrayMenu(run, menu, error)) return false;
    // The position counts from 0, so position 2 takes three Downs.
    for (int i = 0; i <= position; ++i) {
      PostKeyDown(menu, VK_DOWN);
      PostKeyUp(menu, VK_DOWN);
    }
    PostKeyDown(menu, VK_RETURN);
    PostKeyUp(menu, VK_RETURN);
    return WaitMenuClosed(run, error);
  }};
}

// Counts the stops the Down key makes before the item, in the form TrayMenuChoose takes.
// Separators are no stops: with an item, a separator and a second item, the second item has index
// 2 but place 1. A command inside a submenu yields the place of the submenu's entry. The result is
// -1 when the file, the menu or the command is not found.
int TrayMenuPlace(const std::string& exe, UINT command) {
  HMODULE module = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!module) return -1;
  int place = -1;
  if (HMENU menu = LoadMenuA(module, MAKEINTRESOURCEA(IDR_TRAY_MENU))) {
    HMENU tray = GetSubMenu(menu, 0);
    for (int i = 0, stops = 0; tray && place < 0 && i < GetMenuItemCount(tray); ++i) {
      HMENU sub = GetSubMenu(tray, i);
      // GetMenuItemID gives no command for an entry that opens a submenu, so such an entry is
      // searched by command instead, where -1 means absent.
      if (sub ? GetMenuState(sub, command, MF_BYCOMMAND) != static_cast<UINT>(-1) : GetMenuItemID(tray, i) == command) {
        place = stops;
      }
      // Counted after the comparison, so place excludes the item itself.
      if (!(GetMenuState(tray, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR)) ++stops;
    }
    // Destroying the menu also destroys its submenus, so tray needs no call of its own.
    DestroyMenu(menu);
  }
  FreeLibrary(module);
  return place;
}

Action TrayMenuChooseItem(UINT command) {
  return {[command](Run& run, std::string& error) {
    // Looked up when the action is performed, from the resources of the file under test, so a
    // reordered menu needs no change in the cases.
    int place = TrayMenuPlace(run.options.exe, command);
    if (place >= 0) return TrayMenuChoose(place).perform(run, error);
    error = "the program's tray menu has no item " + std::to_string(command);
    return false;
  }};
}

// Returns with the menu still open, so that a case can look at it; TrayMenuEscape closes it.
Action TrayMenuOpen() {
  return {[](Run& run, std::string& error) {
            HWND menu = nullptr;
            return OpenTrayMenu(run, menu, error);
          },
          false};
}

Action TrayMenuEscape() {
  return {[](Run& run, std::string& error) {
    // Looks for a menu that is already open and opens none, so it has to follow an action such as
    // TrayMenuOpen.
    HWND menu = VisiblePopupMenu(run.program);
    if (!menu) {
      error = "no popup menu is open";
      return false;
    }
    PostKeyDown(menu, VK_ESCAPE);
    PostKeyUp(menu, VK_ESCAPE);
    return WaitMenuClosed(run, error);
  }};
}

namespace {

// A key pressed, released or both on a control of the panel.
Action KeyOn(int control, UINT key, bool down, bool up) {
  return {[control, key, down, up](Run& run, std::string& error) {
    HWND window = nullptr;
    if (!NeedControl(run.program, control, window, error)) return false;
    if (down) PostKeyDown(window, key);
    if (up) PostKeyUp(window, key);
    return true;
  }};
}

}  // namespace

Action Key(int control, UINT key) { return KeyOn(control, key, true, true); }
// Separate halves of Key, so a case can act or check while the key is held down.
Action KeyDown(int control, UINT key) { return KeyOn(control, key, true, false); }
Action KeyUp(int control, UINT key) { return KeyOn(control, key, false, true); }

Action Type(int control, const std::string& characters) {
  return {[control, characters](Run& run, std::string& error) {
    HWND window = nullptr;
    if (!NeedControl(run.program, control, window, error)) return false;
    // Characters are posted directly, without key messages. The cast keeps a character above 127
    // from being sign-extended into a huge WPARAM, and the 1 is the repeat count.
    for (char c : characters) PostMessageA(window, WM_CHAR, static_cast<unsigned char>(c), 1);
    return true;
  }};
}

Action SelectAll(int control) {
  return {[control](Run& run, std::string& error) {
    HWND window = nullptr;
    LRESULT ignored = 0;
    if (!NeedControl(run.program, control, window, error)) return false;
    // A list's text is in its edit field.
    if (HWND edit = FindWindowExA(window, nullptr, "Edit", nullptr)) window = edit;
    return Query(window, EM_SETSEL, 0, -1, ignored);
  }};
}

Action Click(int control) {
  return {[control](Run& run, std::string& error) {
    HWND window = nullptr;
    if (!NeedControl(run.program, control, window, error)) return false;
    // Posted, because a click that opens a modal window would hold a send until that window
    // closed.
    PostMessageA(window, BM_CLICK, 0, 0);
    return true;
  }};
}

// Goes to the panel's own window, whereas Key addresses one of its controls.
Action PanelKey(UINT key) {
  return {[key](Run& run, std::string& error) {
    if (!NeedPanel(run.program, error)) return false;
    PostKeyDown(run.program.panel, key);
    PostKeyUp(run.program.panel, key);
    return true;
  }};
}

Action AboutKey(UINT key) {
  return {[key](Run& run, std::string& error) {
    HWND about = About(run.program);
    if (!about) {
      error = "the About box is not there";
      return false;
    }
    PostKeyDown(about, key);
    PostKeyUp(about, key);
    return true;
  }};
}

Action AboutOk() {
  return {[](Run& run, std::string& error) {
    // GetDlgItem returns null for a null dialog as well as for a missing button, so one test
    // covers both.
    HWND ok = GetDlgItem(About(run.program), IDOK);
    if (!ok) {
      error = "the About box or its OK button is not there";
      return false;
    }
    PostMessageA(ok, BM_CLICK, 0, 0);
    return true;
  }};
}

Action SysCommand(WPARAM command) {
  return {[command](Run& run, std::string& error) {
    if (!NeedPanel(run.program, error)) return false;
    PostMessageA(run.program.panel, WM_SYSCOMMAND, command, 0);
    return true;
  }};
}

// The system sends power notifications; the send returns once handled.
Action Power(WPARAM event) {
  return {[event](Run& run, std::string& error) {
    LRESULT ignored = 0;
    if (!NeedPanel(run.program, error)) return false;
    // Sent through Query rather than posted, so success means that the panel has finished handling
    // the event and the next step can check its effects.
    if (Query(run.program.panel, WM_POWERBROADCAST, event, 0, ignored)) return true;
    error = "WM_POWERBROADCAST got no answer";
    return false;
  }};
}

// Writes the settings without touching the program, whose window receives no message from this.
Action EditSettings(const StoredSettings& stored) {
  return {[stored](Run&, std::string& error) {
    if (testing_support::WriteSettings(stored)) return true;
    error = "cannot write the settings key";
    return false;
  }};
}

Action KeyboardKeys(const std::vector<UINT>& keys) {
  return {[keys](Run& run, std::string& error) {
    // Takes the program rather than one control, and succeeds once PressKeys reports the keys as
    // read; the posting actions report no such thing.
    if (PressKeys(run.program, keys)) return true;
    error = "the program did not read the keys";
    return false;
  }};
}

Action TrayMenuKeys(const std::vector<UINT>& keys) {
  return {[keys](Run& run, std::string& error) {
    HWND menu = nullptr;
    if (!OpenTrayMenu(run, menu, error)) return false;
    // The menu's own loop reads them; its closing and the log tell the rest.
    SendKeys(keys);
    return WaitMenuClosed(run, error);
  }};
}

Action TypeIntoList(int control, const std::string& characters) {
  return {[control, characters](Run& run, std::string& error) {
    HWND list = nullptr;
    if (!NeedControl(run.program, control, list, error)) return false;
    // Takes the list's first child, whatever its class, and fails without one; SelectAll falls
    // back to the control itself.
    HWND edit = GetWindow(list, GW_CHILD);
    if (!edit) {
      error = "the list has no edit field";
      return false;
    }
    for (char c : characters) PostMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
    return true;
  }};
}

// On this desktop the notification area (trayer, through XEMBED) passes the
// keyboard focus around when it takes an icon, a little after NIM_ADD, and
// each time the window that gets it takes the foreground. Such a move, coming
// after a right-click has made the hidden panel the foreground window, would
// take the foreground from it; so the case waits until the foreground window
// has stayed the same for a while.
Action DesktopSettles() {
  return {[](Run&, std::string& error) {
    constexpr DWORD kSteadyMs = 1000;
    HWND front = GetForegroundWindow();
    DWORD since = GetTickCount();
    if (WaitUntil([&] {
          HWND now = GetForegroundWindow();
          // A change restarts the count: if the window last changes 700 ms into the wait, success
          // comes at 1700 ms at the earliest. The unsigned subtraction below stays right when the
          // tick count wraps.
          if (now != front) {
            front = now;
            since = GetTickCount();
          }
          return GetTickCount() - since >= kSteadyMs;
        })) {
      return true;
    }
    error = "the foreground window kept changing";
    return false;
  }};
}

Action TaskbarGone() {
  return {[](Run& run, std::string& error) {
    if (!NeedPanel(run.program, error)) return false;
    // The shell identifies an icon by its window and id, so the driver can remove the program's
    // icon without the program being told, as if the taskbar had gone.
    NOTIFYICONDATAA icon{};
    icon.cbSize = sizeof icon;
    icon.hWnd = run.program.panel;
    icon.uID = kTrayIconId;
    if (Shell_NotifyIconA(NIM_DELETE, &icon)) return true;
    error = "the program had no icon to take away";
    return false;
  }};
}

Action TaskbarCreated() {
  return {[](Run&, std::string& error) {
    // Registering a name yields the same message number in each process. The broadcast reaches
    // top-level windows even when hidden, so a panel that lives in the tray gets it too.
    if (PostMessageA(HWND_BROADCAST, RegisterWindowMessageA("TaskbarCreated"), 0, 0)) return true;
    error = "the broadcast failed";
    return false;
  }};
}

Action SecondStart() {
  return {[](Run& run, std::string& error) {
    DWORD exitCode = 0;
    // Waits for the second process to end and leaves run.program pointing at the first. Both
    // starts use the same log, so calls made by the second would appear there.
    if (!RunToEnd(run.options.exe, run.log, exitCode, error)) return false;
    if (exitCode == 0) return true;
    error = "the second start ended with exit code " + std::to_string(exitCode);
    return false;
  }};
}

Action MessageBoxOk() {
  return {[](Run& run, std::string& error) {
    HWND box = MessageBoxOf(run.program);
    if (!box) {
      error = "the program shows no message box";
      return false;
    }
    // The command that the OK button would send goes straight to the box, so the button need not
    // be found.
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    return true;
  }};
}

Action ShellNotReady() {
  return {[](Run&, std::string& error) {
    if (StartUnreadyTaskbar()) return true;
    error = "no window of the taskbar's class could stand in front of the real one";
    return false;
  }};
}

Action ShellReady(bool announce) {
  return {[announce](Run&, std::string& error) {
    StopUnreadyTaskbar();
    if (!announce || PostMessageA(HWND_BROADCAST, RegisterWindowMessageA("TaskbarCreated"), 0, 0)) return true;
    error = "the broadcast failed";
    return false;
  }};
}

namespace {

// The open submenus of a popup menu are popup menus of their own.
void AddOtherPopupMenus(const Program& program, RECT& rect) {
  // The last window found is where the next search starts, so continue moves on rather than
  // looping on the same one. The main menu is found as well, which leaves the union unchanged.
  for (HWND w = nullptr; (w = FindWindowExA(nullptr, w, kPopupMenuClass, nullptr)) != nullptr;) {
    DWORD processId = 0;
    GetWindowThreadProcessId(w, &processId);
    RECT more{};
    if (processId != program.process.dwProcessId || !IsWindowVisible(w) || !GetWindowRect(w, &more)) continue;
    RedrawWindow(w, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    UnionRect(&rect, &rect, &more);
  }
}

}  // namespace

Action Snap(const std::string& name, Area area) {
  return {[name, area](Run& run, std::string& error) {
            // Without a screenshot folder the action succeeds at once, so the same cases run with
            // or without a photographer.
            if (run.options.screenshotFolder.empty()) return true;
            // The tray is the desktop's, not a window of the program: the
            // photographer finds it, and points at the icon for its tip.
            if (area == Area::TrayTip) return HandOverScreen(run.options.screenshotFolder, name, "tray", error);
            HWND window = area == Area::Panel   ? run.program.panel
                          : area == Area::About ? About(run.program)
                          : area == Area::Box   ? MessageBoxOf(run.program)
                                                : VisiblePopupMenu(run.program);
            RECT rect{};
            if (!window || !GetWindowRect(window, &rect)) {
              error = "nothing to photograph for " + name;
              return false;
            }
            // Whatever waits to be painted is painted before the photograph.
            RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            // Submenus lie outside the first menu's rectangle, so the crop is widened to take them
            // in before it is handed over.
            if (area == Area::PopupMenu) AddOtherPopupMenus(run.program, rect);
            return HandOverScreen(run.options.screenshotFolder, name, Geometry(rect), error);
          },
          false};
}

}  // namespace e2e
