// The message queue's records: posted and input messages, WM_QUIT, the
// registered messages, and the steps the test runs when a loop waits.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <windows.h>

#include "desktop.h"

namespace winsim {

// A window's timer: WM_TIMER once it falls due and the queue is otherwise
// empty, then again `elapse` later.
struct Timer {
  HWND hwnd;
  UINT_PTR id;
  UINT elapse;
  DWORD due;
};

struct MessageQueue {
  std::deque<MSG> posted;
  std::deque<MSG> input;
  bool quit = false;
  int quitCode = 0;
  std::deque<std::function<void()>> idleSteps;
  // Registered messages belong to the session: Reset keeps them.
  std::map<std::string, UINT> registeredMessages;  // by upper-case name
  UINT nextRegisteredMessage = 0xC000;
  DWORD time = 1000;  // the clock, in milliseconds; each message taken moves it on by one
  std::vector<Timer> timers;
};

// Puts input (mouse, keys) into the queue, behind what is there.
void PostInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The window input queued for this target reaches: the focus window of the
// moment it is taken from the queue, as keyboard input does.
extern const HWND kKeyboardFocus;
// Whether GetMessageA with this filter would find something now.
bool MessageWaiting(HWND hwnd = nullptr, UINT low = 0, UINT high = 0);
// Dispatches the posted (not input) messages already queued; used by modal
// loops of the system that run inside a call, such as a popup menu.
void DispatchQueuedPosted();

}  // namespace winsim
