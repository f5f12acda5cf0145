// CMenu: a menu handle, destroyed with the object unless detached.
#pragma once

#include <windows.h>

class CWnd;

class CMenu {
 public:
  CMenu() = default;
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;
  ~CMenu() { DestroyMenu(); }

  HMENU m_hMenu = nullptr;

  // A temporary object for a handle, until the message loop is next idle.
  static CMenu* FromHandle(HMENU hMenu);

  HMENU GetSafeHmenu() const { return m_hMenu; }
  BOOL LoadMenu(UINT nIDResource);
  BOOL Attach(HMENU hMenu);
  HMENU Detach();
  BOOL DestroyMenu();
  CMenu* GetSubMenu(int nPos) const;
  UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
  int GetMenuItemCount() const;
  BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, const char* lpszNewItem = nullptr);
  BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, const char* lpszNewItem = nullptr);
  BOOL DeleteMenu(UINT nPosition, UINT nFlags);
  BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);
};
