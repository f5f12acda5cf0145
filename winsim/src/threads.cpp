// The threads of the session and their strict hand-over. The thread that
// holds the turn changes winsim's state; every other one is parked on the
// condition variable until the turn is handed to it. A thread hands the turn
// on only while it waits, to the next thread after it (in the order they were
// made, round) that can go on: one not started yet, or one whose wait is
// over. When none can, the clock jumps to the earliest time limit of a
// waiting thread; when there is none either, the thread that waits for the
// next message (GetMessage) goes on to the test's next step, and otherwise
// every thread waits for another: a deadlock, reported with what each waits
// for.
#include "threads.h"

#include <condition_variable>
#include <mutex>

#include "message_queue.h"
#include "processes.h"
#include "system.h"

namespace winsim {

namespace {

struct Scheduler {
  // At the end of the run every thread has ended; their hosts are let go.
  ~Scheduler() {
    for (auto& thread : made) {
      if (thread->host.joinable()) thread->host.join();
    }
  }
  std::mutex mutex;
  std::condition_variable turn;
  SimThread first;  // the thread that runs the tests
  std::vector<std::unique_ptr<SimThread>> made;
  SimThread* running = &first;
  DWORD nextId = 0x1001;
};

Scheduler& TheScheduler() {
  static Scheduler scheduler;
  return scheduler;
}

thread_local SimThread* self = nullptr;

DWORD Now() { return TheMessageQueue().time; }

// In the order of the hand-over: the first thread, then those made, in order.
std::vector<SimThread*> AllThreads() {
  Scheduler& s = TheScheduler();
  std::vector<SimThread*> all{&s.first};
  for (auto& thread : s.made) all.push_back(thread.get());
  return all;
}

bool CanGoOn(const SimThread& thread) {
  if (thread.state == SimThread::State::NotStarted) return true;
  if (thread.state != SimThread::State::Waiting) return false;
  if (thread.takesSent && SentMessagesToDeliver(thread)) return true;
  if (thread.deadline && static_cast<LONG>(Now() - *thread.deadline) >= 0) return true;
  return thread.ready();
}

// The next thread after `from` that can go on, none when no other can.
SimThread* NextAfter(const SimThread& from) {
  std::vector<SimThread*> all = AllThreads();
  size_t at = 0;
  while (all[at] != &from) ++at;
  for (size_t step = 1; step < all.size(); ++step) {
    SimThread* candidate = all[(at + step) % all.size()];
    if (CanGoOn(*candidate)) return candidate;
  }
  return nullptr;
}

// The waiting thread whose time limit comes first (the earliest made on a
// tie), with the clock moved on to it; none when no thread has one.
SimThread* AdvanceClock() {
  SimThread* first = nullptr;
  for (SimThread* thread : AllThreads()) {
    if (thread->state != SimThread::State::Waiting || !thread->deadline) continue;
    if (!first || static_cast<LONG>(*thread->deadline - *first->deadline) < 0) first = thread;
  }
  if (!first) return nullptr;
  if (static_cast<LONG>(*first->deadline - Now()) > 0) TheMessageQueue().time = *first->deadline;
  return first;
}

SimThread* Idler() {
  for (SimThread* thread : AllThreads()) {
    if (thread->state == SimThread::State::Waiting && thread->mayIdle) return thread;
  }
  return nullptr;
}

[[noreturn]] void Deadlock() {
  std::string report = "every thread would wait for ever (each waits for another, and no time limit is pending):";
  for (SimThread* thread : AllThreads()) {
    if (thread->state != SimThread::State::Waiting) continue;
    report += "\n  thread " + std::to_string(thread->id) + " (process " + std::to_string(thread->process) +
              ") waits for " + thread->waitingFor;
  }
  Fatal(report);
}

// Who goes on when `from` waits or ends: the next that can, else the one
// whose time limit comes first, else the one that waits for a message (it
// ends its wait idle).
SimThread* Choose(const SimThread& from) {
  if (SimThread* next = NextAfter(from)) return next;
  if (SimThread* next = AdvanceClock()) return next;
  if (SimThread* idler = Idler()) {
    idler->idled = true;
    return idler;
  }
  Deadlock();
}

void Park(SimThread& me, std::unique_lock<std::mutex>& lock) {
  TheScheduler().turn.wait(lock, [&] { return TheScheduler().running == &me; });
}

void ThreadMain(SimThread* me);

// Gives the turn to `next` and waits until it comes back.
void HandOver(SimThread& me, SimThread& next) {
  me.process = TheProcesses().current;
  me.lastError = TheSystem().lastError;
  Scheduler& s = TheScheduler();
  {
    std::unique_lock<std::mutex> lock(s.mutex);
    s.running = &next;
    if (next.state == SimThread::State::NotStarted) {
      next.state = SimThread::State::Running;
      next.host = std::thread(ThreadMain, &next);
    }
    s.turn.notify_all();
    Park(me, lock);
  }
  TheProcesses().current = me.process;
  TheSystem().lastError = me.lastError;
}

void ThreadMain(SimThread* me) {
  self = me;
  Scheduler& s = TheScheduler();
  {
    std::unique_lock<std::mutex> lock(s.mutex);
    Park(*me, lock);
  }
  TheProcesses().current = me->process;
  TheSystem().lastError = 0;
  me->body();
  me->state = SimThread::State::Finished;
  SimThread* next = Choose(*me);
  std::lock_guard<std::mutex> lock(s.mutex);
  s.running = next;
  if (next->state == SimThread::State::NotStarted) {
    next->state = SimThread::State::Running;
    next->host = std::thread(ThreadMain, next);
  }
  s.turn.notify_all();
}

}  // namespace

SimThread& CurrentThread() { return self ? *self : TheScheduler().first; }

SimThread* FindThread(DWORD id) {
  for (SimThread* thread : AllThreads()) {
    if (thread->id == id) return thread;
  }
  return nullptr;
}

WaitEnd WaitHere(const Wait& wait) {
  SimThread& me = CurrentThread();
  std::optional<DWORD> deadline;
  if (wait.milliseconds) deadline = Now() + *wait.milliseconds;
  for (;;) {
    if (wait.takesSent) DeliverSentMessages();
    if (wait.ready()) return WaitEnd::Ready;
    if (deadline && static_cast<LONG>(Now() - *deadline) >= 0) return WaitEnd::TimedOut;
    me.state = SimThread::State::Waiting;
    me.ready = wait.ready;
    me.deadline = deadline;
    me.takesSent = wait.takesSent;
    me.mayIdle = wait.mayIdle;
    me.idled = false;
    me.waitingFor = wait.what;
    SimThread* next = Choose(me);
    if (next != &me) HandOver(me, *next);
    me.state = SimThread::State::Running;
    me.ready = nullptr;
    me.deadline.reset();
    me.mayIdle = false;
    if (me.idled) {
      me.idled = false;
      return WaitEnd::Idle;
    }
  }
}

bool LetOthersRun() {
  SimThread& me = CurrentThread();
  bool ran = false;
  while (SimThread* next = NextAfter(me)) {
    ran = true;
    // Back as soon as no other can go on: the others see this thread as
    // ready only then, so the clock never moves on for it.
    me.state = SimThread::State::Waiting;
    me.ready = [&me] { return NextAfter(me) == nullptr; };
    me.deadline.reset();
    me.takesSent = false;
    me.mayIdle = false;
    me.waitingFor = "the others to wait";
    HandOver(me, *next);
    me.state = SimThread::State::Running;
    me.ready = nullptr;
  }
  return ran;
}

SimThread& StartSimThread(DWORD process, std::function<void()> body) {
  Scheduler& s = TheScheduler();
  auto thread = std::make_unique<SimThread>();
  thread->id = s.nextId++;
  thread->process = process;
  thread->body = std::move(body);
  s.made.push_back(std::move(thread));
  return *s.made.back();
}

void ForgetThreads() {
  Scheduler& s = TheScheduler();
  if (&CurrentThread() != &s.first) Fatal("the desktop is reset from a thread other than the first");
  for (auto& thread : s.made) {
    if (thread->state != SimThread::State::Finished) {
      Fatal("the desktop is reset while thread " + std::to_string(thread->id) + " of process " +
            std::to_string(thread->process) + " still runs");
    }
    if (thread->host.joinable()) thread->host.join();
  }
  s.made.clear();
}

bool AnyOtherThreadAlive() {
  for (SimThread* thread : AllThreads()) {
    if (thread != &CurrentThread() && thread->state != SimThread::State::Finished) return true;
  }
  return false;
}

}  // namespace winsim
