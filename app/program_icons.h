// The program's icons at the sizes the display asks for: small for the tray
// and the title bar, big for Alt+Tab. They are shared (LR_SHARED): the system
// keeps them for the life of the process, so none is ever destroyed.
#pragma once

#include <windows.h>

enum class IconSize { Small, Big };

// Icon resource `id` at the system's small (SM_CXSMICON) or big (SM_CXICON)
// size, which grows with the display's scale: 16 or 32 pixels at 100 %, 24 or
// 48 at 150 %.
HICON LoadProgramIcon(UINT id, IconSize size);

// Gives the window the program's icon, big and small (WM_SETICON), for its
// title bar, its taskbar button and Alt+Tab.
void ShowProgramIcon(HWND window);
