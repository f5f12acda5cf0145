#include "pwm_dlg.h"

#include <R412_PWM_SDK.h>
#include <settings.h>
#include <winapp.h>

#include "control_channel.h"
#include "pwm_tables.h"
#include "single_instance.h"

BEGIN_MESSAGE_MAP(C_PWM_SampleDlg, CTrayDialog)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_WM_CLOSE()
ON_COMMAND(ID_TRAY_DUTYCYCLE0, &C_PWM_SampleDlg::OnTrayDutyCycle0)
ON_COMMAND(ID_TRAY_DUTYCYCLE25, &C_PWM_SampleDlg::OnTrayDutyCycle25)
ON_COMMAND(ID_TRAY_DUTYCYCLE50, &C_PWM_SampleDlg::OnTrayDutyCycle50)
ON_COMMAND(ID_TRAY_DUTYCYCLE75, &C_PWM_SampleDlg::OnTrayDutyCycle75)
ON_COMMAND(ID_TRAY_DUTYCYCLE100, &C_PWM_SampleDlg::OnTrayDutyCycle100)
ON_COMMAND(ID_TRAY_STARTWITHWINDOWS, &C_PWM_SampleDlg::OnTrayStartWithWindows)
ON_COMMAND(ID_TRAY_EXIT, &C_PWM_SampleDlg::OnTrayExit)
ON_COMMAND(ID_TRAY_SAVEPROFILE, &C_PWM_SampleDlg::OnTraySaveProfile)
ON_COMMAND_RANGE(ID_TRAY_PROFILE_FIRST, ID_TRAY_PROFILE_LAST, &C_PWM_SampleDlg::OnTrayProfile)
ON_WM_INITMENUPOPUP()
ON_BN_CLICKED(IDC_DUTY_0, &C_PWM_SampleDlg::OnDutyPreset)
ON_BN_CLICKED(IDC_DUTY_25, &C_PWM_SampleDlg::OnDutyPreset)
ON_BN_CLICKED(IDC_DUTY_50, &C_PWM_SampleDlg::OnDutyPreset)
ON_BN_CLICKED(IDC_DUTY_75, &C_PWM_SampleDlg::OnDutyPreset)
ON_BN_CLICKED(IDC_DUTY_100, &C_PWM_SampleDlg::OnDutyPreset)
ON_NOTIFY(NM_CUSTOMDRAW, IDC_DUTY_SLIDER, &C_PWM_SampleDlg::OnSliderCustomDraw)
ON_BN_CLICKED(IDC_DUTY_LABEL, &C_PWM_SampleDlg::OnDutyLabelClicked)
ON_WM_HSCROLL()
ON_WM_POWERBROADCAST()
ON_CBN_SELCHANGE(IDC_FREQ_LIST, &C_PWM_SampleDlg::OnFreqListSelChange)
ON_CBN_SELCHANGE(IDC_PORT_LIST, &C_PWM_SampleDlg::OnPortListSelChange)
ON_CBN_DROPDOWN(IDC_FREQ_LIST, &C_PWM_SampleDlg::OnFreqListDropDown)
ON_CBN_DROPDOWN(IDC_PORT_LIST, &C_PWM_SampleDlg::OnPortListDropDown)
ON_CBN_EDITCHANGE(IDC_FREQ_LIST, &C_PWM_SampleDlg::OnFreqListEditChange)
ON_CBN_EDITCHANGE(IDC_PORT_LIST, &C_PWM_SampleDlg::OnPortListEditChange)
ON_BN_CLICKED(IDC_PWM_ENABLE, &C_PWM_SampleDlg::OnPwmEnableClicked)
ON_EN_CHANGE(IDC_CUSTOM_FREQ, &C_PWM_SampleDlg::OnCustomFreqChange)
ON_MESSAGE(WM_STARTUPDONE, &C_PWM_SampleDlg::OnStartupDone)
ON_REGISTERED_MESSAGE(WM_ANOTHERSTART, &C_PWM_SampleDlg::OnAnotherStart)
ON_WM_SETTINGCHANGE()
ON_MESSAGE(WM_DISPLAYCHANGE, &C_PWM_SampleDlg::OnDisplayChange)
ON_REGISTERED_MESSAGE(CTrayDialog::WM_TASKBARCREATED, &C_PWM_SampleDlg::OnTaskbarCreated)
ON_MESSAGE(WM_CONTROLREQUEST, &C_PWM_SampleDlg::OnControlRequest)
END_MESSAGE_MAP()

C_PWM_SampleDlg::C_PWM_SampleDlg(CWnd* pParent)
    : CTrayDialog(IDD_R412_PWM_SAMPLE_DIALOG, pParent),
      m_hIcon(::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME))) {}

C_PWM_SampleDlg::~C_PWM_SampleDlg() = default;

void C_PWM_SampleDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Radio(pDX, IDC_DUTY_0, m_nDutyPreset);
  DDX_Control(pDX, IDC_DUTY_SLIDER, m_slider);
  DDX_Control(pDX, IDC_DUTY_LABEL, m_dutyLabel);
  DDX_Control(pDX, IDC_FREQ_LIST, m_freqList);
  DDX_Control(pDX, IDC_PWM_ENABLE, m_enableCheck);
  DDX_Control(pDX, IDC_PORT_LIST, m_portList);
  DDX_Text(pDX, IDC_CUSTOM_FREQ, m_strFreq);
  DDV_MaxChars(pDX, m_strFreq, kCustomFrequencyDigits);
}

std::optional<int> C_PWM_SampleDlg::PortNumberFromSelection(int selection) {
  if (selection < 0 || selection >= kPortCount) return std::nullopt;
  return kPorts[selection].number;
}

std::optional<int> C_PWM_SampleDlg::SelectionFromPortNumber(int port) {
  for (int selection = 0; selection < kPortCount; ++selection) {
    if (kPorts[selection].number == port) return selection;
  }
  return std::nullopt;
}

std::optional<int> C_PWM_SampleDlg::SelectionFromPresetFrequency(int hertz) {
  for (int selection = kCustomFrequency + 1; selection < kFrequencyCount; ++selection) {
    if (kFrequencies[selection].hertz == hertz) return selection;
  }
  return std::nullopt;
}

CString C_PWM_SampleDlg::DutyText(int duty) {
  CString text;
  text.Format("%d", duty);
  return text + "%";
}

// Reads the controls into the state: port (left as it was when the list has
// no valid selection), duty and frequency selection. Returns the port list's
// raw selection, which is what the settings store keeps.
int C_PWM_SampleDlg::CollectState() {
  int portSel = m_portList.GetCurSel();
  CollectStateFrom(portSel);
  return portSel;
}

// The rest of CollectState, for the handlers that read the port list's
// selection before touching other controls.
void C_PWM_SampleDlg::CollectStateFrom(int portSel) {
  if (std::optional<int> port = PortNumberFromSelection(portSel)) m_nPort = *port;
  m_nDuty = m_slider.GetPos();
  m_nFreqIndex = m_freqList.GetCurSel();
}

// The next device call carries the stored frequency, and the next exchange to
// the controls writes it into the box as a plain number; the box itself is not
// touched here.
void C_PWM_SampleDlg::UseStoredFrequency() {
  m_strFreq.Format("%d", m_nFreq);
  m_nAppliedFreq = m_nFreq;
}

// The frequency list's entry in use, which survives the list losing its
// selection: "Customize" while the custom-frequency box is enabled (that pick
// enables it, every other pick disables it), otherwise the preset of the
// frequency the board gets.
std::optional<int> C_PWM_SampleDlg::FreqSelectionInUse() {
  if (GetDlgItem(IDC_CUSTOM_FREQ)->IsWindowEnabled()) return kCustomFrequency;
  return SelectionFromPresetFrequency(m_nAppliedFreq);
}

void C_PWM_SampleDlg::SendToDevice() {
  ZETPWM(m_nPort, m_bEnable, m_nAppliedFreq, m_nDuty);
  ShowStateInTray();
}

// Typing into the port list's edit field leaves the list without a selection;
// the port in use is then stored as its list entry, so that the next start
// restores the port the board is on.
void C_PWM_SampleDlg::SaveState(int portSel) {
  if (!PortNumberFromSelection(portSel)) portSel = SelectionFromPortNumber(m_nPort).value_or(portSel);
  SaveSettings({portSel, m_nFreqIndex, m_nFreq, m_nDuty});
}
