// Menus: loading from resources, building, check marks, the system menu, and
// popup menus, in which the test stands for the user's choice.
#include "menus.h"

#include <algorithm>
#include <cstring>

#include "message_queue.h"
#include "module.h"
#include "resource_reader.h"
#include "window_manager.h"
#include "winsim/environment.h"
#include "winsim/journal.h"

using namespace winsim;

namespace {

constexpr WORD kMenuResource = 4;  // RT_MENU

Menu* MenuOf(HMENU handle) {
  auto& menus = TheMenuTable().menus;
  auto it = menus.find(handle);
  return it == menus.end() ? nullptr : it->second.get();
}

HMENU NewMenu() {
  MenuTable& table = TheMenuTable();
  HMENU handle = reinterpret_cast<HMENU>(table.nextMenu);
  table.nextMenu += 4;
  table.menus[handle] = std::make_unique<Menu>();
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

// Reads the items of a standard menu template into `menu`, up to the item
// marked MF_END; a popup's items follow the popup's own entry.
void ReadItems(ResourceReader& in, HMENU menu) {
  while (in.ok()) {
    WORD flags = in.Read<WORD>();
    WORD id = (flags & MF_POPUP) ? 0 : in.Read<WORD>();
    MenuItem item;
    item.flags = flags & ~(MF_END | MF_POPUP);
    item.text = in.ReadString();
    if (flags & MF_POPUP) {
      item.popup = NewMenu();
      ReadItems(in, item.popup);
    } else if (id == 0 && item.text.empty()) {
      item.flags |= MF_SEPARATOR;
    }
    item.id = id;
    MenuOf(menu)->items.push_back(item);
    if (flags & MF_END) return;
  }
}

void DestroyRecursively(HMENU handle) {
  Menu* menu = MenuOf(handle);
  if (!menu) return;
  for (MenuItem& item : menu->items) {
    if (item.popup) DestroyRecursively(item.popup);
  }
  TheMenuTable().menus.erase(handle);
}

void EnableItem(HMENU menu, UINT command, bool enabled) {
  if (MenuItem* item = FindItem(menu, command, MF_BYCOMMAND)) {
    item->flags = (item->flags & ~(MF_GRAYED | MF_DISABLED)) | (enabled ? 0 : MF_GRAYED);
  }
}

// What the system menu offers when it opens, by the window's style (measured
// under Wine): Size needs a sizing border, Minimize and Maximize their boxes,
// Restore a minimised or maximised window; Move and Close are always there.
void InitSystemMenu(HMENU menu, DWORD style) {
  bool minimised = (style & WS_MINIMIZE) != 0;
  bool maximised = (style & WS_MAXIMIZE) != 0;
  EnableItem(menu, SC_RESTORE, minimised || maximised);
  EnableItem(menu, SC_MOVE, !maximised);
  EnableItem(menu, SC_SIZE, (style & WS_THICKFRAME) && !minimised && !maximised);
  EnableItem(menu, SC_MINIMIZE, (style & WS_MINIMIZEBOX) && !minimised);
  EnableItem(menu, SC_MAXIMIZE, (style & WS_MAXIMIZEBOX) && !maximised);
}

std::string CheckFlags(UINT flags) {
  return std::string((flags & MF_BYPOSITION) ? "MF_BYPOSITION|" : "") +
         ((flags & MF_CHECKED) ? "MF_CHECKED" : "MF_UNCHECKED");
}

}  // namespace

namespace winsim {

size_t LiveMenus() { return TheMenuTable().menus.size(); }

void OpenSystemMenu(HWND window) {
  HMENU menu = GetSystemMenu(window, FALSE);
  Window* found = FindWindowObject(window);
  if (!menu || !found) return;
  InitSystemMenu(menu, found->style);
  RECT rect;
  GetWindowRect(window, &rect);
  UINT chosen = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD, rect.left, rect.top, 0, window, nullptr));
  if (chosen) PostMessageA(window, WM_SYSCOMMAND, chosen, 0);
}

}  // namespace winsim

extern "C" {

HMENU WINAPI CreateMenu(void) { return NewMenu(); }
HMENU WINAPI CreatePopupMenu(void) { return NewMenu(); }

HMENU WINAPI LoadMenuW(HINSTANCE hInstance, LPCWSTR lpMenuName) {
  if (!hInstance || !IS_INTRESOURCE(lpMenuName)) return nullptr;
  auto id = static_cast<WORD>(reinterpret_cast<uintptr_t>(lpMenuName));
  const Resource* resource = FindResourceEntryById(id, kMenuResource);
  if (!resource) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  ResourceReader in(resource->data.data(), resource->data.size());
  WORD version = in.Read<WORD>();
  WORD headerSize = in.Read<WORD>();
  if (!in.ok() || version != 0) Fatal("LoadMenuW: menu " + std::to_string(id) + " is not a standard menu template");
  in.Skip(headerSize);
  HMENU menu = NewMenu();
  ReadItems(in, menu);
  if (!in.ok()) Fatal("LoadMenuW: menu " + std::to_string(id) + " is truncated");
  return menu;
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
  return InsertMenuA(hMenu, 0xFFFFFFFF, uFlags | MF_BYPOSITION, uIDNewItem, lpNewItem);
}

// By position only; a position past the end appends (measured under Wine).
BOOL WINAPI InsertMenuA(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem) {
  Menu* menu = MenuOf(hMenu);
  if (!menu) return FALSE;
  if (!(uFlags & MF_BYPOSITION)) Fatal("InsertMenuA: inserting by command is not simulated");
  MenuItem item;
  item.flags = uFlags & ~(MF_POPUP | MF_BYPOSITION | MF_APPEND);
  if (uFlags & MF_POPUP) {
    item.popup = reinterpret_cast<HMENU>(uIDNewItem);
  } else {
    item.id = uIDNewItem;
  }
  if (!(uFlags & MF_SEPARATOR) && lpNewItem) item.text = lpNewItem;
  size_t at = std::min<size_t>(uPosition, menu->items.size());
  menu->items.insert(menu->items.begin() + static_cast<std::ptrdiff_t>(at), item);
  return TRUE;
}

// By position only; a popup item's menu is destroyed with it.
BOOL WINAPI DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags) {
  Menu* menu = MenuOf(hMenu);
  if (!(uFlags & MF_BYPOSITION)) Fatal("DeleteMenu: deleting by command is not simulated");
  if (!menu || uPosition >= menu->items.size()) return FALSE;
  HMENU popup = menu->items[uPosition].popup;
  menu->items.erase(menu->items.begin() + static_cast<std::ptrdiff_t>(uPosition));
  if (popup) DestroyRecursively(popup);
  return TRUE;
}

DWORD WINAPI CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck) {
  // Only a call that finds no item records its result (-1).
  MenuItem* item = FindItem(hMenu, uIDCheckItem, uCheck);
  Entry entry{Kind::Menu, "CheckMenuItem", {std::to_string(uIDCheckItem), CheckFlags(uCheck)}, item ? "" : "-1"};
  TheJournal().Record(entry);
  if (!item) return 0xFFFFFFFF;
  DWORD previous = item->flags & MF_CHECKED;
  item->flags = (item->flags & ~MF_CHECKED) | (uCheck & MF_CHECKED);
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
  if (!MenuOf(hMenu) || !IsWindow(hWnd)) return FALSE;
  TheJournal().Record({Kind::Menu, "popup menu opened", {std::to_string(x), std::to_string(y)}, {}});
  if (!(uFlags & TPM_NONOTIFY)) {
    SendMessageA(hWnd, WM_ENTERMENULOOP, TRUE, 0);
    SendMessageA(hWnd, WM_INITMENU, reinterpret_cast<WPARAM>(hMenu), 0);
    SendMessageA(hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hMenu), 0);
  }
  // While the menu is open its own loop dispatches what is already queued,
  // then tells the owner that it waits for the user.
  DispatchQueuedPosted();
  SendMessageA(hWnd, WM_ENTERIDLE, MSGF_MENU, 0);
  MenuTable& table = TheMenuTable();
  table.open = true;
  table.ended = false;
  if (std::function<void(HMENU)> look = std::move(table.look)) {
    table.look = nullptr;
    look(hMenu);
  }
  // A menu the test left open runs on: what was posted meanwhile (a message
  // another thread posted during the look) may close it.
  if (!TheMenuTable().answer.given && !TheMenuTable().ended) DispatchQueuedPosted();
  table.open = false;
  MenuAnswer answer = table.answer;
  table.answer = MenuAnswer{};
  if (!answer.given && !table.ended)
    Fatal("TrackPopupMenu: the test did not say what the user does in this popup menu");
  UINT chosen = 0;
  if (answer.choose && !table.ended) {
    MenuItem* item = FindItem(hMenu, answer.command, MF_BYCOMMAND);
    if (!item || (item->flags & (MF_GRAYED | MF_DISABLED))) {
      Fatal("TrackPopupMenu: the menu has no enabled item " + std::to_string(answer.command));
    }
    chosen = answer.command;
  }
  SendMessageA(hWnd, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(hMenu), 0);
  SendMessageA(hWnd, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  SendMessageA(hWnd, WM_EXITMENULOOP, TRUE, 0);
  // The result is the command chosen, 0 for none.
  TheJournal().Record({Kind::Menu, "popup menu closed", {}, std::to_string(chosen)});
  if (uFlags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  if (chosen && !(uFlags & TPM_NONOTIFY)) PostMessageA(hWnd, WM_COMMAND, chosen, 0);
  return TRUE;
}

// Ends the menu that is open: it closes as if the user had clicked elsewhere.
BOOL WINAPI EndMenu(void) {
  MenuTable& table = TheMenuTable();
  if (table.open) table.ended = true;
  return TRUE;
}

}  // extern "C"
