// The application object and the process entry.
#pragma once

#include <windows.h>

#include <string>

#include "wnd.h"

class CWinApp : public CCmdTarget {
 public:
  explicit CWinApp(const char* lpszAppName = nullptr);
  ~CWinApp() override;

  // Runs the program. The framework has no message loop of its own: a
  // program runs its dialog modally in here, and the process ends when this
  // returns. FALSE also destroys a main window that is left.
  virtual BOOL InitInstance() { return TRUE; }
  // The process's exit code.
  virtual int ExitInstance() { return 0; }

  CWnd* m_pMainWnd = nullptr;
  const char* m_pszAppName = nullptr;

  // The ID_HELP command; this program has no help file.
  void OnHelp() {}

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override;

 private:
  std::string m_appName;
  friend int AfxWinMain(HINSTANCE, HINSTANCE, LPSTR, int);
};

class CWinAppEx : public CWinApp {
 public:
  explicit CWinAppEx(BOOL bResourceSmartUpdate = FALSE) : m_bResourceSmartUpdate(bResourceSmartUpdate) {}
  BOOL m_bResourceSmartUpdate;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetResourceHandle();
// Lets dialogs host ActiveX controls; the program's dialogs have none, so
// there is nothing to enable.
void AfxEnableControlContainer();
// Offers a message to the windows it is for (the target and its parents)
// before it is dispatched; true when one of them handled it.
BOOL AfxPreTranslateMessage(MSG* pMsg);

// The framework's message box, owned by the main window and captioned with
// the program's name.
int AfxMessageBox(const char* lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);

// The process entry: WinMain on Windows; tests call it on the host.
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
