#include "pwm_app.h"

#include <afxres.h>

#include "board_library_check.h"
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
// ends: it loads not even the board's library (whose own start-up might reach
// for the board), reads no setting and adds no icon. A program without its
// board's library says so and ends before it touches the settings, the tray
// or pwmctl's pipe. Otherwise the session's copy makes pwmctl's pipe at once,
// so that pwmctl finds a program that is still starting; the pipe goes before
// the running copy's name.
BOOL C_PWM_SampleApp::InitInstance() {
  // Every DLL loaded from here on comes from System32 alone: none is ever
  // taken from the current folder or the PATH, where others may put one. The
  // board's library is loaded by its full path.
  ::SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  RunningCopy copy;
  if (copy.AnotherRuns()) {
    copy.ShowTheOtherCopy();
    return FALSE;
  }
  if (!BoardLibraryReady(m_nExitCode)) return FALSE;
  ControlChannel channel;
  AfxEnableControlContainer();
  C_PWM_SampleDlg dlg;
  dlg.m_pControlChannel = &channel;
  m_pMainWnd = &dlg;
  dlg.DoModal();
  m_pMainWnd = nullptr;
  return FALSE;
}

int C_PWM_SampleApp::ExitInstance() { return m_nExitCode; }
