// Setting up the simulated Windows for a test: a fresh state, the program's
// compiled resources, the steps a test runs whenever the program waits for
// input, and the knobs a test turns (system metrics, cursor, faults).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>
#include <shellapi.h>

namespace winsim {

// Forgets every window, class registration, menu, hook, registry key, tray icon,
// named object, queued message, idle step, fault and journal entry. The loaded
// module and the registered window messages stay.
void Reset();

// Makes the compiled resource file (.res made by windres) the resources of the
// process's module, GetModuleHandleA(NULL), whose file name becomes `fileName`.
void LoadModule(const std::string& resPath, const std::string& fileName);

// Queues a step that runs when a message loop finds the queue empty, in the
// order queued. When no step is left, GetMessageA returns WM_QUIT, which ends
// every running loop: a test never hangs.
void WhenIdle(std::function<void()> step);
size_t PendingIdleSteps();
// Drops the steps not yet run (a loop that ended before it waited for them).
void ForgetIdleSteps();
// Drops every message still queued (posted and input, WM_QUIT included): a
// program's queue dies with it, and what the user typed after it ended never
// reaches the next start.
void ForgetQueuedMessages();

// Time passes: the clock moves on by `milliseconds`, and the timers that fall
// due meanwhile each post one WM_TIMER once the queue is otherwise empty.
// Nothing else moves the clock but the messages a loop takes (a millisecond
// each) and waits that time out.
void PassTime(DWORD milliseconds);

// The board's library, whose stand-in on the host records each call in the
// journal: `look` runs while the next ZETPWM call is in progress, and the
// call takes `milliseconds` (its thread waits meanwhile, taking no message).
void DuringNextDeviceCall(std::function<void()> look, DWORD milliseconds = 0);
// For the stand-in library: what the test asked of the call in progress.
void DeviceCallInProgress();

// The process opens pipes from another computer, over the network: a pipe
// made with PIPE_REJECT_REMOTE_CLIENTS refuses it (ERROR_ACCESS_DENIED).
void OpenPipesFromAnotherComputer(DWORD process);

// What GetSystemMetrics reports for `index` from now on.
void SetSystemMetric(int index, int value);
// What the clipboard holds (as CF_TEXT) from now on.
void SetClipboardText(const std::string& text);

// Faults: the next call of that kind fails.
void FailNextShellNotifyIcon();
// The next Shell_NotifyIconA times out: the shell makes the change, but the
// call reports failure (ERROR_TIMEOUT), as a busy shell's can.
void TimeOutNextShellNotifyIcon();
// While the shell is not ready (no taskbar yet, as early in a logon), every
// Shell_NotifyIconA fails (E_FAIL) and changes nothing. user::ShellStarts
// makes it ready as a starting taskbar does.
void SetShellReady(bool ready);
void FailNextRegistryOpen(LSTATUS error = ERROR_ACCESS_DENIED);
void FailNextRegistryWrite(LSTATUS error = ERROR_ACCESS_DENIED);
void FailNextGetCursorPos();
// The key (a path under HKEY_CURRENT_USER) refuses write access from now on:
// opening or creating it with KEY_SET_VALUE or KEY_CREATE_SUB_KEY gives
// ERROR_ACCESS_DENIED.
void DenyRegistryWrite(const std::string& subKey);
// Lifts the denial (nothing when the key is missing).
void AllowRegistryWrite(const std::string& subKey);

// The registry behind the program's back, as the registry editor or another
// program sees it: no handle is opened, no journal entry made and no fault
// used up. Keys are paths under HKEY_CURRENT_USER unless a root is given.
struct RegistryData {
  DWORD type;
  std::vector<BYTE> data;
};
struct NamedRegistryData {
  std::string name;
  DWORD type;
  std::vector<BYTE> data;
};
bool RegistryKeyExists(const std::string& subKey);
// None when the key or the value is missing.
std::optional<RegistryData> StoredRegistryValue(const std::string& subKey, const std::string& name);
// The key holds exactly `values` from now on (made when missing); none
// deletes it, as RegDeleteKeyA would.
void ReplaceRegistryKey(const std::string& subKey, const std::optional<std::vector<NamedRegistryData>>& values);
// Deletes the key with every key below it, as the registry editor does.
void DeleteRegistryTree(const std::string& subKey);
// The same under another root: HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE. Keys
// under HKEY_LOCAL_MACHINE take write access from elevated processes only.
bool RegistryKeyExists(HKEY root, const std::string& subKey);
std::optional<RegistryData> StoredRegistryValue(HKEY root, const std::string& subKey, const std::string& name);
void ReplaceRegistryKey(HKEY root, const std::string& subKey,
                        const std::optional<std::vector<NamedRegistryData>>& values);

// Processes of the session. The program runs as process 1; `code` run through
// AsProcess runs as another process: windows it creates belong to it (and
// their window procedures run as it), handles it opens are its own, and
// GetCurrentProcessId reports it.
DWORD NewProcess();
void AsProcess(DWORD process, const std::function<void()>& code);
// Administrator rights, and the message filter that comes with them: a window
// of an elevated process takes WM_COPYDATA, and the messages from WM_USER on,
// from a process that is not elevated only once the window has let that
// message through (ChangeWindowMessageFilterEx). Held back, SendMessageA,
// SendMessageTimeoutA and PostMessageA fail with ERROR_ACCESS_DENIED. No
// process is elevated until a test says so; a new process is elevated when
// the process that makes it (the current one) is.
void SetElevated(DWORD process, bool elevated);
// The process's thread takes no sent message from now on (it hangs, or waits
// for something else): SendMessageTimeoutA from another process to its
// windows waits the whole time and fails with ERROR_TIMEOUT; SendMessageA,
// which would wait for ever, is a test error.
void StopAnswering(DWORD process);

// Who a process is: its token's user, session, integrity level and whether
// it runs in an AppContainer. The desktop's user in session 1 at medium
// integrity until a test says otherwise; high integrity while the process is
// elevated (SetElevated moves it between medium and high). A new process
// takes the identity of the process that makes it.
constexpr char kDesktopUser[] = "S-1-5-21-2177319407-3581561834-2146710553-1001";
struct ProcessIdentity {
  std::string user = kDesktopUser;  // the account's security identifier
  DWORD session = 1;                // the Windows session
  DWORD integrity = 0x2000;         // SECURITY_MANDATORY_*_RID
  bool appContainer = false;
};
ProcessIdentity IdentityOf(DWORD process);
void SetIdentity(DWORD process, const ProcessIdentity& identity);

// Explorer, the shell: its taskbar (the window of class "Shell_TrayWnd",
// there while the shell takes icons) belongs to this process, which runs as
// the user logged on to the session. That is the desktop's user until a
// test says otherwise; the program may run as another account (one whose
// administrator password a standard user typed at a UAC prompt).
constexpr DWORD kExplorerProcess = 900;
void SetSessionUser(const std::string& sid);

// The account's name and domain, as LookupAccountSid reports them from now
// on. Known from the start: the well-known accounts, and the desktop's user
// as DESK\alice.
void SetAccountName(const std::string& sid, const std::string& domain, const std::string& name);

// The access check winsim makes when `process` opens an object that carries
// `descriptor` (either layout) asking for `desired`, generic rights mapped by
// `mapping`: for tests of the check itself; the objects that carry
// descriptors make it on every open. False for a malformed descriptor.
bool AccessCheckAllows(const void* descriptor, DWORD process, ACCESS_MASK desired, const GENERIC_MAPPING& mapping);

// A DLL on the simulated disk (files.h): the file at `path` holds a DLL from
// now on, keeping its owner and permissions (a file made here has none).
// LoadLibraryExW of `path` loads it, or fails with `loadError`
// (ERROR_BAD_EXE_FORMAT for a DLL of the other machine), and GetProcAddress
// finds its `exports`. A file without such contents is no DLL
// (ERROR_BAD_EXE_FORMAT); files::Remove takes it away.
void PlaceLibrary(const std::string& path, const std::vector<std::string>& exports, DWORD loadError = ERROR_SUCCESS);
// What the process last gave SetDefaultDllDirectories; 0 when it never did.
DWORD DefaultDllDirectories();

// State a test reads back.
size_t OpenRegistryHandles();
// Windows that exist (created and not yet destroyed), children included.
size_t LiveWindows();
// Menus that exist (loaded or created and not yet destroyed), popups included.
size_t LiveMenus();
// Kernel handles the process holds (0: every process): events, mutexes,
// processes and tokens.
size_t OpenKernelHandles(DWORD process = 0);
// Whether the window let `message` past the message filter
// (ChangeWindowMessageFilterEx, MSGFLT_ALLOW).
bool LetsThrough(HWND hwnd, UINT message);
struct TrayIcon {
  HWND hwnd;
  UINT id;
  UINT flags;
  UINT callbackMessage;
  HICON icon;
  std::string tip;
};
std::vector<TrayIcon> TrayIcons();
// The resource id an icon handle was loaded from, 0 if none, and the size it
// was loaded at (0 x 0 if none); also for an icon destroyed since.
int IconResourceId(HICON icon);
SIZE IconSize(HICON icon);
// Icons of a loader's own (LoadImageW) not yet destroyed: shared ones
// (LoadIcon), which the system keeps, do not count.
size_t LiveIcons();
bool IconDestroyed(HICON icon);

}  // namespace winsim
