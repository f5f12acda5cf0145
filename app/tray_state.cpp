// What the tray shows of the board: under the program's name, the tip gives
// the setting the board was last sent, and the icon whether its output is on.
#include "pwm_dlg.h"

CString C_PWM_SampleDlg::DeviceStateText(int port, BOOL enable, int freq, int duty) {
  CString text;
  text.Format("Port %d, %d Hz, %d%%, %s", port, freq, duty, enable ? "on" : "off");
  return text;
}

// At most 15 + 3 * 11 + 18 = 66 characters: the tip always fits the record's
// 127. The icons are the ones loaded at start-up; the shell hears of the
// change once the program is about to wait for input.
void C_PWM_SampleDlg::ShowStateInTray() {
  CString tip = CString(kTrayTitle) + "\n" + DeviceStateText(m_nPort, m_bEnable, m_nAppliedFreq, m_nDuty);
  ModifyTrayIcon(m_icons.Tray(m_bEnable), tip);
}
