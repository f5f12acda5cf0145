// Dialog data exchange and validation (DDX_/DDV_), run by UpdateData.
#pragma once

#include <windows.h>

#include "cstring.h"

class CWnd;

// Thrown by CDataExchange::Fail to end an exchange; UpdateData catches it.
struct CUserException {};

class CDataExchange {
 public:
  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

  BOOL m_bSaveAndValidate;  // TRUE: from the controls into the members
  CWnd* m_pDlgWnd;

  HWND PrepareCtrl(int nIDC);
  HWND PrepareEditCtrl(int nIDC);
  // Ends the exchange: the last control prepared gets the focus (an edit's
  // whole text selected) and UpdateData returns FALSE.
  [[noreturn]] void Fail();

  int m_idLastControl = 0;
  BOOL m_bEditLastControl = FALSE;
};

// The radio group opened by control nIDC: the place of the checked button
// among the group's radio buttons, -1 for none.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
// Binds a control object to control nIDC, at the first exchange.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
// The text of control nIDC; written to the control only when it differs.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// At most nChars characters. Also limits what the user can type.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
