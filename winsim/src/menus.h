// The menus' records, and the answer the test gave for the next popup menu.
#pragma once

#include <cstdint>
#include <functional>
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
  MenuAnswer answer;                // for the next popup menu
  std::function<void(HMENU)> look;  // what the test does while the next popup menu is open
  bool open = false;                // a popup menu is open (its `look` runs)
  bool ended = false;               // EndMenu closed it
};

// Opens the window's system menu as Alt+Space does, its items enabled as the
// window's style allows; a chosen item arrives as WM_SYSCOMMAND.
void OpenSystemMenu(HWND window);

}  // namespace winsim
