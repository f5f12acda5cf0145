/*
 * Sends the Exit command to the running copy and reduces the exchange's many outcomes to the few
 * the installer acts on. The process ID is passed on only for Closed and Ending, where there is an
 * end to wait for.
 */
#include "running_copy.h"

#include <control_protocol.h>
#include <exchange.h>

Closing CloseRunningCopy() {
  // In the first version's record, which every version of the program takes.
  const control::Request request = control::RequestOf(control::Command::Exit);
  pwmctl::Outcome outcome = pwmctl::Exchange(request, control::kAnswerSeconds * 1000);
  using Result = pwmctl::Outcome::Result;
  // There is no default case, so a compiler that checks switches over enums can point out a newly
  // added result.
  switch (outcome.result) {
    case Result::Done: return {Closing::Result::Closed, outcome.processId};
    case Result::NotRunning: return {Closing::Result::NoneRunning, 0};
    case Result::Ending: return {Closing::Result::Ending, outcome.processId};
    case Result::Busy: return {Closing::Result::Busy, 0};
    case Result::NoAnswer:
    case Result::NotEnded: return {Closing::Result::NoAnswer, 0};
    case Result::Refused:
    case Result::OtherVersion:
    case Result::OlderProgram:
    case Result::NoProfile:
    case Result::ProfileUnusable:
    case Result::NoRoom:
    case Result::StoreRefused:
    case Result::Unreachable:
    case Result::NotAllowed:
    case Result::NotTheProgram: return {Closing::Result::Refused, 0};
  }
  return {Closing::Result::Refused, 0};
}
