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

// A taskbar re-created while the icon is still there (a new display scale, on
// Windows) takes no second add, but a modify: the one icon stays.
PROBE(shell, AnIconThatIsThereTakesAModifyNotASecondAdd) {
  probe::ProbeDialog owner(probe::BuildTemplate(probe::kDialogStyle & ~WS_VISIBLE, "shell probe", {}));
  NOTIFYICONDATAA icon = TrayIcon(owner.hwnd(), 1);
  CHECK(Shell_NotifyIconA(NIM_ADD, &icon));
  CHECK(!Shell_NotifyIconA(NIM_ADD, &icon));
  std::strcpy(icon.szTip, "PWM Controller again");
  CHECK(Shell_NotifyIconA(NIM_MODIFY, &icon));
  // One delete takes all there is: the refused add added nothing.
  CHECK(Shell_NotifyIconA(NIM_DELETE, &icon));
  CHECK(!Shell_NotifyIconA(NIM_DELETE, &icon));
  // Deleted and added again, it is back once.
  CHECK(Shell_NotifyIconA(NIM_ADD, &icon));
  CHECK(Shell_NotifyIconA(NIM_DELETE, &icon));
  CHECK(Shell_NotifyIconA(NIM_ADD, &icon));
  CHECK(Shell_NotifyIconA(NIM_DELETE, &icon));
  CHECK(!Shell_NotifyIconA(NIM_DELETE, &icon));
}

// Before the taskbar is up, no call reaches an icon; once it is, an add works.
PROBE(shell, NothingIsTakenWhileTheShellIsNotReady) {
  probe::ProbeDialog owner(probe::BuildTemplate(probe::kDialogStyle & ~WS_VISIBLE, "shell probe", {}));
  NOTIFYICONDATAA icon = TrayIcon(owner.hwnd(), 1);
  CHECK(platform::SetShellReady(false));
  CHECK(!Shell_NotifyIconA(NIM_ADD, &icon));
  CHECK(!Shell_NotifyIconA(NIM_MODIFY, &icon));
  CHECK(!Shell_NotifyIconA(NIM_DELETE, &icon));
  CHECK(platform::SetShellReady(true));
  CHECK(Shell_NotifyIconA(NIM_ADD, &icon));
  CHECK(Shell_NotifyIconA(NIM_MODIFY, &icon));

  // An icon added before stays out of reach while the shell is not ready.
  CHECK(platform::SetShellReady(false));
  CHECK(!Shell_NotifyIconA(NIM_MODIFY, &icon));
  CHECK(!Shell_NotifyIconA(NIM_DELETE, &icon));
  CHECK(platform::SetShellReady(true));
  CHECK(Shell_NotifyIconA(NIM_DELETE, &icon));
}
