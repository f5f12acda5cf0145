/*
 * Keeps the scheduled task that starts the program at its user's logon: adds it, removes it, tells
 * whether it is on and tidies up older ones. No state is kept between calls; ThisProgram gives the
 * user and path to compare with, and TasksOf narrows the folder's tasks to that user's. Adding
 * checks the program's place and then the session's account before it registers anything, because
 * the task starts the program with the highest rights the user has. Adding and removing report
 * failures in a LogonTaskChange, while tidying tells only of a task it removed.
 */
#include "logon_task.h"

#include <utility>

#include "accounts.h"
#include "task_scheduler.h"

namespace {

// These two results mean that there is nothing to list or delete, so the functions below mostly
// take them as success.
const HRESULT kTaskNotFound = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
const HRESULT kFolderNotFound = HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);

struct XmlEntity {
  char character;
  const char* text;
};
constexpr XmlEntity kXmlEntities[] = {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}, {'\'', "&apos;"}};

// Reasons a user can act on; any other error is given by its number.
struct TaskError {
  HRESULT result;
  const char* text;
};
constexpr TaskError kTaskErrors[] = {
    {SCHED_E_SERVICE_NOT_RUNNING, "the Task Scheduler service is not running"},
    {E_ACCESSDENIED, "access was denied"},
    {REGDB_E_CLASSNOTREG, "this Windows has no Task Scheduler"},
};

// Takes off one surrounding pair of quotes. The length check keeps a single quote character, which
// is both front and back, from being cut as a pair.
std::string Unquoted(const std::string& path) {
  if (path.size() >= 2 && path.front() == '"' && path.back() == '"') return path.substr(1, path.size() - 2);
  return path;
}

// Changes ASCII letters only, whatever the locale; other bytes stay as they are, so paths that
// differ in the case of an accented letter count as different.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// This user's tasks in the program's folder, by their principal. A folder
// that is not there holds none.
HRESULT TasksOf(const std::string& user, std::vector<ScheduledTask>& mine) {
  std::vector<ScheduledTask> all;
  HRESULT result = ListScheduledTasks(kLogonTaskFolder, all);
  // Cleared before the first return, so the list is empty after a failure too. TidyLogonTasks goes
  // on after a failed listing and takes the list's size as the number of tasks in the folder.
  mine.clear();
  if (result == kFolderNotFound || result == kTaskNotFound) return S_OK;
  if (FAILED(result)) return result;
  for (ScheduledTask& task : all) {
    if (SameAccount(task.user, user)) mine.push_back(std::move(task));
  }
  return S_OK;
}

bool StartsThisProgram(const ScheduledTask& task, const LogonTaskTarget& here) {
  // A disabled task does not count, even when its path is this program's.
  return task.enabled && SamePath(task.command, here.program);
}

HRESULT Register(const std::string& name, const LogonTaskTarget& target) {
  return RegisterScheduledTask(kLogonTaskFolder, name, LogonTaskXml(target));
}

// Where the program a task starts is, safe or not; this program's own place,
// which most tasks start, is checked once, when first asked.
class PlaceOf {
 public:
  explicit PlaceOf(const LogonTaskTarget& here) : here_(here) {}
  PlaceProblem Check(const std::string& program) {
    // Only the answer for this program's own path is kept; another path is checked each time. The
    // kept answer also serves HereSafe, which is asked again for each task in a safe place.
    if (!SamePath(program, here_.program)) return CheckProgramPlace(Unquoted(program));
    if (!checked_) {
      here_problem_ = CheckProgramPlace(here_.program);
      checked_ = true;
    }
    return here_problem_;
  }
  bool HereSafe() { return Check(here_.program).issue == PlaceIssue::None; }

 private:
  // A reference, so the target must outlive this object.
  const LogonTaskTarget& here_;
  bool checked_ = false;
  PlaceProblem here_problem_;
};

}  // namespace

// Reads each input character once and writes to a separate string, so the ampersand of an entity
// just written is not escaped again: A&B becomes A&amp;B.
std::string XmlEscaped(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    const char* entity = nullptr;
    for (const XmlEntity& known : kXmlEntities) {
      if (known.character == c) entity = known.text;
    }
    if (entity) {
      escaped += entity;
    } else {
      escaped += c;
    }
  }
  return escaped;
}

// Compares text only and never asks the file system. Surrounding quotes and ASCII case do not
// count, so "C:\Apps\P.exe" in quotes equals c:\apps\p.exe, but a short name or a link to the same
// file is a different path.
bool SamePath(const std::string& a, const std::string& b) {
  std::string first = Unquoted(a), second = Unquoted(b);
  if (first.size() != second.size()) return false;
  for (size_t i = 0; i < first.size(); ++i) {
    if (Lower(first[i]) != Lower(second[i])) return false;
  }
  return true;
}

// The user stands in the definition twice: in the trigger, so that only this user's logon starts
// the task, and in the principal, as whom it runs and by whom TasksOf finds it again. The time
// limit PT0S means none; without it the scheduler's default limit would end a program meant to
// stay in the tray. User, program and folder are escaped, since a path may hold an ampersand,
// which would break the XML.
std::string LogonTaskXml(const LogonTaskTarget& target) {
  const std::string user = XmlEscaped(target.user);
  return "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
         "<Task version=\"1.2\" xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">\n"
         "  <RegistrationInfo>\n"
         "    <Description>Starts R412 PWM Control when you log on, so that the board gets its last setting "
         "again.</Description>\n"
         "  </RegistrationInfo>\n"
         "  <Triggers>\n"
         "    <LogonTrigger>\n"
         "      <UserId>" +
         user +
         "</UserId>\n"
         "      <Delay>PT10S</Delay>\n"
         "    </LogonTrigger>\n"
         "  </Triggers>\n"
         "  <Principals>\n"
         "    <Principal id=\"Author\">\n"
         "      <UserId>" +
         user +
         "</UserId>\n"
         "      <LogonType>InteractiveToken</LogonType>\n"
         "      <RunLevel>HighestAvailable</RunLevel>\n"
         "    </Principal>\n"
         "  </Principals>\n"
         "  <Settings>\n"
         "    <MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>\n"
         "    <DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>\n"
         "    <StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>\n"
         "    <ExecutionTimeLimit>PT0S</ExecutionTimeLimit>\n"
         "    <Enabled>" +
         (target.enabled ? "true" : "false") +
         "</Enabled>\n"
         "    <Priority>5</Priority>\n"
         "  </Settings>\n"
         "  <Actions Context=\"Author\">\n"
         "    <Exec>\n"
         "      <Command>" +
         XmlEscaped(target.program) +
         "</Command>\n"
         "      <WorkingDirectory>" +
         XmlEscaped(target.folder) +
         "</WorkingDirectory>\n"
         "    </Exec>\n"
         "  </Actions>\n"
         "</Task>\n";
}

// C:\Apps\R412\p.exe gives the folder C:\Apps\R412. For C:\p.exe the cut leaves C:, which alone
// would mean the drive's current folder, so the backslash is put back. A path without a backslash
// gives an empty folder.
LogonTaskTarget TargetAt(const std::string& user, const std::string& program) {
  std::string path = Unquoted(program);
  size_t slash = path.find_last_of('\\');
  std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
  // A program at a drive's root keeps the root's backslash: "C:\".
  if (folder.size() == 2 && folder[1] == ':') folder += '\\';
  return LogonTaskTarget{user, path, folder};
}

LogonTaskTarget ThisProgram() { return TargetAt(ProcessUser(), RunningProgramPath()); }

std::string LogonTaskName(const std::string& user) {
  std::string account = ShortAccountName(user);
  // ShortAccountName returns the identifier when it finds no name, and then the identifier alone
  // is the task's name. Otherwise the name is followed by the identifier, as in alice
  // (S-1-5-21-...-1001), which keeps accounts of the same name in different domains apart.
  return account == user ? user : account + " (" + user + ")";
}

bool LogonTaskOn() {
  LogonTaskTarget here = ThisProgram();
  // Both users can come back empty; testing this one first keeps two unknown accounts from passing
  // as the same.
  if (here.user.empty() || SessionUser() != here.user) return false;
  std::vector<ScheduledTask> mine;
  if (TasksOf(here.user, mine) != S_OK) return false;
  for (const ScheduledTask& task : mine) {
    if (StartsThisProgram(task, here)) return true;
  }
  return false;
}

LogonTaskChange AddLogonTask() {
  LogonTaskChange change;
  LogonTaskTarget here = ThisProgram();
  change.processUser = here.user;
  change.place = CheckProgramPlace(here.program);
  if (change.place.issue != PlaceIssue::None) {
    change.refusal = LogonTaskRefusal::UnsafePlace;
    return change;
  }
  change.sessionUser = SessionUser();
  if (here.user.empty() || change.sessionUser != here.user) {
    change.refusal = LogonTaskRefusal::OtherAccount;
    return change;
  }
  // A task of this user that is there already (disabled, or starting
  // another path) is replaced under its name; any more of them go.
  std::vector<ScheduledTask> mine;
  change.result = TasksOf(here.user, mine);
  if (change.result == S_OK) {
    std::string name = mine.empty() ? LogonTaskName(here.user) : mine.front().name;
    change.result = Register(name, here);
    // The spare tasks go only after the first is registered, so a failed registration deletes
    // nothing. With three tasks, the first is rewritten and those at 1 and 2 are deleted.
    for (size_t i = 1; change.result == S_OK && i < mine.size(); ++i) {
      change.result = DeleteScheduledTask(kLogonTaskFolder, mine[i].name);
    }
  }
  if (change.result != S_OK) change.refusal = LogonTaskRefusal::SchedulerError;
  return change;
}

LogonTaskChange RemoveLogonTask() {
  LogonTaskChange change;
  change.processUser = ProcessUser();
  std::vector<ScheduledTask> mine;
  change.result = TasksOf(change.processUser, mine);
  for (size_t i = 0; change.result == S_OK && i < mine.size(); ++i) {
    HRESULT result = DeleteScheduledTask(kLogonTaskFolder, mine[i].name);
    // A task that vanished between the listing and this call counts as removed; any other failure
    // ends the loop and is reported.
    if (result != kTaskNotFound) change.result = result;
  }
  if (change.result != S_OK) change.refusal = LogonTaskRefusal::SchedulerError;
  return change;
}

// The user's tasks in the folder come first, then the earlier version's
// root task when it is this user's. A task that starts a program in an
// unsafe place goes. From a safe place, a task in the folder that starts
// another path (the program was moved) is pointed here while it is enabled,
// and the root task moves into the folder, or just goes when the user has a
// task there already; while the folder cannot be read, it stays.
std::optional<RemovedLogonTask> TidyLogonTasks() {
  std::optional<RemovedLogonTask> removed;
  LogonTaskTarget here = ThisProgram();
  if (here.user.empty()) return removed;
  PlaceOf places(here);
  std::vector<ScheduledTask> tasks;
  const bool listed = TasksOf(here.user, tasks) == S_OK;
  // Tasks below this index come from the folder, and the root task, if added, sits exactly at it:
  // with two in the folder, index 2 is the root task.
  const size_t inFolder = tasks.size();
  ScheduledTask earlier;
  if (FindScheduledTask(kRootTaskFolder, kEarlierTaskName, earlier) == S_OK && SameAccount(earlier.user, here.user)) {
    tasks.push_back(std::move(earlier));
  }
  bool haveTask = false;
  for (size_t i = 0; i < tasks.size(); ++i) {
    const ScheduledTask& task = tasks[i];
    const bool root = i >= inFolder;
    const char* folder = root ? kRootTaskFolder : kLogonTaskFolder;
    // Without a command there is no place to judge, so the task stays. One in the folder still
    // counts as the user's task.
    if (task.command.empty()) {
      haveTask = haveTask || !root;
      continue;
    }
    PlaceProblem problem = places.Check(task.command);
    if (problem.issue != PlaceIssue::None) {
      if (DeleteScheduledTask(folder, task.name) == S_OK && !removed) removed = {Unquoted(task.command), problem};
      continue;
    }
    haveTask = haveTask || !root;
    // The task's own program is in a safe place by now; this asks about the running one, since no
    // task may be pointed at a copy in an unsafe place.
    if (!places.HereSafe() || (root && !listed)) continue;
    LogonTaskTarget target = here;
    // A root task that was disabled stays disabled when it moves into the folder.
    target.enabled = task.enabled;
    if (!root) {
      if (task.enabled && !SamePath(task.command, here.program)) Register(task.name, target);
    } else if (haveTask || Register(LogonTaskName(here.user), target) == S_OK) {
      // Reached only when the folder holds a task of this user or the new one was registered, so a
      // failed registration leaves the root task in place.
      DeleteScheduledTask(kRootTaskFolder, task.name);
    }
  }
  return removed;
}

// Works for all users' tasks, not just the current user's. The tasks go before their folder,
// because the scheduler does not delete a folder that still holds some.
HRESULT RemoveEveryLogonTask() {
  std::vector<ScheduledTask> all;
  HRESULT listed = ListScheduledTasks(kLogonTaskFolder, all);
  if (listed == kFolderNotFound) listed = S_OK;
  for (const ScheduledTask& task : all) {
    HRESULT deleted = DeleteScheduledTask(kLogonTaskFolder, task.name);
    if (deleted != S_OK && deleted != kTaskNotFound) return deleted;
  }
  // A scheduler that cannot list a folder's tasks (Wine's) still removes the
  // folder when it is empty.
  HRESULT folder = DeleteTaskFolder(kLogonTaskFolder);
  // The listing's error was held back until now; it is returned first because it explains why the
  // folder could not be emptied.
  if (folder != S_OK && folder != kTaskNotFound) return FAILED(listed) ? listed : folder;
  HRESULT earlier = DeleteScheduledTask(kRootTaskFolder, kEarlierTaskName);
  return earlier == kTaskNotFound ? S_OK : earlier;
}

std::string ErrorNumber(HRESULT result) {
  std::string number = "error 0x";
  // Takes the eight hexadecimal digits from the highest down, with shifts 28, 24 and so on to 0.
  // The cast matters because a failed HRESULT is negative. E_ACCESSDENIED gives "error
  // 0x80070005".
  for (int shift = 28; shift >= 0; shift -= 4)
    number += "0123456789ABCDEF"[(static_cast<DWORD>(result) >> shift) & 0xF];
  return number;
}

std::string TaskErrorText(HRESULT result) {
  std::string number = ErrorNumber(result);
  for (const TaskError& known : kTaskErrors) {
    if (known.result == result) return std::string(known.text) + " (" + number + ")";
  }
  return number;
}
