// "Start with Windows": a task of the Task Scheduler that starts the program
// when the user logs on. A task rather than a Run key entry: Windows skips a
// Run key entry of a program that asks for administrator rights, while a task
// with the highest run level starts it without a prompt. Since such a task
// starts whatever file is at its path with full rights, it is made only for a
// program in a place that only administrators can change (program_place.h),
// and only for the account logged on to the session.
//
// Each user has a task of their own in the program's folder of the Task
// Scheduler; a user's task is told by its principal, the account it runs as,
// never by its name. The earlier version kept one task, kEarlierTaskName, in
// the root folder. The folder cannot have that task's name: the scheduler
// keeps a folder and a task of one name apart in no folder, and refuses the
// second while the first is there.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "program_place.h"

constexpr char kLogonTaskFolder[] = "\\R412 PWM";
constexpr char kRootTaskFolder[] = "\\";
constexpr char kEarlierTaskName[] = "R412 PWM Control";

// What the definition names: the user whose logon starts the program (by the
// account's security identifier), the program and its folder, and whether
// the task is enabled.
struct LogonTaskTarget {
  std::string user;
  std::string program;
  std::string folder;
  bool enabled = true;
};

// The task's definition in the Task Scheduler's XML: a logon trigger for the
// user with a delay that lets the shell come up, the interactive token at the
// highest run level, no time limit, batteries no reason to wait or stop,
// a second start ignored, and the program with its folder as the action.
std::string LogonTaskXml(const LogonTaskTarget& target);
// The target of this program: the user it runs as, its path and folder.
LogonTaskTarget ThisProgram();
// The program at `program`, for the same user.
LogonTaskTarget TargetAt(const std::string& user, const std::string& program);
// The name a user's new task gets: the account's name for the administrator
// who reads the folder, and its security identifier, which tells it from
// every other account's ("alice (S-1-5-21-...-1001)").
std::string LogonTaskName(const std::string& user);

// Text for XML.
std::string XmlEscaped(const std::string& text);
// Two paths name the same file: case and surrounding quotes do not count.
bool SamePath(const std::string& a, const std::string& b);

// Whether "Start with Windows" is on for this program: the account logged
// on to the session is the one the program runs as, and that user's task
// exists, is enabled and starts this program. False also when the scheduler
// cannot be asked.
bool LogonTaskOn();

// What choosing the item found or did.
enum class LogonTaskRefusal {
  None,
  UnsafePlace,     // `place` says why
  OtherAccount,    // the session's user is `sessionUser`, or could not be told (empty)
  SchedulerError,  // `result` says why
};
struct LogonTaskChange {
  LogonTaskRefusal refusal = LogonTaskRefusal::None;
  PlaceProblem place;
  std::string processUser;
  std::string sessionUser;
  HRESULT result = S_OK;
};
// Registers this user's task for this program (S_OK), replacing one of this
// user's that is disabled or starts another path; a program in an unsafe
// place, or run by another account than the session's, registers nothing.
LogonTaskChange AddLogonTask();
// Removes this user's task; one that is already gone counts as removed.
// Other users' tasks stay as they are.
LogonTaskChange RemoveLogonTask();

// A task of this user that a start removed: it started a program in a place
// that is not safe.
struct RemovedLogonTask {
  std::string program;
  PlaceProblem place;
};
// At start: this user's tasks that start a program in an unsafe place are
// removed; from a safe place, a task of this user that starts another path is
// pointed at this program, and the earlier version's root task of this user
// moves into the folder. Other users' tasks stay as they are; a copy in an
// unsafe place changes nothing else. Nothing is asked or shown; the first
// task removed comes back, for a message.
std::optional<RemovedLogonTask> TidyLogonTasks();

// For the uninstaller: every user's task of the program's folder, the folder,
// and the earlier version's root task go. S_OK when all are gone (or were
// never there), or the first error.
HRESULT RemoveEveryLogonTask();

// What went wrong, for a message: "the Task Scheduler service is not running
// (error 0x80041315)".
std::string TaskErrorText(HRESULT result);
// "error 0x80070005".
std::string ErrorNumber(HRESULT result);
