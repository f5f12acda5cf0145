// The process module's resources, read from a compiled .res file, and the
// icons loaded from them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <windows.h>

#include "desktop.h"

namespace winsim {

struct Resource {
  std::string typeName;  // empty when the type is an ordinal
  WORD typeId = 0;
  std::string name;  // empty when the name is an ordinal
  WORD nameId = 0;
  WORD language = 0;
  std::vector<unsigned char> data;
};

// Kept by Reset: loading the module is set-up, not state.
struct Module {
  std::vector<Resource> resources;
  std::string fileName = "C:\\program.exe";
};

struct Icon {
  int resourceId = 0;  // negative: a system icon
  int width = 32;
  int height = 32;
  // LoadIcon's: the system keeps it, and a load of the same icon gives the
  // same handle. Otherwise the icon is the loader's own, until DestroyIcon.
  bool shared = true;
  bool destroyed = false;
};

// The icons loaded so far. A destroyed icon keeps its entry, so that a tray
// icon made from it (the shell keeps a copy of the image) still tells what
// it shows.
struct IconTable {
  std::map<HICON, Icon> icons;
  uintptr_t nextIcon = 0x40010;
};

// The module's resource of that id and type, or null.
const Resource* FindResourceEntryById(WORD id, WORD type);

}  // namespace winsim
