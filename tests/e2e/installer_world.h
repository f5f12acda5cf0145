// What an installer leaves on the machine, as the driver of the installer's
// rows reads it: the install folder's files, the "Installed apps" entry, the
// system PATH's value, the Start-menu shortcut, the settings key; and the
// installer and uninstaller run as a user or a script runs them.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "program.h"

namespace e2e {

// The folder's files by name, each with its size; empty when the folder is
// gone.
std::map<std::string, DWORD> FilesIn(const std::string& folder, bool& folderExists);
bool SameBytes(const std::string& a, const std::string& b);

// The "Installed apps" entry's values as text ("1" for a DWORD 1); empty
// when there is no entry.
std::map<std::string, std::string> InstalledAppsEntry();
constexpr char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\R412 PWM Control";

// The system PATH as stored: its type and its bytes.
struct PathValue {
  DWORD type = REG_NONE;
  std::vector<BYTE> bytes;
  bool operator==(const PathValue& other) const { return type == other.type && bytes == other.bytes; }
};
PathValue SystemPath();
bool SetSystemPath(const PathValue& value);
// For a report: the type, the length, and where it differs from another.
std::string Describe(const PathValue& value);
std::string Difference(const PathValue& wanted, const PathValue& seen);
// UTF-16 text as a REG_EXPAND_SZ value with its terminator.
PathValue ExpandString(const std::wstring& text);

// The all-users Start-menu shortcut's target; "no shortcut" when missing.
std::string ShortcutTarget();

// A process run to its end with this exact command line: its exit code, or
// false when it did not start or end within `deadlineMs`.
bool RunToExit(const std::string& commandLine, DWORD deadlineMs, DWORD& exitCode, std::string& error);

// The uninstaller as "Installed apps" and winget run it: it copies itself to
// the temporary folder, starts the copy and returns at once. The exit code
// is the copy's, which does the work.
bool RunUninstaller(const std::string& commandLine, DWORD deadlineMs, DWORD& exitCode, std::string& error);

// A console command run by cmd.exe as a new console of the user would run it
// after the installer's announcement: with the system PATH from the registry,
// expanded.
bool RunInNewConsole(const std::string& command, const std::string& folder, ConsoleRun& run, std::string& error);

}  // namespace e2e
