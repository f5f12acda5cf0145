// "Start with Windows" in the tray menu: ticked while the logon task exists,
// and choosing it adds or removes the task. A start also puts the task right
// when the program was moved since it was made.
#include <winapp.h>

#include <logon_task.h>

#include "pwm_dlg.h"

// The mark shows what the Task Scheduler says as the menu opens, so a task
// removed or added elsewhere shows as it is.
void C_PWM_SampleDlg::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) {
  CTrayDialog::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
  CMenu* trayPopup = m_trayMenu.GetSubMenu(0);
  if (bSysMenu || !pPopupMenu || !trayPopup || pPopupMenu->m_hMenu != trayPopup->m_hMenu) return;
  m_trayMenu.CheckMenuItem(ID_TRAY_STARTWITHWINDOWS, MF_BYCOMMAND | (LogonTaskExists() ? MF_CHECKED : MF_UNCHECKED));
}

void C_PWM_SampleDlg::OnTrayStartWithWindows() {
  bool on = LogonTaskExists();
  HRESULT result = on ? RemoveLogonTask() : AddLogonTask();
  if (SUCCEEDED(result)) return;
  CString message = on ? "Could not turn off \"Start with Windows\": " : "Could not turn on \"Start with Windows\": ";
  message += TaskErrorText(result).c_str();
  message += ".";
  AfxMessageBox(message, MB_ICONWARNING | MB_OK);
}

// Once the program is in the tray: a task that starts another path is made to
// start this one. At a logon nothing is asked or shown.
void C_PWM_SampleDlg::RepairStartWithWindows() { RepairLogonTask(); }
