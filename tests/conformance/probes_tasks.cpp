// The Task Scheduler behind the program's small interface: a task registered
// from the program's definition is found by name, replaced, and deleted. What
// the scheduler keeps of a definition differs (Wine drops the trigger, the
// principal and the command), so only the task's presence is probed here.
// Wine's service cannot be stopped once it runs, and starts at every session
// of a prefix where a task was ever registered; what the calls return before
// it runs (SCHED_E_SERVICE_NOT_RUNNING) was measured in a new prefix.
#include <string>

#include "logon_task.h"
#include "platform.h"
#include "probe.h"
#include "task_scheduler.h"

namespace {

constexpr char kProbeTask[] = "R412 probe task";
constexpr HRESULT kNotFound = static_cast<HRESULT>(0x80070002);

}  // namespace

PROBE(tasks, TaskIsRegisteredFoundReplacedAndDeletedByName) {
  CHECK(platform::StartTaskService());
  std::string command;
  DeleteScheduledTask(kProbeTask);  // left by an earlier run
  CHECK_EQ(kNotFound, FindScheduledTask(kProbeTask, command));
  CHECK_EQ(std::string(), command);

  const std::string definition = LogonTaskXml(ThisProgram());
  CHECK_EQ(S_OK, RegisterScheduledTask(kProbeTask, definition));
  CHECK_EQ(S_OK, FindScheduledTask(kProbeTask, command));
  // The name does not depend on case.
  CHECK_EQ(S_OK, FindScheduledTask("r412 PROBE task", command));
  // Registered again, it is replaced.
  CHECK_EQ(S_OK, RegisterScheduledTask(kProbeTask, definition));
  CHECK_EQ(S_OK, FindScheduledTask(kProbeTask, command));

  CHECK_EQ(S_OK, DeleteScheduledTask(kProbeTask));
  CHECK_EQ(kNotFound, FindScheduledTask(kProbeTask, command));
  CHECK_EQ(kNotFound, DeleteScheduledTask(kProbeTask));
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
