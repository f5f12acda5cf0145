#include "reach.h"

#include "observation.h"
#include "winsim/environment.h"
#include "winsim/user.h"

namespace properties {

bool PanelTakesInput() {
  HWND panel = Panel();
  return panel && IsWindowVisible(panel) && IsWindowEnabled(panel) && !AboutBox();
}

bool Reachable(HWND control) {
  if (!control || !PanelTakesInput() || !IsWindowVisible(control)) return false;
  if (IsWindowEnabled(control)) return true;
  // Greyed out: the user's click on it lands on the panel, and does nothing.
  winsim::user::Click(control);
  return false;
}

HWND PanelItem(int id) { return GetDlgItem(Panel(), id); }

bool IconInTray() {
  std::vector<winsim::TrayIcon> icons = winsim::TrayIcons();
  return icons.size() == 1 && icons.front().hwnd == Panel();
}

}  // namespace properties
