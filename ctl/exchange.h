// pwmctl's exchange with the running program: find its control panel, send
// the request, take the answer and the reply.
#pragma once

#include <windows.h>

#include "control_request.h"

namespace pwmctl {

struct Outcome {
  enum class Result {
    Done,        // the program did what was asked; `reply` holds the state
    NotRunning,  // no copy of the program runs in this session
    NoAnswer,    // it did not answer in time (hung, or still starting)
    Busy,        // refused: a box of the program is open
    Ending,      // refused: the program is ending
    Refused,     // refused: it took the request for malformed, or did not let it through
  };
  Result result = Result::NotRunning;
  Reply reply;           // the state, for Done
  HWND panel = nullptr;  // the panel that answered
  DWORD processId = 0;   // its process
};

// Sends `request` to the program's panel and waits for its answer, for at
// most `deadlineMs` in all. A program that is still starting is asked again
// until then.
Outcome Exchange(const Request& request, DWORD deadlineMs);

}  // namespace pwmctl
