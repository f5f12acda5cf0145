// The notification area: icons added, changed and removed by Shell_NotifyIconA.
#include "shell.h"

#include <algorithm>
#include <cstring>

#include <shellapi.h>

#include "threads.h"
#include "winsim/journal.h"

using namespace winsim;

namespace {

const char* CommandName(DWORD message) {
  switch (message) {
    case NIM_ADD: return "NIM_ADD";
    case NIM_MODIFY: return "NIM_MODIFY";
    case NIM_DELETE: return "NIM_DELETE";
    default: return "NIM_?";
  }
}

void Apply(TrayIcon& icon, const NOTIFYICONDATAA& data) {
  if (data.uFlags & NIF_MESSAGE) icon.callbackMessage = data.uCallbackMessage;
  if (data.uFlags & NIF_ICON) icon.icon = data.hIcon;
  if (data.uFlags & NIF_TIP) icon.tip = std::string(data.szTip, strnlen(data.szTip, sizeof data.szTip));
  icon.flags |= data.uFlags;
}

}  // namespace

namespace winsim {
std::vector<TrayIcon> TrayIcons() { return TheNotificationArea().icons; }
void FailNextShellNotifyIcon() { TheNotificationArea().failNext = true; }
void TimeOutNextShellNotifyIcon() { TheNotificationArea().timeOutNext = true; }
void SetShellReady(bool ready) { TheNotificationArea().ready = ready; }

HWND TaskbarWindow() { return TheNotificationArea().ready ? reinterpret_cast<HWND>(0x7F0010) : nullptr; }
}  // namespace winsim

extern "C" {

// Recorded with the command and the icon's id. With no taskbar to take it,
// a call fails with E_FAIL, as under Wine when no taskbar window answers; one
// that times out has made its change all the same. A call that reaches the
// taskbar sends it the record and waits for its answer, and meanwhile the
// thread takes the messages other threads and processes have sent it, as any
// thread does while it waits in a send of its own.
BOOL WINAPI Shell_NotifyIconA(DWORD dwMessage, PNOTIFYICONDATAA lpData) {
  NotificationArea& area = TheNotificationArea();
  std::vector<std::string> arguments = {CommandName(dwMessage), lpData ? std::to_string(lpData->uID) : "-"};
  bool timedOut = false;
  auto result = [&](BOOL ok) {
    if (timedOut) {
      ok = FALSE;
      SetLastError(ERROR_TIMEOUT);
    } else if (!ok) {
      SetLastError(0x80004005);  // E_FAIL
    }
    TheJournal().Record({Kind::Shell, "Shell_NotifyIconA", arguments, ok ? "1" : "0"});
    if (lpData && area.ready) {
      DWORD error = GetLastError();
      DeliverSentMessages();
      SetLastError(error);
    }
    return ok;
  };
  if (!lpData || !area.ready) return result(FALSE);
  if (area.failNext) {
    area.failNext = false;
    return result(FALSE);
  }
  timedOut = area.timeOutNext;
  area.timeOutNext = false;
  auto& icons = area.icons;
  auto it = std::find_if(icons.begin(), icons.end(),
                         [&](const TrayIcon& icon) { return icon.hwnd == lpData->hWnd && icon.id == lpData->uID; });
  switch (dwMessage) {
    case NIM_ADD: {
      if (it != icons.end()) return result(FALSE);
      TrayIcon icon{lpData->hWnd, lpData->uID, 0, 0, nullptr, {}};
      Apply(icon, *lpData);
      icons.push_back(icon);
      return result(TRUE);
    }
    case NIM_MODIFY:
      if (it == icons.end()) return result(FALSE);
      Apply(*it, *lpData);
      return result(TRUE);
    case NIM_DELETE:
      if (it == icons.end()) return result(FALSE);
      icons.erase(it);
      return result(TRUE);
    default: return result(FALSE);
  }
}

}  // extern "C"
