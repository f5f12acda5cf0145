// Menus: loading from resources, building, check marks, the system menu, and
// popup menus, in which the test stands for the user's choice.
#include <algorithm>
#include <cstring>

#include "state.h"

using namespace winsim;

namespace {

Menu* MenuOf(HMENU handle) {
  auto it = S().menus.find(handle);
  return it == S().menus.end() ? nullptr : it->second.get();
}

HMENU NewMenu() {
  Sim& sim = S();
  HMENU handle = reinterpret_cast<HMENU>(sim.nextMenu);
  sim.nextMenu += 4;
  sim.menus[handle] = std::make_unique<Menu>();
  return handle;
}

// The item with that command id, searched through the popups too; or the item
// at that position.
MenuItem* FindItem(HMENU handle, UINT item, UINT flags) {
  Menu* menu = MenuOf(handle);
  if (!menu) return nullptr;
  if (flags & MF_BYPOSITION) return item < menu->items.size() ? &menu->items[item] : nullptr;
  for (MenuItem& entry : menu->items) {
    if (entry.popup) {
      if (MenuItem* inner = FindItem(entry.popup, item, flags)) return inner;
    } else if (!(entry.flags & MF_SEPARATOR) && entry.id == item) {
      return &entry;
    }
  }
  return nullptr;
}

// Reads a standard menu template; returns the position after the items read.
size_t ParseItems(const std::vector<unsigned char>& data, size_t pos, HMENU menu) {
  for (;;) {
    if (pos + 2 > data.size()) Fatal("LoadMenu: truncated menu template");
    WORD flags;
    std::memcpy(&flags, data.data() + pos, 2);
    pos += 2;
    WORD id = 0;
    if (!(flags & MF_POPUP)) {
      std::memcpy(&id, data.data() + pos, 2);
      pos += 2;
    }
    std::string text;
    for (;;) {
      WORD c;
      std::memcpy(&c, data.data() + pos, 2);
      pos += 2;
      if (!c) break;
      text += c < 0x100 ? static_cast<char>(c) : '?';
    }
    MenuItem item;
    item.flags = flags & ~(MF_END | MF_POPUP);
    item.text = text;
    if (flags & MF_POPUP) {
      item.popup = NewMenu();
      pos = ParseItems(data, pos, item.popup);
    } else if (id == 0 && text.empty()) {
      item.flags |= MF_SEPARATOR;
    }
    item.id = id;
    MenuOf(menu)->items.push_back(item);
    if (flags & MF_END) return pos;
  }
}

void DestroyRecursively(HMENU handle) {
  Menu* menu = MenuOf(handle);
  if (!menu) return;
  for (MenuItem& item : menu->items) {
    if (item.popup) DestroyRecursively(item.popup);
  }
  S().menus.erase(handle);
}

std::string CheckName(UINT flags) { return (flags & MF_CHECKED) ? "MF_CHECKED" : "MF_UNCHECKED"; }

}  // namespace

extern "C" {

HMENU WINAPI CreateMenu(void) { return NewMenu(); }
HMENU WINAPI CreatePopupMenu(void) { return NewMenu(); }

HMENU WINAPI LoadMenuW(HINSTANCE hInstance, LPCWSTR lpMenuName) {
  if (!hInstance || !IS_INTRESOURCE(lpMenuName)) return nullptr;
  const Resource* resource =
      FindResourceEntryById(static_cast<WORD>(reinterpret_cast<uintptr_t>(lpMenuName)), 4 /* RT_MENU */);
  if (!resource) {
    S().lastError = ERROR_RESOURCE_NAME_NOT_FOUND;
    return nullptr;
  }
  const std::vector<unsigned char>& data = resource->data;
  if (data.size() < 4 || data[0] != 0 || data[1] != 0) Fatal("LoadMenuW: only standard menu templates");
  HMENU menu = NewMenu();
  ParseItems(data, 4, menu);
  return menu;
}

HMENU WINAPI LoadMenuA(HINSTANCE hInstance, LPCSTR lpMenuName) {
  return LoadMenuW(hInstance, reinterpret_cast<LPCWSTR>(lpMenuName));
}

BOOL WINAPI DestroyMenu(HMENU hMenu) {
  if (!MenuOf(hMenu)) return FALSE;
  DestroyRecursively(hMenu);
  return TRUE;
}

BOOL WINAPI IsMenu(HMENU hMenu) { return MenuOf(hMenu) ? TRUE : FALSE; }

HMENU WINAPI GetSubMenu(HMENU hMenu, int nPos) {
  Menu* menu = MenuOf(hMenu);
  if (!menu || nPos < 0 || static_cast<size_t>(nPos) >= menu->items.size()) return nullptr;
  return menu->items[static_cast<size_t>(nPos)].popup;
}

int WINAPI GetMenuItemCount(HMENU hMenu) {
  Menu* menu = MenuOf(hMenu);
  return menu ? static_cast<int>(menu->items.size()) : -1;
}

UINT WINAPI GetMenuItemID(HMENU hMenu, int nPos) {
  Menu* menu = MenuOf(hMenu);
  if (!menu || nPos < 0 || static_cast<size_t>(nPos) >= menu->items.size()) return 0xFFFFFFFF;
  const MenuItem& item = menu->items[static_cast<size_t>(nPos)];
  return item.popup ? 0xFFFFFFFF : static_cast<UINT>(item.id);
}

UINT WINAPI GetMenuState(HMENU hMenu, UINT uId, UINT uFlags) {
  MenuItem* item = FindItem(hMenu, uId, uFlags);
  if (!item) return 0xFFFFFFFF;
  if (item->popup) return (static_cast<UINT>(GetMenuItemCount(item->popup)) << 8) | item->flags | MF_POPUP;
  if (item->flags & MF_SEPARATOR) return item->flags | MF_GRAYED | MF_DISABLED;
  return item->flags;
}

int WINAPI GetMenuStringA(HMENU hMenu, UINT uIDItem, LPSTR lpString, int cchMax, UINT flags) {
  MenuItem* item = FindItem(hMenu, uIDItem, flags);
  if (!item) return 0;
  if (!lpString || cchMax <= 0) return static_cast<int>(item->text.size());
  int count = std::min<int>(static_cast<int>(item->text.size()), cchMax - 1);
  std::memcpy(lpString, item->text.data(), static_cast<size_t>(count));
  lpString[count] = 0;
  return count;
}

BOOL WINAPI AppendMenuA(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem) {
  Menu* menu = MenuOf(hMenu);
  if (!menu) return FALSE;
  MenuItem item;
  item.flags = uFlags & ~(MF_POPUP | MF_BYPOSITION | MF_APPEND);
  if (uFlags & MF_POPUP) {
    item.popup = reinterpret_cast<HMENU>(uIDNewItem);
  } else {
    item.id = uIDNewItem;
  }
  if (!(uFlags & MF_SEPARATOR) && lpNewItem) item.text = lpNewItem;
  menu->items.push_back(item);
  return TRUE;
}

DWORD WINAPI CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck) {
  MenuItem* item = FindItem(hMenu, uIDCheckItem, uCheck);
  std::string where = (uCheck & MF_BYPOSITION) ? "position " : "";
  if (!item) {
    S().journal.Record(Kind::Menu, "CheckMenuItem " + where + std::to_string(uIDCheckItem) + " " + CheckName(uCheck) +
                                       " (no such item)");
    return 0xFFFFFFFF;
  }
  DWORD previous = item->flags & MF_CHECKED;
  item->flags = (item->flags & ~MF_CHECKED) | (uCheck & MF_CHECKED);
  S().journal.Record(Kind::Menu, "CheckMenuItem " + where + std::to_string(uIDCheckItem) + " " + CheckName(uCheck));
  return previous;
}

HMENU WINAPI GetSystemMenu(HWND hWnd, BOOL bRevert) {
  Window* window = FindWindowObject(hWnd);
  if (!window) return nullptr;
  if (bRevert) {
    if (window->systemMenu) DestroyMenu(window->systemMenu);
    window->systemMenu = nullptr;
    return nullptr;
  }
  if (!(window->style & WS_SYSMENU)) return nullptr;
  if (!window->systemMenu) {
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenuA(menu, MF_STRING, SC_MOVE, "&Move");
    AppendMenuA(menu, MF_STRING, SC_SIZE, "&Size");
    AppendMenuA(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    AppendMenuA(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    window->systemMenu = menu;
  }
  return window->systemMenu;
}

BOOL WINAPI TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int, HWND hWnd, LPCRECT) {
  Sim& sim = S();
  if (!MenuOf(hMenu) || !IsWindow(hWnd)) return FALSE;
  sim.journal.Record(Kind::Menu, "popup menu opened at " + std::to_string(x) + "," + std::to_string(y));
  if (!(uFlags & TPM_NONOTIFY)) {
    SendMessageA(hWnd, WM_ENTERMENULOOP, TRUE, 0);
    SendMessageA(hWnd, WM_INITMENU, reinterpret_cast<WPARAM>(hMenu), 0);
    SendMessageA(hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hMenu), 0);
  }
  // While the menu is open its own loop dispatches what is already queued.
  DispatchQueuedPosted();
  MenuAnswer answer = S().menuAnswer;
  S().menuAnswer = MenuAnswer{};
  if (!answer.given) Fatal("TrackPopupMenu: the test did not say what the user does in this popup menu");
  UINT chosen = 0;
  if (answer.choose) {
    MenuItem* item = FindItem(hMenu, answer.command, MF_BYCOMMAND);
    if (!item || (item->flags & (MF_GRAYED | MF_DISABLED))) {
      Fatal("TrackPopupMenu: the menu has no enabled item " + std::to_string(answer.command));
    }
    chosen = answer.command;
  }
  SendMessageA(hWnd, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(hMenu), 0);
  SendMessageA(hWnd, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  SendMessageA(hWnd, WM_EXITMENULOOP, TRUE, 0);
  S().journal.Record(
      Kind::Menu, chosen ? "popup menu closed: chose " + std::to_string(chosen) : "popup menu closed without a choice");
  if (uFlags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  if (chosen && !(uFlags & TPM_NONOTIFY)) PostMessageA(hWnd, WM_COMMAND, chosen, 0);
  return TRUE;
}

}  // extern "C"
