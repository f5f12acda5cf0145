// "Start with Windows" in the property suite: the places a copy of the
// program is started from, the accounts it runs as, the tasks other users
// and earlier versions leave, and the promise every event keeps: a task of
// this program exists only for the user it runs as, in the program's folder,
// starting a program in a place that only administrators can change.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "places.h"
#include "winsim/tasks.h"

namespace properties {

// A place a copy of the program can be started from, and whether only
// administrators can change it (stated, not worked out by the check).
struct ProgramPlace {
  testing_support::Place place;
  bool safe;
};
// The installed program first; every place is there from the session's start.
const std::vector<ProgramPlace>& ProgramPlaces();
bool InSafePlace(const std::string& program);

// Accounts: the user logged on to the session, another user of the
// computer, and an administrator whose password the user may type at a UAC
// prompt.
constexpr char kSessionUser[] = "S-1-5-21-2177319407-3581561834-2146710553-1001";
constexpr char kOtherUser[] = "S-1-5-21-2177319407-3581561834-2146710553-1002";
constexpr char kAdministrator[] = "S-1-5-21-2177319407-3581561834-2146710553-500";

// What the suite knows of the tasks.
struct TaskFacts {
  // The tasks put there behind the program's back, as they are now, by
  // folder and name (upper case).
  std::map<std::string, winsim::tasks::StoredTask> planted;
  std::string programUser = kSessionUser;               // the account the program runs as
  std::set<std::string> programUsers = {kSessionUser};  // every account it has run as
  std::string program;                                  // where it runs from
  bool changesDenied = false;                           // the Task Scheduler refuses changes
  bool changedBehindTheBack = false;                    // during the event, by someone else than the program
  // The last start found the Task Scheduler running and taking changes: it
  // could remove what it had to.
  bool tidied = true;
};

// Invariant 7, after every event:
// 7a. Other users' tasks are as they were put there: never changed or
//     removed.
// 7b. A task the program made or changed is its user's, in the program's
//     folder, and starts a program in a safe place.
// 7c. After a start that could remove tasks, no task of the program's user
//     starts a program in an unsafe place (or one that is not there), and
//     after one from a safe place none of that user's is in the root folder.
// 7d. Each time the tray menu opened, "Start with Windows" was marked exactly
//     when the program runs as the session's user and that user's task in
//     the folder was enabled and started this program.
// 7e. While the program runs as another account than the session's, the
//     program changes that account's tasks only as it starts: a task made
//     then would start the program at the other account's logon only.
void CheckLogonTasks(const std::string& event, bool start, const TaskFacts& facts,
                     const std::vector<winsim::tasks::StoredTask>& before,
                     const std::vector<winsim::tasks::StoredTask>& now, const std::vector<bool>& marks);

// The key of a task in TaskFacts::planted.
std::string TaskKey(const std::string& folder, const std::string& name);

}  // namespace properties
