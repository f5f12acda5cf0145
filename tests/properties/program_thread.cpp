#include "program_thread.h"

#include "program.h"
#include "winsim/environment.h"
#include "winsim/threads.h"

namespace properties {

ProgramThread::~ProgramThread() { Stop(); }

void ProgramThread::Start() {
  Join();
  // A step left from the previous run (queued again just before the action
  // that ended it) would run in the new one; so would keys the user typed
  // after it ended.
  winsim::ForgetIdleSteps();
  winsim::ForgetQueuedMessages();
  winsim::WhenIdle([this] { WaitForInput(); });
  ended_ = false;
  stopping_ = false;
  unsigned long waits = waits_;
  // The program is process 1, as on the test's own thread.
  thread_ = winsim::StartProcess(GetCurrentProcessId(), [this] {
    program_test::RunProgram();
    ended_ = true;
    return 0;
  });
  winsim::WaitUntil([&] { return waits_ != waits || ended_; });
}

void ProgramThread::Do(const std::function<void()>& action) {
  if (ended_) return;
  unsigned long waits = waits_;
  action_ = action;
  winsim::WaitUntil([&] { return waits_ != waits || ended_; });
  if (ended_) Join();
  if (error_) {
    std::exception_ptr error = error_;
    error_ = nullptr;
    std::rethrow_exception(error);
  }
}

void ProgramThread::Stop() {
  stopping_ = true;
  Join();
  winsim::ForgetIdleSteps();
}

// Runs on the program's thread whenever its loop finds the queue empty: tells
// the test's thread, and waits for its next action. Queued again before the
// action runs, so that a loop the action itself opens (the About box's)
// waits for input in the same way. Without a step queued, winsim ends every
// loop, and with it the program. While it waits here the program's thread
// is in its loop, where the messages other threads send it are delivered.
void ProgramThread::WaitForInput() {
  ++waits_;
  winsim::WaitInMessageLoop([&] { return action_ || stopping_; });
  if (!action_) return;
  std::function<void()> action = std::move(action_);
  action_ = nullptr;
  winsim::WhenIdle([this] { WaitForInput(); });
  try {
    action();
  } catch (...) {
    error_ = std::current_exception();
  }
}

void ProgramThread::Join() {
  if (!thread_) return;
  winsim::WaitUntil([&] { return ended_; });
  WaitForSingleObject(thread_, INFINITE);
  CloseHandle(thread_);
  thread_ = nullptr;
}

}  // namespace properties
