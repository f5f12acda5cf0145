// Icons: a shared icon loaded at a size is the same handle at every load of
// that size and another one at another size, as the tray's small icon beside
// the window's big one needs; a window keeps the big and the small icon it is
// given (WM_SETICON) and hands them back (WM_GETICON).
#include "probe.h"
#include "probe_window.h"

namespace {

// The system's application icon, which every process can load.
const LPCWSTR kApplicationIcon = MAKEINTRESOURCEW(32512);

HICON Shared(int size) {
  return static_cast<HICON>(LoadImageW(nullptr, kApplicationIcon, IMAGE_ICON, size, size, LR_SHARED));
}

HICON IconOf(HWND window, WPARAM kind) { return reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, kind, 0)); }

HICON SetIcon(HWND window, WPARAM kind, HICON icon) {
  return reinterpret_cast<HICON>(SendMessageA(window, WM_SETICON, kind, reinterpret_cast<LPARAM>(icon)));
}

}  // namespace

PROBE(icon, SharedIconIsOnePerSize) {
  const int small = GetSystemMetrics(SM_CXSMICON);
  const int big = GetSystemMetrics(SM_CXICON);
  CHECK(small < big);
  HICON smallIcon = Shared(small);
  HICON bigIcon = Shared(big);
  CHECK(smallIcon != nullptr);
  CHECK(bigIcon != nullptr);
  CHECK(smallIcon != bigIcon);
  CHECK_EQ(smallIcon, Shared(small));
  CHECK_EQ(bigIcon, Shared(big));
  // LoadIcon loads the shared icon of the big size.
  CHECK_EQ(bigIcon, LoadIconW(nullptr, kApplicationIcon));
}

PROBE(icon, WindowKeepsItsBigAndSmallIcon) {
  probe::ProbeDialog dialog(probe::BuildTemplate(probe::kDialogStyle, "icon probe", {}));
  HWND hwnd = dialog.hwnd();
  HICON big = Shared(GetSystemMetrics(SM_CXICON));
  HICON small = Shared(GetSystemMetrics(SM_CXSMICON));
  // A dialog has none of its own.
  CHECK_EQ(static_cast<HICON>(nullptr), IconOf(hwnd, ICON_BIG));
  CHECK_EQ(static_cast<HICON>(nullptr), IconOf(hwnd, ICON_SMALL));

  // Each setting answers with the icon it replaces.
  CHECK_EQ(static_cast<HICON>(nullptr), SetIcon(hwnd, ICON_BIG, big));
  CHECK_EQ(static_cast<HICON>(nullptr), SetIcon(hwnd, ICON_SMALL, small));
  CHECK_EQ(big, IconOf(hwnd, ICON_BIG));
  CHECK_EQ(small, IconOf(hwnd, ICON_SMALL));
  CHECK_EQ(big, SetIcon(hwnd, ICON_BIG, big));
  CHECK_EQ(small, SetIcon(hwnd, ICON_SMALL, nullptr));
  CHECK_EQ(big, IconOf(hwnd, ICON_BIG));
  CHECK_EQ(static_cast<HICON>(nullptr), IconOf(hwnd, ICON_SMALL));
}
