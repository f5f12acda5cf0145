#include "running_copy.h"

#include <command_line.h>
#include <exchange.h>

Closing CloseRunningCopy() {
  pwmctl::Request request;
  request.command = static_cast<uint32_t>(pwmctl::Command::Exit);
  pwmctl::Outcome outcome = pwmctl::Exchange(request, pwmctl::kAnswerMilliseconds);
  using Result = pwmctl::Outcome::Result;
  switch (outcome.result) {
    case Result::Done: return {Closing::Result::Closed, outcome.processId};
    case Result::NotRunning: return {Closing::Result::NoneRunning, 0};
    case Result::Ending: return {Closing::Result::Ending, outcome.processId};
    case Result::Busy: return {Closing::Result::Busy, 0};
    case Result::NoAnswer: return {Closing::Result::NoAnswer, 0};
    case Result::Refused: return {Closing::Result::Refused, 0};
  }
  return {Closing::Result::Refused, 0};
}
