/*
 * Supplies test steps in which something other than the program under test acts: pwmctl, a silent
 * pipe server, a foreign window and the Task Scheduler. Most functions return an Action holding a
 * lambda, so nothing happens until the step is run with its Run; arguments are captured by value
 * for that reason. A step fails by returning false with a text in `error`, which the pwmctl steps
 * build from Compare's results. The scheduler steps go through Schtasks, while TaskFileThere and
 * TaskIn look straight at the files the scheduler keeps.
 */
#include "other_programs.h"

#include <sddl.h>

#include <cstdint>
#include <utility>

#include "task_service.h"

namespace e2e {

namespace {

// The account the driver runs as (its SID; the program runs as it too) and
// its Windows session, read from its token; the user is empty when the token
// cannot be read.
struct Account {
  std::string user;
  DWORD session = 0;
};
Account DriversAccount() {
  HANDLE token = nullptr;
  // Receives the TOKEN_USER structure and, behind it, the SID it points to. A SID takes at most 68
  // bytes, so the buffer has room for both.
  BYTE buffer[256];
  DWORD size = 0;
  char* text = nullptr;
  Account account;
  // The user's text is made last, so a non-empty `user` also means that the session was read.
  if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token) &&
      GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size) &&
      GetTokenInformation(token, TokenSessionId, &account.session, sizeof account.session, &size) &&
      ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &text)) {
    account.user = text;
    LocalFree(text);
  }
  if (token) CloseHandle(token);
  return account;
}

// Shows a printed text on one line of a report.
std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  // Only line feeds are escaped; other characters are shown as they are.
  for (char c : text) quoted += c == '\n' ? std::string("\\n") : std::string(1, c);
  return quoted + "\"";
}

// Empty when the two agree, so joined results are empty only if all of them agree. For an exit
// code of 1 where 0 was wanted it gives: exit code "1", expected "0"; and the closing separator
// lets the next one follow.
std::string Compare(const char* what, const std::string& wanted, const std::string& seen) {
  return wanted == seen ? "" : std::string(what) + " " + Quoted(seen) + ", expected " + Quoted(wanted) + "; ";
}

}  // namespace

Action Pwmctl(const std::vector<std::string>& arguments, DWORD exitCode, const std::string& out,
              const std::string& err) {
  return {[arguments, exitCode, out, err](Run& run, std::string& error) {
    ConsoleRun console;
    // False here means that pwmctl could not be run, with the reason already in `error`; a wrong
    // result is put together below.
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
  // A manual-reset event: once set it stays set, so it ends both the wait for a connection and the
  // wait after it.
  HANDLE release = nullptr;
};

DWORD WINAPI RunStuckProgram(LPVOID parameter) {
  auto* stuck = static_cast<StuckProgram*>(parameter);
  OVERLAPPED overlapped{};
  overlapped.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  // With an overlapped pipe, ERROR_IO_PENDING means that no client is there yet. If pwmctl
  // connected before this call, the error is a different one and there is nothing to wait for.
  if (!ConnectNamedPipe(stuck->pipe, &overlapped) && GetLastError() == ERROR_IO_PENDING) {
    HANDLE both[] = {overlapped.hEvent, stuck->release};
    WaitForMultipleObjects(2, both, FALSE, kDeadlineMs);
  }
  // Keeps the connection open without reading or writing. The deadline bounds the thread's life
  // should the event never be set.
  WaitForSingleObject(stuck->release, kDeadlineMs);
  // Withdraws a connect still pending because no client came. CancelIo reaches only requests made
  // by the calling thread, so this has to happen here.
  CancelIo(stuck->pipe);
  DWORD ignored = 0;
  // Waits until the connect has finished or been cancelled. The system writes its result into
  // `overlapped`, which lives on this stack and must not go away earlier.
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
// Guards the literal 32 in `size`: a field added to the structure stops the build until both
// agree.
static_assert(sizeof(OldKindRequest) == 32, "the old request is eight 32-bit fields");

constexpr ULONG_PTR kOldRequestTag = 0x52343132;  // "R412"

// Counts across the window procedure and SendOldKindRequest, which resets it before sending. Both
// run on the thread that created the reply window, so no lock is needed.
int oldRepliesSeen = 0;

LRESULT CALLBACK CountOldReplies(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA) ++oldRepliesSeen;
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

Action PwmctlMeetsAProgramThatNeverAnswers() {
  return {[](Run& run, std::string& error) {
    const Account me = DriversAccount();
    // The SID goes into both the pipe's name and its access list, so the step cannot go on without
    // it.
    if (me.user.empty()) {
      error = "the driver's own token could not be read";
      return false;
    }
    // Owned by the administrators, as the program's pipe is: pwmctl talks to
    // no pipe of another owner.
    const std::string descriptor = "O:BAD:P(A;;GRGW;;;" + me.user + ")";
    SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, FALSE};
    // The text names the administrators (BA) as owner and a protected access list with a single
    // entry, generic read and write for the driver's account. The call allocates the descriptor,
    // to be freed with LocalFree.
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(descriptor.c_str(), SDDL_REVISION_1,
                                                              &attributes.lpSecurityDescriptor, nullptr)) {
      error = "the stand-in's descriptor could not be made";
      return false;
    }
    StuckProgram stuck;
    // The program's name for the pipe of this account and session.
    const std::string name = "\\\\.\\pipe\\R412_PWM_Control.session-" + std::to_string(me.session) + "." + me.user;
    stuck.pipe =
        CreateNamedPipeA(name.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE | FILE_FLAG_OVERLAPPED,
                         PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, 1, 64, 64, 0, &attributes);
    LocalFree(attributes.lpSecurityDescriptor);
    if (stuck.pipe == INVALID_HANDLE_VALUE) {
      error = "the stand-in's pipe could not be made: error " + std::to_string(GetLastError());
      return false;
    }
    stuck.release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, RunStuckProgram, &stuck, 0, nullptr);
    ConsoleRun console;
    // Without the thread pwmctl is not run at all, and `ran` is false.
    bool ran =
        thread && RunConsole(run.options.pwmctl, {"set", "--duty", "80"}, run.options.workFolder, console, error);
    // The order matters: the thread uses `stuck` and both of its handles, so it is released and
    // waited for before they are closed and the structure goes out of scope.
    SetEvent(stuck.release);
    if (thread) {
      WaitForSingleObject(thread, kDeadlineMs);
      CloseHandle(thread);
    }
    CloseHandle(stuck.release);
    CloseHandle(stuck.pipe);
    if (!thread) error = "the stand-in's thread did not start";
    if (!ran) return false;
    // Exit code 3 and the message together are what pwmctl must give when its request gets no
    // answer.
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
    if (!NeedPanel(run.program, error)) return false;
    WNDCLASSA replyClass{};
    replyClass.lpfnWndProc = CountOldReplies;
    replyClass.hInstance = GetModuleHandleA(nullptr);
    replyClass.lpszClassName = "R412 pwmctl reply";
    // When the step is used again, the class already exists and this call fails; the first
    // registration then serves.
    RegisterClassA(&replyClass);
    // A message-only window: it is never shown, but it can receive a reply sent to its handle.
    HWND reply = CreateWindowExA(0, replyClass.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 replyClass.hInstance, nullptr);
    OldKindRequest request;
    request.duty = duty;
    // WM_COPYDATA passes the data only for the duration of the send, so the local `request` lives
    // long enough.
    COPYDATASTRUCT data{kOldRequestTag, sizeof request, &request};
    oldRepliesSeen = 0;
    DWORD_PTR answer = 0;
    // While this thread waits, SMTO_NORMAL still lets it handle messages sent to its windows, so a
    // reply sent during the handling is counted. `sent` tells whether the message was handled in
    // time, `answer` what the panel returned.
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
            if (!NeedControl(run.program, control, window, error)) return false;
            // The text travels with the message when it is sent; the send
            // returns at its short deadline if the handler is still busy.
            DWORD_PTR ignored = 0;
            // The result is ignored on purpose: a timeout is expected while a message box is open,
            // so the step succeeds once the control has been found.
            SendMessageTimeoutA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_NORMAL, 300,
                                &ignored);
            return true;
          },
          false};
}

namespace {

// Wine's schtasks, run to its end.
bool Schtasks(const std::vector<std::string>& arguments, const std::string& folder, DWORD& exitCode,
              std::string& error) {
  char system[MAX_PATH] = "";
  GetSystemDirectoryA(system, MAX_PATH);
  ConsoleRun console;
  if (!RunConsole(std::string(system) + "\\schtasks.exe", arguments, folder, console, error)) return false;
  exitCode = console.exitCode;
  return true;
}

// The system's task folders. A 32-bit driver sees the 64-bit system folder
// as "sysnative".
std::vector<std::string> TaskFolders() {
  char windows[MAX_PATH] = "";
  GetWindowsDirectoryA(windows, MAX_PATH);
  // "sysnative" exists only for 32-bit processes on a 64-bit system; elsewhere that path is not
  // found and the second one serves. Both end in a backslash, so callers append a task's path
  // directly.
  return {std::string(windows) + "\\sysnative\\tasks\\", std::string(windows) + "\\system32\\tasks\\"};
}

}  // namespace

bool RegisterTask(const std::string& name, const std::string& definition, const std::string& folder,
                  std::string& error) {
  std::string file = folder + "\\" + name + ".xml";
  HANDLE out = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  bool saved = out != INVALID_HANDLE_VALUE &&
               WriteFile(out, definition.data(), static_cast<DWORD>(definition.size()), &written, nullptr);
  // The file was opened without sharing, so schtasks could not read it until this handle is
  // closed.
  if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
  if (!saved) {
    error = "the definition of " + name + " could not be written to " + file;
    return false;
  }
  DWORD exitCode = 1;
  // /F replaces a task of the same name without a question, which would otherwise wait for an
  // answer.
  if (!Schtasks({"/Create", "/XML", file, "/TN", name, "/F"}, folder, exitCode, error)) return false;
  if (exitCode == 0) return true;
  error = "schtasks could not register " + name + " (exit code " + std::to_string(exitCode) + ")";
  return false;
}

bool TaskFileThere(const std::string& path) {
  for (const std::string& folder : TaskFolders()) {
    if (GetFileAttributesA((folder + path).c_str()) != INVALID_FILE_ATTRIBUTES) return true;
  }
  return false;
}

std::string TaskIn(const std::string& folder) {
  for (const std::string& tasks : TaskFolders()) {
    WIN32_FIND_DATAA found{};
    HANDLE search = FindFirstFileA((tasks + folder + "\\*").c_str(), &found);
    // The folder may exist in only one of the two views, so a failed search moves on to the other.
    if (search == INVALID_HANDLE_VALUE) continue;
    std::string task;
    do {
      // "." and ".." are folders and are skipped with the rest; the loop stops at the first file.
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) task = found.cFileName;
    } while (task.empty() && FindNextFileA(search, &found));
    FindClose(search);
    if (!task.empty()) return task;
  }
  return "";
}

Action TaskSchedulerWithout(const std::string& name) {
  return {[name](Run& run, std::string& error) {
    // The service has to run before schtasks can reach the scheduler.
    if (!testing_support::StartTaskService()) {
      error = "the Task Scheduler's service did not start";
      return false;
    }
    DWORD exitCode = 0;
    // The exit code is not looked at, because deleting a task that does not exist fails although
    // the wanted state is there. The step fails only if schtasks cannot be run.
    return Schtasks({"/Delete", "/TN", name, "/F"}, run.options.workFolder, exitCode, error);
  }};
}

Action TaskRegistered(const std::string& name, const std::string& definition) {
  return {[name, definition](Run& run, std::string& error) {
    char program[MAX_PATH] = "";
    // The driver may have been given a relative path, which would mean nothing to a task started
    // from another folder.
    GetFullPathNameA(run.options.exe.c_str(), MAX_PATH, program, nullptr);
    std::string xml = definition;
    for (const auto& [placeholder, value] :
         std::vector<std::pair<std::string, std::string>>{{"<user>", DriversAccount().user}, {"<program>", program}}) {
      // Replaces every occurrence, searching from the start each time. This ends because neither a
      // SID nor a Windows path can contain the "<" of a placeholder.
      for (size_t at; (at = xml.find(placeholder)) != std::string::npos;) xml.replace(at, placeholder.size(), value);
    }
    return RegisterTask(name, xml, run.options.workFolder, error);
  }};
}

}  // namespace e2e
