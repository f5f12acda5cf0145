/*
 * Loads the board's library and turns a failure into a message and an exit code, untouched on
 * success.
 */
#include "board_library_check.h"

#include <board_library.h>
#include <winapp.h>

bool BoardLibraryReady(int& exitCode) {
  BoardLibrary library = LoadBoardLibrary();
  if (library.module) return true;
  AfxMessageBox(MissingLibraryMessage(library).c_str(), MB_OK | MB_ICONERROR);
  exitCode = static_cast<int>(library.error);
  return false;
}
