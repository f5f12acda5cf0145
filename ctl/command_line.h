// pwmctl's command line and what a run prints: the request a command line
// asks for (or its usage or value error), the state as text or JSON, and how
// each outcome of the exchange ends the run.
#pragma once

#include <string>
#include <vector>

#include <control_protocol.h>

#include "exchange.h"

namespace pwmctl {

enum ExitCode {
  kExitDone = 0,
  kExitNotRunning = 1,
  kExitUsage = 2,  // usage or value error: nothing was sent
  kExitNoAnswer = 3,
  kExitRefused = 4,
};

// How long pwmctl waits for the program, in all: for its answer, and after an
// exit for its end.
constexpr DWORD kDeadlineMilliseconds = control::kAnswerSeconds * 1000;

struct Invocation {
  enum class Kind { Request, Help, Version, Error };
  Kind kind = Kind::Error;
  control::Request request;
  bool json = false;  // print the state as JSON
  std::string error;  // for Error: one line, without the end of line
};

// The arguments after the program's name.
Invocation ParseCommandLine(const std::vector<std::string>& arguments);

// "Port 14, 200 Hz, 50%, on", or {"port":14,"frequency":200,"duty":50,"enabled":true}.
std::string StateText(const control::Reply& state, bool json);

// What a run prints on its two streams, and its exit code.
struct Ending {
  int exitCode;
  std::string out;
  std::string err;
};
// A run that asks the program nothing: help, version, or an error.
Ending EndingOf(const Invocation& invocation);
// A run that asked the program: `outcome` is its answer.
Ending EndingOf(const Invocation& invocation, const Outcome& outcome);

// A whole run, all but the wait for the program's end after an exit: parses
// the arguments, asks the program when they make a request, and says how the
// run ends. `invocation` and `outcome` receive what it parsed and what the
// program answered (`outcome` is left alone when nothing was asked).
Ending Run(const std::vector<std::string>& arguments, Invocation& invocation, Outcome& outcome);
// A whole run as pwmctl.exe makes it: after an exit the program took, it
// waits for the program's end within the same deadline, so that a start
// right after it finds no copy running.
Ending RunToTheEnd(const std::vector<std::string>& arguments);

}  // namespace pwmctl
