// pwmctl: drives and reads the running R412 PWM Control from a console, a
// script or a scheduled task. See `pwmctl --help`.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"
#include "exchange.h"

namespace {

// After an exit the program's window goes first, then its process; the next
// start of the program finds no copy running only once the process is gone.
// Its process may refuse to be opened; then the window going is the sign.
bool WaitForEnd(const pwmctl::Outcome& outcome, HANDLE process, DWORD start) {
  for (;;) {
    DWORD spent = GetTickCount() - start;
    DWORD left = spent >= pwmctl::kAnswerMilliseconds ? 0 : pwmctl::kAnswerMilliseconds - spent;
    if (process) return WaitForSingleObject(process, left) == WAIT_OBJECT_0;
    if (!IsWindow(outcome.panel)) return true;
    if (!left) return false;
    Sleep(20);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Every DLL loaded from here on comes from System32 alone, never from the
  // current folder or the PATH, where a script may run pwmctl from anywhere.
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  const DWORD start = GetTickCount();
  pwmctl::Invocation invocation;
  pwmctl::Outcome outcome;
  pwmctl::Ending ending = pwmctl::Run(std::vector<std::string>(argv + 1, argv + argc), invocation, outcome);
  if (invocation.kind == pwmctl::Invocation::Kind::Request &&
      invocation.request.command == static_cast<uint32_t>(pwmctl::Command::Exit) &&
      outcome.result == pwmctl::Outcome::Result::Done) {
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, outcome.processId);
    if (!WaitForEnd(outcome, process, start)) ending = pwmctl::NotEnded();
    if (process) CloseHandle(process);
  }
  std::fputs(ending.out.c_str(), stdout);
  std::fputs(ending.err.c_str(), stderr);
  return ending.exitCode;
}
