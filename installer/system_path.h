// The install folder in the system PATH (the value Path of
// HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Control\Session Manager\Environment):
// read, changed and written back through the wide registry functions, so that
// every other character and the value's type (REG_EXPAND_SZ, or REG_SZ where
// someone made it so) stay as they were.
// After a change every top-level window hears that the environment changed,
// so that Explorer gives the programs it starts from then on the new PATH.
#pragma once

#include <windows.h>

#include "path_entries.h"

enum class PathEdit {
  Changed,     // written, and announced
  Unchanged,   // there already (adding), or not there (taking out)
  NotAllowed,  // the key refused write access (not elevated)
  NotAString,  // the value is of another type, or not whole UTF-16: left alone
  Failed,      // the registry refused otherwise
};

PathEdit AddToSystemPath(const WideText& folder);
PathEdit RemoveFromSystemPath(const WideText& folder);
