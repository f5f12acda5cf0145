// The message queue: sent, posted and input messages, WM_PAINT for invalid
// windows, WM_QUIT, and the hand-over to the test when the queue is empty.
#include "message_queue.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "code_pages.h"
#include "processes.h"
#include "system.h"
#include "text.h"
#include "threads.h"
#include "window_manager.h"
#include "winsim/environment.h"
#include "winsim/journal.h"
#include "winsim/threads.h"

using namespace winsim;

namespace {

bool Matches(const MSG& msg, HWND hwnd, UINT low, UINT high) {
  if (hwnd == reinterpret_cast<HWND>(-1)) {
    if (msg.hwnd) return false;
  } else if (hwnd && msg.hwnd != hwnd && !IsChild(hwnd, msg.hwnd)) {
    return false;
  }
  if (low == 0 && high == 0) return true;
  return msg.message >= low && msg.message <= high;
}

bool TakeFrom(std::deque<MSG>& queue, MSG* out, HWND hwnd, UINT low, UINT high, bool remove) {
  for (auto it = queue.begin(); it != queue.end();) {
    if (it->hwnd == kKeyboardFocus) {
      // Keyboard input finds its window as it is read: the focus window.
      const WindowManager& manager = TheWindowManager();
      HWND focus = manager.focus;
      if (!focus && manager.active) Fatal("keyboard input with an active window but no focus is not simulated");
      if (!focus) {
        it = queue.erase(it);  // for another program: the foreground is none of ours
        continue;
      }
      it->hwnd = focus;
    }
    if (it->hwnd && !FindWindowObject(it->hwnd)) {
      it = queue.erase(it);  // for a window destroyed since
      continue;
    }
    if (Matches(*it, hwnd, low, high)) {
      *out = *it;
      if (remove) queue.erase(it);
      return true;
    }
    ++it;
  }
  return false;
}

HWND FindWindowToPaint(const std::vector<HWND>& windows) {
  for (HWND hwnd : windows) {
    Window* window = FindWindowObject(hwnd);
    if (!window || !(window->style & WS_VISIBLE)) continue;
    if (window->needsPaint) return hwnd;
    if (HWND child = FindWindowToPaint(window->children)) return child;
  }
  return nullptr;
}

// A timer that has fallen due, for the window filter and range; taking it
// starts its next period (periods that went by unseen give one message).
bool TakeTimer(MSG* out, HWND hwnd, UINT low, UINT high, bool remove) {
  MessageQueue& queue = TheMessageQueue();
  for (auto it = queue.timers.begin(); it != queue.timers.end();) {
    if (!FindWindowObject(it->hwnd)) {
      it = queue.timers.erase(it);  // its window is gone, and the timer with it
      continue;
    }
    MSG msg{it->hwnd, WM_TIMER, it->id, 0, queue.time, TheSystem().cursor};
    if (static_cast<LONG>(queue.time - it->due) >= 0 && Matches(msg, hwnd, low, high)) {
      *out = msg;
      if (remove) it->due = queue.time + it->elapse;
      return true;
    }
    ++it;
  }
  return false;
}

bool TakeMessage(MSG* out, HWND hwnd, UINT low, UINT high, bool remove) {
  MessageQueue& queue = TheMessageQueue();
  POINT cursor = TheSystem().cursor;
  bool found =
      TakeFrom(queue.posted, out, hwnd, low, high, remove) || TakeFrom(queue.input, out, hwnd, low, high, remove);
  if (!found && queue.quit) {
    *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, queue.time, cursor};
    if (remove) queue.quit = false;
    return true;
  }
  if (!found) {
    HWND paint = FindWindowToPaint(TheWindowManager().topLevels);
    if (paint) {
      MSG msg{paint, WM_PAINT, 0, 0, queue.time, cursor};
      if (Matches(msg, hwnd, low, high)) {
        *out = msg;
        if (remove) WindowOrDie(paint, "paint").needsPaint = false;
        found = true;
      }
    }
  }
  if (!found) found = TakeTimer(out, hwnd, low, high, remove);
  if (found) {
    out->time = ++queue.time;
    out->pt = cursor;
  }
  return found;
}

// The window procedure runs in the window's own process.
LRESULT CallWindow(const Window& window, UINT message, WPARAM wParam, LPARAM lParam) {
  ProcessScope scope(window.process);
  return window.proc(window.handle, message, wParam, lParam);
}

// The message filter of an elevated process's window, for a message from a
// process that is not elevated.
bool HeldBack(const Window& window, UINT message) {
  DWORD sender = TheProcesses().current;
  if (window.process == sender || !IsElevated(window.process) || IsElevated(sender)) return false;
  if (message != WM_COPYDATA && message < WM_USER) return false;
  return window.letThrough.count(message) == 0;
}

// The thread that takes messages sent to the window: none when that is the
// current thread, or a thread that has ended (a window a helper of the tests
// left behind is served by whoever sends to it).
SimThread* OtherThreadOf(const Window& window) {
  if (window.thread == CurrentThread().id) return nullptr;
  SimThread* thread = FindThread(window.thread);
  return thread && thread->state != SimThread::State::Finished ? thread : nullptr;
}

// WM_COPYDATA's bytes are copied into the receiver's memory: it gets a
// pointer to a copy of exactly cbData bytes, valid until its window procedure
// returns (as measured under Wine, for 0 bytes a pointer to nothing when the
// sender gave one, else none).
LRESULT CallWithCopiedData(const Window& window, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (Msg != WM_COPYDATA || !lParam) return CallWindow(window, Msg, wParam, lParam);
  const auto* sent = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  if (sent->cbData && !sent->lpData) Fatal("SendMessageA: WM_COPYDATA with cbData but no lpData");
  // An allocation of exactly cbData bytes: the sanitizer reports a read past
  // its end.
  std::unique_ptr<unsigned char[]> copy(sent->lpData ? new unsigned char[sent->cbData] : nullptr);
  if (sent->cbData) std::memcpy(copy.get(), sent->lpData, sent->cbData);
  COPYDATASTRUCT received{sent->dwData, sent->cbData, copy.get()};
  return CallWindow(window, Msg, wParam, reinterpret_cast<LPARAM>(&received));
}

// A message to a window of another thread. A receiver that waits where sent
// messages are delivered (for a message, or for the answer to a send of its
// own) takes it at once; one busy elsewhere (inside a call that delivers
// none) takes it when it next reaches such a place, and the sender waits
// until then, or until its time runs out. A message whose sender gave up is
// still handled; its answer goes nowhere.
LRESULT SendToOtherThread(SimThread& receiver, const Window& window, UINT Msg, WPARAM wParam, LPARAM lParam,
                          std::optional<DWORD> timeout, bool* timedOut) {
  if (receiver.state == SimThread::State::Waiting && receiver.takesSent && Answers(window.process)) {
    return CallWithCopiedData(window, Msg, wParam, lParam);
  }
  auto sent = std::make_shared<SentMessage>();
  sent->hwnd = window.handle;
  sent->message = Msg;
  sent->wParam = wParam;
  sent->lParam = lParam;
  if (Msg == WM_COPYDATA && lParam) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (data->cbData && !data->lpData) Fatal("SendMessageA: WM_COPYDATA with cbData but no lpData");
    const auto* bytes = static_cast<const unsigned char*>(data->lpData);
    sent->bytes.reserve(data->cbData ? data->cbData : 1);  // a pointer to nothing is still a pointer
    if (data->cbData) sent->bytes.assign(bytes, bytes + data->cbData);
    sent->copy = COPYDATASTRUCT{data->dwData, data->cbData, data->lpData ? sent->bytes.data() : nullptr};
  }
  receiver.incoming.push_back(sent);
  WaitEnd end = WaitHere({[sent] { return sent->done; }, timeout, true, false, "the answer to a message it sent"});
  if (end == WaitEnd::TimedOut && timedOut) *timedOut = true;
  return sent->result;
}

}  // namespace

namespace winsim {

const HWND kKeyboardFocus = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1));

// While a posted message waits in the queue its time holds the thread that
// posted it; the time is stamped when the message is taken.
MSG Posted(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return MSG{hwnd, message, wParam, lParam, CurrentThread().id, {}};
}
DWORD PosterOf(const MSG& queued) { return queued.time; }

void PostInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  TheMessageQueue().input.push_back(MSG{hwnd, message, wParam, lParam, 0, {}});
}

void DispatchQueuedPosted() {
  size_t count = TheMessageQueue().posted.size();
  for (size_t i = 0; i < count && !TheMessageQueue().posted.empty(); ++i) {
    MSG msg = TheMessageQueue().posted.front();
    TheMessageQueue().posted.pop_front();
    if (msg.hwnd && FindWindowObject(msg.hwnd)) DispatchMessageA(&msg);
  }
}

// A process that takes no sent message (StopAnswering) leaves them waiting.
bool Deliverable(const SentMessage& sent) {
  Window* window = FindWindowObject(sent.hwnd);
  return !window || Answers(window->process);
}

void DeliverSentMessages() {
  SimThread& me = CurrentThread();
  for (auto it = me.incoming.begin(); it != me.incoming.end();) {
    std::shared_ptr<SentMessage> sent = *it;
    if (!Deliverable(*sent)) {
      ++it;
      continue;
    }
    me.incoming.erase(it);
    Window* window = FindWindowObject(sent->hwnd);
    if (window) {
      LPARAM lParam =
          sent->message == WM_COPYDATA && sent->lParam ? reinterpret_cast<LPARAM>(&sent->copy) : sent->lParam;
      sent->result = CallWindow(*window, sent->message, sent->wParam, lParam);
    }
    sent->done = true;
    it = me.incoming.begin();  // the handler may have changed the queue
  }
}

bool SentMessagesToDeliver(const SimThread& thread) {
  for (const auto& sent : thread.incoming) {
    if (Deliverable(*sent)) return true;
  }
  return false;
}

// Whether GetMessageA with this filter would find something now; without
// side effects, for a wait.
bool MessageWaiting(HWND hwnd, UINT low, UINT high) {
  MessageQueue& queue = TheMessageQueue();
  if (queue.quit) return true;
  for (const std::deque<MSG>* messages : {&queue.posted, &queue.input}) {
    for (MSG msg : *messages) {
      if (msg.hwnd == kKeyboardFocus) msg.hwnd = TheWindowManager().focus;
      if ((!msg.hwnd || FindWindowObject(msg.hwnd)) && Matches(msg, hwnd, low, high)) return true;
    }
  }
  for (const Timer& timer : queue.timers) {
    MSG msg{timer.hwnd, WM_TIMER, timer.id, 0, 0, {}};
    if (static_cast<LONG>(queue.time - timer.due) >= 0 && FindWindowObject(timer.hwnd) &&
        Matches(msg, hwnd, low, high)) {
      return true;
    }
  }
  HWND paint = FindWindowToPaint(TheWindowManager().topLevels);
  return paint && Matches(MSG{paint, WM_PAINT, 0, 0, 0, {}}, hwnd, low, high);
}

// The step stands in for the loop it runs in only for what other threads
// post: what the program posts itself (EndDialog's WM_NULL, a command it
// posts to itself) is left to the loop, which looks at its own state after
// each message it takes.
void PumpUntil(const std::function<bool()>& done) {
  const DWORD me = CurrentThread().id;
  auto fromOthers = [me] {
    for (const MSG& msg : TheMessageQueue().posted) {
      if (PosterOf(msg) != me) return true;
    }
    return false;
  };
  for (;;) {
    if (done()) return;
    std::deque<MSG>& posted = TheMessageQueue().posted;
    auto other = std::find_if(posted.begin(), posted.end(), [me](const MSG& msg) { return PosterOf(msg) != me; });
    if (other != posted.end()) {
      MSG msg = *other;
      posted.erase(other);
      if (msg.hwnd && FindWindowObject(msg.hwnd)) DispatchMessageA(&msg);
      continue;
    }
    WaitHere({[&] { return done() || fromOthers(); }, std::nullopt, true, false,
              "a process the test started, in a message loop"});
  }
}

void PassTime(DWORD milliseconds) { TheMessageQueue().time += milliseconds; }

void WhenIdle(std::function<void()> step) { TheMessageQueue().idleSteps.push_back(std::move(step)); }
size_t PendingIdleSteps() { return TheMessageQueue().idleSteps.size(); }
void ForgetIdleSteps() { TheMessageQueue().idleSteps.clear(); }

void ForgetQueuedMessages() {
  MessageQueue& queue = TheMessageQueue();
  queue.posted.clear();
  queue.input.clear();
  queue.quit = false;
}

}  // namespace winsim

namespace {

// A sent broadcast: to every top-level window, hidden ones included, that
// the message filter lets it reach, one after the other. Its pointer is
// carried only for WM_SETTINGCHANGE, whose text it journals and hands every
// window as ANSI text (winsim's windows are ANSI windows).
LRESULT Broadcast(UINT message, WPARAM wParam, const std::string& text, UINT flags, UINT timeout, PDWORD_PTR result) {
  LPARAM lParam = message == WM_SETTINGCHANGE ? reinterpret_cast<LPARAM>(text.c_str()) : 0;
  TheJournal().Record({Kind::Window,
                       "broadcast",
                       {message == WM_SETTINGCHANGE ? "WM_SETTINGCHANGE" : std::to_string(message), text},
                       {}});
  const std::vector<HWND> topLevels = TheWindowManager().topLevels;
  for (HWND topLevel : topLevels) {
    Window* window = FindWindowObject(topLevel);
    if (!window || HeldBack(*window, message)) continue;
    if (window->process != TheProcesses().current && !Answers(window->process)) {
      if (!(flags & SMTO_ABORTIFHUNG)) TheMessageQueue().time += timeout;
      continue;
    }
    SendMessageA(topLevel, message, wParam, lParam);
  }
  if (result) *result = 0;
  return TRUE;
}

}  // namespace

extern "C" {

// Messages sent to a window of another process, as Windows carries them.
LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  Window* window = FindWindowObject(hWnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (window->process == TheProcesses().current && !OtherThreadOf(*window)) {
    return CallWindow(*window, Msg, wParam, lParam);
  }
  if (HeldBack(*window, Msg)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  if (SimThread* receiver = OtherThreadOf(*window)) {
    return SendToOtherThread(*receiver, *window, Msg, wParam, lParam, std::nullopt, nullptr);
  }
  if (!Answers(window->process)) {
    Fatal("SendMessageA to a window of process " + std::to_string(window->process) +
          ", which takes no sent message: the sender would wait for ever");
  }
  return CallWithCopiedData(*window, Msg, wParam, lParam);
}

// A receiver on the sender's own thread answers at once: the simulation has
// no busy thread there. One that takes no sent message lets the whole time
// pass, or is passed over by a broadcast that aborts at a hung window.
LRESULT WINAPI SendMessageTimeoutA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam, UINT fuFlags, UINT uTimeout,
                                   PDWORD_PTR lpdwResult) {
  if (hWnd == HWND_BROADCAST) {
    if (Msg != WM_SETTINGCHANGE && lParam) Fatal("a sent broadcast of message " + std::to_string(Msg));
    return Broadcast(Msg, wParam, lParam ? reinterpret_cast<const char*>(lParam) : "", fuFlags, uTimeout, lpdwResult);
  }
  Window* window = FindWindowObject(hWnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  SimThread* receiver = OtherThreadOf(*window);
  if (!receiver && window->process != TheProcesses().current && !Answers(window->process)) {
    TheMessageQueue().time += uTimeout;
    SetLastError(ERROR_TIMEOUT);
    return 0;
  }
  if (HeldBack(*window, Msg)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  LRESULT result = 0;
  if (receiver) {
    bool timedOut = false;
    result = SendToOtherThread(*receiver, *window, Msg, wParam, lParam, uTimeout, &timedOut);
    if (timedOut) {
      SetLastError(ERROR_TIMEOUT);
      return 0;
    }
  } else {
    result = SendMessageA(hWnd, Msg, wParam, lParam);
  }
  if (lpdwResult) *lpdwResult = static_cast<DWORD_PTR>(result);
  return TRUE;
}

// Only broadcasts of WM_SETTINGCHANGE, whose UTF-16 text reaches the
// windows as ANSI text.
LRESULT WINAPI SendMessageTimeoutW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam, UINT fuFlags, UINT uTimeout,
                                   PDWORD_PTR lpdwResult) {
  if (hWnd != HWND_BROADCAST || Msg != WM_SETTINGCHANGE)
    Fatal("SendMessageTimeoutW other than a WM_SETTINGCHANGE broadcast");
  const auto* wide = reinterpret_cast<LPCWSTR>(lParam);
  std::string text = AnsiFromUtf16(wide);
  return Broadcast(Msg, wParam, text, fuFlags, uTimeout, lpdwResult);
}

// A message that carries a pointer for the receiver to read cannot wait in a
// queue. The message filter holds back a posted message as a sent one; a
// broadcast passes over the windows that hold it back.
BOOL WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (Msg == WM_COPYDATA) {
    SetLastError(ERROR_MESSAGE_SYNC_ONLY);
    return FALSE;
  }
  if (hWnd == HWND_BROADCAST) {
    // To every top-level window, hidden ones included.
    for (HWND topLevel : TheWindowManager().topLevels) {
      Window* window = FindWindowObject(topLevel);
      if (window && !HeldBack(*window, Msg)) {
        TheMessageQueue().posted.push_back(Posted(topLevel, Msg, wParam, lParam));
      }
    }
    return TRUE;
  }
  Window* window = hWnd ? FindWindowObject(hWnd) : nullptr;
  if (hWnd && !window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (window && HeldBack(*window, Msg)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  TheMessageQueue().posted.push_back(Posted(hWnd, Msg, wParam, lParam));
  return TRUE;
}

// Both deliver the messages other threads have sent first, as Windows does.
BOOL WINAPI PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
  DeliverSentMessages();
  return TakeMessage(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, (wRemoveMsg & PM_REMOVE) != 0) ? TRUE : FALSE;
}

// With nothing to take, the thread waits: other threads run meanwhile (and
// time passes for those that wait for it), and what they send is delivered.
// When nothing more can happen by itself the test takes its next step.
BOOL WINAPI GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
  for (;;) {
    DeliverSentMessages();
    if (TakeMessage(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, true)) return lpMsg->message != WM_QUIT;
    auto waiting = [=] { return MessageWaiting(hWnd, wMsgFilterMin, wMsgFilterMax); };
    if (WaitHere({waiting, std::nullopt, true, true, "a message"}) == WaitEnd::Ready) continue;
    MessageQueue& queue = TheMessageQueue();
    if (queue.idleSteps.empty()) {
      // The test has nothing more to do: end every loop, as WM_QUIT would.
      *lpMsg = MSG{nullptr, WM_QUIT, 0, 0, queue.time, TheSystem().cursor};
      return FALSE;
    }
    std::function<void()> step = std::move(queue.idleSteps.front());
    queue.idleSteps.pop_front();
    step();
  }
}

// Makes the character message of a key press, for the keys that have one:
// WM_SYSCHAR for one made with Alt held.
BOOL WINAPI TranslateMessage(const MSG* lpMsg) {
  if (!lpMsg || (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN)) return FALSE;
  WPARAM key = lpMsg->wParam;
  WPARAM character = 0;
  if (key == VK_BACK || key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE || key == ' ') {
    character = key;
  } else if (key >= '0' && key <= '9') {
    character = key;
  } else if (key >= 'A' && key <= 'Z') {
    character = key - 'A' + 'a';
  }
  if (!character) return FALSE;
  UINT message = lpMsg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  TheMessageQueue().posted.push_front(Posted(lpMsg->hwnd, message, character, lpMsg->lParam));
  return TRUE;
}

// The one queue serves every process: a message is handled by its window's
// process, whoever takes it from the queue.
LRESULT WINAPI DispatchMessageA(const MSG* lpMsg) {
  if (!lpMsg || !lpMsg->hwnd) return 0;
  Window* window = FindWindowObject(lpMsg->hwnd);
  if (!window) return 0;
  return CallWindow(*window, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

void WINAPI PostQuitMessage(int nExitCode) {
  TheMessageQueue().quit = true;
  TheMessageQueue().quitCode = nExitCode;
}

DWORD WINAPI GetTickCount(void) { return TheMessageQueue().time; }

// Timers with a window only: a timer procedure is not simulated. As in
// Windows, an elapse below 10 ms counts as 10 ms, and setting a timer the
// window already has starts it afresh.
UINT_PTR WINAPI SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
  if (lpTimerFunc) Fatal("SetTimer: timer procedures are not simulated");
  if (!FindWindowObject(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  MessageQueue& queue = TheMessageQueue();
  UINT elapse = uElapse < 10 ? 10 : uElapse;
  for (Timer& timer : queue.timers) {
    if (timer.hwnd == hWnd && timer.id == nIDEvent) {
      timer.elapse = elapse;
      timer.due = queue.time + elapse;
      return nIDEvent;
    }
  }
  queue.timers.push_back(Timer{hWnd, nIDEvent, elapse, queue.time + elapse});
  return nIDEvent;
}

BOOL WINAPI KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
  std::vector<Timer>& timers = TheMessageQueue().timers;
  for (auto it = timers.begin(); it != timers.end(); ++it) {
    if (it->hwnd == hWnd && it->id == uIDEvent) {
      timers.erase(it);
      return TRUE;
    }
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

UINT WINAPI RegisterWindowMessageA(LPCSTR lpString) {
  if (!lpString || !*lpString) return 0;
  MessageQueue& queue = TheMessageQueue();
  std::string key = Upper(lpString);
  auto it = queue.registeredMessages.find(key);
  if (it != queue.registeredMessages.end()) return it->second;
  return queue.registeredMessages[key] = queue.nextRegisteredMessage++;
}

}  // extern "C"
