#include "about_dlg.h"

#include "resource.h"

BEGIN_MESSAGE_MAP(CAboutDlg, CTrayDialog)
ON_BN_CLICKED(IDOK, &CDialog::OnOK)
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg() : CTrayDialog(IDD_ABOUTBOX) {}
