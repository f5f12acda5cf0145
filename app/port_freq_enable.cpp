// Port list, frequency list, "PWM Enable" and the custom-frequency box. Each
// saves, then sends, except the "Customize" pick, which sends first.
#include "decimal.h"
#include "pwm_dlg.h"
#include "pwm_tables.h"

void C_PWM_SampleDlg::OnFreqListSelChange() {
  int sel = m_freqList.GetCurSel();
  UpdateData(TRUE);
  CWnd* customFreq = GetDlgItem(IDC_CUSTOM_FREQ);

  if (sel == kCustomFrequency) {
    customFreq->EnableWindow(TRUE);
    int portSel = CollectState();
    m_nFreq = DecimalValue(m_strFreq);
    SendToDevice();
    SaveState(portSel);
    return;
  }

  if (sel > kCustomFrequency && sel < kFrequencyCount) {
    m_nFreq = kFrequencies[sel].hertz;
    m_nAppliedFreq = m_nFreq;
  }
  customFreq->EnableWindow(FALSE);
  int portSel = CollectState();
  CString text;
  text.Format("%d", m_nFreq);
  // Runs OnCustomFreqChange inside (the box notifies also while disabled):
  // one save and one device call before this handler's own.
  customFreq->SetWindowText(text);
  SaveState(portSel);
  SendToDevice();
}

void C_PWM_SampleDlg::OnPortListSelChange() {
  int portSel = CollectState();
  UseStoredFrequency();
  SaveState(portSel);
  SendToDevice();
}

// The box is an automatic check box: it has toggled before this runs.
void C_PWM_SampleDlg::OnPwmEnableClicked() {
  BOOL on = m_enableCheck.GetCheck() == BST_CHECKED;
  for (int id : kEnableFollowers) GetDlgItem(id)->EnableWindow(on);
  m_bEnable = on ? 1 : 0;
  int portSel = CollectState();
  UseStoredFrequency();
  SaveState(portSel);
  SendToDevice();
}

// Runs for every change of the box's text: typing, and the program setting it.
void C_PWM_SampleDlg::OnCustomFreqChange() {
  UpdateData(TRUE);
  m_nFreq = DecimalValue(m_strFreq);
  m_nAppliedFreq = m_nFreq;
  int portSel = CollectState();
  m_strFreqText.Format("%d", m_nFreq);
  // The box itself is not rewritten, so typing is not disturbed.
  m_strFreq = m_strFreqText;
  SaveState(portSel);
  SendToDevice();
}
