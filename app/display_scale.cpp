// A new display scale (a monitor plugged in, a remote-desktop connection, the
// scale changed in Settings) may bring new icon sizes. The program's icons are
// then loaded once more at the new sizes, every window of the program and the
// tray take them, and the old ones are destroyed. Any of the messages that
// come with such a change looks; only the first that finds new sizes loads.
#include <utility>

#include "pwm_dlg.h"

void C_PWM_SampleDlg::OnSettingChange(UINT uFlags, LPCSTR lpszSection) {
  CTrayDialog::OnSettingChange(uFlags, lpszSection);
  FollowIconSizes();
}

LRESULT C_PWM_SampleDlg::OnDisplayChange(WPARAM, LPARAM) {
  FollowIconSizes();
  return Default();
}

// The taskbar made anew for the new scale gets the icon at the new size.
LRESULT C_PWM_SampleDlg::OnTaskbarCreated(WPARAM wParam, LPARAM lParam) {
  FollowIconSizes();
  return CTrayDialog::OnTaskbarCreated(wParam, lParam);
}

// The old icons are destroyed once nothing shows them: the windows show the
// new ones, and the tray's record holds the new one. The shell keeps a copy
// of the image it shows until the change reaches it.
void C_PWM_SampleDlg::FollowIconSizes() {
  if (m_icons.FitTheDisplay()) return;
  ProgramIcons old = std::exchange(m_icons, ProgramIcons::AtDisplaySizes());
  ShowProgramIconsInstead(old, m_icons);
  ModifyTrayIcon(m_icons.Counterpart(old, m_nid.hIcon), nullptr);
}
