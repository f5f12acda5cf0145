// CDialog: a dialog from a template resource, run modally by DoModal with the
// framework's own loop, and its data exchange with member variables.
#pragma once

#include <windows.h>

#include "wnd.h"

class CDataExchange;

// Sent by the modal loop to its dialog each time the queue has run dry and
// the loop is about to wait for input (wParam MSGF_DIALOGBOX).
constexpr UINT WM_KICKIDLE = 0x036A;

class CDialog : public CWnd {
 public:
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

  // Creates the dialog from its template, disables the owner, runs the modal
  // loop until the dialog ends, destroys the window; returns the end code (-1
  // when the dialog could not be created).
  virtual INT_PTR DoModal();
  virtual BOOL OnInitDialog();
  void EndDialog(int nResult);
  // Whether the modal loop runs on: false before DoModal and from EndDialog on.
  BOOL ContinueModal() const { return m_continueModal; }
  // Runs the dialog's data exchange: from the controls into the members
  // (TRUE) or back (FALSE). Returns FALSE when a validation failed.
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

  BOOL PreTranslateMessage(MSG* pMsg) override;

  // Enter and Escape: OnOK exchanges from the controls and ends the dialog
  // with IDOK only when that succeeds; OnCancel ends it with IDCANCEL.
  virtual void OnOK();
  virtual void OnCancel();

 protected:
  virtual void DoDataExchange(CDataExchange* pDX);
  void OnPaint();

  static const AFX_MSGMAP* GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override;

  UINT m_nIDTemplate;
  CWnd* m_pParentWnd;

 private:
  int RunModalLoop();
  void KickIdle();

  int m_nModalResult = -1;
  bool m_continueModal = false;

  friend INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM);
};

// The dialog procedure of framework dialogs: runs OnInitDialog.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
