// What the tray and the title bars show of the running program. The tray
// record is read from the program's memory, where the program keeps the one
// it hands the shell; the windows' icons are asked inside the program's
// process (window_icons.h), and the icons in the program's file are loaded
// by the driver itself, as the loader reads them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "case_steps.h"

namespace e2e {

// Every NOTIFYICONDATAA in the program's writable memory that carries the
// panel's window, icon 1, the tray callback message and a tip that begins
// with the program's name. The driver is built for the program's width, so
// its record has the program's layout.
std::vector<NOTIFYICONDATAA> TrayRecords(const Program& program);

// The tip of the tray record: the program's name, then the board's state.
Expect TrayTip(const std::string& state);
// The record's icon, of the small icon size: the program's own (the panel's
// small icon) while the output is on, another one while it is off.
Expect TrayIconShowsOutput(bool on);
// The big and the small icon of the panel or the About box (WM_GETICON), of
// the big and the small icon size.
Expect PanelIcons();
Expect AboutIcons();
// The icon resource `id` of the program's file loads at every size it holds,
// 32-bit with alpha: "16 20 24 32 40 48 256".
Expect IconSizes(int id, const std::string& sizes);

}  // namespace e2e
