// pwmctl's exchange with the running program: open its pipe, make sure the
// program serves it, send the request, take the reply; after an exit, wait
// for the program's end.
#pragma once

#include <windows.h>

#include <control_protocol.h>

namespace pwmctl {

struct Outcome {
  enum class Result {
    Done,             // the program did what was asked; `reply` holds the state
    NotRunning,       // no copy of the program runs in this session
    NoAnswer,         // it did not answer in time (busy, hung, or still starting)
    NotEnded,         // it took an exit, but had not ended when the time was up
    Busy,             // refused: a box of the program is open
    Ending,           // refused: the program is ending
    Refused,          // refused: it took the request for malformed
    OtherVersion,     // the program runs, but a version that does not take this pwmctl's requests
    OlderProgram,     // the program runs, but an older version that has no such command
    NoProfile,        // refused: no profile of that name
    ProfileUnusable,  // refused: the profile's stored values cannot be applied; `reply` says why
    NoRoom,           // refused: there are as many profiles as there may be
    StoreRefused,     // the registry refused to save or delete the profile; `reply` has its error
    Unreachable,      // its panel is there, but no pipe of this user and session: an older version, or
                      // a copy that runs as another account (started with that account's password)
    NotAllowed,       // the program's pipe does not let this process in
    NotTheProgram,    // the pipe of the program's name is another user's or session's
  };
  Result result = Result::NotRunning;
  control::Reply reply;  // the state for Done, the profiles, or what is wrong with one
  DWORD processId = 0;   // the program's process, for Done
};

// Sends `request` to the program and waits for its answer, for at most
// `deadlineMs` in all. A program that is still starting, or serves another
// client, is asked again until then.
Outcome Exchange(const control::Request& request, DWORD deadlineMs);

// After an exit the program took: waits until its process has ended (the
// next start then finds no copy running), until `deadline` (GetTickCount) at
// most; the outcome becomes NotEnded when it has not.
void WaitForEnd(Outcome& outcome, DWORD deadline);

}  // namespace pwmctl
