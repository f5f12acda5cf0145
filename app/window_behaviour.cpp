// Window-level behaviour of the control panel: the About item, painting the
// minimised window, closing into the tray, resuming from sleep, a second
// start of the program, and "Exit" in the tray menu.
#include <dc.h>

#include "about_dlg.h"
#include "pwm_dlg.h"
#include "single_instance.h"

void C_PWM_SampleDlg::OnSysCommand(UINT nID, LPARAM lParam) {
  if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
    CAboutDlg about;
    about.DoModal();
    return;
  }
  CTrayDialog::OnSysCommand(nID, lParam);
}

// A minimised window shows the icon centred in its client area.
void C_PWM_SampleDlg::OnPaint() {
  if (!IsIconic()) {
    CTrayDialog::OnPaint();
    return;
  }
  CPaintDC dc(this);
  SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
  int cxIcon = GetSystemMetrics(SM_CXICON);
  int cyIcon = GetSystemMetrics(SM_CYICON);
  RECT rect;
  GetClientRect(&rect);
  int x = (rect.right - rect.left - cxIcon + 1) / 2;
  int y = (rect.bottom - rect.top - cyIcon + 1) / 2;
  dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR C_PWM_SampleDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }

// The close box, Alt+F4 and the system menu's Close put the window into the
// tray; the program ends only by Enter or Escape.
void C_PWM_SampleDlg::OnClose() { PostMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0); }

// After a resume from sleep the board may have lost its setting: send the
// current one again, without reading the controls or saving.
UINT C_PWM_SampleDlg::OnPowerBroadcast(UINT nPowerEvent, LPARAM nEventData) {
  if (nPowerEvent == PBT_APMRESUMEAUTOMATIC) SendToDevice();
  return CTrayDialog::OnPowerBroadcast(nPowerEvent, nEventData);
}

// Start-up is over (the window is in the tray): a second start may now find
// this copy and ask it to show itself, and pwmctl may send its requests.
// Then the logon task is put right, if it needs it.
LRESULT C_PWM_SampleDlg::OnStartupDone(WPARAM, LPARAM) {
  m_bStartupOver = true;
  AnnounceRunningCopy();
  RepairStartWithWindows();
  return 0;
}

// A second start of the program asks this copy to show its panel, as a
// double-click on the tray icon does (also when the icon is gone with a
// taskbar that went), and to come to the front; with the About box open, the
// box comes to the front.
LRESULT C_PWM_SampleDlg::OnAnotherStart(WPARAM, LPARAM) {
  ShowFromTray();
  HWND front = ::GetLastActivePopup(m_hWnd);
  if (::IsWindowVisible(front)) ::SetForegroundWindow(front);
  return 1;
}

// "Exit" ends the program, hidden or shown. While a box of the program is open
// over the panel (the About box, a message), the box comes to the front
// instead: it is answered first, since the code that opened it goes on once
// it closes.
void C_PWM_SampleDlg::OnTrayExit() {
  if (!BringOpenBoxToFront()) EndProgram();
}

bool C_PWM_SampleDlg::BringOpenBoxToFront() {
  if (!BoxIsOpen()) return false;
  HWND box = ::GetLastActivePopup(m_hWnd);
  if (box != m_hWnd && ::IsWindowVisible(box)) ::SetForegroundWindow(box);
  return true;
}

void C_PWM_SampleDlg::EndProgram() { EndDialog(IDCANCEL); }
