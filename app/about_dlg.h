// The About box, opened from the system menu.
#pragma once

#include <tray_dialog.h>

class CAboutDlg : public CTrayDialog {
 public:
  CAboutDlg();

  DECLARE_MESSAGE_MAP()
};
