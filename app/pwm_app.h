// The application: runs the control panel modally and ends the process when
// it ends.
#pragma once

#include <winapp.h>

class C_PWM_SampleApp : public CWinAppEx {
 public:
  C_PWM_SampleApp();
  ~C_PWM_SampleApp() override;

  BOOL InitInstance() override;
  int ExitInstance() override;

  // The process's exit code: 0, or the error that kept the board's library
  // from loading (ERROR_MOD_NOT_FOUND, ...).
  int m_nExitCode = 0;

  DECLARE_MESSAGE_MAP()
};

extern C_PWM_SampleApp theApp;
