// CWnd, the framework's window: a handle, the handle-to-object maps, and the
// routing of a window's messages through its message map to member handlers.
#pragma once

#include <windows.h>

#include "cmdtarget.h"
#include "cstring.h"
#include "menu.h"
#include "msgmap.h"

class CWnd : public CCmdTarget {
 public:
  CWnd() = default;
  ~CWnd() override;

  HWND m_hWnd = nullptr;

  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }  // NOLINT: the framework's implicit conversion

  // The object attached to a handle; otherwise a temporary object that lives
  // until the message loop is next idle.
  static CWnd* FromHandle(HWND hWnd);
  // The object attached to a handle, or null.
  static CWnd* FromHandlePermanent(HWND hWnd);
  BOOL Attach(HWND hWndNew);
  HWND Detach();
  // Attaches the object and routes the window's messages through its map.
  BOOL SubclassWindow(HWND hWnd);
  HWND UnsubclassWindow();

  // Window operations.
  void SetWindowText(const char* text);
  int GetWindowText(CString& text) const;
  int GetWindowTextLength() const;
  BOOL EnableWindow(BOOL bEnable = TRUE);
  BOOL IsWindowEnabled() const;
  BOOL ShowWindow(int nCmdShow);
  BOOL IsWindowVisible() const;
  BOOL IsIconic() const;
  CWnd* GetDlgItem(int nID) const;
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  CMenu* GetSystemMenu(BOOL bRevert) const;
  BOOL SetForegroundWindow();
  void GetClientRect(LPRECT lpRect) const;
  DWORD GetStyle() const;
  void UpdateWindow();
  BOOL DestroyWindow();

  // The default processing of the message being handled now.
  LRESULT Default();

  // Message routing.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  // Called after the window's last message.
  virtual void PostNcDestroy() {}

  // Default handlers of window messages: the default processing.
  int OnCreate(LPCREATESTRUCTA lpCreateStruct);
  void OnDestroy();
  void OnSysCommand(UINT nID, LPARAM lParam);
  void OnPaint();
  HCURSOR OnQueryDragIcon();
  void OnClose();
  void OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar);
  UINT OnPowerBroadcast(UINT nPowerEvent, LPARAM nEventData);
  BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct);
  void OnTimer(UINT_PTR nIDEvent);
  void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
  void OnEnable(BOOL bEnable);
  void OnEnterIdle(UINT nWhy, CWnd* pWho);
  void OnSettingChange(UINT uFlags, LPCSTR lpszSection);

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override;

  WNDPROC m_pfnSuper = nullptr;  // the window procedure before ours

  friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
  friend LRESULT CALLBACK AfxCbtFilterHook(int, WPARAM, LPARAM);
};

// The window procedure of every window the framework routes.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// While a window is being created, the creation hook attaches it to `pWnd`
// and routes its messages, so that its map sees WM_CREATE.
void AfxHookWindowCreate(CWnd* pWnd);
bool AfxUnhookWindowCreate();

// Frees the temporary objects made by FromHandle; the message loop calls it
// when idle.
void AfxDeleteTempMap();

// How many messages the framework's windows are handling on this thread, one
// inside another: 1 while a handler runs from the message loop, more while a
// message arrives inside a handler (through a modal loop it runs: a message
// box, a dialog, a popup menu, moving the window).
int AfxGetHandlerDepth();
// Posts the message once no handler runs (at once when none does): the loop
// that takes it is the one that runs between handlers.
void AfxPostBetweenHandlers(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// While an exchange runs, control notifications to this window are ignored.
HWND AfxGetLockoutNotifyWindow();
void AfxSetLockoutNotifyWindow(HWND hWnd);

template <auto F>
bool afx::HScroll(CCmdTarget* t, WPARAM wParam, LPARAM lParam, LRESULT* r) {
  (Target<F>(t)->*F)(LOWORD(wParam), static_cast<UINT>(static_cast<short>(HIWORD(wParam))),
                     CWnd::FromHandle(reinterpret_cast<HWND>(lParam)));
  *r = 0;
  return true;
}

// The sender's window is wParam; the result is the handler's.
template <auto F>
bool afx::CopyData(CCmdTarget* t, WPARAM wParam, LPARAM lParam, LRESULT* r) {
  *r = (Target<F>(t)->*F)(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), reinterpret_cast<COPYDATASTRUCT*>(lParam));
  return true;
}

template <auto F>
bool afx::InitMenuPopup(CCmdTarget* t, WPARAM wParam, LPARAM lParam, LRESULT* r) {
  (Target<F>(t)->*F)(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), LOWORD(lParam), HIWORD(lParam));
  *r = 0;
  return true;
}

// The window that went idle is lParam: a menu's window or a dialog.
template <auto F>
bool afx::EnterIdle(CCmdTarget* t, WPARAM wParam, LPARAM lParam, LRESULT* r) {
  (Target<F>(t)->*F)(static_cast<UINT>(wParam), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)));
  *r = 0;
  return true;
}
