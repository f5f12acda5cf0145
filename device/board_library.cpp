#include "board_library.h"

#include <algorithm>
#include <vector>

namespace {

const char* const kFunctions[] = {"ZETPWMInit", "ZETPWM"};

// Its own DLLs may lie beside it (the program's folder) or in System32;
// nothing else is searched.
constexpr DWORD kSearch = LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32;

constexpr const char* kBits = sizeof(void*) == 8 ? "64-bit" : "32-bit";

// The longest path Windows has.
constexpr DWORD kLongestPath = 32768;

}  // namespace

BoardLibrary LoadBoardLibrary() {
  BoardLibrary library;
  char shown[MAX_PATH] = "";
  DWORD shownLength = GetModuleFileNameA(nullptr, shown, MAX_PATH);
  library.folder.assign(shown, shownLength < MAX_PATH ? shownLength : 0);
  library.folder.erase(std::min(library.folder.find_last_of('\\'), library.folder.size()));

  // The library's path: the program's, with the library's name in place of
  // the program's.
  std::vector<WCHAR> path(kLongestPath);
  DWORD length = GetModuleFileNameW(nullptr, path.data(), kLongestPath);
  while (length > 0 && length < kLongestPath && path[length - 1] != '\\') --length;
  if (length == 0 || length + sizeof kBoardLibraryName > kLongestPath) {
    library.error = ERROR_MOD_NOT_FOUND;
    return library;
  }
  std::copy(kBoardLibraryName, kBoardLibraryName + sizeof kBoardLibraryName, path.begin() + length);
  HMODULE module = LoadLibraryExW(path.data(), nullptr, kSearch);
  if (!module) {
    library.error = GetLastError() ? GetLastError() : ERROR_MOD_NOT_FOUND;
    return library;
  }
  // A library without the two functions is not the board's: the program
  // would fail at its first call. It stays loaded, as it does on success.
  for (const char* function : kFunctions) {
    if (!GetProcAddress(module, function)) {
      library.error = ERROR_PROC_NOT_FOUND;
      library.missingFunction = function;
      return library;
    }
  }
  library.module = module;
  return library;
}

// What is wrong, by the error: a sentence with the function, the machine or
// the error's number between its two halves.
struct Reason {
  DWORD error;
  const char* before;
  const char* after;
};
constexpr Reason kReasons[] = {
    {ERROR_FILE_NOT_FOUND, "There is no R412_PWM_SDK.dll there, or a library it needs is missing.", ""},
    {ERROR_PATH_NOT_FOUND, "There is no R412_PWM_SDK.dll there, or a library it needs is missing.", ""},
    {ERROR_MOD_NOT_FOUND, "There is no R412_PWM_SDK.dll there, or a library it needs is missing.", ""},
    {ERROR_BAD_EXE_FORMAT, "The R412_PWM_SDK.dll there is not a library for ", " Windows programs."},
    {ERROR_PROC_NOT_FOUND, "The R412_PWM_SDK.dll there has no function ",
     ": it is not the board's library, or a version that R412 PWM Control does not know."},
};
constexpr Reason kOtherReason = {0, "Windows could not load the R412_PWM_SDK.dll there (error ", ")."};

std::string MissingLibraryMessage(const BoardLibrary& library) {
  const Reason* reason = &kOtherReason;
  for (const Reason& known : kReasons) {
    if (known.error == library.error) reason = &known;
  }
  std::string detail = library.error == ERROR_PROC_NOT_FOUND   ? library.missingFunction
                       : library.error == ERROR_BAD_EXE_FORMAT ? std::string(kBits)
                       : reason == &kOtherReason               ? std::to_string(library.error)
                                                               : std::string();
  std::string message;
  for (const char* part :
       {"R412 PWM Control cannot start: it needs the board maker's library R412_PWM_SDK.dll in "
        "its own folder,\n\n",
        library.folder.c_str(), "\n\n", reason->before, detail.c_str(), reason->after, "\n\nCopy the ", kBits,
        " R412_PWM_SDK.dll of the board's SDK into that folder, or run the R412 PWM Control "
        "installer again and choose the library there. Then start R412 PWM Control again."}) {
    message += part;
  }
  return message;
}
