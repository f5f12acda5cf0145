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

// The taskbar, a window of Explorer's process (kExplorerProcess) outside the
// desktop's own windows: there while a taskbar takes icons, else null.
HWND TaskbarWindow();

}  // namespace winsim
