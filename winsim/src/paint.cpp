// Painting (only what the program draws is recorded: icons), system metrics,
// the cursor.
#include "state.h"

using namespace winsim;

extern "C" {

HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
  Window* window = FindWindowObject(hWnd);
  if (!window || !lpPaint) return nullptr;
  window->needsPaint = false;
  HDC dc = reinterpret_cast<HDC>(S().nextDc);
  S().nextDc += 4;
  SIZE size = ClientSize(*window);
  *lpPaint = PAINTSTRUCT{dc, TRUE, {0, 0, size.cx, size.cy}, FALSE, FALSE, {}};
  return dc;
}

BOOL WINAPI EndPaint(HWND, const PAINTSTRUCT*) { return TRUE; }

BOOL WINAPI InvalidateRect(HWND hWnd, const RECT*, BOOL) {
  if (!hWnd) return TRUE;
  Window* window = FindWindowObject(hWnd);
  if (!window) return FALSE;
  window->needsPaint = true;
  return TRUE;
}

BOOL WINAPI UpdateWindow(HWND hWnd) {
  Window* window = FindWindowObject(hWnd);
  if (!window) return FALSE;
  if (window->needsPaint && IsWindowVisible(hWnd)) SendMessageA(hWnd, WM_PAINT, 0, 0);
  return TRUE;
}

BOOL WINAPI DrawIcon(HDC hDC, int X, int Y, HICON hIcon) {
  if (!hDC || !S().icons.count(hIcon)) return FALSE;
  S().journal.Record(Kind::Paint, "DrawIcon " + std::to_string(IconResourceId(hIcon)) + " at " + std::to_string(X) +
                                      "," + std::to_string(Y));
  return TRUE;
}

int WINAPI GetSystemMetrics(int nIndex) {
  auto it = S().metrics.find(nIndex);
  if (it != S().metrics.end()) return it->second;
  switch (nIndex) {
    case SM_CXSCREEN: return 1024;
    case SM_CYSCREEN: return 768;
    case SM_CXICON:
    case SM_CYICON: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    default: Fatal("GetSystemMetrics: index " + std::to_string(nIndex));
  }
}

BOOL WINAPI GetCursorPos(LPPOINT lpPoint) {
  Sim& sim = S();
  if (sim.failCursor) {
    sim.failCursor = false;
    sim.lastError = ERROR_ACCESS_DENIED;
    return FALSE;
  }
  if (!lpPoint) return FALSE;
  *lpPoint = sim.cursor;
  return TRUE;
}

BOOL WINAPI SetCursorPos(int X, int Y) {
  S().cursor = {X, Y};
  return TRUE;
}

BOOL WINAPI MessageBeep(UINT) { return TRUE; }

}  // extern "C"
