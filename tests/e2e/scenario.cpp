#include "scenario.h"

#include <commctrl.h>
#include <resource.h>
#include <sddl.h>
#include <shellapi.h>

#include <algorithm>

#include <control_pipe.h>

#include <cstdint>
#include <optional>

#include "sdk_log.h"
#include "settings_report.h"
#include "side_by_side.h"
#include "unready_taskbar.h"

namespace e2e {

namespace {

constexpr int kEnableFollowers[] = {IDC_DUTY_0,      IDC_DUTY_25,    IDC_DUTY_50,   IDC_DUTY_75,  IDC_DUTY_100,
                                    IDC_DUTY_SLIDER, IDC_DUTY_LABEL, IDC_FREQ_LIST, IDC_PORT_LIST};

HWND Control(const Program& program, int id) { return GetDlgItem(program.panel, id); }

bool NeedPanel(Run& run, std::string& error) {
  if (run.program.panel && IsWindow(run.program.panel)) return true;
  error = "the control panel is not there";
  return false;
}

bool NeedControl(Run& run, int id, HWND& control, std::string& error) {
  if (!NeedPanel(run, error)) return false;
  control = Control(run.program, id);
  if (control) return true;
  error = "no control " + std::to_string(id);
  return false;
}

HWND About(const Program& program) { return FindWindowOf(program, nullptr, kAboutTitle, false); }

HWND VisiblePopupMenu(const Program& program) { return FindWindowOf(program, kPopupMenuClass, nullptr, true); }

// A dialog of the program that is neither the panel nor the About box.
HWND MessageBoxOf(const Program& program) {
  for (HWND w = nullptr; (w = FindWindowExA(nullptr, w, "#32770", nullptr)) != nullptr;) {
    DWORD processId = 0;
    GetWindowThreadProcessId(w, &processId);
    if (processId == program.process.dwProcessId && w != program.panel && w != About(program)) return w;
  }
  return nullptr;
}

bool OpenTrayMenu(Run& run, HWND& menu, std::string& error) {
  if (!NeedPanel(run, error)) return false;

  PostMessageA(run.program.panel, kTrayNotify, kTrayIconId, WM_RBUTTONDOWN);

  if (WaitUntil([&] { return (menu = VisiblePopupMenu(run.program)) != nullptr; })) return true;
  error = "no popup menu opened";
  return false;
}

bool WaitMenuClosed(Run& run, std::string& error) {
  if (WaitUntil([&] { return VisiblePopupMenu(run.program) == nullptr; })) return true;
  error = "the popup menu stayed open";
  return false;
}

std::string CheckText(LRESULT state) {
  return state == BST_CHECKED ? "checked" : state == BST_UNCHECKED ? "unchecked" : "state " + std::to_string(state);
}

std::string Observed(const Program& program, int id, UINT message) {
  LRESULT result = 0;
  HWND control = Control(program, id);
  if (!control || !Query(control, message, 0, 0, result)) return "(no answer)";
  return std::to_string(result);
}

std::string Named(int control) { return "control " + std::to_string(control); }

// The area to crop around a window, as X geometry. Wine draws the frame
// itself, inside the window's rectangle: the rectangle is the whole picture.
std::string Geometry(const RECT& window) {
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
  DeleteFileA(done.c_str());
  HANDLE file = CreateFileA(ready.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = "cannot write " + ready;
    return false;
  }
  DWORD written = 0;
  WriteFile(file, geometry.data(), static_cast<DWORD>(geometry.size()), &written, nullptr);
  CloseHandle(file);
  if (WaitUntil([&] { return GetFileAttributesA(done.c_str()) != INVALID_FILE_ATTRIBUTES; }, 3 * kDeadlineMs)) {
    return true;
  }
  error = "nobody photographed " + name;
  return false;
}

// Once the log holds as many lines as expected (or the deadline has passed),
// and the program has handled all that was posted, the log is complete.
bool CheckLog(Run& run, const Step& step, std::string& report) {
  WaitUntil([&] { return ReadLog(run.log).size() >= run.expectedLog.size() || !Running(run.program); });
  if (step.action.settles) Settle(run.program);
  std::vector<std::string> actual = ReadLog(run.log);
  if (actual == run.expectedLog) return true;
  report += "  SDK log after this step:\n" + testing_support::SideBySide(run.expectedLog, actual);
  return false;
}

// First what the step brings about, watched for; then, once the program has
// handled everything, the steady claims, each looked at once.
bool CheckExpectations(Run& run, const Step& step, std::string& report) {
  bool ok = true;
  auto fail = [&](const Expect& expect, const std::string& seen) {
    report += "  expected " + expect.wanted + ", found " + seen + "\n";
    ok = false;
  };
  for (const Expect& expect : step.expect) {
    if (expect.steady) continue;
    std::string seen;
    if (!WaitUntil([&] { return (seen = expect.observe(run.program)) == expect.wanted; })) fail(expect, seen);
  }
  if (step.action.settles) Settle(run.program);
  for (const Expect& expect : step.expect) {
    if (!expect.steady) continue;
    std::string seen = expect.observe(run.program);
    if (seen != expect.wanted) fail(expect, seen);
  }
  return ok;
}

bool CheckSettings(Run& run, const Step& step, std::string& report) {
  if (step.stored) run.expectedStored = step.stored;
  std::string wanted = DescribeSettings(run.expectedStored);
  std::string seen = DescribeSettingsKey();
  if (seen == wanted) return true;
  report += "  HKCU\\" + std::string(kSettingsKey) + ": expected " + wanted + ", found " + seen + "\n";
  return false;
}

}  // namespace

bool RunCase(const Options& options, const Case& c, int index, std::string& report) {
  Run run{options, options.workFolder + "\\case" + std::to_string(index) + "-sdk.log", {}, {}, c.before};
  RemoveLog(run.log);
  testing_support::RemoveSettingsKey();
  if (c.before) testing_support::WriteSettings(*c.before);

  bool ok = true;
  for (size_t i = 0; ok && i < c.steps.size(); ++i) {
    const Step& step = c.steps[i];
    std::string stepReport;
    std::string error;
    run.expectedLog.insert(run.expectedLog.end(), step.calls.begin(), step.calls.end());
    if (!step.action.perform(run, error)) {
      stepReport = "  " + error + "\n";
    } else {
      CheckLog(run, step, stepReport);
      CheckExpectations(run, step, stepReport);
      CheckSettings(run, step, stepReport);
    }
    if (!stepReport.empty()) {
      report += " step " + std::to_string(i + 1) + " (" + step.what + "):\n" + stepReport;
      ok = false;
    }
  }
  Stop(run.program);
  StopUnreadyTaskbar();
  return ok;
}

std::vector<std::string> Calls(int count, const std::string& line) {
  return std::vector<std::string>(static_cast<size_t>(count), line);
}

std::vector<std::string> StartCalls(int count, const std::string& line) {
  std::vector<std::string> calls{"ZETPWMInit"};
  calls.insert(calls.end(), static_cast<size_t>(count), line);
  return calls;
}

Step RightKeyToSeventyFive() {
  return {"Right: 75%",
          KeyboardKeys({VK_RIGHT}),
          {"ZETPWM 14 1 200 75"},
          {Checked(IDC_DUTY_75), SliderAt(75)},
          StoredSettings{6, 7, 200, 75}};
}

Action StartProgram() {
  return {[](Run& run, std::string& error) {
    Stop(run.program);
    return Start(run.program, run.options.exe, run.log, error);
  }};
}

Action TrayDoubleClick() {
  return {[](Run& run, std::string& error) {
    if (!NeedPanel(run, error)) return false;
    PostMessageA(run.program.panel, kTrayNotify, kTrayIconId, WM_LBUTTONDBLCLK);
    return true;
  }};
}

// The first Down selects the first item.
Action TrayMenuChoose(int position) {
  return {[position](Run& run, std::string& error) {
    HWND menu = nullptr;
    if (!OpenTrayMenu(run, menu, error)) return false;
    for (int i = 0; i <= position; ++i) {
      PostKeyDown(menu, VK_DOWN);
      PostKeyUp(menu, VK_DOWN);
    }
    PostKeyDown(menu, VK_RETURN);
    PostKeyUp(menu, VK_RETURN);
    return WaitMenuClosed(run, error);
  }};
}

Action TrayMenuOpen() {
  return {[](Run& run, std::string& error) {
            HWND menu = nullptr;
            return OpenTrayMenu(run, menu, error);
          },
          false};
}

Action TrayMenuEscape() {
  return {[](Run& run, std::string& error) {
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
    if (!NeedControl(run, control, window, error)) return false;
    if (down) PostKeyDown(window, key);
    if (up) PostKeyUp(window, key);
    return true;
  }};
}

}  // namespace

Action Key(int control, UINT key) { return KeyOn(control, key, true, true); }
Action KeyDown(int control, UINT key) { return KeyOn(control, key, true, false); }
Action KeyUp(int control, UINT key) { return KeyOn(control, key, false, true); }

Action Type(int control, const std::string& characters) {
  return {[control, characters](Run& run, std::string& error) {
    HWND window = nullptr;
    if (!NeedControl(run, control, window, error)) return false;
    for (char c : characters) PostMessageA(window, WM_CHAR, static_cast<unsigned char>(c), 1);
    return true;
  }};
}

Action SelectAll(int control) {
  return {[control](Run& run, std::string& error) {
    HWND window = nullptr;
    LRESULT ignored = 0;
    if (!NeedControl(run, control, window, error)) return false;
    // A list's text is in its edit field.
    if (HWND edit = FindWindowExA(window, nullptr, "Edit", nullptr)) window = edit;
    return Query(window, EM_SETSEL, 0, -1, ignored);
  }};
}

Action Click(int control) {
  return {[control](Run& run, std::string& error) {
    HWND window = nullptr;
    if (!NeedControl(run, control, window, error)) return false;
    PostMessageA(window, BM_CLICK, 0, 0);
    return true;
  }};
}

Action PanelKey(UINT key) {
  return {[key](Run& run, std::string& error) {
    if (!NeedPanel(run, error)) return false;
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
    if (!NeedPanel(run, error)) return false;
    PostMessageA(run.program.panel, WM_SYSCOMMAND, command, 0);
    return true;
  }};
}

// The system sends power notifications; the send returns once handled.
Action Power(WPARAM event) {
  return {[event](Run& run, std::string& error) {
    LRESULT ignored = 0;
    if (!NeedPanel(run, error)) return false;
    if (Query(run.program.panel, WM_POWERBROADCAST, event, 0, ignored)) return true;
    error = "WM_POWERBROADCAST got no answer";
    return false;
  }};
}

Action EditSettings(const StoredSettings& stored) {
  return {[stored](Run&, std::string& error) {
    if (testing_support::WriteSettings(stored)) return true;
    error = "cannot write the settings key";
    return false;
  }};
}

Action KeyboardKeys(const std::vector<UINT>& keys) {
  return {[keys](Run& run, std::string& error) {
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
    if (!NeedControl(run, control, list, error)) return false;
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
    if (!NeedPanel(run, error)) return false;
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
    if (PostMessageA(HWND_BROADCAST, RegisterWindowMessageA("TaskbarCreated"), 0, 0)) return true;
    error = "the broadcast failed";
    return false;
  }};
}

Action SecondStart() {
  return {[](Run& run, std::string& error) {
    DWORD exitCode = 0;
    if (!RunToEnd(run.options.exe, run.log, exitCode, error)) return false;
    if (exitCode == 0) return true;
    error = "the second start ended with exit code " + std::to_string(exitCode);
    return false;
  }};
}

namespace {

// Shows a printed text on one line of a report.
std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) quoted += c == '\n' ? std::string("\\n") : std::string(1, c);
  return quoted + "\"";
}

std::string Compare(const char* what, const std::string& wanted, const std::string& seen) {
  return wanted == seen ? "" : std::string(what) + " " + Quoted(seen) + ", expected " + Quoted(wanted) + "; ";
}

}  // namespace

Action Pwmctl(const std::vector<std::string>& arguments, DWORD exitCode, const std::string& out,
              const std::string& err) {
  return {[arguments, exitCode, out, err](Run& run, std::string& error) {
    ConsoleRun console;
    if (!RunConsole(run.options.pwmctl, arguments, run.options.workFolder, console, error)) return false;
    error = Compare("exit code", std::to_string(exitCode), std::to_string(console.exitCode)) +
            Compare("stdout", out, console.out) + Compare("stderr", err, console.err);
    return error.empty();
  }};
}

namespace {

// A stand-in for a program that has hung: it holds the program's pipe (the
// name of this user's session), takes pwmctl's connection and its request,
// and answers nothing until released.
struct StuckProgram {
  HANDLE pipe = INVALID_HANDLE_VALUE;
  HANDLE release = nullptr;
};

DWORD WINAPI RunStuckProgram(LPVOID parameter) {
  auto* stuck = static_cast<StuckProgram*>(parameter);
  OVERLAPPED overlapped{};
  overlapped.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (!ConnectNamedPipe(stuck->pipe, &overlapped) && GetLastError() == ERROR_IO_PENDING) {
    HANDLE both[] = {overlapped.hEvent, stuck->release};
    WaitForMultipleObjects(2, both, FALSE, kDeadlineMs);
  }
  WaitForSingleObject(stuck->release, kDeadlineMs);
  CancelIo(stuck->pipe);
  DWORD ignored = 0;
  GetOverlappedResult(stuck->pipe, &overlapped, &ignored, TRUE);
  CloseHandle(overlapped.hEvent);
  return 0;
}

// A request of the kind earlier versions took as WM_COPYDATA: eight 32-bit
// fields (size, version 1, command, fields, port, frequency, duty, enable).
struct OldKindRequest {
  uint32_t size = 32;
  uint32_t version = 1;
  uint32_t command = 2;  // set
  uint32_t fields = 4;   // the duty
  int32_t port = 0;
  int32_t frequency = 0;
  int32_t duty = 0;
  int32_t enable = 0;
};
static_assert(sizeof(OldKindRequest) == 32, "the old request is eight 32-bit fields");

constexpr ULONG_PTR kOldRequestTag = 0x52343132;  // "R412"

int oldRepliesSeen = 0;

LRESULT CALLBACK CountOldReplies(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA) ++oldRepliesSeen;
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

Action PwmctlMeetsAProgramThatNeverAnswers() {
  return {[](Run& run, std::string& error) {
    std::optional<control::Identity> me = control::IdentityOf(GetCurrentProcess());
    if (!me) {
      error = "the driver's own token could not be read";
      return false;
    }
    // Owned by the administrators, as the program's pipe is: pwmctl talks to
    // no pipe of another owner.
    const std::string descriptor = "O:BAD:P(A;;GRGW;;;" + me->user + ")";
    SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, FALSE};
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(descriptor.c_str(), SDDL_REVISION_1,
                                                              &attributes.lpSecurityDescriptor, nullptr)) {
      error = "the stand-in's descriptor could not be made";
      return false;
    }
    StuckProgram stuck;
    stuck.pipe = CreateNamedPipeA(control::PipeName(*me).c_str(),
                                  PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE | FILE_FLAG_OVERLAPPED,
                                  PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, 1, 64, 64, 0, &attributes);
    LocalFree(attributes.lpSecurityDescriptor);
    if (stuck.pipe == INVALID_HANDLE_VALUE) {
      error = "the stand-in's pipe could not be made: error " + std::to_string(GetLastError());
      return false;
    }
    stuck.release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, RunStuckProgram, &stuck, 0, nullptr);
    ConsoleRun console;
    bool ran =
        thread && RunConsole(run.options.pwmctl, {"set", "--duty", "80"}, run.options.workFolder, console, error);
    SetEvent(stuck.release);
    if (thread) {
      WaitForSingleObject(thread, kDeadlineMs);
      CloseHandle(thread);
    }
    CloseHandle(stuck.release);
    CloseHandle(stuck.pipe);
    if (!thread) error = "the stand-in's thread did not start";
    if (!ran) return false;
    error = Compare("exit code", "3", std::to_string(console.exitCode)) + Compare("stdout", "", console.out) +
            Compare("stderr", "pwmctl: R412 PWM Control did not answer within 5 s; the change may still be made.\n",
                    console.err);
    // The five seconds are pwmctl's own; Wine's start of it comes on top.
    if (console.milliseconds < 5000) error += "it ended after " + std::to_string(console.milliseconds) + " ms; ";
    return error.empty();
  }};
}

Action SendOldKindRequest(int duty) {
  return {[duty](Run& run, std::string& error) {
    if (!NeedPanel(run, error)) return false;
    WNDCLASSA replyClass{};
    replyClass.lpfnWndProc = CountOldReplies;
    replyClass.hInstance = GetModuleHandleA(nullptr);
    replyClass.lpszClassName = "R412 pwmctl reply";
    RegisterClassA(&replyClass);
    HWND reply = CreateWindowExA(0, replyClass.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 replyClass.hInstance, nullptr);
    OldKindRequest request;
    request.duty = duty;
    COPYDATASTRUCT data{kOldRequestTag, sizeof request, &request};
    oldRepliesSeen = 0;
    DWORD_PTR answer = 0;
    LRESULT sent = SendMessageTimeoutA(run.program.panel, WM_COPYDATA, reinterpret_cast<WPARAM>(reply),
                                       reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, kDeadlineMs, &answer);
    if (reply) DestroyWindow(reply);
    if (!sent) error = "the panel did not take the message: error " + std::to_string(GetLastError()) + "; ";
    if (answer != 0) error += "the panel answered " + std::to_string(answer) + " instead of 0; ";
    if (oldRepliesSeen) error += "the panel replied " + std::to_string(oldRepliesSeen) + " times; ";
    return error.empty();
  }};
}

Action SetTextFromOutside(int control, const std::string& text) {
  return {[control, text](Run& run, std::string& error) {
            HWND window = nullptr;
            if (!NeedControl(run, control, window, error)) return false;
            // The text travels with the message when it is sent; the send
            // returns at its short deadline if the handler is still busy.
            DWORD_PTR ignored = 0;
            SendMessageTimeoutA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_NORMAL, 300,
                                &ignored);
            return true;
          },
          false};
}

Action MessageBoxOk() {
  return {[](Run& run, std::string& error) {
    HWND box = MessageBoxOf(run.program);
    if (!box) {
      error = "the program shows no message box";
      return false;
    }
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

Action Snap(const std::string& name, Area area) {
  return {[name, area](Run& run, std::string& error) {
            if (run.options.screenshotFolder.empty()) return true;
            // The tray is the desktop's, not a window of the program: the
            // photographer finds it, and points at the icon for its tip.
            if (area == Area::TrayTip) return HandOverScreen(run.options.screenshotFolder, name, "tray", error);
            HWND window = area == Area::Panel   ? run.program.panel
                          : area == Area::About ? About(run.program)
                                                : VisiblePopupMenu(run.program);
            RECT rect{};
            if (!window || !GetWindowRect(window, &rect)) {
              error = "nothing to photograph for " + name;
              return false;
            }
            // Whatever waits to be painted is painted before the photograph.
            RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            return HandOverScreen(run.options.screenshotFolder, name, Geometry(rect), error);
          },
          false};
}

Expect Shown() {
  return {"window shown",
          [](const Program& p) { return std::string(IsWindowVisible(p.panel) ? "window shown" : "window hidden"); }};
}

Expect Hidden() {
  return {"window hidden",
          [](const Program& p) { return std::string(IsWindowVisible(p.panel) ? "window shown" : "window hidden"); }};
}

Expect Exited() {
  return {"process ended",
          [](const Program& p) { return std::string(Running(p) ? "process running" : "process ended"); }};
}

Expect ExitCode(DWORD code) {
  return {"exit code " + std::to_string(code), [](const Program& p) {
            DWORD exitCode = 0;
            if (!GetExitCodeProcess(p.process.hProcess, &exitCode)) return std::string("no exit code");
            return exitCode == STILL_ACTIVE ? std::string("still running") : "exit code " + std::to_string(exitCode);
          }};
}

Expect StillRunning() {
  return {"process running, answering on its panel",
          [](const Program& p) {
            LRESULT ignored = 0;
            if (!Running(p)) return std::string("process ended");
            return std::string(Query(p.panel, WM_NULL, 0, 0, ignored) ? "process running, answering on its panel"
                                                                      : "process running, no answer on its panel");
          },
          true};
}

Expect Steady(Expect expect) {
  expect.steady = true;
  return expect;
}

Expect Checked(int control) {
  return {Named(control) + " checked", [control](const Program& p) {
            LRESULT state = 0;
            return Named(control) + " " +
                   (Query(Control(p, control), BM_GETCHECK, 0, 0, state) ? CheckText(state) : "(no answer)");
          }};
}

Expect Unchecked(int control) {
  Expect checked = Checked(control);
  return {Named(control) + " unchecked", checked.observe};
}

Expect Enabled(int control) {
  return {Named(control) + " enabled", [control](const Program& p) {
            return Named(control) + (IsWindowEnabled(Control(p, control)) ? " enabled" : " disabled");
          }};
}

Expect Disabled(int control) {
  Expect enabled = Enabled(control);
  return {Named(control) + " disabled", enabled.observe};
}

Expect FollowersEnabled(bool enabled) {
  auto describe = [](const Program& p) {
    std::string text = "enabled:";
    for (int id : kEnableFollowers) text += IsWindowEnabled(Control(p, id)) ? " " + std::to_string(id) : " -";
    return text;
  };
  std::string wanted = "enabled:";
  for (int id : kEnableFollowers) wanted += enabled ? " " + std::to_string(id) : " -";
  return {wanted, describe};
}

Expect Text(int control, const std::string& text) {
  return {Named(control) + " \"" + text + "\"",
          [control](const Program& p) { return Named(control) + " \"" + TextOf(Control(p, control)) + "\""; }};
}

Expect Selection(int control, int index) {
  return {Named(control) + " selection " + std::to_string(index),
          [control](const Program& p) { return Named(control) + " selection " + Observed(p, control, CB_GETCURSEL); }};
}

Expect SliderAt(int position) {
  return {"slider at " + std::to_string(position),
          [](const Program& p) { return "slider at " + Observed(p, IDC_DUTY_SLIDER, TBM_GETPOS); }};
}

Expect AboutShown() {
  return {
      "About box shown", [](const Program& p) {
        HWND about = About(p);
        return std::string(!about ? "no About box" : IsWindowVisible(about) ? "About box shown" : "About box hidden");
      }};
}

Expect AboutGone() {
  return {"no About box", [](const Program& p) { return std::string(About(p) ? "About box there" : "no About box"); }};
}

Expect PanelEnabled(bool enabled) {
  return {enabled ? "panel enabled" : "panel disabled",
          [](const Program& p) { return std::string(IsWindowEnabled(p.panel) ? "panel enabled" : "panel disabled"); }};
}

// Another process can ask the shell about the icon: a change of nothing
// succeeds while it is there.
Expect IconInTray(bool shown) {
  return {shown ? "icon in the tray" : "no icon in the tray", [](const Program& p) {
            NOTIFYICONDATAA icon{};
            icon.cbSize = sizeof icon;
            icon.hWnd = p.panel;
            icon.uID = kTrayIconId;
            return std::string(Shell_NotifyIconA(NIM_MODIFY, &icon) ? "icon in the tray" : "no icon in the tray");
          }};
}

namespace {

std::string Foreground(const Program& p) {
  HWND front = GetForegroundWindow();
  if (!front) return "nothing in front";
  if (front == p.panel) return "panel in front";
  if (front == About(p)) return "About box in front";
  char className[64] = "";
  GetClassNameA(front, className, sizeof className);
  return "\"" + TextOf(front) + "\" (" + className + ") in front";
}

}  // namespace

Expect PanelInFront() { return {"panel in front", Foreground}; }
Expect AboutInFront() { return {"About box in front", Foreground}; }

Expect OnePanel() {
  return {"1 control panel", [](const Program&) {
            int panels = 0;
            for (HWND w = nullptr; (w = FindWindowExA(nullptr, w, R412_PANEL_CLASS, kPanelTitle)) != nullptr;) ++panels;
            return std::to_string(panels) + " control panel" + (panels == 1 ? "" : "s");
          }};
}

Expect NoMessageBox() {
  return {"no message box", [](const Program& p) {
            HWND box = MessageBoxOf(p);
            return box ? "message box \"" + TextOf(box) + "\"" : std::string("no message box");
          }};
}

Expect MessageBoxUp(const std::string& caption) {
  Expect none = NoMessageBox();
  return {"message box \"" + caption + "\"", none.observe};
}

Expect MessageBoxSays(const std::string& text, const std::vector<std::pair<std::string, std::string>>& stand) {
  return {"message box saying \"" + text + "\"", [stand](const Program& p) {
            HWND box = MessageBoxOf(p);
            if (!box) return std::string("no message box");
            std::string said = TextOf(GetDlgItem(box, 0xFFFF));
            for (const auto& [value, placeholder] : stand) {
              for (size_t at; !value.empty() && (at = said.find(value)) != std::string::npos;) {
                said.replace(at, value.size(), placeholder);
              }
            }
            return "message box saying \"" + said + "\"";
          }};
}

Expect Shows(const testing_support::PanelSnapshot& snapshot) {
  return {testing_support::Describe(snapshot),
          [](const Program& p) { return testing_support::Describe(testing_support::ReadPanel(p.panel, Query)); }};
}

}  // namespace e2e
