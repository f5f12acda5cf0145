// Painting: what the program draws is recorded only where it is an icon.
#include "module.h"
#include "window_manager.h"
#include "winsim/environment.h"
#include "winsim/journal.h"

using namespace winsim;

extern "C" {

// Clears needsPaint, which InvalidateRect sets, so UpdateWindow sends no further WM_PAINT until
// the flag is set again. An unknown window or null lpPaint returns before that, leaving the paint
// due.
HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
  Window* window = FindWindowObject(hWnd);
  if (!window || !lpPaint) return nullptr;
  window->needsPaint = false;
  HDC dc = reinterpret_cast<HDC>(TheWindowManager().nextDc);
  TheWindowManager().nextDc += 4;
  // The paint rectangle is the whole client area, because InvalidateRect ignores the rectangle it
  // is given.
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
  // A hidden window keeps its flag, so the paint stays due.
  if (window->needsPaint && IsWindowVisible(hWnd)) SendMessageA(hWnd, WM_PAINT, 0, 0);
  return TRUE;
}

BOOL WINAPI DrawIcon(HDC hDC, int X, int Y, HICON hIcon) {
  // A destroyed icon keeps its table entry, so finding the handle is not enough. A refused draw
  // leaves no journal entry.
  if (!hDC || !TheIconTable().icons.count(hIcon) || IconDestroyed(hIcon)) return FALSE;
  TheJournal().Record(
      {Kind::Paint, "DrawIcon", {std::to_string(IconResourceId(hIcon)), std::to_string(X), std::to_string(Y)}, {}});
  return TRUE;
}

}  // extern "C"
