// The class library the program is written against: application, windows,
// dialogs with message maps and data exchange, controls, menus, strings and
// registry keys, over the Win32 API only.
#pragma once

// <windows.h> first: the Windows SDK's other headers build on it.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include "afxres.h"
#include "cmdtarget.h"
#include "controls.h"
#include "cstring.h"
#include "dc.h"
#include "ddx.h"
#include "dialog.h"
#include "menu.h"
#include "msgmap.h"
#include "regkey.h"
#include "winapp.h"
#include "wnd.h"
