/*
 * Starts the program, finds its windows by process id, and drives it with posted messages or
 * keyboard input. Start fills a Program with the process handles and the panel, which the other
 * functions work from, and Stop closes the handles and empties it again. Waits are polls that also
 * look at Running, so a program that has ended cuts them short instead of using up the deadline.
 * The console runners stand apart: they start a process, wait for it and collect its output from
 * files.
 */
#include "program.h"

#include <resource.h>
#include <shellapi.h>

#include <vector>

namespace e2e {

namespace {

// What FindWindowOf hands to MatchWindow through the enumeration's parameter. A null className or
// title leaves that test out, and found stays null when no window matches.
struct WindowQuery {
  DWORD processId;
  const char* className;
  const char* title;
  bool visibleOnly;
  HWND found;
};

// TRUE passes on to the next window and FALSE ends the enumeration, so the first window that meets
// each requested test is the one found.
BOOL CALLBACK MatchWindow(HWND window, LPARAM param) {
  auto* query = reinterpret_cast<WindowQuery*>(param);
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  if (processId != query->processId) return TRUE;
  if (query->visibleOnly && !IsWindowVisible(window)) return TRUE;
  char text[128] = "";
  if (query->className) {
    GetClassNameA(window, text, sizeof text);
    if (lstrcmpA(text, query->className) != 0) return TRUE;
  }
  if (query->title) {
    GetWindowTextA(window, text, sizeof text);
    if (lstrcmpA(text, query->title) != 0) return TRUE;
  }
  query->found = window;
  return FALSE;
}

// Builds the lParam of a key message: repeat count 1 in the low word, the scan code from bit 16,
// and for a release bits 30 and 31 (was down, is going up). Escape, scan code 1, gives 0x00010001
// down and 0xC0010001 up.
LPARAM KeyData(UINT key, bool up) {
  LPARAM data = 1 | static_cast<LPARAM>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC)) << 16;
  if (up) data |= static_cast<LPARAM>(0xC0000000u);
  return data;
}

// Posted messages are handled in the order they were posted. So once the port
// list holds the item data that a posted CB_SETITEMDATA carries, the program
// has handled everything posted before it. The program never reads item data.
bool PassBarrier(const Program& program) {
  static LPARAM marker = 0x5E77;
  // A new value for each barrier, 0x5E78 for the first. With a fixed value, the item data left by
  // an earlier barrier would let the next one pass at once.
  const LPARAM expected = ++marker;
  HWND list = GetDlgItem(program.panel, IDC_PORT_LIST);
  // A program that has ended or a list that is gone has nothing left to handle, so the barrier
  // counts as passed. It fails here if the post is refused while both are still there.
  if (!list || !PostMessageA(list, CB_SETITEMDATA, 0, expected)) return !Running(program) || !IsWindow(list);
  return WaitUntil([&] {
    if (!Running(program) || !IsWindow(list)) return true;
    LRESULT data = 0;
    // A sent message overtakes posted ones, so the first answers may still carry the old item
    // data; the poll goes on until the posted value shows.
    return Query(list, CB_GETITEMDATA, 0, 0, data) && data == expected;
  });
}

// The exe from its own folder, with R412_PWM_SDK_LOG naming `log`.
bool Launch(const std::string& exe, const std::string& log, PROCESS_INFORMATION& process, std::string& error) {
  // Set in this process and inherited by the child, since CreateProcessA gets no environment of
  // its own. It stays set for later launches until the next one replaces it.
  SetEnvironmentVariableA("R412_PWM_SDK_LOG", log.c_str());
  // The path up to and including its last separator. Without a separator, npos + 1 wraps to 0 and
  // the folder is empty; the child then starts in this process's current directory.
  std::string folder = exe.substr(0, exe.find_last_of("\\/") + 1);
  std::string commandLine = "\"" + exe + "\"";
  // CreateProcessA takes a writable command line, so it gets a copy, with the terminator added by
  // hand.
  std::vector<char> mutableLine(commandLine.begin(), commandLine.end());
  mutableLine.push_back('\0');
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  if (CreateProcessA(exe.c_str(), mutableLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                     folder.empty() ? nullptr : folder.c_str(), &startup, &process)) {
    return true;
  }
  error = "cannot start " + exe + " (error " + std::to_string(GetLastError()) + ")";
  return false;
}

// A key the program never uses; its state marks the end of a run of keys.
constexpr UINT kMarkerKey = VK_F24;

INPUT KeyEvent(UINT key, bool up) {
  INPUT event = {};
  event.type = INPUT_KEYBOARD;
  event.ki.wVk = static_cast<WORD>(key);
  event.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
  // Page Up to Down, a run of codes that also holds End, Home and the arrows. They share scan
  // codes with the numeric keypad, and the extended flag tells them apart.
  if (key >= VK_PRIOR && key <= VK_DOWN) event.ki.dwFlags = KEYEVENTF_EXTENDEDKEY;
  if (up) event.ki.dwFlags |= KEYEVENTF_KEYUP;
  return event;
}

void SendKeyEvent(UINT key, bool up) {
  INPUT event = KeyEvent(key, up);
  SendInput(1, &event, sizeof(INPUT));
}

}  // namespace

bool WaitForNotificationArea() {
  // An icon needs a window to own it; this one has no size and is never shown.
  HWND window = CreateWindowExA(0, "STATIC", "tray check", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  NOTIFYICONDATAA icon{};
  icon.cbSize = sizeof icon;
  icon.hWnd = window;
  icon.uID = 1;
  icon.uFlags = NIF_ICON;
  icon.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
  // NIM_ADD fails while there is no notification area to take the icon, so it is tried again until
  // it succeeds or the deadline passes.
  bool added = window && WaitUntil([&] { return Shell_NotifyIconA(NIM_ADD, &icon) != FALSE; });
  if (added) Shell_NotifyIconA(NIM_DELETE, &icon);
  if (window) DestroyWindow(window);
  return added;
}

// After a launch that worked, a later failure still leaves the process handles in program, so the
// caller needs Stop after a false return too. A Program used before must go through Stop first,
// because the reset drops its handles without closing them.
bool Start(Program& program, const std::string& exe, const std::string& log, std::string& error) {
  program = Program{};
  if (!Launch(exe, log, program.process, error)) return false;
  bool found = WaitUntil([&] {
    // Hidden windows count as well, so a panel that isn't shown at start is still found.
    program.panel = FindWindowOf(program, R412_PANEL_CLASS, kPanelTitle, false);
    return program.panel != nullptr || !Running(program);
  });
  if (!found || !program.panel) {
    error = Running(program) ? std::string("no window \"") + kPanelTitle + "\" appeared"
                             : "the program ended during start-up";
    return false;
  }
  // A sent message is answered only from the message loop, that is after
  // the start-up sequence has run.
  if (!WaitUntil([&] {
        LRESULT ignored = 0;
        return Query(program.panel, WM_NULL, 0, 0, ignored) || !Running(program);
      }) ||
      !Running(program)) {
    error = "the program did not reach its message loop";
    return false;
  }
  return true;
}

void Stop(Program& program) {
  // Stop empties program at its end, so a second call, or one before any start, does nothing.
  if (!program.process.hProcess) return;
  if (Running(program)) {
    TerminateProcess(program.process.hProcess, 1);
    // TerminateProcess returns before the process is gone; the wait lets it release its files
    // before the next run uses them.
    WaitForSingleObject(program.process.hProcess, kDeadlineMs);
  }
  CloseHandle(program.process.hThread);
  CloseHandle(program.process.hProcess);
  program = Program{};
}

bool Running(const Program& program) {
  // A process handle becomes signalled when the process ends, so a zero wait that times out means
  // it still runs. The exit code isn't consulted.
  return program.process.hProcess && WaitForSingleObject(program.process.hProcess, 0) == WAIT_TIMEOUT;
}

std::string ImagePath(const Program& program) {
  char path[MAX_PATH] = "";
  DWORD size = sizeof path;
  if (!QueryFullProcessImageNameA(program.process.hProcess, 0, path, &size)) return "";
  return path;
}

HWND FindWindowOf(const Program& program, const char* className, const char* title, bool visibleOnly) {
  WindowQuery query{program.process.dwProcessId, className, title, visibleOnly, nullptr};
  EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&query));
  return query.found;
}

HWND Control(const Program& program, int id) { return GetDlgItem(program.panel, id); }

HWND About(const Program& program) { return FindWindowOf(program, nullptr, kAboutTitle, false); }

HWND VisiblePopupMenu(const Program& program) { return FindWindowOf(program, kPopupMenuClass, nullptr, true); }

// A message box is a dialog, of the system's dialog class.
HWND MessageBoxOf(const Program& program) {
  // Each call continues behind window w, so the loop visits the top-level dialogs one by one,
  // those of other processes included.
  for (HWND w = nullptr; (w = FindWindowExA(nullptr, w, "#32770", nullptr)) != nullptr;) {
    DWORD processId = 0;
    GetWindowThreadProcessId(w, &processId);
    if (processId == program.process.dwProcessId && w != program.panel && w != About(program)) return w;
  }
  return nullptr;
}

bool NeedPanel(const Program& program, std::string& error) {
  if (program.panel && IsWindow(program.panel)) return true;
  error = "the control panel is not there";
  return false;
}

bool NeedControl(const Program& program, int id, HWND& control, std::string& error) {
  if (!NeedPanel(program, error)) return false;
  control = Control(program, id);
  if (control) return true;
  error = "no control " + std::to_string(id);
  return false;
}

// Twice: a handler may post a follow-up (the close box posts the minimise
// command), which queues behind the first barrier.
bool Settle(const Program& program) { return PassBarrier(program) && PassBarrier(program); }

// Sends with a deadline, so a program that hangs can't hang the driver. On false, result keeps its
// former value.
bool Query(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, kDeadlineMs, &answer)) return false;
  result = static_cast<LRESULT>(answer);
  return true;
}

std::string TextOf(HWND window) {
  char text[2048] = "";  // a message box of the program says a few sentences
  LRESULT length = 0;
  // The size passed counts the terminator, while the length returned does not, so a text is cut at
  // 2047 characters.
  if (!Query(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), length)) return "(no answer)";
  return std::string(text, static_cast<size_t>(length));
}

// Input is read after everything posted, so no posted message can tell that
// the keys were read. While this thread's input is attached to the program's,
// the two share their key state, which changes as the program reads each key:
// once the marker key reads as pressed, and then as released, every key
// before it has been read.
void SendKeys(const std::vector<UINT>& keys) {
  for (UINT key : keys) {
    SendKeyEvent(key, false);
    SendKeyEvent(key, true);
  }
}

bool PressKeys(const Program& program, const std::vector<UINT>& keys, DWORD deadlineMs) {
  MSG msg;
  // Looking at the queue creates it; PM_NOREMOVE leaves any message where it is.
  PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // this thread needs a queue to attach
  DWORD self = GetCurrentThreadId();
  DWORD target = program.process.dwThreadId;
  // If attaching fails, the keys are still sent, but nothing can tell when they were read, so the
  // result is false.
  bool attached = AttachThreadInput(self, target, TRUE) != FALSE;
  SendKeys(keys);
  auto marker = [&](bool down) {
    SendKeyEvent(kMarkerKey, !down);
    // The high bit of GetKeyState means pressed. Each half of the marker has its own deadline, so
    // the whole wait can last about twice deadlineMs. It also ends when the program does.
    return WaitUntil([&] { return ((GetKeyState(kMarkerKey) & 0x8000) != 0) == down || !Running(program); },
                     deadlineMs);
  };
  bool read = attached && marker(true) && marker(false);
  if (attached) AttachThreadInput(self, target, FALSE);
  return read;
}

// Keeps its process apart from the running Program and closes both handles itself. exitCode is
// written only when the process ended by itself, not when it was terminated.
bool RunToEnd(const std::string& exe, const std::string& log, DWORD& exitCode, std::string& error) {
  PROCESS_INFORMATION process{};
  if (!Launch(exe, log, process, error)) return false;
  bool ended = WaitForSingleObject(process.hProcess, kDeadlineMs) == WAIT_OBJECT_0;
  if (ended) {
    GetExitCodeProcess(process.hProcess, &exitCode);
  } else {
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, kDeadlineMs);
    error = "the second start did not end";
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return ended;
}

namespace {

// The handle must be inheritable for the child to write through it, and readable because ReadAll
// uses the same one afterwards. CREATE_ALWAYS empties what an earlier run left.
HANDLE InheritableFile(const std::string& path) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::string ReadAll(HANDLE file) {
  std::string text;
  // The child wrote through an inherited handle to the same open file, which shares its position,
  // so reading would otherwise begin at the end of the output.
  SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) text.append(buffer, read);
  // The C library of a console program writes an end of line as CR LF.
  std::string lines;
  for (size_t i = 0; i < text.size(); ++i) {
    // Drops a CR only directly before an LF: "a\r\nb\rc" becomes "a\nb\rc".
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lines += text[i];
  }
  return lines;
}

}  // namespace

bool RunConsole(const std::string& exe, const std::vector<std::string>& arguments, const std::string& folder,
                ConsoleRun& run, std::string& error) {
  std::string commandLine = "\"" + exe + "\"";
  // Quotes keep an argument with spaces in one piece.
  for (const std::string& argument : arguments) commandLine += " \"" + argument + "\"";
  return RunConsoleLine(commandLine, folder, nullptr, run, error);
}

// When the process started, run gets its output and time even if it had to be terminated; exitCode
// is set only if it ended by itself. The output files have fixed names, so two runs at the same
// time need different folders.
bool RunConsoleLine(const std::string& commandLine, const std::string& folder, const wchar_t* environment,
                    ConsoleRun& run, std::string& error) {
  std::vector<char> mutableLine(commandLine.begin(), commandLine.end());
  mutableLine.push_back('\0');
  HANDLE out = InheritableFile(folder + "\\console-out.txt");
  HANDLE err = InheritableFile(folder + "\\console-err.txt");
  if (out == INVALID_HANDLE_VALUE || err == INVALID_HANDLE_VALUE) {
    error = "cannot make the files for the console's output";
    if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
    if (err != INVALID_HANDLE_VALUE) CloseHandle(err);
    return false;
  }
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  const DWORD start = GetTickCount();
  bool ended = false;
  // Inheriting handles must be on for the redirected streams to reach the child. The flag tells
  // CreateProcessA that the environment block is UTF-16; without it the block would be read as
  // ANSI. With no application name given, the exe is taken from the start of the command line.
  if (!CreateProcessA(nullptr, mutableLine.data(), nullptr, nullptr, TRUE, environment ? CREATE_UNICODE_ENVIRONMENT : 0,
                      const_cast<wchar_t*>(environment), nullptr, &startup, &process)) {
    error = "cannot run " + commandLine + " (error " + std::to_string(GetLastError()) + ")";
  } else {
    ended = WaitForSingleObject(process.hProcess, kDeadlineMs) == WAIT_OBJECT_0;
    run.milliseconds = GetTickCount() - start;
    if (ended) {
      GetExitCodeProcess(process.hProcess, &run.exitCode);
    } else {
      TerminateProcess(process.hProcess, 1);
      WaitForSingleObject(process.hProcess, kDeadlineMs);
      error = commandLine + " did not end";
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // Read once the process is over, so the files hold what it wrote.
    run.out = ReadAll(out);
    run.err = ReadAll(err);
  }
  CloseHandle(out);
  CloseHandle(err);
  return ended;
}

// Posted straight to the window, so it needs no focus, and the keyboard state doesn't change.
void PostKeyDown(HWND window, UINT key) { PostMessageA(window, WM_KEYDOWN, key, KeyData(key, false)); }
void PostKeyUp(HWND window, UINT key) { PostMessageA(window, WM_KEYUP, key, KeyData(key, true)); }

}  // namespace e2e
