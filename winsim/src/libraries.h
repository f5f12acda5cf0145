// The DLL files on the simulated disk, and what the process loaded from them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <windows.h>

#include "desktop.h"

namespace winsim {

struct LibraryFileRecord {
  std::vector<std::string> exports;
  DWORD loadError = ERROR_SUCCESS;
};

struct LoadedLibrary {
  std::string path;  // as the load named it
  std::vector<std::string> exports;
};

struct Libraries {
  std::map<std::string, LibraryFileRecord> files;  // by upper-case full path
  std::map<HMODULE, LoadedLibrary> loaded;
  uintptr_t nextModule = 0x10000000;
  DWORD defaultDirectories = 0;  // SetDefaultDllDirectories; 0: never called
};

}  // namespace winsim
