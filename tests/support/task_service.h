// The Task Scheduler's service on Windows: Wine starts it only on demand, so
// a test that registers tasks starts it first.
#pragma once

namespace testing_support {

// Starts the "Schedule" service and waits until it runs (some seconds at
// most, retrying while the service database is locked during a prefix's
// start-up); false when it does not.
bool StartTaskService();

}  // namespace testing_support
