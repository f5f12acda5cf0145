// The program's pipe: its name, one per Windows session and user, so that
// copies of the program in other sessions or of other users never meet; and
// who a process is, as its token says, for the checks on both ends.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace control {

// What a process's token says of it.
struct Identity {
  std::string user;     // the account's security identifier, "S-1-5-21-..."
  DWORD session = 0;    // the Windows session
  DWORD integrity = 0;  // SECURITY_MANDATORY_*_RID
  bool appContainer = false;
};

// The identity of the process `process` is a handle on (opened with
// PROCESS_QUERY_LIMITED_INFORMATION); none when its token cannot be read.
// The session comes from the token: ProcessIdToSessionId reports none under
// Wine.
std::optional<Identity> IdentityOf(HANDLE process);

// A security identifier as text, "S-1-5-32-544"; none when it is no valid one.
std::optional<std::string> SidText(PSID sid);

// "\\.\pipe\R412_PWM_Control.session-1.S-1-5-21-...": the pipe of the copy of
// the program that `identity`'s user runs in `identity`'s session.
std::string PipeName(const Identity& identity);

}  // namespace control
