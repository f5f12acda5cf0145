// pwmctl: drives and reads the running R412 PWM Control from a console, a
// script or a scheduled task. See `pwmctl --help`.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"
#include "exchange.h"

int main(int argc, char** argv) {
  // Every DLL loaded from here on comes from System32 alone, never from the
  // current folder or the PATH, where a script may run pwmctl from anywhere.
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  const DWORD start = GetTickCount();
  pwmctl::Invocation invocation;
  pwmctl::Outcome outcome;
  pwmctl::Ending ending = pwmctl::Run(std::vector<std::string>(argv + 1, argv + argc), invocation, outcome);
  // An exit returns once the program has ended, so that a start right after
  // it finds no copy running.
  if (invocation.kind == pwmctl::Invocation::Kind::Request &&
      invocation.request.command == static_cast<uint32_t>(control::Command::Exit) &&
      outcome.result == pwmctl::Outcome::Result::Done) {
    pwmctl::WaitForEnd(outcome, start + pwmctl::kDeadlineMilliseconds);
    ending = pwmctl::EndingOf(invocation, outcome);
  }
  std::fputs(ending.out.c_str(), stdout);
  std::fputs(ending.err.c_str(), stderr);
  return ending.exitCode;
}
