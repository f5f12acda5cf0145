/*
 * Ties window handles to CWnd objects and carries each message from Windows to a member handler.
 * AfxWndProc finds the object in the permanent map and calls WindowProc, which tries OnWndMsg and
 * falls back to DefWindowProc when no handler took the message. SubclassWindow puts a window on
 * this path, either directly or from the creation hook, and WM_NCDESTROY takes it off again. The
 * maps, the message being handled, the handler depth and the lockout window are shared through
 * AfxState.
 */
#include "wnd.h"

#include <vector>

#include "afxstate.h"
#include "menu.h"
#include "winapp.h"

// ---- CWnd: maps and attachment

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::~CWnd() {
  AfxState& state = AfxGetState();
  // Temporary objects hold a handle but are not in the permanent map, so they skip this. The count
  // comes first because operator[] would add an empty entry for an unknown handle.
  if (m_hWnd && state.permanentWindows.count(m_hWnd) && state.permanentWindows[m_hWnd] == this) {
    // The object goes before its window: the window keeps running on its own
    // procedure.
    if (m_pfnSuper) UnsubclassWindow();
    // After UnsubclassWindow this finds m_hWnd null already and does nothing; it matters for an
    // object that was only attached.
    Detach();
  }
  if (state.app && state.app->m_pMainWnd == this) state.app->m_pMainWnd = nullptr;
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
  auto& map = AfxGetState().permanentWindows;
  auto it = map.find(hWnd);
  return it == map.end() ? nullptr : it->second;
}

CWnd* CWnd::FromHandle(HWND hWnd) {
  if (!hWnd) return nullptr;
  if (CWnd* permanent = FromHandlePermanent(hWnd)) return permanent;
  // operator[] makes an empty slot on the first call for a handle; later calls return the same
  // object until AfxDeleteTempMap runs, so callers must not keep the pointer beyond that.
  auto& temporary = AfxGetState().temporaryWindows[hWnd];
  if (!temporary) {
    temporary = std::make_unique<CWnd>();
    temporary->m_hWnd = hWnd;
  }
  return temporary.get();
}

void AfxDeleteTempMap() {
  AfxState& state = AfxGetState();
  // With the handle cleared, the destructor has nothing to detach, and the window itself lives on.
  for (auto& entry : state.temporaryWindows) entry.second->m_hWnd = nullptr;
  state.temporaryWindows.clear();
  for (auto& entry : state.temporaryMenus) entry.second->Detach();
  state.temporaryMenus.clear();
}

BOOL CWnd::Attach(HWND hWndNew) {
  // An object holds one handle at a time: a second Attach fails until Detach has run.
  if (!hWndNew || m_hWnd) return FALSE;
  m_hWnd = hWndNew;
  AfxGetState().permanentWindows[hWndNew] = this;
  return TRUE;
}

HWND CWnd::Detach() {
  HWND hWnd = m_hWnd;
  if (hWnd) AfxGetState().permanentWindows.erase(hWnd);
  m_hWnd = nullptr;
  return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
  // Attached before the procedure is swapped, because AfxWndProc looks the object up by handle and
  // would send messages for an unknown one straight to DefWindowProcA.
  if (!Attach(hWnd)) return FALSE;
  m_pfnSuper = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc)));
  return TRUE;
}

HWND CWnd::UnsubclassWindow() {
  // The old procedure goes back while m_hWnd is still set; Detach clears it and returns it.
  if (m_pfnSuper) SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  m_pfnSuper = nullptr;
  return Detach();
}

// ---- CWnd: window operations

void CWnd::SetWindowText(const char* text) { ::SetWindowTextA(m_hWnd, text); }

int CWnd::GetWindowText(CString& text) const {
  int length = ::GetWindowTextLengthA(m_hWnd);
  std::vector<char> buffer(static_cast<size_t>(length) + 1);
  // The length asked for beforehand may be larger than the text, so the string is cut to the count
  // really copied. The extra character is for the terminating null.
  int copied = ::GetWindowTextA(m_hWnd, buffer.data(), length + 1);
  text = std::string(buffer.data(), static_cast<size_t>(copied));
  return copied;
}

int CWnd::GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::PostMessageA(m_hWnd, message, wParam, lParam);
}
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::SendMessageA(m_hWnd, message, wParam, lParam);
}
CMenu* CWnd::GetSystemMenu(BOOL bRevert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert)); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

// ---- CWnd: message routing

LRESULT CWnd::Default() {
  // AfxWndProc stored this message before calling the handler, so the default processing gets the
  // original parameters whatever the handler did with its own.
  const MSG& msg = AfxGetState().lastMessage;
  return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A subclassed window, such as a button, keeps its own behaviour through the procedure it had
  // before.
  if (m_pfnSuper) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_COMMAND) {
    // FALSE from here makes WindowProc run the default processing, so a command without a handler
    // still reaches the window's former procedure.
    if (!OnCommand(wParam, lParam)) return FALSE;
    *pResult = 0;
    return TRUE;
  }
  if (message == WM_NOTIFY) return OnNotify(wParam, lParam, pResult);
  const AFX_MSGMAP_ENTRY* entry = AfxFindMessageEntry(GetMessageMap(), message, 0, 0);
  if (!entry) return FALSE;
  return entry->pfnDispatch(this, wParam, lParam, pResult) ? TRUE : FALSE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(wParam);
  int code = HIWORD(wParam);
  HWND control = reinterpret_cast<HWND>(lParam);
  // Without a control the high word is 0 for a menu and 1 for an accelerator. Both become
  // CN_COMMAND, so one map entry serves both: wParam 0x00010064 with a null lParam is command 100.
  if (control) {
    // A control's notification: ignored while an exchange runs.
    if (AfxGetState().lockoutNotifyWindow == m_hWnd) return TRUE;
  } else {
    code = CN_COMMAND;  // a menu command
  }
  return OnCmdMsg(id, code);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (!header) return FALSE;
  if (AfxGetState().lockoutNotifyWindow == m_hWnd) {
    *pResult = 0;
    return TRUE;
  }
  // Notifications are told apart by code and control ID together, so two controls sending the same
  // code can have different handlers.
  const AFX_MSGMAP_ENTRY* entry =
      AfxFindMessageEntry(GetMessageMap(), WM_NOTIFY, header->code, static_cast<UINT>(header->idFrom));
  if (!entry) return FALSE;
  return entry->pfnDispatch(this, 0, lParam, pResult) ? TRUE : FALSE;
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// These handlers ignore their arguments, since Default takes the message from AfxState. They are
// meaningful only while AfxWndProc is handling that message.
int CWnd::OnCreate(LPCREATESTRUCTA) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnPaint() { Default(); }
HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }
void CWnd::OnClose() { Default(); }
UINT CWnd::OnPowerBroadcast(UINT, LPARAM) { return static_cast<UINT>(Default()); }
BOOL CWnd::OnCopyData(CWnd*, COPYDATASTRUCT*) { return static_cast<BOOL>(Default()); }

void CWnd::OnHScroll(UINT, UINT, CWnd*) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnEnterIdle(UINT, CWnd*) { Default(); }
void CWnd::OnSettingChange(UINT, LPCSTR) { Default(); }

namespace {

// Counts a handler from its start to its end; the last to end posts what
// waited for all of them to be over.
class HandlerScope {
 public:
  HandlerScope() { ++AfxGetState().handlerDepth; }
  ~HandlerScope() {
    AfxState& state = AfxGetState();
    // Only the outermost handler goes on: when a message at depth 2 ends inside a handler at depth
    // 1, the depth falls to 1 and the list keeps waiting.
    if (--state.handlerDepth != 0 || state.betweenHandlers.empty()) return;
    std::vector<MSG> waiting = std::move(state.betweenHandlers);
    state.betweenHandlers.clear();
    for (const MSG& msg : waiting) ::PostMessageA(msg.hwnd, msg.message, msg.wParam, msg.lParam);
  }
  HandlerScope(const HandlerScope&) = delete;
  HandlerScope& operator=(const HandlerScope&) = delete;
};

}  // namespace

int AfxGetHandlerDepth() { return AfxGetState().handlerDepth; }

void AfxPostBetweenHandlers(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  AfxState& state = AfxGetState();
  if (state.handlerDepth == 0) {
    ::PostMessageA(hWnd, message, wParam, lParam);
    return;
  }
  state.betweenHandlers.push_back(MSG{hWnd, message, wParam, lParam, 0, {}});
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
  if (!wnd) return ::DefWindowProcA(hWnd, message, wParam, lParam);
  HandlerScope handler;
  AfxState& state = AfxGetState();
  // A handler can cause further messages before it returns, and each overwrites lastMessage.
  // Putting the saved one back lets the outer handler still call Default for its own message.
  MSG saved = state.lastMessage;
  state.lastMessage = MSG{hWnd, message, wParam, lParam, 0, {}};
  LRESULT result = wnd->WindowProc(message, wParam, lParam);
  // The map is asked again because a handler may have detached or destroyed the object meanwhile;
  // then `wnd` is compared only as an address and not used.
  if (message == WM_NCDESTROY && CWnd::FromHandlePermanent(hWnd) == wnd) {
    // The window's last message: the object lets go of it.
    if (wnd->m_pfnSuper) SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(wnd->m_pfnSuper));
    wnd->m_pfnSuper = nullptr;
    wnd->Detach();
    if (state.app && state.app->m_pMainWnd == wnd) state.app->m_pMainWnd = nullptr;
    // Comes last because an override may delete the object; `wnd` is not used after it.
    wnd->PostNcDestroy();
  }
  AfxGetState().lastMessage = saved;
  return result;
}

// ---- the creation hook

LRESULT CALLBACK AfxCbtFilterHook(int code, WPARAM wParam, LPARAM lParam) {
  AfxState& state = AfxGetState();
  if (code == HCBT_CREATEWND && state.wndInit) {
    CWnd* wnd = state.wndInit;
    // Cleared before attaching, so only the first window created takes the object; child windows
    // made during its creation find nothing waiting.
    state.wndInit = nullptr;
    wnd->SubclassWindow(reinterpret_cast<HWND>(wParam));
  }
  return CallNextHookEx(state.cbtHook, code, wParam, lParam);
}

void AfxHookWindowCreate(CWnd* pWnd) {
  AfxState& state = AfxGetState();
  // The hook covers this thread only and is reused if it is already set, so a window must be
  // created on the thread that calls this.
  if (!state.cbtHook) state.cbtHook = SetWindowsHookExA(WH_CBT, AfxCbtFilterHook, nullptr, GetCurrentThreadId());
  state.wndInit = pWnd;
}

bool AfxUnhookWindowCreate() {
  AfxState& state = AfxGetState();
  if (state.cbtHook) {
    UnhookWindowsHookEx(state.cbtHook);
    state.cbtHook = nullptr;
  }
  // The hook empties wndInit when it takes the object, so a pointer still there means that no
  // window was created for it.
  bool hooked = state.wndInit == nullptr;
  state.wndInit = nullptr;
  return hooked;
}

HWND AfxGetLockoutNotifyWindow() { return AfxGetState().lockoutNotifyWindow; }
void AfxSetLockoutNotifyWindow(HWND hWnd) { AfxGetState().lockoutNotifyWindow = hWnd; }
