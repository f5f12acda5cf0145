// The "autostart" group: "Start with Windows" under Wine. Wine reports every
// file and folder as the user's own with full control, so no place is one
// that only administrators can change: choosing the item refuses, says why
// and registers nothing. Wine reports neither a task's user nor its program
// (IPrincipal::get_UserId is not implemented, the Exec action is dropped), so
// the earlier version's root task reads as no one's and a start leaves it as
// it is; its removal when it is this user's and starts a program from an
// unsafe place is proved on winsim.
#include "accounts.h"
#include "cases.h"
#include "logon_task.h"
#include "task_scheduler.h"
#include "task_service.h"

namespace e2e {

namespace {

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

// The Task Scheduler's service runs (Wine starts it on demand), and no task
// of the program is left from an earlier case.
Action TaskSchedulerWithoutTasks() {
  return {[](Run&, std::string& error) {
    if (!testing_support::StartTaskService()) {
      error = "the Task Scheduler's service did not start";
      return false;
    }
    HRESULT removed = RemoveEveryLogonTask();
    if (SUCCEEDED(removed)) return true;
    error = "the tasks left by an earlier case could not be removed: " + TaskErrorText(removed);
    return false;
  }};
}

// The earlier version's task: in the root folder, for this user, starting
// the program.
Action EarlierTaskForThisUser() {
  return {[](Run& run, std::string& error) {
    char program[MAX_PATH] = "";
    GetFullPathNameA(run.options.exe.c_str(), MAX_PATH, program, nullptr);
    HRESULT result =
        RegisterScheduledTask(kRootTaskFolder, kEarlierTaskName, LogonTaskXml(TargetAt(ProcessUser(), program)));
    if (result == S_OK) return true;
    error = "the earlier version's task could not be registered: " + TaskErrorText(result);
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
              HANDLE search = FindFirstFileA((folder + (kLogonTaskFolder + 1) + "\\*").c_str(), &found);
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
  return {"message box saying \"" + kRefusal + "\"", [](const Program& p) {
            return MessageBoxSays(kRefusal, {{ImagePath(p), "<program>"}, {AccountName(ProcessUser()), "<account>"}})
                .observe(p);
          }};
}

Case RefusedWhereEveryoneMayChangeTheProgram() {
  return {"autostart",
          "Start with Windows refuses where others may change the program, and registers nothing",
          std::nullopt,
          {
              {"the Task Scheduler runs, with no task of the program",
               TaskSchedulerWithoutTasks(),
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
