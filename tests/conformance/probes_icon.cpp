// Icons: an icon loaded with LoadImage (without LR_SHARED) is the loader's
// own, a new one at every load and at the size asked, until DestroyIcon
// destroys it, once; LoadIcon's is shared, the same at every load. A window
// keeps the big and the small icon it is given (WM_SETICON) and hands them
// back (WM_GETICON). The icon sizes a running program gets stay those of the
// display's DPI when it started.
#include "platform.h"
#include "probe.h"
#include "probe_window.h"

namespace {

// The system's application icon, which every process can load.
const LPCWSTR kApplicationIcon = MAKEINTRESOURCEW(32512);

HICON Own(int size) { return static_cast<HICON>(LoadImageW(nullptr, kApplicationIcon, IMAGE_ICON, size, size, 0)); }

HICON IconOf(HWND window, WPARAM kind) { return reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, kind, 0)); }

HICON SetIcon(HWND window, WPARAM kind, HICON icon) {
  return reinterpret_cast<HICON>(SendMessageA(window, WM_SETICON, kind, reinterpret_cast<LPARAM>(icon)));
}

}  // namespace

PROBE(icon, OwnIconIsNewAtEveryLoad) {
  const int small = GetSystemMetrics(SM_CXSMICON);
  const int big = GetSystemMetrics(SM_CXICON);
  CHECK(small < big);
  HICON first = Own(small);
  HICON second = Own(small);
  HICON large = Own(big);
  CHECK(first != nullptr);
  CHECK(second != nullptr);
  CHECK(large != nullptr);
  CHECK(first != second);
  CHECK(first != large);
  CHECK_EQ(small, platform::IconSide(first));
  CHECK_EQ(big, platform::IconSide(large));
  CHECK(DestroyIcon(first));
  CHECK(!DestroyIcon(first));
  CHECK(DestroyIcon(second));
  CHECK(DestroyIcon(large));
  // LoadIcon's icon is shared, at the big size.
  HICON shared = LoadIconW(nullptr, kApplicationIcon);
  CHECK(shared != nullptr);
  CHECK_EQ(shared, LoadIconW(nullptr, kApplicationIcon));
  CHECK_EQ(big, platform::IconSide(shared));
}

PROBE(icon, WindowKeepsItsBigAndSmallIcon) {
  probe::ProbeDialog dialog(probe::BuildTemplate(probe::kDialogStyle, "icon probe", {}));
  HWND hwnd = dialog.hwnd();
  HICON big = Own(GetSystemMetrics(SM_CXICON));
  HICON small = Own(GetSystemMetrics(SM_CXSMICON));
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
  CHECK_EQ(big, SetIcon(hwnd, ICON_BIG, nullptr));
  DestroyIcon(small);
  DestroyIcon(big);
}

// A new DPI setting of the display reaches a running window as the
// WM_SETTINGCHANGE broadcast that follows it, and GetSystemMetrics still
// gives the icon sizes of the DPI the process started with. (Measured under
// Wine besides: a process started after the change gets the new sizes, 24
// and 48 pixels at 144 DPI. WM_DPICHANGED goes only to windows of a process
// that is per-monitor DPI aware, which the program is not.)
PROBE(icon, IconSizesStayThoseOfTheStart) {
  const int small = GetSystemMetrics(SM_CXSMICON);
  const int big = GetSystemMetrics(SM_CXICON);
  probe::ProbeDialog dialog(probe::BuildTemplate(probe::kDialogStyle, "scale probe", {}));
  HWND window = dialog.hwnd();
  static std::vector<std::string> seen;
  seen.clear();
  probe::SetDialogHandler([window](HWND hwnd, UINT message, WPARAM, LPARAM) -> INT_PTR {
    if (hwnd == window && message == WM_SETTINGCHANGE) seen.push_back("WM_SETTINGCHANGE");
    return FALSE;
  });
  bool changed = platform::ChangeDisplayDpi(small == 16 ? 144 : 96);
  std::vector<std::string> afterChange = seen;
  int smallAfter = GetSystemMetrics(SM_CXSMICON);
  int bigAfter = GetSystemMetrics(SM_CXICON);
  CHECK(platform::ChangeDisplayDpi(0));
  probe::SetDialogHandler(nullptr);
  CHECK(changed);
  CHECK_SEQUENCE(std::vector<std::string>{"WM_SETTINGCHANGE"}, afterChange);
  CHECK_EQ(small, smallAfter);
  CHECK_EQ(big, bigAfter);
}
