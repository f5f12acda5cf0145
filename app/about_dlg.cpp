#include "about_dlg.h"

#include "program_icons.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CAboutDlg, CTrayDialog)
ON_BN_CLICKED(IDOK, &CDialog::OnOK)
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg() : CTrayDialog(IDD_ABOUTBOX) {}

// The box carries the program's icons in its title bar and in Alt+Tab: the
// panel's, its owner's.
BOOL CAboutDlg::OnInitDialog() {
  CTrayDialog::OnInitDialog();
  ShowOwnersIcons(m_hWnd);
  return TRUE;
}
