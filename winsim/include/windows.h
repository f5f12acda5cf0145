// winsim: the Windows API subset the program uses, for Linux hosts. Program code
// includes <windows.h> on both platforms; only the include path differs.
#pragma once

#include "windef.h"
#include "winerror.h"
#include "winnt.h"
#include "winbase.h"
#include "securitybaseapi.h"
#include "stringapiset.h"
#include "fileapi.h"
#include "winuser.h"
#include "winreg.h"
