// The control panel: port, frequency, enable and duty-cycle controls. Every
// change is sent to the board at once and the four settings are saved.
#pragma once

#include <optional>
#include <string>

#include <control_protocol.h>
#include <controls.h>
#include <ddx.h>
#include <profiles.h>
#include <tray_dialog.h>

#include "program_icons.h"
#include "resource.h"

class ControlChannel;

class C_PWM_SampleDlg : public CTrayDialog {
 public:
  explicit C_PWM_SampleDlg(CWnd* pParent = nullptr);
  ~C_PWM_SampleDlg() override;

  // Port list selection to the port number the board receives; none for a
  // selection outside the list (CB_ERR included).
  static std::optional<int> PortNumberFromSelection(int selection);
  // The other way: the list entry of a port number; none for a number the
  // list does not hold.
  static std::optional<int> SelectionFromPortNumber(int port);
  // The frequency list's preset entry of a frequency; none for a frequency
  // no preset has.
  static std::optional<int> SelectionFromPresetFrequency(int hertz);
  // The duty label's text: "75%".
  static CString DutyText(int duty);
  // The first line of the tray's tip, the program's name there.
  static constexpr char kTrayTitle[] = "PWM Controller";
  // The second line: a device call's setting, "Port 14, 200 Hz, 50%, on".
  static CString DeviceStateText(int port, BOOL enable, int freq, int duty);

  // Dialog data. The six numbers get their values during start-up.
  HICON m_hIcon;
  int m_nDutyPreset = -1;  // place of the checked preset button, -1 for none
  CSliderCtrl m_slider;
  CStatic m_dutyLabel;
  int m_nPort = 0;         // port number, not a list index
  BOOL m_bEnable = 0;      // PWM output on (1) or off (0)
  int m_nDuty = 0;         // percent
  int m_nAppliedFreq = 0;  // hertz; the frequency the next device call carries
  int m_nFreqIndex = 0;    // frequency list selection, -1 for none
  int m_nFreq = 0;         // hertz; the frequency that is stored
  CComboBox m_freqList;
  CButton m_enableCheck;
  CComboBox m_portList;
  CString m_strFreq;            // exchanged with the custom-frequency box
  CString m_strFreqText;        // written into the box with SetWindowText
  bool m_bStartupOver = false;  // from then on pwmctl's requests are taken
  ProgramIcons m_icons;         // loaded at start-up, and again for a new icon size
  // pwmctl's pipe, served from start-up on; none: no requests.
  ControlChannel* m_pControlChannel = nullptr;

  // A request as pwmctl sends it: exactly a request of a version this
  // program speaks, with a command of that version and values the panel can
  // show. None for anything else, with the reply that refuses it in *refusal.
  static std::optional<control::Request> ReadRequest(const std::string& message, control::Reply* refusal);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

  // Shared by the handlers.
  int CollectState();
  void CollectStateFrom(int portSel);
  // The device call; the tray then shows what it sent.
  void SendToDevice();
  void ShowStateInTray();
  void UseStoredFrequency();
  std::optional<int> FreqSelectionInUse();
  // Stores the state through the settings layer, "Port" being `portSel`.
  void SaveState(int portSel);

  // Start-up.
  void AddAboutItem();
  void RestoreSettings();
  void TakeDefaultSettings();

  // Duty cycle.
  void OnDutyPreset();
  void MarkTrayPreset(int preset);
  void OnTrayDutyCycle0();
  void OnTrayDutyCycle25();
  void OnTrayDutyCycle50();
  void OnTrayDutyCycle75();
  void OnTrayDutyCycle100();
  void ApplyTrayPreset(int preset);
  void OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar);
  void OnSliderCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
  void OnDutyLabelClicked();

  // Port, frequency and enable.
  void OnFreqListSelChange();
  void OnPortListSelChange();
  void OnFreqListDropDown();
  void OnPortListDropDown();
  void OnFreqListEditChange();
  void OnPortListEditChange();
  void OnPwmEnableClicked();
  void EnableFollowers(BOOL bEnable);
  void OnCustomFreqChange();

  // Window behaviour.
  void OnSysCommand(UINT nID, LPARAM lParam);
  void OnPaint();
  HCURSOR OnQueryDragIcon();
  void OnClose();
  UINT OnPowerBroadcast(UINT nPowerEvent, LPARAM nEventData);
  LRESULT OnStartupDone(WPARAM wParam, LPARAM lParam);
  LRESULT OnAnotherStart(WPARAM wParam, LPARAM lParam);
  void OnTrayExit();
  // While a box of the program is open over the panel (the About box, the
  // profile dialog, a message), it comes to the front; false when none is.
  bool BringOpenBoxToFront();
  // Ends the program as Escape on the shown panel does: no device call, no
  // save; the window takes its tray icon with it.
  void EndProgram();

  // A new display scale.
  void OnSettingChange(UINT uFlags, LPCSTR lpszSection);
  LRESULT OnDisplayChange(WPARAM wParam, LPARAM lParam);
  LRESULT OnTaskbarCreated(WPARAM wParam, LPARAM lParam);
  void FollowIconSizes();

  // "Start with Windows".
  void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
  void OnTrayStartWithWindows();
  void RepairStartWithWindows();

  // Profiles: the tray's "Profiles" submenu and its dialog.
  ProfileValues BoardValues() const;
  void ApplyProfile(const ProfileValues& values);
  void OnTrayRButtonDown(POINT pt) override;
  void OnTrayProfile(UINT nID);
  void OnTraySaveProfile();
  ProfileList m_menuProfiles;  // the submenu's profiles, by item

  // Requests from pwmctl, the console companion.
  LRESULT OnControlRequest(WPARAM wParam, LPARAM lParam);
  std::optional<control::Answer> AnswerInsideAHandler(const control::Request& request, control::Reply& reply);
  control::Answer TakeRequest(const control::Request& request, control::Reply& reply);
  void ApplyRequestedValues(const control::Request& request);
  // pwmctl's profile commands; the reply takes the list, or what is wrong.
  control::Answer TakeProfileRequest(const control::Request& request, control::Reply& reply);

  DECLARE_MESSAGE_MAP()
};
