// Loading a DLL by its full path, its functions by name, and the process's
// default DLL search path. A DLL is a file of the simulated disk whose
// contents a test gave (PlaceLibrary); the simulation runs no code of it, so
// GetProcAddress gives a token that must never be called.
#include "libraries.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "code_pages.h"
#include "files.h"
#include "system.h"
#include "text.h"
#include "winsim/environment.h"
#include "winsim/journal.h"

using namespace winsim;

namespace {

void Record(const char* call, std::vector<std::string> arguments, const std::string& result) {
  TheJournal().Record({Kind::Module, call, std::move(arguments), result});
}

std::string ModuleName(HMODULE module) {
  auto it = TheLibraries().loaded.find(module);
  return it == TheLibraries().loaded.end() ? "(not loaded)" : it->second.path;
}

// "C:\..." or "\\server\...": the only paths a load with a LOAD_LIBRARY_SEARCH
// flag takes.
bool IsFullPath(const std::string& path) {
  bool drive =
      path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' && path[2] == '\\';
  return drive || path.rfind("\\\\", 0) == 0;
}

}  // namespace

namespace winsim {

void PlaceLibrary(const std::string& path, const std::vector<std::string>& exports, DWORD loadError) {
  FileRecord& file = TheFileSystem().entries[FileKey(path)];
  if (file.folder) Fatal("PlaceLibrary: " + path + " is a folder");
  file.library = LibraryImage{exports, loadError};
}

DWORD DefaultDllDirectories() { return TheLibraries().defaultDirectories; }

}  // namespace winsim

extern "C" {

BOOL WINAPI SetDefaultDllDirectories(DWORD DirectoryFlags) {
  constexpr DWORD kKnown = LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_USER_DIRS |
                           LOAD_LIBRARY_SEARCH_SYSTEM32 | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS;
  bool valid = DirectoryFlags != 0 && (DirectoryFlags & ~kKnown) == 0;
  Record("SetDefaultDllDirectories", {Hex(DirectoryFlags)}, valid ? "1" : "0");
  if (!valid) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  TheLibraries().defaultDirectories = DirectoryFlags;
  return TRUE;
}

// Only full paths: a bare name would be searched for, which the simulated
// disk does not model.
HMODULE WINAPI LoadLibraryExW(LPCWSTR lpLibFileName, HANDLE hFile, DWORD dwFlags) {
  std::string path = AnsiFromUtf16(lpLibFileName);
  auto fail = [&](DWORD error) -> HMODULE {
    Record("LoadLibraryExW", {path, Hex(dwFlags)}, std::to_string(error));
    SetLastError(error);
    return nullptr;
  };
  constexpr DWORD kSearchFlags = LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_APPLICATION_DIR |
                                 LOAD_LIBRARY_SEARCH_USER_DIRS | LOAD_LIBRARY_SEARCH_SYSTEM32 |
                                 LOAD_LIBRARY_SEARCH_DEFAULT_DIRS;
  if (hFile || (dwFlags & ~kSearchFlags)) Fatal("LoadLibraryExW: flags " + Hex(dwFlags) + " or a file handle");
  if (!IsFullPath(path)) {
    // Windows takes no relative path with LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR.
    if (dwFlags & LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR) return fail(ERROR_INVALID_PARAMETER);
    Fatal("LoadLibraryExW: \"" + path + "\" is not a full path; winsim does not search for DLLs");
  }
  const auto& entries = TheFileSystem().entries;
  auto file = entries.find(FileKey(path));
  if (file == entries.end()) return fail(ERROR_MOD_NOT_FOUND);
  if (file->second.folder) Fatal("LoadLibraryExW: " + path + " is a folder");
  // A file that holds no DLL is no program for this machine.
  if (!file->second.library) return fail(ERROR_BAD_EXE_FORMAT);
  if (file->second.library->loadError != ERROR_SUCCESS) return fail(file->second.library->loadError);
  Libraries& libraries = TheLibraries();
  for (const auto& [module, library] : libraries.loaded) {
    if (Upper(library.path) == Upper(path)) {
      Record("LoadLibraryExW", {path, Hex(dwFlags)}, "0");
      return module;
    }
  }
  auto module = reinterpret_cast<HMODULE>(libraries.nextModule);
  libraries.nextModule += 0x10000;
  libraries.loaded[module] = LoadedLibrary{path, file->second.library->exports};
  Record("LoadLibraryExW", {path, Hex(dwFlags)}, "0");
  return module;
}

FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
  if (IS_INTRESOURCE(lpProcName)) Fatal("GetProcAddress by ordinal");
  Libraries& libraries = TheLibraries();
  auto library = libraries.loaded.find(hModule);
  if (library == libraries.loaded.end()) Fatal("GetProcAddress: a module winsim did not load");
  const std::vector<std::string>& exports = library->second.exports;
  auto found = std::find(exports.begin(), exports.end(), lpProcName);
  std::string name = lpProcName;
  Record("GetProcAddress", {ModuleName(hModule), name}, found == exports.end() ? "0" : "1");
  if (found == exports.end()) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  // A distinct token per export; calling it is a test error that the
  // sanitizer reports.
  return reinterpret_cast<FARPROC>(reinterpret_cast<uintptr_t>(hModule) + 0x1000 + (found - exports.begin()) * 16);
}

}  // extern "C"
