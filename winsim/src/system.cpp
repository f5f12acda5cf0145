// The system: metrics, the cursor, the last error, the clock.
#include "system.h"

#include "message_queue.h"
#include "threads.h"

#include "winsim/environment.h"

namespace winsim {

void SetSystemMetric(int index, int value) { TheSystem().metrics[index] = value; }
void FailNextGetCursorPos() { TheSystem().failNextCursorRead = true; }
void SetClipboardText(const std::string& text) { TheSystem().clipboardText = text; }

void DuringNextDeviceCall(std::function<void()> look, DWORD milliseconds) {
  // The callback and the duration are armed as a pair for one device call; arming again before
  // that call replaces both.
  TheSystem().deviceCallLook = std::move(look);
  TheSystem().deviceCallMilliseconds = milliseconds;
}

void DeviceCallInProgress() {
  SystemState& system = TheSystem();
  // Both settings are taken out before the callback runs. A callback that itself calls
  // DuringNextDeviceCall therefore arms the following call, and a device call made inside it does
  // not run it again.
  std::function<void()> look = std::move(system.deviceCallLook);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly.
  system.deviceCallLook = nullptr;
  DWORD milliseconds = system.deviceCallMilliseconds;
  system.deviceCallMilliseconds = 0;
  if (look) look();
  // The wait comes after the callback, and its condition is never true, which leaves the
  // milliseconds as its limit.
  if (milliseconds) WaitHere({[] { return false; }, milliseconds, false, false, "the board's library"});
}

}  // namespace winsim

using namespace winsim;

extern "C" {

int WINAPI GetSystemMetrics(int nIndex) {
  const std::map<int, int>& metrics = TheSystem().metrics;
  auto it = metrics.find(nIndex);
  // A value set by the test wins over the defaults below, even when it is 0.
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
  // The armed failure is used up by the first call, before the pointer is looked at, so the next
  // call reads the cursor again.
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

// The other threads run meanwhile.
void WINAPI Sleep(DWORD dwMilliseconds) {
  WaitHere({[] { return false; }, dwMilliseconds, false, false, "time to pass"});
}

DWORD WINAPI GetLastError(void) { return TheSystem().lastError; }
void WINAPI SetLastError(DWORD dwErrCode) { TheSystem().lastError = dwErrCode; }

}  // extern "C"
