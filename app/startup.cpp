// Start-up of the control panel: fill the lists, configure the tray, start the
// SDK, restore or create the settings and send them to the board.
#include <R412_PWM_SDK.h>
#include <settings.h>
#include <winapp.h>

#include "control_channel.h"
#include "decimal.h"
#include "program_icons.h"
#include "pwm_dlg.h"
#include "pwm_tables.h"
#include "single_instance.h"

BOOL C_PWM_SampleDlg::OnInitDialog() {
  CTrayDialog::OnInitDialog();
  // pwmctl's requests come to the panel from now on; until start-up is over
  // they are answered that the program is starting.
  if (m_pControlChannel) m_pControlChannel->Serve(m_hWnd);
  AddAboutItem();
  m_icons = ProgramIcons::AtDisplaySizes();
  ShowProgramIcons(m_hWnd, m_icons);

  for (const FrequencyEntry& entry : kFrequencies) m_freqList.AddString(entry.text);
  for (const PortEntry& entry : kPorts) m_portList.AddString(entry.text);
  m_enableCheck.SetCheck(BST_CHECKED);

  // The tray's icon is the small one of the display's scale; the tip gets its
  // second line, the board's setting, with the first device call.
  SetTrayIcon(m_icons.Tray(TRUE));
  SetTrayTip(kTrayTitle);
  SetTrayMenu(IDR_TRAY_MENU);

  ZETPWMInit();

  // Handled once the modal loop runs: the window goes into the tray. Only
  // after that may a second start of the program ask this one to show itself.
  PostMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
  PostMessage(WM_STARTUPDONE);

  UpdateData(FALSE);
  RestoreSettings();

  m_slider.SetRangeMin(kSliderLowest, TRUE);
  m_slider.SetRangeMax(kSliderHighest, TRUE);
  m_slider.SetPos(m_nDuty);
  m_slider.SetLineSize(1);
  m_slider.SetPageSize(1);
  // The slider clamps a stored duty outside 0..100.
  m_nDuty = m_slider.GetPos();
  m_dutyLabel.SetWindowText(DutyText(m_nDuty));

  SendToDevice();

  CWnd* customFreq = GetDlgItem(IDC_CUSTOM_FREQ);
  customFreq->EnableWindow(m_nFreqIndex == kCustomFrequency);
  // The box sends EN_CHANGE before SetWindowText returns, also for the same
  // text, so OnCustomFreqChange runs here: one save, one device call.
  customFreq->SetWindowText(m_strFreqText);

  int preset = DutyPresetOf(m_nDuty);
  if (preset >= 0) {
    m_nDutyPreset = preset;
    UpdateData(FALSE);
    OnDutyPreset();
  }
  return TRUE;
}

// "&About R412_PWM_Sample..." at the end of the system menu, after a separator.
void C_PWM_SampleDlg::AddAboutItem() {
  CMenu* systemMenu = GetSystemMenu(FALSE);
  if (!systemMenu) return;
  CString about;
  about.LoadString(IDS_ABOUTBOX);
  if (about.IsEmpty()) return;
  systemMenu->AppendMenu(MF_SEPARATOR);
  systemMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, about);
}

void C_PWM_SampleDlg::RestoreSettings() {
  StoredSettings stored = kDefaultSettings;
  if (::LoadSettings(stored, [this] { TakeDefaultSettings(); }) == SettingsOrigin::Created) return;

  // A later start. "Port" is a list index; OnCustomFreqChange below turns it
  // into the port number when the index is in the list.
  m_nPort = stored.portIndex;
  m_nFreqIndex = stored.freqIndex;
  m_nFreq = stored.freq;
  m_nDuty = stored.duty;
  m_bEnable = 1;
  m_portList.SetCurSel(m_nPort);
  m_slider.SetPos(m_nDuty);
  m_freqList.SetCurSel(m_nFreqIndex);
  m_strFreqText.Format("%d", m_nFreq);
  // Runs OnCustomFreqChange inside: one save, then one device call.
  GetDlgItem(IDC_CUSTOM_FREQ)->SetWindowText(m_strFreqText);
}

// A first start: "Port 14", "200 Hz", 50 %, output on. The box itself is
// written later in start-up.
void C_PWM_SampleDlg::TakeDefaultSettings() {
  m_nPort = PortNumberFromSelection(kDefaultSettings.portIndex).value_or(0);
  m_bEnable = 1;
  m_nFreqIndex = kDefaultSettings.freqIndex;
  m_strFreqText.Format("%d", kDefaultSettings.freq);
  m_nDuty = kDefaultSettings.duty;
  m_portList.SetCurSel(kDefaultSettings.portIndex);
  m_slider.SetPos(m_nDuty);
  m_freqList.SetCurSel(m_nFreqIndex);
  m_strFreq = m_strFreqText;
  m_nFreq = DecimalValue(m_strFreqText);
  m_nAppliedFreq = m_nFreq;
}
