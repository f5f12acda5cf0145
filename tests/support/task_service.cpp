/*
 * Opens the service through the service manager, then polls its state every 50 ms, asking for a
 * start whenever it is stopped, until it runs, an error ends the wait or the deadline passes.
 */
#include "task_service.h"

#include <windows.h>

namespace testing_support {

namespace {

constexpr DWORD kDeadlineMilliseconds = 20000;

class ServiceHandle {
 public:
  explicit ServiceHandle(SC_HANDLE handle) : handle_(handle) {}
  ServiceHandle(const ServiceHandle&) = delete;
  ServiceHandle& operator=(const ServiceHandle&) = delete;
  ~ServiceHandle() {
    if (handle_) CloseServiceHandle(handle_);
  }
  SC_HANDLE get() const { return handle_; }

 private:
  SC_HANDLE handle_;
};

}  // namespace

bool StartTaskService() {
  ServiceHandle manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT));
  if (!manager.get()) return false;
  ServiceHandle service(OpenServiceA(manager.get(), "Schedule", SERVICE_START | SERVICE_QUERY_STATUS));
  if (!service.get()) return false;
  const DWORD start = GetTickCount();
  // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 is 512
  // ms.
  while (GetTickCount() - start < kDeadlineMilliseconds) {
    SERVICE_STATUS status{};
    if (!QueryServiceStatus(service.get(), &status)) return false;
    if (status.dwCurrentState == SERVICE_RUNNING) return true;
    // A locked database is tried again after the sleep; "already running" means another start came
    // between query and call, and the next query settles it.
    if (status.dwCurrentState == SERVICE_STOPPED && !StartServiceA(service.get(), 0, nullptr) &&
        GetLastError() != ERROR_SERVICE_DATABASE_LOCKED && GetLastError() != ERROR_SERVICE_ALREADY_RUNNING) {
      return false;
    }
    Sleep(50);
  }
  return false;
}

}  // namespace testing_support
