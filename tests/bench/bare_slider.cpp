// The benchmark's yardstick: a bare Win32 program that makes the device calls
// and saves of the control panel's slider and nothing else. It starts as the
// program does (the PWM library started, the setting sent), shows a dialog
// with a slider, and for every slider notification sends the duty to the
// board and saves the four values, as the program's slider handler does. No
// class library, no tray, the system's own dialog loop. Escape ends it.
#include <windows.h>
#include <commctrl.h>

#include <R412_PWM_SDK.h>
#include <settings.h>

#include "resource.h"

namespace {

constexpr int kDialog = 100;
constexpr int kPort = 14;
constexpr int kFrequency = 200;

void SendAndSave(int duty) {
  ZETPWM(kPort, 1, kFrequency, duty);
  SaveSettings({kDefaultSettings.portIndex, kDefaultSettings.freqIndex, kFrequency, duty});
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      HWND slider = GetDlgItem(dialog, IDC_DUTY_SLIDER);
      SendMessageA(slider, TBM_SETRANGEMIN, TRUE, 0);
      SendMessageA(slider, TBM_SETRANGEMAX, TRUE, 100);
      SendMessageA(slider, TBM_SETPOS, TRUE, kDefaultSettings.duty);
      // The benchmark's barrier sets item data on the list's first entry.
      SendDlgItemMessageA(dialog, IDC_PORT_LIST, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Port 14"));
      SendAndSave(kDefaultSettings.duty);
      return TRUE;
    }
    case WM_HSCROLL:
      if (reinterpret_cast<HWND>(lParam) == GetDlgItem(dialog, IDC_DUTY_SLIDER)) {
        SendAndSave(static_cast<int>(SendMessageA(reinterpret_cast<HWND>(lParam), TBM_GETPOS, 0, 0)));
      }
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK) EndDialog(dialog, LOWORD(wParam));
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  ZETPWMInit();
  return static_cast<int>(DialogBoxParamA(instance, MAKEINTRESOURCEA(kDialog), nullptr, DialogProc, 0));
}
