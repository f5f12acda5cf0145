// A dialog that lives in the notification area: the minimise command hides it
// behind a tray icon, a double-click on the icon brings it back, a right-click
// opens the tray menu, and the icon's mouse events reach five overridable
// operations. While it is hidden it takes no keys; when the shell restarts,
// it puts its icon back. A move into the tray that the shell refuses (no
// taskbar yet, early in a logon) is tried again until the taskbar takes the
// icon, unless the user takes to the window meanwhile. Changes of the icon
// and the tip reach the shell once the program is about to wait for input.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <dialog.h>
#include <menu.h>

// The shell's callback message for the tray icon. Its number is also
// DM_SETDEFID's, the dialog message that sets the default push button. That
// is safe here: nothing in the program sends DM_SETDEFID, and one sent from
// outside would reach OnTrayNotify, which acts only on a mouse message for
// the icon's id; the default button stays as it was.
constexpr UINT WM_TRAYNOTIFY = WM_USER + 1;
// The one icon a tray dialog shows.
constexpr UINT kTrayIconId = 1;

class CTrayDialog : public CDialog {
 public:
  explicit CTrayDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  ~CTrayDialog() override;

  // Configuration, for the derived dialog's OnInitDialog, before the icon is
  // first shown.
  void SetTrayIcon(HICON icon);
  void SetTrayTip(const char* text);
  BOOL SetTrayMenu(UINT nIDMenu);
  // Changes the icon and the tip the tray shows, at any time. The record,
  // which the next add takes, changes at once. While the icon is in the tray
  // the shell's icon follows (NIM_MODIFY) when the program is about to wait
  // for input: once for any number of changes before that, and not at all
  // when the shell shows them already. A null icon or tip leaves that part as
  // it was.
  void ModifyTrayIcon(HICON icon, const char* tip);

  virtual void OnTrayLButtonDown(POINT pt);
  virtual void OnTrayLButtonDblClk(POINT pt);
  virtual void OnTrayRButtonDown(POINT pt);
  virtual void OnTrayRButtonDblClk(POINT pt);
  virtual void OnTrayMouseMove(POINT pt);

  BOOL PreTranslateMessage(MSG* pMsg) override;

  // Brings the window back from the tray as a double-click on the icon does,
  // but for a request that does not come from the icon (another start of the
  // program): the window shows also when the icon is already gone.
  void ShowFromTray();

  // The shell's message to every top-level window once a new taskbar has
  // started (after Explorer crashed or restarted): the old one's icons are gone.
  static const UINT WM_TASKBARCREATED;

  // A refused move into the tray is tried again this often for a minute,
  // and on every "TaskbarCreated" until it succeeds or the user takes to the
  // window.
  static constexpr UINT kTrayRetryMilliseconds = 3000;
  static constexpr DWORD kTrayRetryForMilliseconds = 60000;
  static constexpr UINT_PTR kTrayRetryTimer = 0x7A1;

 protected:
  BOOL m_bMinimizeToTray = TRUE;
  BOOL m_bInTray = FALSE;
  NOTIFYICONDATAA m_nid;
  CMenu m_trayMenu;

  // A box of the program (the About box, a message) is open over the
  // window: each disables the window while it is open.
  bool BoxIsOpen() const;

  int OnCreate(LPCREATESTRUCTA lpCreateStruct);
  void OnDestroy();
  void OnSysCommand(UINT nID, LPARAM lParam);
  LRESULT OnTrayNotify(WPARAM wParam, LPARAM lParam);
  LRESULT OnTaskbarCreated(WPARAM wParam, LPARAM lParam);
  void OnTimer(UINT_PTR nIDEvent);
  LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
  void OnEnterIdle(UINT nWhy, CWnd* pWho);
  void OnEnable(BOOL bEnable);

  DECLARE_MESSAGE_MAP()

 private:
  BOOL AddTrayIcon();
  BOOL TellShell(DWORD message);
  void UpdateTrayIcon();
  bool TrayShowsRecord() const;
  void EnterTray();
  void RetryTray();
  void StopRetryingTray();
  bool TrayRetryMinuteOver() const;

  BOOL m_bTrayRetry = FALSE;     // a refused move into the tray is tried again
  DWORD m_dwTrayRetryUntil = 0;  // the timer's minute ends (GetTickCount)
  // What the shell was last given of the record (by an add or a change that
  // it took), and whether a change of the record is due at the next idle.
  HICON m_hShownIcon = nullptr;
  char m_szShownTip[sizeof m_nid.szTip] = "";
  BOOL m_bTrayPending = FALSE;
};
