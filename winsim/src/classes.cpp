// Window classes: registration and lookup, the system's classes (the standard
// controls and the dialog class), and the common controls registered by
// InitCommonControlsEx.
#include <algorithm>
#include <cstring>

#include <commctrl.h>

#include "controls.h"
#include "text.h"
#include "window_manager.h"

using namespace winsim;

namespace {

// Registers window classes in the window manager's map, keyed by upper-cased name so that case
// does not tell two classes apart. The system's own classes take the same path as a program's, so
// whichever registers a name first keeps it. The trackbar class joins them only when a program
// asks for the bar classes.
void AddSystemClass(const char* name, WNDPROC proc, int wndExtra) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = wndExtra;
  wc.lpszClassName = name;
  RegisterClassA(&wc);
}

}  // namespace

namespace winsim {

void RegisterSystemClasses() {
  AddSystemClass("Button", ButtonProc, 0);
  AddSystemClass("Edit", EditProc, 0);
  AddSystemClass("Static", StaticProc, 0);
  AddSystemClass("ComboBox", ComboBoxProc, 0);
  // The extra bytes end just past the DWLP_USER slot: 16 + 8 = 24 in a 64-bit build.
  AddSystemClass("#32770", DefDlgProcA, static_cast<int>(DWLP_USER + sizeof(LONG_PTR)));
}

}  // namespace winsim

extern "C" {

ATOM WINAPI RegisterClassA(const WNDCLASSA* wc) {
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
  auto& classes = TheWindowManager().classes;
  std::string key = Upper(wc->lpszClassName);
  if (classes.count(key)) {
    SetLastError(1410);  // ERROR_CLASS_ALREADY_EXISTS
    return 0;
  }
  auto windowClass = std::make_unique<WindowClass>();
  // The name keeps the caller's spelling for GetClassNameA; only the key is upper-cased.
  windowClass->name = wc->lpszClassName;
  windowClass->proc = wc->lpfnWndProc;
  windowClass->wndExtra = wc->cbWndExtra;
  windowClass->icon = wc->hIcon;
  classes[key] = std::move(windowClass);
  // The size is taken after the insertion, so the first class gets 0xC001 and zero stays free to
  // mean failure.
  return static_cast<ATOM>(0xC000 + classes.size());
}

int WINAPI GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount) {
  Window* window = FindWindowObject(hWnd);
  if (!window || nMaxCount <= 0) return 0;
  const std::string& name = window->windowClass->name;
  // One place is kept for the zero: "Button" in a buffer of 4 becomes "But", and 3 is returned.
  int count = std::min<int>(static_cast<int>(name.size()), nMaxCount - 1);
  std::memcpy(lpClassName, name.data(), static_cast<size_t>(count));
  lpClassName[count] = 0;
  return count;
}

BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce) {
  if (!picce || picce->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
  WindowManager& manager = TheWindowManager();
  // The flag keeps a repeated call from registering the class again; the call still succeeds.
  if ((picce->dwICC & ICC_BAR_CLASSES) && !manager.commonControls) {
    manager.commonControls = true;
    AddSystemClass(TRACKBAR_CLASSA, TrackbarProc, 0);
  }
  return TRUE;
}

}  // extern "C"
