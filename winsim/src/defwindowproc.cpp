// DefWindowProcA: the default processing of the messages the program meets.
#include <cstring>
#include <string>

#include "desktop.h"
#include "menus.h"
#include "window_manager.h"
#include "winsim/environment.h"

using namespace winsim;

extern "C" {

// Answers the messages a window procedure passes on: it looks up the window's record once, then
// reads that record or changes it in place. Text messages work on its text, system commands become
// a sent WM_CLOSE, a ShowWindow call or the system menu, and the icon messages use its two icon
// fields. A handle without a record gets 0 whatever the message. WM_CLOSE destroys the window, so
// a procedure that wants to stay open must not pass it on.
LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  Window* window = FindWindowObject(hWnd);
  if (!window) return 0;
  switch (Msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) window->text = cs->lpszName;
      return TRUE;
    }
    case WM_SETTEXT: window->text = lParam ? reinterpret_cast<const char*>(lParam) : ""; return TRUE;
    case WM_GETTEXT: {
      if (wParam == 0) return 0;
      // One byte is kept for the terminating zero: a buffer of 4 takes at most 3 characters. The
      // check for 0 above keeps this subtraction from wrapping around.
      size_t count = std::min(window->text.size(), static_cast<size_t>(wParam) - 1);
      std::memcpy(reinterpret_cast<char*>(lParam), window->text.data(), count);
      reinterpret_cast<char*>(lParam)[count] = 0;
      return static_cast<LRESULT>(count);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(window->text.size());
    case WM_CLOSE: DestroyWindow(hWnd); return 0;
    case WM_SYSCOMMAND:
      // The low four bits are not part of the command: 0xF063 is still SC_CLOSE (0xF060).
      switch (wParam & 0xFFF0) {
        // Sent, not destroyed here, so that the window's own procedure can still refuse.
        case SC_CLOSE: SendMessageA(hWnd, WM_CLOSE, 0, 0); return 0;
        case SC_MINIMIZE: ShowWindow(hWnd, SW_MINIMIZE); return 0;
        case SC_MAXIMIZE: ShowWindow(hWnd, SW_SHOWMAXIMIZED); return 0;
        case SC_RESTORE: ShowWindow(hWnd, SW_RESTORE); return 0;
        // Alt+Space: the system menu.
        case SC_KEYMENU:
          if (lParam == ' ') OpenSystemMenu(hWnd);
          return 0;
        default: return 0;
      }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hWnd, &ps);
      EndPaint(hWnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
    case WM_ICONERASEBKGND: return 1;
    case WM_ACTIVATE:
      if (LOWORD(wParam) && !(window->style & WS_MINIMIZE)) SetFocus(hWnd);
      return 0;
    case WM_QUERYDRAGICON: return reinterpret_cast<LRESULT>(window->windowClass->icon);
    // The window's own icons, big and small; setting one answers with the one
    // it replaces. A destroyed icon would draw nothing: the program's mistake.
    case WM_SETICON: {
      if (IconDestroyed(reinterpret_cast<HICON>(lParam))) Fatal("WM_SETICON: the icon is destroyed");
      HICON& icon = wParam == ICON_BIG ? window->bigIcon : window->smallIcon;
      HICON previous = icon;
      icon = reinterpret_cast<HICON>(lParam);
      return reinterpret_cast<LRESULT>(previous);
    }
    case WM_GETICON:
      if (wParam == ICON_BIG) return reinterpret_cast<LRESULT>(window->bigIcon);
      if (wParam == ICON_SMALL) return reinterpret_cast<LRESULT>(window->smallIcon);
      Fatal("WM_GETICON: winsim keeps the big and the small icon, not kind " + std::to_string(wParam));
    case WM_CONTEXTMENU:
      if ((window->style & WS_CHILD) && window->parent) return SendMessageA(window->parent, Msg, wParam, lParam);
      return 0;
    default: return 0;
  }
}

}  // extern "C"
