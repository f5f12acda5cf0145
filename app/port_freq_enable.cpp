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
    m_nFreq = FrequencyValue(m_strFreq);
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

// A list dropping down selects, without a selection change, the first entry
// that starts with its edit field's text. After typing into the field that
// would leave the list on an entry the board is not using, so a list without
// a selection opens on the entry in use (with none, empty). The entry in use
// does not come from the stored selection, which a save may have made -1.
void C_PWM_SampleDlg::OnFreqListDropDown() {
  if (m_freqList.GetCurSel() == CB_ERR) m_freqList.SetCurSel(FreqSelectionInUse().value_or(-1));
}

void C_PWM_SampleDlg::OnPortListDropDown() {
  if (m_portList.GetCurSel() == CB_ERR) m_portList.SetCurSel(SelectionFromPortNumber(m_nPort).value_or(-1));
}

// Typing into a dropped-down list selects the first entry that starts with
// the text, again without a selection change. The program takes that move as
// it takes one by an arrow key. Typing into a closed list leaves it without a
// selection, and nothing happens.
void C_PWM_SampleDlg::OnFreqListEditChange() {
  int sel = m_freqList.GetCurSel();
  if (sel != CB_ERR && sel != m_nFreqIndex) OnFreqListSelChange();
}

void C_PWM_SampleDlg::OnPortListEditChange() {
  std::optional<int> port = PortNumberFromSelection(m_portList.GetCurSel());
  if (port && *port != m_nPort) OnPortListSelChange();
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
  m_nFreq = FrequencyValue(m_strFreq);
  m_nAppliedFreq = m_nFreq;
  int portSel = CollectState();
  m_strFreqText.Format("%d", m_nFreq);
  // The box itself is not rewritten, so typing is not disturbed.
  m_strFreq = m_strFreqText;
  SaveState(portSel);
  SendToDevice();
}
