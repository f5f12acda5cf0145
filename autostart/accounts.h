// Accounts as the logon task needs them: the one the program runs as, the
// one logged on to the session, and their names for messages. Accounts are
// held as security identifiers in text ("S-1-5-21-...-1001"), which stay with
// an account when it is renamed.
#pragma once

#include <windows.h>

#include <string>

// The user the program runs as; empty when its token cannot be read.
std::string ProcessUser();

// The user logged on to this Windows session: the account of the taskbar's
// process, Explorer, which runs as that user whoever else's programs run on
// the desktop (an administrator's, after a standard user typed that
// administrator's password at a UAC prompt). Empty when there is no taskbar
// or its process cannot be asked.
std::string SessionUser();

// "DESK\alice" for a message ("Everyone" for an account without a domain);
// the identifier itself when the system does not know the account.
std::string AccountName(const std::string& sid);
// The account's name without its domain ("alice"), or the identifier.
std::string ShortAccountName(const std::string& sid);

// Whether the account a scheduler reports is the account `sid`: the
// scheduler reports a task's user as its definition named it, and the
// program's definitions name users by their identifiers (case does not
// count). A task that names its user otherwise is not taken for this user's.
bool SameAccount(const std::string& reported, const std::string& sid);

// A security identifier as text; empty for none.
std::string SidText(PSID sid);
