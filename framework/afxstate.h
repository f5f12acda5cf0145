// The framework's per-thread state. The program has one user-interface thread,
// so there is one of it.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <vector>

class CWnd;
class CMenu;
class CWinApp;

struct AfxState {
  CWinApp* app = nullptr;
  HINSTANCE resourceHandle = nullptr;

  // The message being handled now, for CWnd::Default.
  MSG lastMessage{};

  // Window creation.
  CWnd* wndInit = nullptr;
  HHOOK cbtHook = nullptr;

  // Data exchange.
  HWND lockoutNotifyWindow = nullptr;

  // Handlers: how many window procedures of the framework run on the
  // thread's stack, and the messages to post once none does.
  int handlerDepth = 0;
  std::vector<MSG> betweenHandlers;

  // Handle-to-object maps.
  std::map<HWND, CWnd*> permanentWindows;
  std::map<HWND, std::unique_ptr<CWnd>> temporaryWindows;
  std::map<HMENU, std::unique_ptr<CMenu>> temporaryMenus;
};

AfxState& AfxGetState();
