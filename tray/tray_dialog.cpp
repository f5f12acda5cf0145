#include "tray_dialog.h"

#include <cstring>

// The record is the complete ANSI one (up to hBalloonIcon): 508 bytes in the
// 32-bit program.
static_assert(sizeof(void*) != 4 || sizeof(NOTIFYICONDATAA) == 508, "NOTIFYICONDATAA is 508 bytes on 32-bit Windows");

const UINT CTrayDialog::WM_TASKBARCREATED = ::RegisterWindowMessageA("TaskbarCreated");

BEGIN_MESSAGE_MAP(CTrayDialog, CDialog)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SYSCOMMAND()
ON_MESSAGE(WM_TRAYNOTIFY, &CTrayDialog::OnTrayNotify)
ON_REGISTERED_MESSAGE(CTrayDialog::WM_TASKBARCREATED, &CTrayDialog::OnTaskbarCreated)
ON_WM_TIMER()
ON_MESSAGE(WM_KICKIDLE, &CTrayDialog::OnKickIdle)
ON_WM_ENTERIDLE()
ON_WM_ENABLE()
END_MESSAGE_MAP()

// The tray dialog never gives the framework a parent: a dialog that hides
// into the tray must not be owned (and hidden or disabled) by another window.
CTrayDialog::CTrayDialog(UINT nIDTemplate, CWnd*) : CDialog(nIDTemplate, nullptr) {
  std::memset(&m_nid, 0, sizeof m_nid);
  m_nid.cbSize = sizeof m_nid;
  m_nid.uID = kTrayIconId;
  m_nid.uFlags = NIF_MESSAGE;
  m_nid.uCallbackMessage = WM_TRAYNOTIFY;
}

CTrayDialog::~CTrayDialog() { m_trayMenu.DestroyMenu(); }

void CTrayDialog::SetTrayIcon(HICON icon) {
  if (!icon) return;
  m_nid.hIcon = icon;
  m_nid.uFlags |= NIF_ICON;
}

// A tip longer than the record's 127 characters is cut there.
void CTrayDialog::SetTrayTip(const char* text) {
  if (!text) return;
  size_t length = std::strlen(text);
  if (length > sizeof m_nid.szTip - 1) length = sizeof m_nid.szTip - 1;
  std::memcpy(m_nid.szTip, text, length);
  m_nid.szTip[length] = '\0';
  m_nid.uFlags |= NIF_TIP;
}

// A burst of changes (a key held down, a handler that sends twice, a script's
// requests) costs one shell call. The first change since the shell was last
// told posts an empty message: a change made while the loop waits inside
// GetMessage (a message sent from another thread or process, such as the
// power manager's) wakes it, so that it goes idle again.
void CTrayDialog::ModifyTrayIcon(HICON icon, const char* tip) {
  SetTrayIcon(icon);
  SetTrayTip(tip);
  if (!m_bInTray || TrayShowsRecord()) return;
  // A box over the window (the About box, a message) runs its own loop, and
  // a message box's does not say when it waits: the shell follows at once.
  if (BoxIsOpen()) {
    UpdateTrayIcon();
    return;
  }
  if (m_bTrayPending) return;
  m_bTrayPending = TRUE;
  PostMessage(WM_NULL, 0, 0);
}

// The shell's answer is not needed: an icon the shell has lost comes back
// from the record when the taskbar restarts. A change the shell refuses is
// tried again with the next change or add, not at every idle: a shell that
// is gone would get a call whenever the program waits.
void CTrayDialog::UpdateTrayIcon() {
  m_bTrayPending = FALSE;
  if (m_bInTray && !TrayShowsRecord()) TellShell(NIM_MODIFY);
}

// A call that hands the shell the record (NIM_ADD, NIM_MODIFY); once the
// shell takes it, it shows the icon and tip the record held. While the call
// waits on the shell, a message sent to the program may change the record:
// that change is due at the next idle.
BOOL CTrayDialog::TellShell(DWORD message) {
  HICON icon = m_nid.hIcon;
  char tip[sizeof m_nid.szTip];
  std::memcpy(tip, m_nid.szTip, sizeof tip);
  if (!Shell_NotifyIconA(message, &m_nid)) return FALSE;
  m_hShownIcon = icon;
  std::memcpy(m_szShownTip, tip, sizeof m_szShownTip);
  return TRUE;
}

bool CTrayDialog::TrayShowsRecord() const {
  return m_hShownIcon == m_nid.hIcon && std::strncmp(m_szShownTip, m_nid.szTip, sizeof m_szShownTip) == 0;
}

// The program is about to wait for input: in its own loop (WM_KICKIDLE), or
// in a popup menu's or a dialog's that the window owns (WM_ENTERIDLE). A
// box about to open over the window disables it first (WM_ENABLE).
LRESULT CTrayDialog::OnKickIdle(WPARAM, LPARAM) {
  if (m_bTrayPending) UpdateTrayIcon();
  return 0;
}

void CTrayDialog::OnEnterIdle(UINT nWhy, CWnd* pWho) {
  CDialog::OnEnterIdle(nWhy, pWho);
  if (m_bTrayPending) UpdateTrayIcon();
}

bool CTrayDialog::BoxIsOpen() const { return !IsWindowEnabled(); }

void CTrayDialog::OnEnable(BOOL bEnable) {
  CDialog::OnEnable(bEnable);
  if (!bEnable && m_bTrayPending) UpdateTrayIcon();
}

BOOL CTrayDialog::SetTrayMenu(UINT nIDMenu) {
  m_trayMenu.DestroyMenu();
  return m_trayMenu.LoadMenu(nIDMenu);
}

int CTrayDialog::OnCreate(LPCREATESTRUCTA lpCreateStruct) {
  if (CDialog::OnCreate(lpCreateStruct) == -1) return -1;
  m_nid.hWnd = m_hWnd;
  m_nid.uID = kTrayIconId;
  // The program runs elevated and the shell does not: without this, the
  // system would keep the shell's message from the window.
  ::ChangeWindowMessageFilterEx(m_hWnd, WM_TASKBARCREATED, MSGFLT_ALLOW, nullptr);
  return 0;
}

void CTrayDialog::OnDestroy() {
  StopRetryingTray();
  CDialog::OnDestroy();
  if (m_nid.hWnd && m_nid.uID != 0 && m_bInTray) {
    // A removal the shell refuses while the icon is still there is tried once
    // more: the icon of a window that is gone would stay in the tray until
    // the mouse passes over it.
    if (!Shell_NotifyIconA(NIM_DELETE, &m_nid) && Shell_NotifyIconA(NIM_MODIFY, &m_nid)) {
      Shell_NotifyIconA(NIM_DELETE, &m_nid);
    }
    m_bInTray = FALSE;
  }
}

// Minimise hides the window behind the tray icon instead. When the shell
// takes no icon, the window stays as it was; the next minimise tries again,
// and so does the retry.
void CTrayDialog::OnSysCommand(UINT nID, LPARAM lParam) {
  if (!m_bMinimizeToTray || (nID & 0xFFF0) != SC_MINIMIZE) {
    CDialog::OnSysCommand(nID, lParam);
    return;
  }
  if (m_bInTray) return;
  if (AddTrayIcon()) {
    EnterTray();
    return;
  }
  RetryTray();
}

// NIM_ADD; when the shell refuses it, NIM_MODIFY tells whether the icon is
// there all the same: a taskbar re-created for a new display scale keeps its
// icons and refuses a second add, and an add that timed out may have been
// made. Either way the shell shows the icon with the record's tip and image,
// the current ones: no change is left due.
BOOL CTrayDialog::AddTrayIcon() {
  m_bTrayPending = FALSE;
  if (TellShell(NIM_ADD)) return TRUE;
  return TellShell(NIM_MODIFY);
}

void CTrayDialog::EnterTray() {
  StopRetryingTray();
  m_bInTray = TRUE;
  ShowWindow(SW_HIDE);
}

// The taskbar may not be up yet: try again every few seconds for a minute,
// and whenever a new taskbar announces itself. A retry still in its minute
// keeps it.
void CTrayDialog::RetryTray() {
  if (m_bTrayRetry && !TrayRetryMinuteOver()) return;
  m_bTrayRetry = TRUE;
  m_dwTrayRetryUntil = ::GetTickCount() + kTrayRetryForMilliseconds;
  SetTimer(m_hWnd, kTrayRetryTimer, kTrayRetryMilliseconds, nullptr);
}

void CTrayDialog::StopRetryingTray() {
  if (!m_bTrayRetry) return;
  m_bTrayRetry = FALSE;
  KillTimer(m_hWnd, kTrayRetryTimer);
}

// After the minute only "TaskbarCreated" tries again.
void CTrayDialog::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kTrayRetryTimer) {
    CDialog::OnTimer(nIDEvent);
    return;
  }
  if (!m_bTrayRetry || m_bInTray) {
    StopRetryingTray();
    return;
  }
  if (AddTrayIcon()) {
    EnterTray();
    return;
  }
  if (TrayRetryMinuteOver()) KillTimer(m_hWnd, kTrayRetryTimer);
}

// The tick count wraps after 49.7 days: the signed difference stays right
// across the wrap.
bool CTrayDialog::TrayRetryMinuteOver() const { return static_cast<LONG>(::GetTickCount() - m_dwTrayRetryUntil) >= 0; }

// An icon that is gone (its taskbar went) needs no removing; one the shell
// refuses to remove stays, and so does the window, as after a double-click.
void CTrayDialog::ShowFromTray() {
  StopRetryingTray();
  if (m_bInTray) {
    if (!Shell_NotifyIconA(NIM_DELETE, &m_nid) && Shell_NotifyIconA(NIM_MODIFY, &m_nid)) return;
    m_bInTray = FALSE;
  }
  ShowWindow(SW_SHOW);
}

// A right-click on the icon makes the hidden window the foreground window
// (for the popup menu), and it stays so after the menu closes: keys the user
// types then would reach its focused control, and Enter or Escape would end
// it unseen. While the window is hidden, keys and the wheel go nowhere; the
// popup menu's own loop still takes its keys.
// A user who takes to the shown window (a key, a click, the wheel) keeps it:
// a move into the tray still being tried is given up.
BOOL CTrayDialog::PreTranslateMessage(MSG* pMsg) {
  UINT message = pMsg->message;
  bool keyboard = message >= WM_KEYFIRST && message <= WM_KEYLAST;
  bool wheel = message == WM_MOUSEWHEEL || message == WM_MOUSEHWHEEL;
  bool click = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
               message == WM_NCLBUTTONDOWN || message == WM_NCRBUTTONDOWN;
  if ((keyboard || wheel) && !IsWindowVisible()) return TRUE;
  if ((keyboard || wheel || click) && IsWindowVisible()) StopRetryingTray();
  return CDialog::PreTranslateMessage(pMsg);
}

// A new taskbar: after a restart it has none of the old one's icons, after a
// change of display scale it still has them. In the tray, the icon is added
// again (or kept); only when the taskbar takes no icon at all does the window
// come back, rather than stay hidden with nothing to bring it back, and the
// icon is tried again. Shown, a move into the tray still being tried is made
// now.
LRESULT CTrayDialog::OnTaskbarCreated(WPARAM, LPARAM) {
  if (m_bInTray) {
    if (AddTrayIcon()) return 0;
    m_bInTray = FALSE;
    ShowWindow(SW_SHOW);
    RetryTray();
    return 0;
  }
  if (m_bTrayRetry && AddTrayIcon()) EnterTray();
  return 0;
}

namespace {

struct TrayMouseEntry {
  LPARAM message;
  void (CTrayDialog::*operation)(POINT);
};

constexpr TrayMouseEntry kTrayMouse[] = {
    {WM_CONTEXTMENU, &CTrayDialog::OnTrayRButtonDown}, {WM_MOUSEMOVE, &CTrayDialog::OnTrayMouseMove},
    {WM_LBUTTONDOWN, &CTrayDialog::OnTrayLButtonDown}, {WM_LBUTTONDBLCLK, &CTrayDialog::OnTrayLButtonDblClk},
    {WM_RBUTTONDOWN, &CTrayDialog::OnTrayRButtonDown}, {WM_RBUTTONDBLCLK, &CTrayDialog::OnTrayRButtonDblClk},
};

}  // namespace

// The shell's callback: wParam is the icon id, lParam the mouse message.
LRESULT CTrayDialog::OnTrayNotify(WPARAM wParam, LPARAM lParam) {
  UpdateData(TRUE);
  if (wParam != kTrayIconId) return 0;
  for (const TrayMouseEntry& entry : kTrayMouse) {
    if (entry.message != lParam) continue;
    POINT pt{0, 0};
    if (!GetCursorPos(&pt)) pt = POINT{0, 0};
    (this->*entry.operation)(pt);
    break;
  }
  return 1;
}

void CTrayDialog::OnTrayLButtonDown(POINT) {}
void CTrayDialog::OnTrayRButtonDblClk(POINT) {}
void CTrayDialog::OnTrayMouseMove(POINT) {}

void CTrayDialog::OnTrayLButtonDblClk(POINT) {
  if (!m_bMinimizeToTray || !m_bInTray) return;
  if (!Shell_NotifyIconA(NIM_DELETE, &m_nid)) return;
  m_bInTray = FALSE;
  ShowWindow(SW_SHOW);
}

// Without a loaded menu, or one without a first popup, there is nothing to
// show and nothing happens.
void CTrayDialog::OnTrayRButtonDown(POINT pt) {
  CMenu* popup = m_trayMenu.GetSubMenu(0);
  if (!popup) return;
  // The foreground window and the WM_NULL afterwards let the menu close when
  // the user clicks elsewhere.
  SetForegroundWindow();
  popup->TrackPopupMenu(TPM_RIGHTBUTTON, pt.x, pt.y, this);
  PostMessage(WM_NULL, 0, 0);
}
