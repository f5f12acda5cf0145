// The real program on a thread of its own, driven one command at a time.
//
// winsim hands control to the test only when the program's message loop waits
// for input, while the property suite wants to act, wait until the program
// has handled everything the action caused, and then look. So the program runs
// on a simulated thread of its own, and the test's thread hands over to it
// through winsim's threads: the program's idle step takes one action from the
// test's thread, runs it, and returns to the program's loop; when the loop
// waits for input again (or the program has ended) the test's thread goes on.
// winsim runs exactly one of its threads at a time, the program's own threads
// and those of other processes (pwmctl) included, so it stays the
// deterministic Windows it is.
#pragma once

#include <exception>
#include <functional>

#include <windows.h>

namespace properties {

class ProgramThread {
 public:
  ProgramThread() = default;
  ProgramThread(const ProgramThread&) = delete;
  ProgramThread& operator=(const ProgramThread&) = delete;
  ~ProgramThread();

  // Starts the program (theApp through the framework's entry point) and
  // returns once it waits for input or has ended.
  void Start();
  // Runs `action` on the program's thread the next time it waits for input
  // (inside whichever loop waits: the panel's, or a box it opened), and
  // returns once the program waits for input again or has ended. An exception
  // the action throws is thrown here.
  void Do(const std::function<void()>& action);
  // Whether the program has started and not yet ended.
  bool Running() const { return !ended_; }
  // Ends the program as winsim ends every loop when the test has nothing left
  // to do, and waits for its thread. Nothing when it is not running.
  void Stop();

 private:
  void WaitForInput();  // the program's idle step
  void Join();

  HANDLE thread_ = nullptr;
  // Read and written only by the thread that holds winsim's turn.
  bool ended_ = true;
  bool stopping_ = false;
  unsigned long waits_ = 0;  // how many times the program has waited for input
  std::function<void()> action_;
  std::exception_ptr error_;
};

}  // namespace properties
