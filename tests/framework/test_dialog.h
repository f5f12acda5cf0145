// The framework tests' dialog: one handler for each kind of message-map
// entry, each writing what reached it into a log, and a data map over the
// test template's radio group, trackbar, combo box and edit. Built into the
// host tests and into the Windows test program alike.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework.h"
#include "test_resource.h"

// A message of the tests' own, routed by number (ON_MESSAGE).
#define WM_TEST_MESSAGE (WM_APP + 1)
// A registered message of the tests' own (ON_REGISTERED_MESSAGE).
extern const UINT WM_TEST_REGISTERED;

// The edit, subclassed to count the texts written into it.
class CountingEdit : public CWnd {
 public:
  int m_nSetText = 0;

 protected:
  LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

class TestDialog : public CDialog {
 public:
  explicit TestDialog(UINT nIDTemplate = IDD_TEST, CWnd* pParent = nullptr);

  // Exchanged with the controls.
  int m_nChoice = -1;  // the radio group opened by IDC_RADIO_A
  CString m_strText;   // the edit, at most 5 characters
  CSliderCtrl m_slider;
  CComboBox m_combo;
  CountingEdit m_edit;

  // What reached the handlers and the data map, in order.
  std::vector<std::string> m_log;
  // Run at the end of OnInitDialog, and inside every exchange after the data
  // map, when set.
  std::function<void(TestDialog&)> m_onInit;
  std::function<void(TestDialog&)> m_duringExchange;
  // Runs in the handler of WM_TEST_MESSAGE, with its wParam, after its log
  // entry, when set.
  std::function<void(TestDialog&, WPARAM)> m_onTestMessage;
  // How often the modal loop said it was about to wait (WM_KICKIDLE).
  int m_nKickIdle = 0;
  // What the handlers answer.
  LRESULT m_customDrawResult = 0;
  HCURSOR m_dragIcon = nullptr;

  HWND Item(int id) const { return ::GetDlgItem(m_hWnd, id); }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

  int OnCreate(LPCREATESTRUCTA lpCreateStruct);
  void OnDestroy();
  void OnSysCommand(UINT nID, LPARAM lParam);
  void OnPaint();
  HCURSOR OnQueryDragIcon();
  void OnClose();
  void OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar);
  UINT OnPowerBroadcast(UINT nPowerEvent, LPARAM nEventData);
  LRESULT OnTestMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnTestRegistered(WPARAM wParam, LPARAM lParam);
  LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
  void OnTestCommand();
  void OnCheckClicked();
  void OnComboSelChange();
  void OnEditChange();
  void OnSliderCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);

  void Log(const std::string& entry) { m_log.push_back(entry); }

  DECLARE_MESSAGE_MAP()
};

// The log without the entries that painting makes: the system paints when it
// finds the time, so the order of the other entries is what a test compares.
std::vector<std::string> WithoutPainting(const std::vector<std::string>& log);
