// The system's records: metrics set by the test, the cursor, the last error.
#pragma once

#include <functional>
#include <map>
#include <string>

#include <windows.h>

#include "desktop.h"

namespace winsim {

struct SystemState {
  std::map<int, int> metrics;  // set by the test; the rest have defaults
  POINT cursor{400, 300};
  bool failNextCursorRead = false;
  DWORD lastError = 0;
  std::string clipboardText;  // CF_TEXT
  // For the next call of the board's library.
  std::function<void()> deviceCallLook;
  DWORD deviceCallMilliseconds = 0;
};

}  // namespace winsim
