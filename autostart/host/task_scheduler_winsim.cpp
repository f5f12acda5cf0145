// On the host the Task Scheduler is winsim's task folder; the program is the
// module winsim loaded, and the user one of the simulated desktop.
#include <windows.h>

#include "logon_task.h"
#include "task_scheduler.h"
#include "winsim/tasks.h"

namespace {

// What the system reports as the program of a definition: the first Exec
// action's command.
std::string CommandIn(const std::string& xml) {
  const std::string open = "<Command>", close = "</Command>";
  size_t start = xml.find(open);
  if (start == std::string::npos) return {};
  start += open.size();
  size_t end = xml.find(close, start);
  if (end == std::string::npos) return {};
  return XmlUnescaped(xml.substr(start, end - start));
}

}  // namespace

HRESULT FindScheduledTask(const std::string& name, std::string& command) {
  std::string xml;
  HRESULT result = winsim::tasks::GetTask(name, xml);
  command = result == S_OK ? CommandIn(xml) : std::string();
  return result;
}

HRESULT RegisterScheduledTask(const std::string& name, const std::string& xml) {
  return winsim::tasks::RegisterTask(name, xml);
}

HRESULT DeleteScheduledTask(const std::string& name) { return winsim::tasks::DeleteTask(name); }

std::string RunningProgramPath() {
  char path[MAX_PATH] = "";
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return path;
}

std::string CurrentUserName() { return winsim::tasks::kUser; }
