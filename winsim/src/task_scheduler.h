// The Task Scheduler's records: folders of tasks and the service's state.
#pragma once

#include <map>
#include <string>

#include "desktop.h"

namespace winsim {

struct ScheduledTaskRecord {
  std::string name;  // as registered
  std::string xml;
  std::string registeredBy;  // the user of the process that registered it
  bool enabled = true;
};

struct TaskFolderRecord {
  std::string path;                                  // as made: "\", "\R412 PWM Control"
  std::map<std::string, ScheduledTaskRecord> tasks;  // by upper-case name
};

struct TaskScheduler {
  std::map<std::string, TaskFolderRecord> folders = {{"\\", TaskFolderRecord{"\\", {}}}};  // by upper-case path
  bool serviceRunning = true;
  bool changesDenied = false;
};

}  // namespace winsim
