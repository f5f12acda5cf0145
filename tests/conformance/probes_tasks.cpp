// The Task Scheduler behind the program's small interface: tasks in a folder
// of their own, registered from the program's definition, found by name,
// replaced and deleted; the folder made on the first registration and
// removed once empty. Wine's service cannot be stopped once it runs, and
// starts at every session of a prefix where a task was ever registered; what
// the calls return before it runs (SCHED_E_SERVICE_NOT_RUNNING) was measured
// in a new prefix.
//
// What Wine 8 keeps of a task differs from Windows, and the probes say so
// where they meet it:
// - it drops the trigger, the principal and the Exec action of a definition:
//   a task reports no program, and IPrincipal::get_UserId returns E_NOTIMPL,
//   so no task reports its user (the read-back XML has an empty <Principal>,
//   no <Triggers> and no <Actions>);
// - it keeps the settings, <Enabled> included; IRegisteredTask::put_Enabled
//   returns S_OK and changes nothing;
// - a folder's task collection cannot be read: get_Count, get_Item and
//   _NewEnum return E_NOTIMPL, so no folder can be listed;
// - ITaskFolder::DeleteFolder refuses a folder that holds tasks
//   (HRESULT_FROM_WIN32(ERROR_DIR_NOT_EMPTY)), as Windows does.
// winsim answers as Windows does; the program's handling of users, programs
// and lists is tested there.
#include <string>
#include <vector>

#include "logon_task.h"
#include "platform.h"
#include "probe.h"
#include "task_scheduler.h"

namespace {

constexpr char kProbeFolder[] = "\\R412 probe folder";
constexpr char kProbeTask[] = "R412 probe task";
const HRESULT kNoTask = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
const HRESULT kNoFolder = HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);

// Left by an earlier run that stopped half-way.
void RemoveProbeFolder() {
  DeleteScheduledTask(kProbeFolder, kProbeTask);
  DeleteScheduledTask(kProbeFolder, "disabled");
  DeleteTaskFolder(kProbeFolder);
}

}  // namespace

PROBE(tasks, TaskInAFolderIsRegisteredFoundReplacedAndDeletedByName) {
  CHECK(platform::StartTaskService());
  RemoveProbeFolder();
  ScheduledTask task;
  CHECK_EQ(kNoFolder, FindScheduledTask(kProbeFolder, kProbeTask, task));
  CHECK_EQ(kNoTask, DeleteTaskFolder(kProbeFolder));

  // The first registration makes the folder.
  const std::string definition = LogonTaskXml(ThisProgram());
  CHECK_EQ(S_OK, RegisterScheduledTask(kProbeFolder, kProbeTask, definition));
  CHECK_EQ(S_OK, FindScheduledTask(kProbeFolder, kProbeTask, task));
  CHECK_EQ(std::string(kProbeTask), task.name);
  CHECK(task.enabled);
  // Neither the folder's nor the task's name depends on case.
  CHECK_EQ(S_OK, FindScheduledTask("\\r412 PROBE folder", "r412 PROBE task", task));
  CHECK_EQ(kNoTask, FindScheduledTask(kProbeFolder, "another task", task));
  CHECK_EQ(kNoTask, FindScheduledTask(kRootTaskFolder, kProbeTask, task));
  // Registered again, it is replaced.
  CHECK_EQ(S_OK, RegisterScheduledTask(kProbeFolder, kProbeTask, definition));
  CHECK_EQ(S_OK, FindScheduledTask(kProbeFolder, kProbeTask, task));

  // A folder that holds a task stays.
  CHECK_EQ(HRESULT_FROM_WIN32(ERROR_DIR_NOT_EMPTY), DeleteTaskFolder(kProbeFolder));
  CHECK_EQ(S_OK, DeleteScheduledTask(kProbeFolder, kProbeTask));
  CHECK_EQ(kNoTask, FindScheduledTask(kProbeFolder, kProbeTask, task));
  CHECK_EQ(kNoTask, DeleteScheduledTask(kProbeFolder, kProbeTask));
  CHECK_EQ(S_OK, DeleteTaskFolder(kProbeFolder));
  CHECK_EQ(kNoTask, DeleteTaskFolder(kProbeFolder));
  CHECK_EQ(kNoFolder, FindScheduledTask(kProbeFolder, kProbeTask, task));
}

// A task reports its enabled state as the definition gives it; the program
// it starts and the account it runs as only where the scheduler keeps them.
PROBE(tasks, TaskReportsWhatItsDefinitionSays) {
  CHECK(platform::StartTaskService());
  RemoveProbeFolder();
  LogonTaskTarget target = ThisProgram();
  CHECK_EQ(S_OK, RegisterScheduledTask(kProbeFolder, kProbeTask, LogonTaskXml(target)));
  LogonTaskTarget disabled = target;
  disabled.enabled = false;
  CHECK_EQ(S_OK, RegisterScheduledTask(kProbeFolder, "disabled", LogonTaskXml(disabled)));

  ScheduledTask task;
  CHECK_EQ(S_OK, FindScheduledTask(kProbeFolder, kProbeTask, task));
  CHECK(task.enabled);
  const bool keepsDefinitions = !platform::UnderWine();
  CHECK_EQ(keepsDefinitions ? target.program : std::string(), task.command);
  CHECK_EQ(keepsDefinitions ? target.user : std::string(), task.user);
  CHECK_EQ(S_OK, FindScheduledTask(kProbeFolder, "disabled", task));
  CHECK(!task.enabled);

  std::vector<ScheduledTask> tasks;
  if (keepsDefinitions) {
    CHECK_EQ(S_OK, ListScheduledTasks(kProbeFolder, tasks));
    CHECK_EQ(2u, tasks.size());
  } else {
    CHECK_EQ(E_NOTIMPL, ListScheduledTasks(kProbeFolder, tasks));
  }
  RemoveProbeFolder();
  CHECK_EQ(kNoFolder, ListScheduledTasks(kProbeFolder, tasks));
}

// A folder and a task of one name cannot share a folder: this is why the
// program's folder is not named as the earlier version's root task.
PROBE(tasks, FolderAndTaskOfOneNameExcludeEachOther) {
  CHECK(platform::StartTaskService());
  constexpr char kClash[] = "R412 probe clash";
  const std::string definition = LogonTaskXml(ThisProgram());
  DeleteScheduledTask("\\R412 probe clash", kProbeTask);
  DeleteTaskFolder("\\R412 probe clash");
  DeleteScheduledTask(kRootTaskFolder, kClash);

  CHECK_EQ(S_OK, RegisterScheduledTask(kRootTaskFolder, kClash, definition));
  CHECK_EQ(HRESULT_FROM_WIN32(ERROR_INVALID_NAME), RegisterScheduledTask("\\R412 probe clash", kProbeTask, definition));
  CHECK_EQ(S_OK, DeleteScheduledTask(kRootTaskFolder, kClash));
  CHECK_EQ(S_OK, RegisterScheduledTask("\\R412 probe clash", kProbeTask, definition));
  CHECK_EQ(E_ACCESSDENIED, RegisterScheduledTask(kRootTaskFolder, kClash, definition));
  CHECK_EQ(S_OK, DeleteScheduledTask("\\R412 probe clash", kProbeTask));
  CHECK_EQ(S_OK, DeleteTaskFolder("\\R412 probe clash"));
}

// The definition names the running program by its full path, and the user
// by the account's security identifier.
PROBE(tasks, DefinitionNamesTheRunningProgramAndTheUser) {
  char module[MAX_PATH] = "";
  GetModuleFileNameA(nullptr, module, MAX_PATH);
  LogonTaskTarget target = ThisProgram();
  CHECK_EQ(std::string(module), target.program);
  CHECK(target.program.size() > target.folder.size() &&
        target.program.compare(0, target.folder.size(), target.folder) == 0);
  CHECK(target.user.compare(0, 6, "S-1-5-") == 0);
  CHECK(target.user.size() > 8);
}
