#include "pwm_app.h"

#include <afxres.h>

#include "control_channel.h"
#include "pwm_dlg.h"
#include "single_instance.h"

BEGIN_MESSAGE_MAP(C_PWM_SampleApp, CWinAppEx)
ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

C_PWM_SampleApp theApp;

C_PWM_SampleApp::C_PWM_SampleApp() : CWinAppEx(TRUE) {}

C_PWM_SampleApp::~C_PWM_SampleApp() = default;

// Runs the control panel for the whole life of the process. FALSE tells the
// framework to end the process instead of starting a message loop of its own.
// A second start while a copy runs in the session hands over to that copy and
// ends: it reads no setting, calls no board function and adds no icon. The
// session's copy makes pwmctl's pipe at once, so that pwmctl finds a program
// that is still starting; the pipe goes before the running copy's name.
BOOL C_PWM_SampleApp::InitInstance() {
  RunningCopy copy;
  if (copy.AnotherRuns()) {
    copy.ShowTheOtherCopy();
    return FALSE;
  }
  ControlChannel channel;
  AfxEnableControlContainer();
  C_PWM_SampleDlg dlg;
  dlg.m_pControlChannel = &channel;
  m_pMainWnd = &dlg;
  dlg.DoModal();
  m_pMainWnd = nullptr;
  return FALSE;
}
