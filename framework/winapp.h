// The application object and the process entry.
#pragma once

#include <windows.h>

#include <string>

#include "wnd.h"

class CWinApp : public CCmdTarget {
 public:
  explicit CWinApp(const char* lpszAppName = nullptr);
  ~CWinApp() override;

  // Runs the program; returning FALSE ends the process without a message loop.
  virtual BOOL InitInstance() { return TRUE; }
  // The message loop, when InitInstance returned TRUE.
  virtual int Run();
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
// Lets dialogs host ActiveX controls; the program's dialogs have none, so it
// only records that containment is enabled.
void AfxEnableControlContainer();
bool AfxControlContainerEnabled();
// Offers a message to the windows it is for (the target and its parents)
// before it is dispatched; true when one of them handled it.
BOOL AfxPreTranslateMessage(MSG* pMsg);

// The process entry: WinMain on Windows; tests call it on the host.
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
