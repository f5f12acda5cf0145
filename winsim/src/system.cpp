// The system: metrics, the cursor, the last error, the clock.
#include "system.h"

#include "message_queue.h"

#include "winsim/environment.h"

namespace winsim {

void SetSystemMetric(int index, int value) { TheSystem().metrics[index] = value; }
void FailNextGetCursorPos() { TheSystem().failNextCursorRead = true; }
void SetClipboardText(const std::string& text) { TheSystem().clipboardText = text; }

}  // namespace winsim

using namespace winsim;

extern "C" {

int WINAPI GetSystemMetrics(int nIndex) {
  const std::map<int, int>& metrics = TheSystem().metrics;
  auto it = metrics.find(nIndex);
  if (it != metrics.end()) return it->second;
  switch (nIndex) {
    case SM_CXSCREEN: return 1024;
    case SM_CYSCREEN: return 768;
    case SM_CXICON:
    case SM_CYICON: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    default: Fatal("GetSystemMetrics: index " + std::to_string(nIndex));
  }
}

BOOL WINAPI GetCursorPos(LPPOINT lpPoint) {
  SystemState& system = TheSystem();
  if (system.failNextCursorRead) {
    system.failNextCursorRead = false;
    system.lastError = ERROR_ACCESS_DENIED;
    return FALSE;
  }
  if (!lpPoint) return FALSE;
  *lpPoint = system.cursor;
  return TRUE;
}

BOOL WINAPI SetCursorPos(int X, int Y) {
  TheSystem().cursor = {X, Y};
  return TRUE;
}

void WINAPI Sleep(DWORD dwMilliseconds) { TheMessageQueue().time += dwMilliseconds; }

DWORD WINAPI GetLastError(void) { return TheSystem().lastError; }
void WINAPI SetLastError(DWORD dwErrCode) { TheSystem().lastError = dwErrCode; }

}  // extern "C"
