#include "program_thread.h"

#include "program.h"
#include "winsim/environment.h"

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
  std::unique_lock<std::mutex> lock(mutex_);
  ended_ = false;
  stopping_ = false;
  unsigned long waits = waits_;
  thread_ = std::thread([this] {
    program_test::RunProgram();
    std::lock_guard<std::mutex> ended(mutex_);
    ended_ = true;
    changed_.notify_all();
  });
  changed_.wait(lock, [&] { return waits_ != waits || ended_; });
}

void ProgramThread::Do(const std::function<void()>& action) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (ended_) return;
  unsigned long waits = waits_;
  action_ = action;
  changed_.notify_all();
  changed_.wait(lock, [&] { return waits_ != waits || ended_; });
  if (ended_) {
    lock.unlock();
    Join();
    lock.lock();
  }
  if (error_) {
    std::exception_ptr error = error_;
    error_ = nullptr;
    std::rethrow_exception(error);
  }
}

bool ProgramThread::Running() {
  std::lock_guard<std::mutex> lock(mutex_);
  return !ended_;
}

void ProgramThread::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    changed_.notify_all();
  }
  Join();
  winsim::ForgetIdleSteps();
}

// Runs on the program's thread whenever its loop finds the queue empty: tells
// the test's thread, and waits for its next action. Queued again before the
// action runs, so that a loop the action itself opens (the About box's)
// waits for input in the same way. Without a step queued, winsim ends every
// loop, and with it the program.
void ProgramThread::WaitForInput() {
  std::unique_lock<std::mutex> lock(mutex_);
  ++waits_;
  changed_.notify_all();
  changed_.wait(lock, [&] { return action_ || stopping_; });
  if (!action_) return;
  std::function<void()> action = std::move(action_);
  action_ = nullptr;
  winsim::WhenIdle([this] { WaitForInput(); });
  lock.unlock();
  try {
    action();
  } catch (...) {
    std::lock_guard<std::mutex> relock(mutex_);
    error_ = std::current_exception();
  }
}

void ProgramThread::Join() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace properties
