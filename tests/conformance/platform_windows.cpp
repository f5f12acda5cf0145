// The platform for probes on Windows (run under Wine): a timer stands for the
// user in a popup menu, a security descriptor makes a registry key read-only,
// and a timer ends a modal loop that would otherwise wait for ever.
#include "platform.h"

#include <string>
#include <vector>

#include "recording_dialog.h"
#include "task_service.h"

namespace platform {

namespace {

constexpr UINT kPollMilliseconds = 20;
constexpr DWORD kDeadlineMilliseconds = 10000;  // for a popup menu, a helper, a wait

// One pending answer for one menu: AnswerNextPopupMenu fills it, and DriveMenu reads it at each
// tick. `armed` drops when the answer is given or the deadline passes, and `answered` is set just
// in the first case, so the pair tells waiting, answered and given up apart.
struct MenuDriver {
  std::function<void(HWND)> look;  // while the menu is open, before the answer
  std::function<bool()> when;      // the answer waits until it holds
  int position = -1;
  bool armed = false;
  bool answered = false;
  DWORD deadline = 0;
  UINT_PTR timer = 0;
};
MenuDriver menuDriver;

// Returning FALSE ends the enumeration at the first visible window of class #32768, the system's
// class for popup menus; without one, the caller's handle stays null. A class name too long for
// the buffer is cut to 15 characters and so cannot match.
BOOL CALLBACK FindPopupMenu(HWND hwnd, LPARAM found) {
  char className[16] = "";
  GetClassNameA(hwnd, className, sizeof className);
  if (lstrcmpA(className, "#32768") == 0 && IsWindowVisible(hwnd)) {
    *reinterpret_cast<HWND*>(found) = hwnd;
    return FALSE;
  }
  return TRUE;
}

// Posted, not sent, so the menu's own loop takes the keys in order once DriveMenu has returned. In
// the release's 0xC0000001 the low bit is a repeat count of 1, bit 30 says the key was down before
// and bit 31 that it is going up.
void PostKey(HWND window, UINT key) {
  PostMessageA(window, WM_KEYDOWN, key, 1);
  PostMessageA(window, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
}

// Runs inside the menu's own loop: once the menu window is up, press the keys
// a user would; give up (closing the menu) at the deadline.
void CALLBACK DriveMenu(HWND, UINT, UINT_PTR, DWORD) {
  HWND menu = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindPopupMenu, reinterpret_cast<LPARAM>(&menu));
  // `when` is asked once the menu is visible; while it is false the timer keeps running, so it is
  // asked again at the next tick, until the deadline.
  if (menu && (!menuDriver.when || menuDriver.when())) {
    // The timer stops before `look` runs: should `look` handle messages, another tick would enter
    // here again and answer twice.
    KillTimer(nullptr, menuDriver.timer);
    menuDriver.armed = false;
    menuDriver.answered = true;
    if (menuDriver.look) menuDriver.look(menu);
    // A negative position closes the menu. Otherwise position 0 posts one Down and position 2
    // posts three, then Return chooses the selected item.
    if (menuDriver.position < 0) {
      PostKey(menu, VK_ESCAPE);
      return;
    }
    // The first Down selects the first item.
    for (int i = 0; i <= menuDriver.position; ++i) PostKey(menu, VK_DOWN);
    PostKey(menu, VK_RETURN);
  } else if (static_cast<LONG>(GetTickCount() - menuDriver.deadline) > 0) {
    KillTimer(nullptr, menuDriver.timer);
    menuDriver.armed = false;
    // Reached also when the menu is up but `when` did not hold in time; ending the menu lets the
    // probe's thread go on, with `answered` still false.
    EndMenu();
  }
}

UINT_PTR deadlineTimer = 0;
HWND deadlineDialog = nullptr;
INT_PTR deadlineResult = 0;

// A message box: a dialog of this thread with the caption given.
struct BoxWatcher {
  std::string caption;
  std::function<void()> look;
  DWORD deadline = 0;
  UINT_PTR timer = 0;
};
BoxWatcher boxWatcher;

void CALLBACK WatchForBox(HWND, UINT, UINT_PTR, DWORD) {
  // FindWindowA looks at the top-level windows of every process, so the process id is compared
  // before the box is touched. #32770 is the system's dialog class.
  HWND box = FindWindowA("#32770", boxWatcher.caption.c_str());
  DWORD process = 0;
  if (box) GetWindowThreadProcessId(box, &process);
  bool found = box && process == GetCurrentProcessId() && IsWindowVisible(box);
  // The signed difference survives the wrap of GetTickCount: with a deadline of 0x00000010 and a
  // tick count of 0xFFFFFFF0 it is -32, still waiting, where a plain comparison would see the
  // deadline as long past.
  if (!found && static_cast<LONG>(GetTickCount() - boxWatcher.deadline) <= 0) return;
  KillTimer(nullptr, boxWatcher.timer);
  boxWatcher.timer = 0;
  if (!found) return;
  // `look` needs the box open, so it comes before the command that closes it.
  if (boxWatcher.look) boxWatcher.look();
  PostMessageA(box, WM_COMMAND, IDOK, 0);
}

void CALLBACK EndAtDeadline(HWND, UINT, UINT_PTR, DWORD) {
  // SetTimer repeats until killed; killing it at the first tick makes this a single deadline.
  KillTimer(nullptr, deadlineTimer);
  deadlineTimer = 0;
  // The dialog may have ended by itself before the timer fired.
  if (IsWindow(deadlineDialog)) EndDialog(deadlineDialog, deadlineResult);
}

// Shell_NotifyIcon hands the icon to the first window of the taskbar's class;
// this one, topmost and so found first, refuses it.
LRESULT CALLBACK RefuseIcons(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Shell_NotifyIcon sends its request as WM_COPYDATA, and FALSE as the reply makes the call fail.
  if (message == WM_COPYDATA) return FALSE;
  return DefWindowProcA(hwnd, message, wParam, lParam);
}
HWND unreadyTaskbar = nullptr;

}  // namespace

void BeforeProbe() { menuDriver = MenuDriver{}; }

void AfterProbe() {
  // These timers belong to the thread, not to a window, so one left running would fire in the next
  // probe's message loop.
  if (menuDriver.timer) KillTimer(nullptr, menuDriver.timer);
  if (deadlineTimer) KillTimer(nullptr, deadlineTimer);
  if (boxWatcher.timer) KillTimer(nullptr, boxWatcher.timer);
  menuDriver = MenuDriver{};
  boxWatcher = BoxWatcher{};
  deadlineTimer = 0;
}

// The item is reached by key presses, so the command is not needed here.
void AnswerNextPopupMenu(int position, UINT, std::function<bool()> when) {
  menuDriver.when = std::move(when);
  menuDriver.position = position;
  menuDriver.armed = true;
  menuDriver.answered = false;
  menuDriver.deadline = GetTickCount() + kDeadlineMilliseconds;
  // Without a window SetTimer picks the id itself, and it must be kept for KillTimer. Ticks are
  // dispatched by whatever message loop the thread is in, which is how DriveMenu gets to run
  // inside a modal menu.
  menuDriver.timer = SetTimer(nullptr, 0, kPollMilliseconds, DriveMenu);
}

bool PopupMenuAnswered() { return menuDriver.answered; }

bool LookAtSystemMenu(HWND window, const std::function<void(HMENU menu)>& look) {
  SetForegroundWindow(window);
  AnswerNextPopupMenu(-1, 0);
  // Escape leaves the system menu's popup for its title, still in menu mode:
  // end the mode itself.
  menuDriver.look = [&](HWND) {
    look(GetSystemMenu(window, FALSE));
    EndMenu();
  };
  PostMessageA(window, WM_SYSCOMMAND, SC_KEYMENU, ' ');
  // The menu's own loop runs inside the dispatch of the posted command; the
  // driver gives up at its deadline.
  while (menuDriver.armed) {
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    } else {
      Sleep(kPollMilliseconds);
    }
  }
  // Handles what may still be queued, such as the Escape that DriveMenu posts after `look` has
  // returned.
  testing_support::Pump();
  menuDriver.look = nullptr;
  return menuDriver.answered;
}

bool SetClipboardText(const char* text) {
  SIZE_T size = lstrlenA(text) + 1;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!memory) return false;
  CopyMemory(GlobalLock(memory), text, size);
  GlobalUnlock(memory);
  if (!OpenClipboard(nullptr)) {
    GlobalFree(memory);
    return false;
  }
  EmptyClipboard();
  // On success the system owns the memory and it must not be freed here; on failure it is still
  // ours.
  bool set = SetClipboardData(CF_TEXT, memory) != nullptr;
  CloseClipboard();
  if (!set) GlobalFree(memory);
  return set;
}

bool DenyRegistryWrites(const char* subKey) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, subKey, 0, WRITE_DAC, &key) != ERROR_SUCCESS) return false;
  // Everyone may read, delete and change the permissions again; nobody may write.
  SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
  PSID everyone = nullptr;
  // The SID of Everyone, allocated by the system and released with FreeSid below.
  bool ok = AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone) != FALSE;
  alignas(DWORD) BYTE aclBuffer[256];
  auto* acl = reinterpret_cast<PACL>(aclBuffer);
  SECURITY_DESCRIPTOR descriptor;
  // Each step runs only if the one before succeeded, so the key keeps its old permissions unless
  // the whole list was built. The list's single entry grants reading, deleting and WRITE_DAC;
  // whatever it does not grant is refused. Access is checked when a key is opened, so handles
  // opened earlier keep their rights.
  ok = ok && InitializeAcl(acl, sizeof aclBuffer, ACL_REVISION) &&
       AddAccessAllowedAce(acl, ACL_REVISION, KEY_READ | DELETE | WRITE_DAC, everyone) &&
       InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) &&
       SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE) &&
       RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &descriptor) == ERROR_SUCCESS;
  if (everyone) FreeSid(everyone);
  RegCloseKey(key);
  return ok;
}

void LookAtNextMessageBox(const char* caption, const std::function<void()>& look) {
  boxWatcher.caption = caption;
  boxWatcher.look = look;
  boxWatcher.deadline = GetTickCount() + kDeadlineMilliseconds;
  boxWatcher.timer = SetTimer(nullptr, 0, kPollMilliseconds, WatchForBox);
}

void EndDialogAfter(HWND dialog, UINT milliseconds, INT_PTR result) {
  deadlineDialog = dialog;
  deadlineResult = result;
  deadlineTimer = SetTimer(nullptr, 0, milliseconds, EndAtDeadline);
}

void PressKeys(const std::vector<UINT>& virtualKeys) {
  for (UINT key : virtualKeys) {
    INPUT input[2] = {};
    for (INPUT& event : input) {
      event.type = INPUT_KEYBOARD;
      event.ki.wVk = static_cast<WORD>(key);
      event.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
      // Page Up, Page Down, End, Home and the arrows share scan codes with the numeric keypad; the
      // extended flag marks the separate keys.
      if (key >= VK_PRIOR && key <= VK_DOWN) event.ki.dwFlags = KEYEVENTF_EXTENDEDKEY;
    }
    // Added with |= so that the release keeps the extended flag.
    input[1].ki.dwFlags |= KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
  }
}

void TurnMouseWheel(int delta) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = MOUSEEVENTF_WHEEL;
  // A negative delta turns the wheel towards the user and passes through as two's complement: -120
  // becomes 0xFFFFFF88.
  input.mi.mouseData = static_cast<DWORD>(delta);
  SendInput(1, &input, sizeof(INPUT));
}

void ClickOver(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  // The button events carry no position and act where the cursor is, so it moves first. Edges at
  // 100 and 300 give 200.
  SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  INPUT input[2] = {};
  input[0].type = input[1].type = INPUT_MOUSE;
  input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, input, sizeof(INPUT));
}

bool StartHelper(const char* role, const std::string& argument, Helper& helper) {
  char path[MAX_PATH] = "";
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  // Starts this same program again with the four arguments, its own path included, that RunProbes
  // takes for a helper. The quotes keep an argument with spaces in one piece.
  std::string commandLine = std::string("\"") + path + "\" --helper " + role + " \"" + argument + "\"";
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back('\0');
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  helper = Helper{};
  if (!CreateProcessA(path, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return false;
  }
  CloseHandle(process.hThread);
  helper.processId = process.dwProcessId;
  // The process handle now belongs to `helper`; FinishHelper closes it.
  helper.process = process.hProcess;
  return true;
}

int FinishHelper(Helper& helper) {
  // A second call finds no handle and returns the exit code kept from the first.
  if (!helper.process) return helper.exitCode;
  DWORD code = 0;
  if (WaitForSingleObject(helper.process, kDeadlineMilliseconds) == WAIT_OBJECT_0 &&
      GetExitCodeProcess(helper.process, &code)) {
    helper.exitCode = static_cast<int>(code);
  } else {
    // A helper past the deadline is ended so that it does not outlive its probe.
    TerminateProcess(helper.process, 1);
    helper.exitCode = -1;
  }
  CloseHandle(helper.process);
  helper.process = nullptr;
  return helper.exitCode;
}

void HoldThread(DWORD milliseconds) { Sleep(milliseconds); }

void RunHelperLoop(HWND window) {
  MSG msg;
  // IsWindow is asked before each wait, so the loop ends after the message that destroyed the
  // window instead of blocking for another. WM_QUIT (0) and an error (-1) end it too.
  while (IsWindow(window) && GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

bool SetShellReady(bool ready) {
  if (ready) {
    if (unreadyTaskbar) DestroyWindow(unreadyTaskbar);
    unreadyTaskbar = nullptr;
    return true;
  }
  // A class name can be registered once per process, so the atom is kept for later calls.
  static const ATOM taskbarClass = [] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = RefuseIcons;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "Shell_TrayWnd";
    return RegisterClassA(&windowClass);
  }();
  if (!taskbarClass || unreadyTaskbar) return unreadyTaskbar != nullptr;
  unreadyTaskbar = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "Shell_TrayWnd", nullptr, WS_POPUP, 0, 0, 0, 0,
                                   nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  // Succeeds only if a search by class, as the shell's clients do it, finds this window before the
  // real taskbar.
  return unreadyTaskbar != nullptr && FindWindowA("Shell_TrayWnd", nullptr) == unreadyTaskbar;
}

void RunElevated() {}

bool StartTaskService() { return testing_support::StartTaskService(); }

int IconSide(HICON icon) {
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon, &info)) return 0;
  BITMAP bitmap{};
  // A monochrome icon has no colour bitmap; its mask holds two images one above the other, so the
  // width still gives the side.
  GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
  // GetIconInfo makes new bitmaps that the caller must delete.
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  return bitmap.bmWidth;
}

// The setting as the Settings app keeps it for the user, which Wine reads
// when a process starts; the value there before the first change comes back
// with 0.
bool ChangeDisplayDpi(int dpi) {
  static bool saved = false;
  static bool hadValue = false;
  static DWORD original = 0;
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key) !=
      ERROR_SUCCESS) {
    return false;
  }
  // Read once before the first change, so a second change does not take the first one's value for
  // the original. With 96 stored, 144 then 192 then 0 writes 96 back.
  if (!saved) {
    DWORD size = sizeof original;
    hadValue = RegQueryValueExA(key, "LogPixels", nullptr, nullptr, reinterpret_cast<BYTE*>(&original), &size) ==
               ERROR_SUCCESS;
    saved = true;
  }
  DWORD value = dpi ? static_cast<DWORD>(dpi) : original;
  LSTATUS status = ERROR_SUCCESS;
  if (dpi || hadValue) {
    status = RegSetValueExA(key, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  } else {
    // There was no value before the first change, so restoring means removing it.
    RegDeleteValueA(key, "LogPixels");
  }
  RegCloseKey(key);
  // After a restore, the next change reads the original afresh.
  if (!dpi) saved = false;
  if (status != ERROR_SUCCESS) return false;
  DWORD_PTR result = 0;
  // The timeout keeps a window that does not answer from blocking the probe; the setting is
  // already written, so the outcome does not alter the result.
  SendMessageTimeoutA(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>("WindowMetrics"), SMTO_ABORTIFHUNG,
                      2000, &result);
  return true;
}

bool UnderWine() {
  // Wine's ntdll exports this function; that of Windows does not.
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// No messages are handled here, so timers that fall due run their callbacks when the thread next
// pumps.
void LetTimePass(UINT milliseconds) { Sleep(milliseconds); }

bool WaitFor(const std::function<bool()>& condition) {
  const DWORD start = GetTickCount();
  for (;;) {
    // Tested before the deadline, so the condition is looked at at least once, and a last time
    // after the final sleep.
    if (condition()) return true;
    if (GetTickCount() - start > kDeadlineMilliseconds) return false;
    Sleep(10);
  }
}

}  // namespace platform
