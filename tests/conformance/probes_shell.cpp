// The notification area: adding and deleting the program's icon.
#include "probe.h"
#include "probe_window.h"

#include <shellapi.h>

#include <cstring>

namespace {

NOTIFYICONDATAA TrayIcon(HWND owner, UINT id) {
  NOTIFYICONDATAA data;
  std::memset(&data, 0, sizeof data);
  data.cbSize = sizeof data;
  data.hWnd = owner;
  data.uID = id;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = WM_USER + 1;
  data.hIcon = LoadIconA(nullptr, MAKEINTRESOURCEA(32512));  // the system's application icon
  std::strcpy(data.szTip, "PWM Controller");
  return data;
}

}  // namespace

PROBE(shell, AddThenDeleteSucceedsAndDeletingAgainFails) {
  // The program's window is hidden while its icon is in the notification area.
  probe::ProbeDialog owner(probe::BuildTemplate(probe::kDialogStyle & ~WS_VISIBLE, "shell probe", {}));
  NOTIFYICONDATAA icon = TrayIcon(owner.hwnd(), 1);
  CHECK(Shell_NotifyIconA(NIM_ADD, &icon));
  CHECK(Shell_NotifyIconA(NIM_DELETE, &icon));
  CHECK(!Shell_NotifyIconA(NIM_DELETE, &icon));

  NOTIFYICONDATAA never = TrayIcon(owner.hwnd(), 2);
  CHECK(!Shell_NotifyIconA(NIM_DELETE, &never));
}
