// The application: runs the control panel modally and ends the process when
// it ends.
#pragma once

#include <winapp.h>

class C_PWM_SampleApp : public CWinAppEx {
 public:
  C_PWM_SampleApp();
  ~C_PWM_SampleApp() override;

  BOOL InitInstance() override;

  DECLARE_MESSAGE_MAP()
};

extern C_PWM_SampleApp theApp;
