// The framework's control classes: thin wrappers over the controls' messages.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "wnd.h"

// The control classes here keep no state of their own. Each call sends to m_hWnd, so the object
// must be bound to a window first, as DDX_Control does.
class CButton : public CWnd {
 public:
  int GetCheck() const { return static_cast<int>(::SendMessageA(m_hWnd, BM_GETCHECK, 0, 0)); }
  void SetCheck(int nCheck) { ::SendMessageA(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(nCheck), 0); }
};

class CStatic : public CWnd {};

class CComboBox : public CWnd {
 public:
  // Returns the new item's index, which in a sorted box need not be the last, or a negative value
  // on failure.
  int AddString(const char* text) {
    return static_cast<int>(::SendMessageA(m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
  }
  // Passing -1 clears the selection; the message then returns CB_ERR although nothing failed.
  int SetCurSel(int nSelect) {
    return static_cast<int>(::SendMessageA(m_hWnd, CB_SETCURSEL, static_cast<WPARAM>(nSelect), 0));
  }
  // CB_ERR (-1) when no item is selected.
  int GetCurSel() const { return static_cast<int>(::SendMessageA(m_hWnd, CB_GETCURSEL, 0, 0)); }
  int GetCount() const { return static_cast<int>(::SendMessageA(m_hWnd, CB_GETCOUNT, 0, 0)); }
};

class CSliderCtrl : public CWnd {
 public:
  int GetPos() const { return static_cast<int>(::SendMessageA(m_hWnd, TBM_GETPOS, 0, 0)); }
  void SetPos(int nPos) { ::SendMessageA(m_hWnd, TBM_SETPOS, TRUE, nPos); }
  // Without bRedraw the slider isn't repainted, so a caller setting both ends can redraw once,
  // with the second.
  void SetRangeMin(int nMin, BOOL bRedraw = FALSE) {
    ::SendMessageA(m_hWnd, TBM_SETRANGEMIN, static_cast<WPARAM>(bRedraw), nMin);
  }
  void SetRangeMax(int nMax, BOOL bRedraw = FALSE) {
    ::SendMessageA(m_hWnd, TBM_SETRANGEMAX, static_cast<WPARAM>(bRedraw), nMax);
  }
  // Returns the previous size.
  int SetLineSize(int nSize) { return static_cast<int>(::SendMessageA(m_hWnd, TBM_SETLINESIZE, 0, nSize)); }
  int SetPageSize(int nSize) { return static_cast<int>(::SendMessageA(m_hWnd, TBM_SETPAGESIZE, 0, nSize)); }
};
