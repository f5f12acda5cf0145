// What the user and the shell do to the running program: starts, clicks,
// keys, the tray icon and its menu, the About box and message boxes, power
// events, the taskbar going and coming, and screenshots of what they see.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "case_steps.h"

namespace e2e {

// Where the keyboard finds an item of the program's tray menu: its place
// among the items the arrow keys stop at (separators are passed over), as the
// menu resource of the program's file `exe` has it. The item is the command
// `command`, or the submenu that holds it; -1 when there is none.
int TrayMenuPlace(const std::string& exe, UINT command);

// A real Right key with the focus on "50%", where start-up puts it: 75% is
// sent and stored over the defaults. It proves that keys reach the shown
// panel.
Step RightKeyToSeventyFive();

Action StartProgram();
Action TrayDoubleClick();
Action TrayMenuChoose(int position);  // right-click, then Down to the item and Enter
// The same for the item of the command `command`, wherever the program's
// tray menu has it (TrayMenuPlace).
Action TrayMenuChooseItem(UINT command);
Action TrayMenuOpen();  // right-click and leave the menu open
Action TrayMenuEscape();
Action Key(int control, UINT key);  // pressed and released
Action KeyDown(int control, UINT key);
Action KeyUp(int control, UINT key);
Action Type(int control, const std::string& characters);
Action SelectAll(int control);  // of an edit box, or of a list's edit field
Action Click(int control);
Action PanelKey(UINT key);  // Enter or Escape on the control panel
Action AboutKey(UINT key);
Action AboutOk();
Action SysCommand(WPARAM command);
Action Power(WPARAM event);
Action EditSettings(const StoredSettings& stored);  // someone edits the key while the program runs
// Real input: keys pressed on the keyboard, going wherever the system sends
// them; the step ends once the program has read them.
Action KeyboardKeys(const std::vector<UINT>& keys);
// Right-click on the tray icon, then real keys in the popup menu.
Action TrayMenuKeys(const std::vector<UINT>& keys);
// Waits until the foreground window has stopped changing.
Action DesktopSettles();
// Characters typed into the edit field of a drop-down list.
Action TypeIntoList(int control, const std::string& characters);
// The shell: the old taskbar goes, taking the program's icon with it; a new
// taskbar broadcasts "TaskbarCreated" to every top-level window.
Action TaskbarGone();
Action TaskbarCreated();
// The exe started once more beside the running program: it must end by
// itself, with exit code 0.
Action SecondStart();
// The shell before its taskbar is up (early in a logon): every icon is
// refused. Ready again, the taskbar takes icons; with `announce` it
// broadcasts "TaskbarCreated", as a new taskbar does.
Action ShellNotReady();
Action ShellReady(bool announce);
// The first button of the program's message box.
Action MessageBoxOk();

// Where a screenshot is cropped: around a window, or the tray with the tip
// of the program's icon.
// PopupMenu: the open popup menus together (a menu and its open submenu);
// Box: a dialog of the program other than the panel and the About box.
enum class Area { Panel, About, PopupMenu, TrayTip, Box };
Action Snap(const std::string& name, Area area);

}  // namespace e2e
