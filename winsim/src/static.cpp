// The static control: text (a change notifies nobody) or an icon.
#include <cstdlib>

#include "controls.h"
#include "window_manager.h"

using namespace winsim;

namespace {
struct StaticData : ControlData {
  HICON icon = nullptr;
};

StaticData& DataOf(HWND hwnd) { return ControlDataOf<StaticData>(hwnd, "static"); }

// The type is a number in the masked bits, not a set of flags, so it must be compared whole;
// SS_ICON (3) shares bits with SS_CENTER (1) and SS_RIGHT (2).
bool IsIconStatic(HWND hwnd) { return (GetWindowLongA(hwnd, GWL_STYLE) & SS_TYPEMASK) == SS_ICON; }
}  // namespace

namespace winsim {

LRESULT CALLBACK StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
      StaticData& data = DataOf(hwnd);
      // An icon static names its icon resource "#<id>".
      if (IsIconStatic(hwnd) && cs && cs->lpszName && cs->lpszName[0] == '#') {
        // Skips the '#', so "#101" loads resource 101.
        data.icon = LoadIconA(cs->hInstance, MAKEINTRESOURCEA(std::atoi(cs->lpszName + 1)));
      }
      return 0;
    }
    case STM_SETICON: {
      StaticData& data = DataOf(hwnd);
      HICON old = data.icon;
      // The previous icon goes back to the sender and is not destroyed here; a wParam of 0 leaves
      // the control without an icon.
      data.icon = reinterpret_cast<HICON>(wParam);
      return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETICON: return reinterpret_cast<LRESULT>(DataOf(hwnd).icon);
    case WM_GETDLGCODE: return DLGC_STATIC;
    // Requests a repaint only; the message still goes on to DefWindowProcA, whose result is
    // returned.
    case WM_SETTEXT: InvalidateRect(hwnd, nullptr, FALSE); return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_LBUTTONUP:
      // The parent hears of a click only when the control has SS_NOTIFY.
      if (GetWindowLongA(hwnd, GWL_STYLE) & SS_NOTIFY) NotifyParent(hwnd, STN_CLICKED);
      return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

}  // namespace winsim
