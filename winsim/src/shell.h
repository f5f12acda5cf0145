// The notification area's records: the icons the shell shows.
#pragma once

#include <vector>

#include "desktop.h"
#include "winsim/environment.h"

namespace winsim {

struct NotificationArea {
  std::vector<TrayIcon> icons;
  bool failNext = false;
  bool timeOutNext = false;
  bool ready = true;  // a taskbar takes icons
};

}  // namespace winsim
