// The button control: push buttons, check boxes and radio buttons, with the
// automatic kinds that check themselves before telling the parent.
#include "controls.h"
#include "text.h"
#include "window_manager.h"

using namespace winsim;

namespace {

struct ButtonData : ControlData {
  UINT check = BST_UNCHECKED;
  bool pushed = false;
};

ButtonData& DataOf(HWND hwnd) { return ControlDataOf<ButtonData>(hwnd, "button"); }

DWORD TypeOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & BS_TYPEMASK; }

bool IsRadio(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

bool IsCheckable(DWORD type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE || IsRadio(type);
}

// An automatic radio button that becomes checked clears the other automatic
// radio buttons of its group: from the control that opens the group
// (WS_GROUP) to the next one. Measured under Wine: disabled and hidden
// buttons of the group keep their check, as the walk passes over what the
// keyboard could not reach.
void UncheckOthersInGroup(HWND button) {
  HWND parent = GetParent(button);
  if (!parent) return;
  HWND first = button;
  while (!(GetWindowLongA(first, GWL_STYLE) & WS_GROUP)) {
    HWND previous = GetWindow(first, GW_HWNDPREV);
    if (!previous) break;
    first = previous;
  }
  for (HWND sibling = first; sibling; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
    if (sibling != first && (GetWindowLongA(sibling, GWL_STYLE) & WS_GROUP)) break;
    char className[16];
    GetClassNameA(sibling, className, sizeof className);
    DWORD style = static_cast<DWORD>(GetWindowLongA(sibling, GWL_STYLE));
    bool reachable = (style & WS_VISIBLE) && !(style & WS_DISABLED);
    if (sibling != button && reachable && Upper(className) == "BUTTON" && TypeOf(sibling) == BS_AUTORADIOBUTTON) {
      SendMessageA(sibling, BM_SETCHECK, BST_UNCHECKED, 0);
    }
  }
}

void Click(HWND hwnd) {
  DWORD type = TypeOf(hwnd);
  ButtonData& data = DataOf(hwnd);
  if (type == BS_AUTOCHECKBOX) {
    SendMessageA(hwnd, BM_SETCHECK, data.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
  } else if (type == BS_AUTO3STATE) {
    SendMessageA(hwnd, BM_SETCHECK, (data.check + 1) % 3, 0);
  } else if (type == BS_AUTORADIOBUTTON) {
    SendMessageA(hwnd, BM_SETCHECK, BST_CHECKED, 0);
  }
  NotifyParent(hwnd, BN_CLICKED);
}

}  // namespace

namespace winsim {

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD type = TypeOf(hwnd);
  switch (message) {
    case WM_CREATE: DataOf(hwnd); return 0;
    case WM_GETDLGCODE:
      switch (type) {
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX: return DLGC_STATIC;
        default: return DLGC_BUTTON;
      }
    case BM_GETCHECK: return IsCheckable(type) ? DataOf(hwnd).check : BST_UNCHECKED;
    case BM_SETCHECK:
      if (IsCheckable(type)) DataOf(hwnd).check = static_cast<UINT>(wParam) & 3;
      InvalidateRect(hwnd, nullptr, FALSE);
      // The common controls 6 button clears the rest of the group here, for
      // the program's check as for the user's click (measured under Wine).
      if (type == BS_AUTORADIOBUTTON && wParam == BST_CHECKED && (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD)) {
        UncheckOthersInGroup(hwnd);
      }
      return 0;
    case BM_GETSTATE: return DataOf(hwnd).check | (DataOf(hwnd).pushed ? BST_PUSHED : 0);
    case BM_CLICK:
      // The program's click: measured under Wine, a disabled button takes it too.
      SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
      SendMessageA(hwnd, WM_LBUTTONUP, 0, 0);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      SetFocus(hwnd);
      SetCapture(hwnd);
      DataOf(hwnd).pushed = true;
      return 0;
    case WM_LBUTTONUP: {
      ButtonData& data = DataOf(hwnd);
      bool wasPushed = data.pushed;
      data.pushed = false;
      if (GetCapture() == hwnd) ReleaseCapture();
      RECT client;
      GetClientRect(hwnd, &client);
      POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      bool inside = at.x >= 0 && at.y >= 0 && at.x < client.right && at.y < client.bottom;
      if (wasPushed && inside) Click(hwnd);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == ' ') SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
      return 0;
    case WM_KEYUP:
      if (wParam == ' ' && DataOf(hwnd).pushed) SendMessageA(hwnd, WM_LBUTTONUP, 0, 0);
      return 0;
    case WM_SETTEXT: InvalidateRect(hwnd, nullptr, FALSE); return DefWindowProcA(hwnd, message, wParam, lParam);
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

}  // namespace winsim
