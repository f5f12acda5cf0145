/*
 * Runs the process around one application object. The CWinApp constructor enters the object in the
 * shared AfxState and AfxWinMain takes it from there, so the object must exist before the entry
 * runs; without one the exit code is -1. The main window, the resource module and the message box
 * caption are looked up through the same state.
 */
#include "winapp.h"

#include "afxres.h"
#include "afxstate.h"

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CWinApp::CWinApp(const char* lpszAppName) {
  AfxGetState().app = this;
  if (lpszAppName) {
    m_appName = lpszAppName;
    m_pszAppName = m_appName.c_str();
  }
}

CWinApp::~CWinApp() {
  if (AfxGetState().app == this) AfxGetState().app = nullptr;
}

CWinApp* AfxGetApp() { return AfxGetState().app; }

CWnd* AfxGetMainWnd() {
  CWinApp* app = AfxGetApp();
  return app ? app->m_pMainWnd : nullptr;
}

HINSTANCE AfxGetResourceHandle() {
  AfxState& state = AfxGetState();
  return state.resourceHandle ? state.resourceHandle : ::GetModuleHandleA(nullptr);
}

void AfxEnableControlContainer() {}

// The box belongs to the window the user last worked in: the main window, or
// a dialog open over it.
int AfxMessageBox(const char* lpszText, UINT nType, UINT) {
  CWnd* main = AfxGetMainWnd();
  HWND owner = main && ::IsWindow(main->m_hWnd) ? ::GetLastActivePopup(main->m_hWnd) : nullptr;
  CWinApp* app = AfxGetApp();
  return ::MessageBoxA(owner, lpszText, app ? app->m_pszAppName : nullptr, nType);
}

BOOL AfxPreTranslateMessage(MSG* pMsg) {
  for (HWND hwnd = pMsg->hwnd; hwnd; hwnd = ::GetParent(hwnd)) {
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    if (wnd && wnd->PreTranslateMessage(pMsg)) return TRUE;
    // The walk ends at the first window that is not a child: for a popup GetParent gives the
    // owner, which is thus not offered the message.
    if (!(::GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD)) break;
  }
  return FALSE;
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
  AfxState& state = AfxGetState();
  CWinApp* app = state.app;
  if (!app) return -1;
  state.resourceHandle = hInstance;
  if (!app->m_pszAppName) {
    // The program's name is its file name without folder and extension.
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(hInstance, path, MAX_PATH);
    std::string name = path;
    // C:\Tools\demo.exe gives demo.exe, then demo. Without a separator npos + 1 is 0 and the whole
    // text stays; without a dot rfind gives npos and nothing is cut.
    name = name.substr(name.find_last_of("\\/") + 1);
    app->m_appName = name.substr(0, name.rfind('.'));
    app->m_pszAppName = app->m_appName.c_str();
  }
  if (!app->InitInstance() && app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
  int code = app->ExitInstance();
  AfxDeleteTempMap();
  return code;
}
