// The menus' records, and the answer the test gave for the next popup menu.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "desktop.h"

namespace winsim {

struct MenuItem {
  UINT flags = 0;  // MF_SEPARATOR, MF_CHECKED, MF_GRAYED, ...
  UINT_PTR id = 0;
  std::string text;
  HMENU popup = nullptr;
};

struct Menu {
  std::vector<MenuItem> items;
};

struct MenuAnswer {
  bool given = false;
  bool choose = false;
  UINT command = 0;
};

struct MenuTable {
  std::map<HMENU, std::unique_ptr<Menu>> menus;
  uintptr_t nextMenu = 0x30010;
  MenuAnswer answer;  // for the next popup menu
};

}  // namespace winsim
