// pwmctl: drives and reads the running R412 PWM Control from a console, a
// script or a scheduled task. See `pwmctl --help`.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"

int main(int argc, char** argv) {
  // Every DLL loaded from here on comes from System32 alone, never from the
  // current folder or the PATH, where a script may run pwmctl from anywhere.
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  pwmctl::Ending ending = pwmctl::RunToTheEnd(std::vector<std::string>(argv + 1, argv + argc));
  std::fputs(ending.out.c_str(), stdout);
  std::fputs(ending.err.c_str(), stderr);
  return ending.exitCode;
}
