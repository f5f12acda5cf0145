// The DLLs the process loaded from files of the simulated disk (files.h).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <windows.h>

#include "desktop.h"

namespace winsim {

struct LoadedLibrary {
  std::string path;  // as the load named it
  std::vector<std::string> exports;
};

struct Libraries {
  std::map<HMODULE, LoadedLibrary> loaded;
  uintptr_t nextModule = 0x10000000;
  DWORD defaultDirectories = 0;  // SetDefaultDllDirectories; 0: never called
};

}  // namespace winsim
