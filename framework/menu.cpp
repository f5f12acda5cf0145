/*
 * Wraps Win32 menu handles, at most one to an object. An object filled by LoadMenu or Attach owns
 * its menu, while FromHandle and GetSubMenu hand out shared temporaries, kept by handle in the
 * framework state. The destructor destroys whatever handle is still held, so a temporary has to be
 * detached before it is erased if its menu is to live on.
 */
#include "menu.h"

#include "afxstate.h"
#include "winapp.h"
#include "wnd.h"

CMenu* CMenu::FromHandle(HMENU hMenu) {
  if (!hMenu) return nullptr;
  // The lookup adds an empty slot for a new handle; repeated calls return the same object.
  auto& temporary = AfxGetState().temporaryMenus[hMenu];
  if (!temporary) {
    temporary = std::make_unique<CMenu>();
    temporary->m_hMenu = hMenu;
  }
  return temporary.get();
}

// A menu object holds one menu: loading into one that already has a menu
// fails without leaking the newly loaded one.
BOOL CMenu::LoadMenu(UINT nIDResource) {
  if (m_hMenu) return FALSE;
  return Attach(::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(nIDResource)));
}

BOOL CMenu::Attach(HMENU hMenu) {
  // On FALSE the caller still owns hMenu.
  if (!hMenu || m_hMenu) return FALSE;
  m_hMenu = hMenu;
  return TRUE;
}

HMENU CMenu::Detach() {
  HMENU hMenu = m_hMenu;
  m_hMenu = nullptr;
  return hMenu;
}

BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  // Detach clears the member first, so the destructor can't destroy the handle again.
  BOOL ok = ::DestroyMenu(Detach());
  return ok;
}

// Null when the item at nPos opens no submenu.
CMenu* CMenu::GetSubMenu(int nPos) const { return FromHandle(::GetSubMenu(m_hMenu, nPos)); }

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) { return ::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck); }

int CMenu::GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, const char* lpszNewItem) {
  return ::AppendMenuA(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, const char* lpszNewItem) {
  return ::InsertMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) { return ::DeleteMenu(m_hMenu, nPosition, nFlags); }

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
  return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd ? pWnd->m_hWnd : nullptr, lpRect);
}
