#include "about_dlg.h"

#include "program_icons.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CAboutDlg, CTrayDialog)
ON_BN_CLICKED(IDOK, &CDialog::OnOK)
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg() : CTrayDialog(IDD_ABOUTBOX) {}

// The box carries the program's icon in its title bar and in Alt+Tab, as the
// panel does.
BOOL CAboutDlg::OnInitDialog() {
  CTrayDialog::OnInitDialog();
  ShowProgramIcon(m_hWnd);
  return TRUE;
}
