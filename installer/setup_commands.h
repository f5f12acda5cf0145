// pwmsetup.exe, the installer's helper: what the installer and the
// uninstaller do to the running copy, the system PATH and the logon tasks is
// done here, in program code, never in the installer's script. It acts on the
// folder it lies in, the install folder under Program Files, which only
// administrators can change; the installer runs it from there, elevated.
//
//   pwmsetup close        asks the copy running in this session to end
//   pwmsetup path-add     adds the install folder to the system PATH
//   pwmsetup path-remove  takes it out again
//   pwmsetup tasks-remove removes every user's Start with Windows (the
//                         program's Task Scheduler folder with its tasks)
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The exit codes, which the installer's script tells apart.
enum SetupExit : int {
  kSetupDone = 0,            // done; `close`: no copy was running (or one was ending already)
  kSetupClosedCopy = 1,      // `close`: a copy ran and has ended: start the new one afterwards
  kSetupUsage = 2,           // no such command
  kSetupCopyBusy = 3,        // `close`: a message box or the About box of the copy is open
  kSetupCopyNoAnswer = 4,    // `close`: the copy did not answer, or did not end, in time
  kSetupCopyRefused = 5,     // `close`: the copy cannot be asked (another account's, another version)
  kSetupPathNotAllowed = 6,  // `path-*`: the system PATH refused writing (not elevated)
  kSetupPathNotAString = 7,  // `path-*`: the PATH value is no string; left as it is
  kSetupPathFailed = 8,      // `path-*`: the registry refused otherwise
  kSetupTasksFailed = 9,     // `tasks-remove`: the Task Scheduler refused, or does not run
};

struct SetupRun {
  int exitCode = kSetupDone;
  // A copy asked to end: the process whose end to wait for before the
  // installer goes on; 0 for none.
  DWORD processToWaitFor = 0;
};

SetupRun RunSetupCommand(const std::vector<std::string>& arguments);
