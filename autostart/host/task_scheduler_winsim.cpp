// On the host the Task Scheduler is winsim's; the program is the module
// winsim loaded.
#include <windows.h>

#include "task_scheduler.h"
#include "winsim/tasks.h"

namespace {

ScheduledTask Reported(const winsim::tasks::RegisteredTask& task) {
  return {task.name, task.command, task.user, task.enabled};
}

}  // namespace

// Any result but S_OK resets the task to an empty one, so a caller that uses the same variable
// again never sees values from an earlier call.
HRESULT FindScheduledTask(const std::string& folder, const std::string& name, ScheduledTask& task) {
  winsim::tasks::RegisteredTask registered;
  HRESULT result = winsim::tasks::GetTask(folder, name, registered);
  task = result == S_OK ? Reported(registered) : ScheduledTask{};
  return result;
}

HRESULT ListScheduledTasks(const std::string& folder, std::vector<ScheduledTask>& tasks) {
  std::vector<winsim::tasks::RegisteredTask> registered;
  HRESULT result = winsim::tasks::GetTasks(folder, registered);
  // The caller's list is replaced, not added to: whatever it held before is gone even when the
  // listing fails.
  tasks.clear();
  for (const auto& task : registered) tasks.push_back(Reported(task));
  return result;
}

HRESULT RegisterScheduledTask(const std::string& folder, const std::string& name, const std::string& xml) {
  return winsim::tasks::RegisterTask(folder, name, xml);
}

HRESULT DeleteScheduledTask(const std::string& folder, const std::string& name) {
  return winsim::tasks::DeleteTask(folder, name);
}

HRESULT DeleteTaskFolder(const std::string& folder) { return winsim::tasks::DeleteFolder(folder); }

std::string RunningProgramPath() {
  // Starts as an empty string, so a call that fails and writes nothing gives an empty path.
  char path[MAX_PATH] = "";
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return path;
}
