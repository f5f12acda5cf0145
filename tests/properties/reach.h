// What the user can reach at the moment of acting, looked up in the live
// program (on its thread, while it waits for input).
#pragma once

#include <windows.h>

namespace properties {

// The panel is on screen and takes input: shown, and not disabled by the
// About box over it.
bool PanelTakesInput();
// A control of the panel a user can click or type into: the panel takes
// input, and the control is shown and enabled. A user who reaches for a
// greyed-out control clicks on it all the same (the panel gets the click).
bool Reachable(HWND control);
HWND PanelItem(int id);
// The tray shows the panel's icon, the one the user acts on.
bool IconInTray();

}  // namespace properties
