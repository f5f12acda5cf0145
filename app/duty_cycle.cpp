// Duty cycle: the five preset buttons, the five tray-menu presets and the
// slider. Each sends first, then saves.
#include "pwm_dlg.h"
#include "pwm_tables.h"

void C_PWM_SampleDlg::OnDutyPreset() {
  UpdateData(TRUE);
  int portSel = m_portList.GetCurSel();
  if (m_nDutyPreset < 0 || m_nDutyPreset >= kDutyPresetCount) return;
  const DutyPreset& preset = kDutyPresets[m_nDutyPreset];

  MarkTrayPreset(m_nDutyPreset);
  m_dutyLabel.SetWindowText(DutyText(preset.duty));
  // TBM_SETPOS sends no WM_HSCROLL, so this does not come back into OnHScroll.
  m_slider.SetPos(preset.duty);

  CollectStateFrom(portSel);
  UseStoredFrequency();
  SendToDevice();
  SaveState(portSel);
}

// The tray menu ticks the preset's item and clears the four others, in the
// order of the items.
void C_PWM_SampleDlg::MarkTrayPreset(int preset) {
  for (int i = 0; i < kDutyPresetCount; ++i) {
    m_trayMenu.CheckMenuItem(kDutyPresets[i].trayCommand, MF_BYCOMMAND | (i == preset ? MF_CHECKED : MF_UNCHECKED));
  }
}

// The radio buttons are exchanged first, so that OnDutyPreset reads back the
// chosen preset rather than the one checked before.
void C_PWM_SampleDlg::ApplyTrayPreset(int preset) {
  m_nDutyPreset = preset;
  UpdateData(FALSE);
  OnDutyPreset();
}

void C_PWM_SampleDlg::OnTrayDutyCycle0() { ApplyTrayPreset(0); }
void C_PWM_SampleDlg::OnTrayDutyCycle25() { ApplyTrayPreset(1); }
void C_PWM_SampleDlg::OnTrayDutyCycle50() { ApplyTrayPreset(2); }
void C_PWM_SampleDlg::OnTrayDutyCycle75() { ApplyTrayPreset(3); }
void C_PWM_SampleDlg::OnTrayDutyCycle100() { ApplyTrayPreset(4); }

// Every slider notification sends and saves, whatever its code; one that finds
// the slider on a preset value also applies that preset.
void C_PWM_SampleDlg::OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar) {
  UpdateData(TRUE);
  if (pScrollBar != &m_slider) {
    CTrayDialog::OnHScroll(nSBCode, nPos, pScrollBar);
    return;
  }

  int position = m_slider.GetPos();
  m_dutyLabel.SetWindowText(DutyText(position));
  int portSel = m_portList.GetCurSel();
  CollectStateFrom(portSel);
  UseStoredFrequency();
  SendToDevice();
  SaveState(portSel);

  int preset = DutyPresetOf(position);
  if (preset >= 0) ApplyTrayPreset(preset);
}

// The trackbar draws itself in the standard way.
void C_PWM_SampleDlg::OnSliderCustomDraw(NMHDR*, LRESULT* pResult) { *pResult = CDRF_DODEFAULT; }

// The label has no notify style; nothing to do.
void C_PWM_SampleDlg::OnDutyLabelClicked() {}
