// A tray dialog on the About box's template that writes what reaches it into a
// log: the five tray operations with their points, the data exchange from the
// controls, WM_COMMAND and WM_NULL, and the system commands that get to the
// default processing. Every operation still runs the base's body.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tray_dialog.h"

class TrayTestDialog : public CTrayDialog {
 public:
  TrayTestDialog();

  using CTrayDialog::m_bInTray;
  using CTrayDialog::m_bMinimizeToTray;
  using CTrayDialog::m_nid;
  using CTrayDialog::m_trayMenu;

  std::vector<std::string> m_log;
  // The exchange from the controls fails validation.
  bool m_failExchange = false;
  // Runs at the end of OnInitDialog, where a derived dialog configures the tray.
  std::function<void(TrayTestDialog&)> m_onInit;
  // Runs for every WM_COMMAND, with its id, after its log entry.
  std::function<void(TrayTestDialog&, UINT)> m_onCommand;

  void OnTrayLButtonDown(POINT pt) override;
  void OnTrayLButtonDblClk(POINT pt) override;
  void OnTrayRButtonDown(POINT pt) override;
  void OnTrayRButtonDblClk(POINT pt) override;
  void OnTrayMouseMove(POINT pt) override;

  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  void Log(const char* operation, POINT pt);
};

// Log entries.
std::string Operation(const char* name, int x, int y);  // "OnTrayMouseMove 10,20"
std::string Command(UINT id);                           // "WM_COMMAND 32780"
std::string DefaultSysCommand(UINT nID);                // "default WM_SYSCOMMAND 0xF030"
extern const char kExchange[];                          // the exchange from the controls
extern const char kNull[];                              // WM_NULL
