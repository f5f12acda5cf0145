// The About box, opened from the system menu.
#pragma once

#include <tray_dialog.h>

class CAboutDlg : public CTrayDialog {
 public:
  CAboutDlg();

 protected:
  BOOL OnInitDialog() override;

  DECLARE_MESSAGE_MAP()
};
