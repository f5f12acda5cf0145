// Threads and processes that run beside the one a test drives: each is a
// simulated thread, and all of them hand over strictly, so that exactly one
// runs at a time and switches happen only where a thread waits (for a
// message, an object, I/O, the answer to a send, time). Who runs next follows
// a fixed rule, and the clock moves on only when no thread can go on, to the
// first time limit any of them waits for: a run is the same every time.
#pragma once

#include <functional>

#include <windows.h>

namespace winsim {

// Starts `main` as the first thread of `process` (made with NewProcess): it
// first runs when the current thread waits, or lets others run. Returns a
// handle of the current process on that thread, signalled once `main` has
// returned; GetExitCodeThread gives what it returned.
HANDLE StartProcess(DWORD process, std::function<DWORD()> main);

// Lets every other thread run until each of them waits for something; the
// clock stays where it is. False when none could run.
bool LetOthersRun();

// The current thread waits until `condition` holds, while the others run (and
// the clock moves on when none can). `condition` reads the test's own state
// only: it is evaluated while other threads hold the turn. False when
// `milliseconds` ran out first; a wait without a limit that nothing can end
// is a test error.
bool WaitUntil(const std::function<bool()>& condition, DWORD milliseconds = INFINITE);
// The same wait, as a message loop waits for input: messages other threads
// send to the current thread's windows are delivered meanwhile.
void WaitInMessageLoop(const std::function<bool()>& condition);
// For a step of the test (or a look into a box or a menu), which runs inside
// a message loop of the program: that loop goes on until `done` holds.
// Messages other threads send are delivered and posted ones dispatched, as
// any loop does; input waits until the step is over.
void PumpUntil(const std::function<bool()>& done);

}  // namespace winsim
