// The "autostart" group: "Start with Windows" under Wine. Wine reports every
// file and folder as the user's own with full control, so no place is one
// that only administrators can change: choosing the item refuses, says why
// and registers nothing. Wine reports neither a task's user nor its program
// (IPrincipal::get_UserId is not implemented, the Exec action is dropped), so
// the earlier version's root task reads as no one's and a start leaves it as
// it is; its removal when it is this user's and starts a program from an
// unsafe place is proved on winsim.
#include <windows.h>

#include "cases.h"

#include <resource.h>

namespace e2e {

namespace {

// The Task Scheduler's names, as the program uses them.
constexpr char kEarlierTaskName[] = "R412 PWM Control";
constexpr char kProgramsTaskFolder[] = "R412 PWM";

const std::string kDefaults = "ZETPWM 14 1 200 50";
const StoredSettings kDefaultSettings{6, 7, 200, 50};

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

// The user the driver runs as, the program's user too, by name as a message
// gives it.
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
              // The program's folder holds no task under Wine, where the
              // program refuses to make one.
              {"the Task Scheduler runs, with no task of the program",
               TaskSchedulerWithout(kEarlierTaskName),
               {},
               {TaskFile(kEarlierTaskName, false), NoTaskIn(kProgramsTaskFolder)}},
              {"the earlier version's task for this user, in the root folder",
               TaskRegistered(kEarlierTaskName, kEarlierDefinition),
               {},
               {TaskFile(kEarlierTaskName, true)}},
              // Wine does not say whose the task is: it is left alone, and
              // nothing is said.
              {"start",
               StartProgram(),
               StartCalls(3, kDefaults),
               {Hidden(), Steady(NoMessageBox()), Steady(TaskFile(kEarlierTaskName, true)),
                Steady(NoTaskIn(kProgramsTaskFolder))},
               kDefaultSettings},
              {"tray menu: Start with Windows",
               TrayMenuChooseItem(ID_TRAY_STARTWITHWINDOWS),
               {},
               {RefusalSaid(), Steady(NoTaskIn(kProgramsTaskFolder))}},
              {"OK",
               MessageBoxOk(),
               {},
               {NoMessageBox(), Steady(Hidden()), Steady(NoTaskIn(kProgramsTaskFolder)),
                Steady(TaskFile(kEarlierTaskName, true))}},
              {"tray menu: Exit", TrayMenuChooseItem(ID_TRAY_EXIT), {}, {Exited(), ExitCode(0)}},
          }};
}

}  // namespace

std::vector<Case> AutostartCases() { return {RefusedWhereEveryoneMayChangeTheProgram()}; }

}  // namespace e2e
