// What the build decides rather than the code, and so may differ between the
// 32-bit and the 64-bit program: the tray record's size, and the manifest and
// the version resource as Windows' loader takes them (the icons: tray.h). All are steady claims,
// looked at once the program has handled everything.
#pragma once

#include <windows.h>

#include <string>

#include "case_steps.h"

namespace e2e {

// The record the program hands Shell_NotifyIconA, found in the program's
// memory by its window, icon id, callback message and tip: its cbSize.
Expect TrayRecordBytes(DWORD bytes);

// The manifest as the loader reads it when the program starts: resource 1 of
// the running program's image made into an activation context. The run level
// it asks for, and a setting of the application's windows.
Expect ManifestRunLevel(const std::string& description);
Expect ManifestSetting(const wchar_t* nameSpace, const std::string& name, const std::string& value);
// An assembly the manifest depends on, as the loader resolved it: its name
// and the major number of the version it found.
Expect ManifestDependency(const std::string& name, int major);

// The version resource, read from the running program's image file through
// the version API: the fixed part and the texts of block 040904E4.
Expect FixedVersion(const std::string& description);
Expect VersionText(const std::string& name, const std::string& value);

}  // namespace e2e
