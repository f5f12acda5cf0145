// The board's library is imported delay-loaded (dlltool --output-delaylib):
// the first call of ZETPWMInit or ZETPWM goes to the delay-load helper of
// mingw-w64's runtime, which asks this hook before it loads the library
// itself. Its own load (LoadLibraryA of the bare name) would search the
// current folder too, and after SetDefaultDllDirectories would no longer find
// the library beside the program; the hook hands it the library as start-up
// loaded it, by its full path in the program's folder.
#include <windows.h>

#include <delayimp.h>

#include <board_library.h>

#include "board_library_check.h"

namespace {

FARPROC WINAPI BeforeLoad(unsigned notification, PDelayLoadInfo info) {
  if (notification != dliNotePreLoadLibrary || lstrcmpiA(info->szDll, kBoardLibraryName) != 0) return nullptr;
  BoardLibrary library = LoadBoardLibrary();
  int exitCode = 0;
  // Start-up loaded it before any call; should it fail now all the same, the
  // program ends with its message, never with a library found elsewhere.
  if (!library.module && !BoardLibraryReady(exitCode)) ExitProcess(static_cast<UINT>(exitCode));
  return reinterpret_cast<FARPROC>(library.module);
}

// A function missing at its call (start-up checked both): the same message.
FARPROC WINAPI OnFailure(unsigned, PDelayLoadInfo) {
  int exitCode = 0;
  if (!BoardLibraryReady(exitCode)) ExitProcess(static_cast<UINT>(exitCode));
  ExitProcess(ERROR_PROC_NOT_FOUND);
}

}  // namespace

extern "C" {
PfnDliHook __pfnDliNotifyHook2 = BeforeLoad;
PfnDliHook __pfnDliFailureHook2 = OnFailure;
}
