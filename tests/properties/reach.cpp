#include "reach.h"

#include "observation.h"
#include "winsim/environment.h"

namespace properties {

bool PanelTakesInput() {
  HWND panel = Panel();
  return panel && IsWindowVisible(panel) && IsWindowEnabled(panel) && !AboutBox();
}

bool Reachable(HWND control) {
  return control && PanelTakesInput() && IsWindowVisible(control) && IsWindowEnabled(control);
}

HWND PanelItem(int id) { return GetDlgItem(Panel(), id); }

bool IconInTray() {
  std::vector<winsim::TrayIcon> icons = winsim::TrayIcons();
  return icons.size() == 1 && icons.front().hwnd == Panel();
}

}  // namespace properties
