#include "dialog.h"

#include <commctrl.h>

#include "afxstate.h"
#include "ddx.h"
#include "winapp.h"

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

namespace {

// The common controls the dialogs use (the trackbar) are registered before
// each dialog is created; registering again is harmless.
void EnsureCommonControls() {
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
}

}  // namespace

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) {
    auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hWnd));
    if (dialog) return dialog->OnInitDialog();
    return TRUE;
  }
  return FALSE;
}

INT_PTR CDialog::DoModal() {
  EnsureCommonControls();
  HINSTANCE instance = AfxGetResourceHandle();
  HRSRC resource = ::FindResourceA(instance, MAKEINTRESOURCEA(m_nIDTemplate), RT_DIALOG);
  HGLOBAL loaded = resource ? ::LoadResource(instance, resource) : nullptr;
  auto* dialogTemplate = static_cast<LPCDLGTEMPLATEA>(loaded ? ::LockResource(loaded) : nullptr);
  if (!dialogTemplate) return -1;

  // The owner: the parent given, else the application's main window when it
  // is another window that exists.
  CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  HWND owner = parent && parent != this ? parent->m_hWnd : nullptr;
  while (owner && (::GetWindowLongA(owner, GWL_STYLE) & WS_CHILD)) owner = ::GetParent(owner);
  bool enableOwner = owner && ::IsWindowEnabled(owner);
  if (enableOwner) ::EnableWindow(owner, FALSE);

  m_nModalResult = -1;
  m_continueModal = true;
  AfxHookWindowCreate(this);
  HWND created = ::CreateDialogIndirectParamA(instance, dialogTemplate, owner, AfxDlgProc, 0);
  AfxUnhookWindowCreate();
  if (created && m_continueModal) RunModalLoop();
  m_continueModal = false;

  if (m_hWnd) {
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
  }
  if (enableOwner) ::EnableWindow(owner, TRUE);
  if (owner && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(owner);
  if (m_hWnd) DestroyWindow();
  return m_nModalResult;
}

// The modal loop. Unlike the system's dialog loop it shows the dialog on idle
// only when the dialog was not visible as the loop started, so a dialog that
// hides itself into the tray stays hidden.
int CDialog::RunModalLoop() {
  bool showOnIdle = !(GetStyle() & WS_VISIBLE);
  bool idle = true;
  MSG msg;
  for (;;) {
    while (idle && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      if (showOnIdle) {
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
        showOnIdle = false;
      }
      AfxDeleteTempMap();
      KickIdle();
      idle = false;
    }
    do {
      if (!::GetMessageA(&msg, nullptr, 0, 0)) {
        // WM_QUIT ends this loop and, posted again, every loop around it.
        ::PostQuitMessage(static_cast<int>(msg.wParam));
        return -1;
      }
      if (!AfxPreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
      }
      if (!m_continueModal) return m_nModalResult;
      if (msg.message != WM_PAINT && msg.message != WM_MOUSEMOVE) idle = true;
    } while (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  }
}

// The loop is about to wait for input: the dialog brings what it shows up to
// date first, once for everything handled since it last waited.
void CDialog::KickIdle() { SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, 0); }

void CDialog::EndDialog(int nResult) {
  m_nModalResult = nResult;
  m_continueModal = false;
  // The loop looks at the end after each message it dispatches. Ended from
  // anywhere else (a message sent from another thread or process, which
  // GetMessage handles without returning), it would wait for the next input:
  // an empty message wakes it.
  if (m_hWnd) ::PostMessageA(m_hWnd, WM_NULL, 0, 0);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  bool keyboard = pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST;
  bool mouse = pMsg->message >= WM_MOUSEMOVE && pMsg->message <= WM_RBUTTONDBLCLK;
  if (!keyboard && !mouse) return FALSE;
  return ::IsDialogMessageA(m_hWnd, pMsg);
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::OnPaint() { Default(); }

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange exchange(this, bSaveAndValidate);
  HWND previousLockout = AfxGetLockoutNotifyWindow();
  AfxSetLockoutNotifyWindow(m_hWnd);
  BOOL ok = FALSE;
  try {
    DoDataExchange(&exchange);
    ok = TRUE;
  } catch (const CUserException&) {
    // A validation failed; its message has been shown.
  }
  AfxSetLockoutNotifyWindow(previousLockout);
  return ok;
}
