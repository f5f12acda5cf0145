// The system's records: metrics set by the test, the cursor, the last error.
#pragma once

#include <map>

#include <windows.h>

#include "desktop.h"

namespace winsim {

struct SystemState {
  std::map<int, int> metrics;  // set by the test; the rest have defaults
  POINT cursor{400, 300};
  bool failNextCursorRead = false;
  DWORD lastError = 0;
};

}  // namespace winsim
