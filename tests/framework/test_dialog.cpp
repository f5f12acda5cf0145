/*
 * Logs each routed message and each data exchange of a modal dialog, so that a test can compare
 * the order of events with a list of strings. The message map leads to handlers that write an
 * entry and then answer with a fixed value, a value the test has set, or the base class's
 * processing. Opening the dialog runs the exchange from inside the base's OnInitDialog, which
 * binds the control members that later code uses. Optional callbacks let a test act at fixed
 * points of that path.
 */
#include "test_dialog.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CountingEdit, CWnd)
ON_MESSAGE(WM_SETTEXT, &CountingEdit::OnSetText)
END_MESSAGE_MAP()

LRESULT CountingEdit::OnSetText(WPARAM, LPARAM) {
  // Default() passes the current message on to the edit's own procedure; without it the text would
  // be counted but not stored.
  ++m_nSetText;
  return Default();
}

const UINT WM_TEST_REGISTERED = ::RegisterWindowMessageA("R412 framework test: registered");

BEGIN_MESSAGE_MAP(TestDialog, CDialog)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_WM_CLOSE()
ON_WM_HSCROLL()
ON_WM_POWERBROADCAST()
ON_MESSAGE(WM_TEST_MESSAGE, &TestDialog::OnTestMessage)
ON_REGISTERED_MESSAGE(WM_TEST_REGISTERED, &TestDialog::OnTestRegistered)
ON_MESSAGE(WM_KICKIDLE, &TestDialog::OnKickIdle)
ON_COMMAND(ID_TEST_FIRST, &TestDialog::OnTestCommand)
ON_BN_CLICKED(IDC_CHECK, &TestDialog::OnCheckClicked)
ON_CBN_SELCHANGE(IDC_COMBO, &TestDialog::OnComboSelChange)
ON_EN_CHANGE(IDC_EDIT, &TestDialog::OnEditChange)
ON_NOTIFY(NM_CUSTOMDRAW, IDC_SLIDER, &TestDialog::OnSliderCustomDraw)
END_MESSAGE_MAP()

TestDialog::TestDialog(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent) {}

BOOL TestDialog::OnInitDialog() {
  Log("OnInitDialog");
  CDialog::OnInitDialog();
  // The combo box is bound by the exchange the base ran.
  m_combo.AddString("zero");
  m_combo.AddString("one");
  m_combo.AddString("two");
  if (m_onInit) m_onInit(*this);
  Log("OnInitDialog end");
  // TRUE lets the system give the focus to the first control that can take it.
  return TRUE;
}

void TestDialog::DoDataExchange(CDataExchange* pDX) {
  Log(pDX->m_bSaveAndValidate ? "exchange from the controls" : "exchange to the controls");
  DDX_Radio(pDX, IDC_RADIO_A, m_nChoice);
  DDX_Control(pDX, IDC_SLIDER, m_slider);
  DDX_Control(pDX, IDC_COMBO, m_combo);
  // The edit is bound before DDX_Text, so the first text written by the exchange already passes
  // through CountingEdit.
  DDX_Control(pDX, IDC_EDIT, m_edit);
  DDX_Text(pDX, IDC_EDIT, m_strText);
  // The check follows the DDX_Text of the same control. A text of 6 characters is therefore
  // already in m_strText when it is refused.
  DDV_MaxChars(pDX, m_strText, 5);
  if (m_duringExchange) m_duringExchange(*this);
}

int TestDialog::OnCreate(LPCREATESTRUCTA lpCreateStruct) {
  // The creation hook has attached the window before its first message.
  Log(CWnd::FromHandlePermanent(m_hWnd) == this ? "OnCreate" : "OnCreate, window not attached");
  return CDialog::OnCreate(lpCreateStruct);
}

void TestDialog::OnDestroy() {
  Log("OnDestroy");
  CDialog::OnDestroy();
}

void TestDialog::OnSysCommand(UINT nID, LPARAM lParam) {
  Log("OnSysCommand " + std::to_string(nID) + " " + std::to_string(lParam));
  CDialog::OnSysCommand(nID, lParam);
}

void TestDialog::OnPaint() {
  // The constructor calls BeginPaint, which validates the update region; without it WM_PAINT would
  // keep coming back.
  CPaintDC dc(this);
  Log("OnPaint");
}

HCURSOR TestDialog::OnQueryDragIcon() {
  Log("OnQueryDragIcon");
  return m_dragIcon;
}

// The base is not called, so WM_CLOSE leaves the dialog open.
void TestDialog::OnClose() { Log("OnClose"); }

void TestDialog::OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar) {
  int source = pScrollBar ? ::GetDlgCtrlID(pScrollBar->m_hWnd) : 0;
  Log("OnHScroll " + std::to_string(nSBCode) + " " + std::to_string(nPos) + " from " + std::to_string(source));
}

UINT TestDialog::OnPowerBroadcast(UINT nPowerEvent, LPARAM nEventData) {
  Log("OnPowerBroadcast " + std::to_string(nPowerEvent) + " " + std::to_string(nEventData));
  return TRUE;
}

LRESULT TestDialog::OnTestMessage(WPARAM wParam, LPARAM lParam) {
  Log("OnTestMessage " + std::to_string(wParam) + " " + std::to_string(lParam));
  if (m_onTestMessage) m_onTestMessage(*this, wParam);
  return static_cast<LRESULT>(wParam) + lParam;
}

LRESULT TestDialog::OnKickIdle(WPARAM, LPARAM) {
  // Idle turns are counted and not logged, so an expected log does not depend on how often the
  // loop ran dry.
  ++m_nKickIdle;
  return 0;
}

LRESULT TestDialog::OnTestRegistered(WPARAM wParam, LPARAM lParam) {
  Log("OnTestRegistered " + std::to_string(wParam) + " " + std::to_string(lParam));
  return 9;
}

void TestDialog::OnTestCommand() { Log("OnTestCommand"); }

void TestDialog::OnCheckClicked() {
  Log("OnCheckClicked " + std::to_string(::SendMessageA(Item(IDC_CHECK), BM_GETCHECK, 0, 0)));
}

void TestDialog::OnComboSelChange() { Log("OnComboSelChange " + std::to_string(m_combo.GetCurSel())); }

void TestDialog::OnEditChange() {
  CString text;
  // Read from the control, because m_strText changes only in an exchange.
  GetDlgItem(IDC_EDIT)->GetWindowText(text);
  Log("OnEditChange " + text.str());
}

void TestDialog::OnSliderCustomDraw(NMHDR* pNMHDR, LRESULT* pResult) {
  Log("OnSliderCustomDraw " + std::to_string(reinterpret_cast<NMCUSTOMDRAW*>(pNMHDR)->dwDrawStage));
  *pResult = m_customDrawResult;
}

std::vector<std::string> WithoutPainting(const std::vector<std::string>& log) {
  std::vector<std::string> kept;
  std::copy_if(log.begin(), log.end(), std::back_inserter(kept), [](const std::string& entry) {
    // The custom draw entry ends with a draw stage, so it is matched by its beginning: rfind with
    // position 0 tests only the start of the string.
    return entry != "OnPaint" && entry.rfind("OnSliderCustomDraw", 0) != 0;
  });
  return kept;
}
