// pwmsetup.exe: see setup_commands.h. A GUI program without a window, so that
// the installer runs it without a console flashing up.
#include <windows.h>

#include <shellapi.h>

#include <exchange.h>

#include <string>
#include <vector>

#include "setup_commands.h"

namespace {

// How long a copy asked to end may take to go: its files can be replaced only
// once its process is gone.
constexpr DWORD kEndMilliseconds = 10000;

// The command line's arguments (ASCII words), without the program's name.
std::vector<std::string> Arguments() {
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 1; words && i < count; ++i) {
    std::string argument;
    for (const wchar_t* c = words[i]; *c; ++c) argument += *c < 0x80 ? static_cast<char>(*c) : '?';
    arguments.push_back(argument);
  }
  LocalFree(words);
  return arguments;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // It runs elevated: every DLL loaded from here on comes from System32 alone.
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  SetupRun run = RunSetupCommand(Arguments());
  if (run.processToWaitFor) {
    pwmctl::Outcome ending;
    ending.result = pwmctl::Outcome::Result::Done;
    ending.processId = run.processToWaitFor;
    pwmctl::WaitForEnd(ending, GetTickCount() + kEndMilliseconds);
    if (ending.result == pwmctl::Outcome::Result::NotEnded) return kSetupCopyNoAnswer;
  }
  return run.exitCode;
}
