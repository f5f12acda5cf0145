// The notification area: icons added, changed and removed by Shell_NotifyIconA.
#include <algorithm>
#include <cstring>

#include "state.h"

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
std::vector<TrayIcon> TrayIcons() { return S().trayIcons; }
}  // namespace winsim

extern "C" {

BOOL WINAPI Shell_NotifyIconA(DWORD dwMessage, PNOTIFYICONDATAA lpData) {
  Sim& sim = S();
  std::string what = std::string("Shell_NotifyIconA ") + CommandName(dwMessage);
  auto result = [&](BOOL ok) {
    if (!ok) sim.lastError = 0x80004005;  // E_FAIL
    sim.journal.Record(Kind::Shell, what + " -> " + (ok ? "1" : "0"));
    return ok;
  };
  if (!lpData) return result(FALSE);
  what += " id " + std::to_string(lpData->uID);
  if (sim.failShell) {
    sim.failShell = false;
    return result(FALSE);
  }
  auto& icons = sim.trayIcons;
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
