/*
 * Moves values between a dialog's controls and variables, in the direction m_bSaveAndValidate
 * gives. PrepareCtrl and PrepareEditCtrl record the control last looked up, and DDV_MaxChars and
 * Fail act on that record, so a validation must directly follow the exchange of its own control.
 * Fail throws, so later exchanges are skipped while variables already filled keep their new
 * values.
 */
#include "ddx.h"

#include <string>

#include "afxres.h"
#include "winapp.h"
#include "wnd.h"

HWND CDataExchange::PrepareCtrl(int nIDC) {
  HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
  m_idLastControl = nIDC;
  m_bEditLastControl = FALSE;
  return control;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
  HWND control = PrepareCtrl(nIDC);
  // Set after PrepareCtrl, which clears the flag.
  m_bEditLastControl = TRUE;
  return control;
}

void CDataExchange::Fail() {
  HWND control = m_idLastControl ? ::GetDlgItem(m_pDlgWnd->m_hWnd, m_idLastControl) : nullptr;
  if (control) {
    ::SetFocus(control);
    if (m_bEditLastControl) ::SendMessageA(control, EM_SETSEL, 0, -1);
  }
  throw CUserException();
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
  HWND control = pDX->PrepareCtrl(nIDC);
  if (!control) return;
  if (pDX->m_bSaveAndValidate) value = -1;
  // The group: from this control to the next that opens a group; only radio
  // buttons count.
  int place = 0;
  // The test comes last because the first button normally has WS_GROUP itself. With three radio
  // buttons and a label between them, checking the second gives 1: the label doesn't advance
  // place.
  do {
    if (::SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
      if (pDX->m_bSaveAndValidate) {
        if (::SendMessageA(control, BM_GETCHECK, 0, 0) != BST_UNCHECKED) value = place;
      } else {
        ::SendMessageA(control, BM_SETCHECK, place == value ? BST_CHECKED : BST_UNCHECKED, 0);
      }
      ++place;
    }
    control = ::GetWindow(control, GW_HWNDNEXT);
  } while (control && !(::GetWindowLongA(control, GWL_STYLE) & WS_GROUP));
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  // Runs on every exchange, but a control is subclassed only once.
  if (rControl.m_hWnd) return;
  HWND control = pDX->PrepareCtrl(nIDC);
  if (control) rControl.SubclassWindow(control);
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  HWND control = pDX->PrepareEditCtrl(nIDC);
  if (!control) return;
  CWnd* wnd = CWnd::FromHandle(control);
  if (pDX->m_bSaveAndValidate) {
    wnd->GetWindowText(value);
    return;
  }
  CString current;
  wnd->GetWindowText(current);
  // Rewriting equal text would move an edit's caret and send a needless EN_CHANGE.
  if (current != value) ::SetWindowTextA(control, value);
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
  // With nChars 5, five characters pass and six bring up the message; Fail doesn't return.
  if (pDX->m_bSaveAndValidate && value.GetLength() > nChars) {
    CString message;
    AfxFormatString1(message, AFX_IDP_PARSE_STRING_SIZE, std::to_string(nChars).c_str());
    AfxMessageBox(message, MB_ICONEXCLAMATION, AFX_IDP_PARSE_STRING_SIZE);
    pDX->Fail();
  }
  if (pDX->m_idLastControl && pDX->m_bEditLastControl) {
    // Sent as both messages so that an edit and a combo box are both limited;
    // each ignores the other's.
    HWND control = ::GetDlgItem(pDX->m_pDlgWnd->m_hWnd, pDX->m_idLastControl);
    ::SendMessageA(control, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
    ::SendMessageA(control, CB_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
  }
}
