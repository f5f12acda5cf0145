// The "autostart" group: "Start with Windows" under Wine. Wine reports every
// file and folder as the user's own with full control, so no place is one
// that only administrators can change: choosing the item refuses, says why
// and registers nothing. Wine reports neither a task's user nor its program
// (IPrincipal::get_UserId is not implemented, the Exec action is dropped), so
// the earlier version's root task reads as no one's and a start leaves it as
// it is; its removal when it is this user's and starts a program from an
// unsafe place is proved on winsim.
#include <windows.h>
#include <sddl.h>

#include "cases.h"
#include "task_service.h"

namespace e2e {

namespace {

// The Task Scheduler's names, as the program uses them.
constexpr char kEarlierTaskName[] = "R412 PWM Control";
constexpr char kProgramsTaskFolder[] = "R412 PWM";

const std::string kDefaults = "ZETPWM 14 1 200 50";
const StoredSettings kDefaultSettings{6, 7, 200, 50};

// Positions in the tray menu, counted by the Down key: separators are passed.
constexpr int kStartWithWindows = 5;
constexpr int kExit = 6;

const std::string kRefusal =
    "\"Start with Windows\" would start R412 PWM Control at every logon with administrator rights and without "
    "asking, so it starts it only from a folder that only administrators can change. Here, <program> can be "
    "changed by <account>.\n\nRun the installer, or move the program into a folder under Program Files, and choose "
    "\"Start with Windows\" there.";

// The earlier version's definition, as it registered it, for `<user>` and
// `<program>`.
const std::string kEarlierDefinition =
    "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
    "<Task version=\"1.2\" xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">\n"
    "  <Triggers><LogonTrigger><UserId><user></UserId><Delay>PT10S</Delay></LogonTrigger></Triggers>\n"
    "  <Principals><Principal id=\"Author\"><UserId><user></UserId><LogonType>InteractiveToken</LogonType>"
    "<RunLevel>HighestAvailable</RunLevel></Principal></Principals>\n"
    "  <Settings><MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>"
    "<ExecutionTimeLimit>PT0S</ExecutionTimeLimit></Settings>\n"
    "  <Actions Context=\"Author\"><Exec><Command><program></Command></Exec></Actions>\n"
    "</Task>\n";

// The user the driver runs as, the program's user too: by identifier, and by
// name as a message gives it.
std::string DriversUser() {
  HANDLE token = nullptr;
  BYTE buffer[256];
  DWORD size = 0;
  char* text = nullptr;
  std::string user;
  if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token) &&
      GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size) &&
      ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &text)) {
    user = text;
    LocalFree(text);
  }
  if (token) CloseHandle(token);
  return user;
}

std::string DriversAccountName() {
  HANDLE token = nullptr;
  BYTE buffer[256];
  DWORD size = 0;
  char name[256] = "", domain[256] = "";
  DWORD nameSize = sizeof name, domainSize = sizeof domain;
  SID_NAME_USE use;
  bool found = OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token) &&
               GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size) &&
               LookupAccountSidA(nullptr, reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, name, &nameSize, domain,
                                 &domainSize, &use);
  if (token) CloseHandle(token);
  return found ? std::string(domain) + "\\" + name : std::string();
}

// Wine's schtasks, run to its end.
bool Schtasks(Run& run, const std::vector<std::string>& arguments, DWORD& exitCode, std::string& error) {
  char system[MAX_PATH] = "";
  GetSystemDirectoryA(system, MAX_PATH);
  ConsoleRun console;
  if (!RunConsole(std::string(system) + "\\schtasks.exe", arguments, run.options.workFolder, console, error)) {
    return false;
  }
  exitCode = console.exitCode;
  return true;
}

// The Task Scheduler's service runs (Wine starts it on demand), and the
// earlier version's task is not left from an earlier case. The program's
// folder holds no task under Wine, where it refuses to make one.
Action TaskSchedulerWithoutTheEarlierTask() {
  return {[](Run& run, std::string& error) {
    if (!testing_support::StartTaskService()) {
      error = "the Task Scheduler's service did not start";
      return false;
    }
    DWORD exitCode = 0;
    return Schtasks(run, {"/Delete", "/TN", kEarlierTaskName, "/F"}, exitCode, error);
  }};
}

// The earlier version's task: in the root folder, for this user, starting
// the program.
Action EarlierTaskForThisUser() {
  return {[](Run& run, std::string& error) {
    char program[MAX_PATH] = "";
    GetFullPathNameA(run.options.exe.c_str(), MAX_PATH, program, nullptr);
    std::string xml = kEarlierDefinition;
    for (const auto& [placeholder, value] :
         std::vector<std::pair<std::string, std::string>>{{"<user>", DriversUser()}, {"<program>", program}}) {
      for (size_t at; (at = xml.find(placeholder)) != std::string::npos;) xml.replace(at, placeholder.size(), value);
    }
    std::string file = run.options.workFolder + "\\earlier-task.xml";
    HANDLE out = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    bool saved =
        out != INVALID_HANDLE_VALUE && WriteFile(out, xml.data(), static_cast<DWORD>(xml.size()), &written, nullptr);
    if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
    DWORD exitCode = 1;
    if (!saved || !Schtasks(run, {"/Create", "/XML", file, "/TN", kEarlierTaskName, "/F"}, exitCode, error)) {
      if (error.empty()) error = "the earlier version's definition could not be written to " + file;
      return false;
    }
    if (exitCode == 0) return true;
    error = "schtasks could not register the earlier version's task (exit code " + std::to_string(exitCode) + ")";
    return false;
  }};
}

// The system's task folders, where the Task Scheduler keeps a file for
// each task it registers and removes it with the task. A 32-bit driver sees
// the 64-bit system folder as "sysnative".
std::vector<std::string> TaskFolders() {
  char windows[MAX_PATH] = "";
  GetWindowsDirectoryA(windows, MAX_PATH);
  return {std::string(windows) + "\\sysnative\\tasks\\", std::string(windows) + "\\system32\\tasks\\"};
}

Expect EarlierTaskFile(bool present) {
  return {present ? "the earlier version's task file" : "no earlier version's task file", [](const Program&) {
            bool found = false;
            for (const std::string& folder : TaskFolders()) {
              found = found || GetFileAttributesA((folder + kEarlierTaskName).c_str()) != INVALID_FILE_ATTRIBUTES;
            }
            return std::string(found ? "the earlier version's task file" : "no earlier version's task file");
          }};
}

// The program's own folder of tasks holds none (or is not there).
Expect NoTaskInTheProgramsFolder() {
  return {"no task in the program's folder", [](const Program&) {
            for (const std::string& folder : TaskFolders()) {
              WIN32_FIND_DATAA found{};
              HANDLE search = FindFirstFileA((folder + kProgramsTaskFolder + "\\*").c_str(), &found);
              if (search == INVALID_HANDLE_VALUE) continue;
              std::string task;
              do {
                if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) task = found.cFileName;
              } while (task.empty() && FindNextFileA(search, &found));
              FindClose(search);
              if (!task.empty()) return "the task \"" + task + "\" in the program's folder";
            }
            return std::string("no task in the program's folder");
          }};
}

// The message names the program's path and the account that may change it,
// which differ from machine to machine: they are read as placeholders.
Expect RefusalSaid() {
  return {
      "message box saying \"" + kRefusal + "\"", [](const Program& p) {
        return MessageBoxSays(kRefusal, {{ImagePath(p), "<program>"}, {DriversAccountName(), "<account>"}}).observe(p);
      }};
}

Case RefusedWhereEveryoneMayChangeTheProgram() {
  return {"autostart",
          "Start with Windows refuses where others may change the program, and registers nothing",
          std::nullopt,
          {
              {"the Task Scheduler runs, with no task of the program",
               TaskSchedulerWithoutTheEarlierTask(),
               {},
               {EarlierTaskFile(false), NoTaskInTheProgramsFolder()}},
              {"the earlier version's task for this user, in the root folder",
               EarlierTaskForThisUser(),
               {},
               {EarlierTaskFile(true)}},
              // Wine does not say whose the task is: it is left alone, and
              // nothing is said.
              {"start",
               StartProgram(),
               StartCalls(3, kDefaults),
               {Hidden(), Steady(NoMessageBox()), Steady(EarlierTaskFile(true)), Steady(NoTaskInTheProgramsFolder())},
               kDefaultSettings},
              {"tray menu: Start with Windows",
               TrayMenuChoose(kStartWithWindows),
               {},
               {RefusalSaid(), Steady(NoTaskInTheProgramsFolder())}},
              {"OK",
               MessageBoxOk(),
               {},
               {NoMessageBox(), Steady(Hidden()), Steady(NoTaskInTheProgramsFolder()), Steady(EarlierTaskFile(true))}},
              {"tray menu: Exit", TrayMenuChoose(kExit), {}, {Exited(), ExitCode(0)}},
          }};
}

}  // namespace

std::vector<Case> AutostartCases() { return {RefusedWhereEveryoneMayChangeTheProgram()}; }

}  // namespace e2e
