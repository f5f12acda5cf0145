// The Task Scheduler's records: the root folder's tasks and the service's state.
#pragma once

#include <map>
#include <string>

#include "desktop.h"

namespace winsim {

struct TaskFolder {
  std::map<std::string, std::pair<std::string, std::string>> tasks;  // by upper-case name: the name, the definition
  bool serviceRunning = true;
  bool changesDenied = false;
};

}  // namespace winsim
