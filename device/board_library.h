// The board maker's library, R412_PWM_SDK.dll, loaded by its full path from
// the program's own folder and from nowhere else. The program imports it
// delay-loaded: start-up loads it here first, and the delay-load helper is
// handed this module at the first call (app/windows/delay_load_hook.cpp), so
// a copy in the current folder or on the PATH is never loaded, and a missing
// library gets the program's own message instead of the loader's.
#pragma once

#include <windows.h>

#include <string>

constexpr char kBoardLibraryName[] = "R412_PWM_SDK.dll";

struct BoardLibrary {
  HMODULE module = nullptr;  // null: the program cannot use it
  // Why not: the loader's error (ERROR_MOD_NOT_FOUND, ERROR_BAD_EXE_FORMAT,
  // ...), or ERROR_PROC_NOT_FOUND when a function is missing.
  DWORD error = ERROR_SUCCESS;
  std::string missingFunction;  // for ERROR_PROC_NOT_FOUND
  std::string folder;           // where it was looked for, for the message
};

// Loads the library beside the program and checks that it has both
// functions. Loading it again gives the same module.
BoardLibrary LoadBoardLibrary();

// What the user reads when the library cannot be used: the library, the
// folder it was looked for in, what is wrong, and what to do.
std::string MissingLibraryMessage(const BoardLibrary& library);
