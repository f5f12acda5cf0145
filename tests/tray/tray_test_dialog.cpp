/*
 * Records entries in m_log in the order things arrive. The tray overrides, WindowProc and
 * DefWindowProc log before they call the base, so an entry precedes those of whatever the base
 * sets off in turn. Operation, Command and DefaultSysCommand build the text of the entries.
 */
#include "tray_test_dialog.h"

#include <cstdio>

#include <ddx.h>

#include "resource.h"

const char kExchange[] = "exchange from the controls";
const char kNull[] = "WM_NULL";

std::string Operation(const char* name, int x, int y) {
  return std::string(name) + " " + std::to_string(x) + "," + std::to_string(y);
}

std::string Command(UINT id) { return "WM_COMMAND " + std::to_string(id); }

std::string DefaultSysCommand(UINT nID) {
  char text[40];
  // Pads to at least four digits; even eight digits make 32 characters, which fit with the
  // terminator.
  std::snprintf(text, sizeof text, "default WM_SYSCOMMAND 0x%04X", nID);
  return text;
}

TrayTestDialog::TrayTestDialog() : CTrayDialog(IDD_ABOUTBOX) {}

void TrayTestDialog::Log(const char* operation, POINT pt) { m_log.push_back(Operation(operation, pt.x, pt.y)); }

void TrayTestDialog::OnTrayLButtonDown(POINT pt) {
  Log("OnTrayLButtonDown", pt);
  CTrayDialog::OnTrayLButtonDown(pt);
}

void TrayTestDialog::OnTrayLButtonDblClk(POINT pt) {
  Log("OnTrayLButtonDblClk", pt);
  CTrayDialog::OnTrayLButtonDblClk(pt);
}

void TrayTestDialog::OnTrayRButtonDown(POINT pt) {
  Log("OnTrayRButtonDown", pt);
  CTrayDialog::OnTrayRButtonDown(pt);
}

void TrayTestDialog::OnTrayRButtonDblClk(POINT pt) {
  Log("OnTrayRButtonDblClk", pt);
  CTrayDialog::OnTrayRButtonDblClk(pt);
}

void TrayTestDialog::OnTrayMouseMove(POINT pt) {
  Log("OnTrayMouseMove", pt);
  CTrayDialog::OnTrayMouseMove(pt);
}

BOOL TrayTestDialog::OnInitDialog() {
  BOOL result = CTrayDialog::OnInitDialog();
  // An empty std::function throws when called, hence the test here and in WindowProc.
  if (m_onInit) m_onInit(*this);
  return result;
}

LRESULT TrayTestDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    // The high word carries a notification code, so 0x0001800C logs as 32780. The callback runs
    // before the base sees the command.
    m_log.push_back(Command(LOWORD(wParam)));
    if (m_onCommand) m_onCommand(*this, LOWORD(wParam));
  }
  if (message == WM_NULL) m_log.push_back(kNull);
  return CTrayDialog::WindowProc(message, wParam, lParam);
}

LRESULT TrayTestDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SYSCOMMAND) m_log.push_back(DefaultSysCommand(static_cast<UINT>(wParam)));
  return CTrayDialog::DefWindowProc(message, wParam, lParam);
}

void TrayTestDialog::DoDataExchange(CDataExchange* pDX) {
  if (!pDX->m_bSaveAndValidate) return;
  m_log.push_back(kExchange);
  // Fail throws, so the entry has to be logged first.
  if (m_failExchange) pDX->Fail();
}
