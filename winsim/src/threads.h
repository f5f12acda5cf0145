// The threads of the session. Each simulated thread runs on a thread of the
// host, and they hand over strictly: exactly one runs at a time, and it gives
// way only inside a call that waits (for a message, an object, the end of a
// send, time). Who runs next is decided by a fixed rule, and time moves on
// only when no thread can, to the next moment one of them waits for; so the
// simulation stays as deterministic as it is with one thread.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>

namespace winsim {

// A message sent to a window of another thread: it waits until that thread
// reaches a place where Windows delivers sent messages.
struct SentMessage {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  // WM_COPYDATA's bytes, copied into the receiver's memory.
  std::vector<unsigned char> bytes;
  COPYDATASTRUCT copy{};
  LRESULT result = 0;
  bool done = false;
};

struct SimThread {
  enum class State { NotStarted, Running, Waiting, Finished };
  DWORD id = 0;
  DWORD process = 1;
  DWORD lastError = 0;  // kept for the thread while another runs
  State state = State::NotStarted;
  std::function<void()> body;
  std::thread host;
  DWORD exitCode = STILL_ACTIVE;
  // While it waits.
  std::function<bool()> ready;
  std::optional<DWORD> deadline;  // on the simulated clock
  bool takesSent = false;         // the wait delivers messages sent from other threads
  bool mayIdle = false;           // the wait may end when nothing else can happen (GetMessage)
  bool idled = false;
  std::string waitingFor;  // for the report of a deadlock
  std::deque<std::shared_ptr<SentMessage>> incoming;
};

// The thread running now.
SimThread& CurrentThread();
// The thread of that id, or null (the first thread, the one that runs the
// tests, is id 0 and reported as its process).
SimThread* FindThread(DWORD id);

enum class WaitEnd { Ready, TimedOut, Idle };

struct Wait {
  std::function<bool()> ready;        // evaluated while any thread runs: no side effects
  std::optional<DWORD> milliseconds;  // none: no time limit
  bool takesSent = false;             // deliver messages sent to this thread meanwhile
  bool mayIdle = false;               // end when no thread can go on and no time limit is pending
  const char* what = "something";     // for a deadlock report
};

// The current thread waits. Other threads run meanwhile; when none can, the
// clock moves on to the first time limit of any waiting thread.
WaitEnd WaitHere(const Wait& wait);
// Lets the other threads run until each of them waits (the clock stays).
bool LetOthersRun();

// Starts a thread of `process`; it first runs when the current thread waits.
SimThread& StartSimThread(DWORD process, std::function<void()> body);
bool AnyOtherThreadAlive();
// Lets go of the threads that have ended; a thread still running is a test
// error. For Reset.
void ForgetThreads();

// Delivers the messages sent to the current thread by others, and tells
// whether a thread has some to deliver (messages.cpp).
void DeliverSentMessages();
bool SentMessagesToDeliver(const SimThread& thread);

}  // namespace winsim
