// The notification area: adding and deleting the program's icon, and adding
// it again once it is gone.
#include "platform.h"
#include "probe.h"
#include "probe_window.h"

#include <shellapi.h>

#include <cstdlib>
#include <cstring>
#include <string>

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

// Removes the icon (id 1) of the window whose handle is given in decimal, as
// the shell does when its taskbar goes; the exit code is 0 when it was there.
PROBE_HELPER(remove_icon) {
  NOTIFYICONDATAA icon;
  std::memset(&icon, 0, sizeof icon);
  icon.cbSize = sizeof icon;
  icon.hWnd = reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::strtoull(argument.c_str(), nullptr, 10)));
  icon.uID = 1;
  return Shell_NotifyIconA(NIM_DELETE, &icon) ? 0 : 1;
}

PROBE(shell, IconIsAddedAgainOnceItIsGone) {
  probe::ProbeDialog owner(probe::BuildTemplate(probe::kDialogStyle & ~WS_VISIBLE, "shell probe", {}));
  NOTIFYICONDATAA icon = TrayIcon(owner.hwnd(), 1);
  CHECK(Shell_NotifyIconA(NIM_ADD, &icon));
  // While it is there, it cannot be added a second time.
  CHECK(!Shell_NotifyIconA(NIM_ADD, &icon));
  CHECK(Shell_NotifyIconA(NIM_MODIFY, &icon));

  // Removed by the owner, then added again with the same record.
  CHECK(Shell_NotifyIconA(NIM_DELETE, &icon));
  CHECK(Shell_NotifyIconA(NIM_ADD, &icon));

  // Removed from another process, as a taskbar that goes takes its icons.
  platform::Helper helper;
  CHECK(platform::StartHelper("remove_icon", std::to_string(reinterpret_cast<UINT_PTR>(owner.hwnd())), helper));
  CHECK_EQ(0, platform::FinishHelper(helper));
  CHECK(!Shell_NotifyIconA(NIM_MODIFY, &icon));
  CHECK(Shell_NotifyIconA(NIM_ADD, &icon));
  CHECK(Shell_NotifyIconA(NIM_DELETE, &icon));
}
