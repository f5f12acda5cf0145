/*
 * Holds the logon tasks in the store after an event against what was planted, which places are
 * safe and what the menu marks showed. CheckLogonTasks goes through the rules in turn, and the
 * first one broken ends the property through Broken. Paths and task keys are compared without
 * regard to case, so every lookup goes through SameProgram or TaskKey.
 */
#include "logon_tasks.h"

#include <rapidcheck.h>

#include "logon_task.h"
#include "program.h"

namespace properties {

namespace {

// The cast to unsigned char matters: toupper is undefined for the negative values a signed char
// gives above 127.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return text;
}

// An empty path matches nothing, not even another empty one, so a task without a command never
// counts as starting the program.
bool SameProgram(const std::string& a, const std::string& b) { return !a.empty() && Upper(a) == Upper(b); }

std::string Describe(const winsim::tasks::StoredTask& task) {
  return task.folder + " | " + task.name + " | " + task.command + " | " + task.user + " | " +
         (task.enabled ? "enabled" : "disabled");
}

bool AsPlanted(const winsim::tasks::StoredTask& task, const TaskFacts& facts) {
  auto found = facts.planted.find(TaskKey(task.folder, task.name));
  return found != facts.planted.end() && found->second.xml == task.xml && found->second.user == task.user &&
         found->second.enabled == task.enabled;
}

void Broken(const std::string& what, const std::string& event, const std::string& detail) {
  RC_FAIL("invariant " + what + " broken by \"" + event + "\": " + detail);
}

}  // namespace

// Built on the first call and kept, so the returned reference stays valid.
const std::vector<ProgramPlace>& ProgramPlaces() {
  static const std::vector<ProgramPlace> places = {
      {testing_support::ProgramFilesPlace(), true},     {testing_support::ProgramFilesPlace("R412 Old"), true},
      {testing_support::DriveRootFolderPlace(), false}, {testing_support::DownloadsPlace(), false},
      {testing_support::RenamableParentPlace(), false}, {testing_support::FatPlace(), false},
  };
  return places;
}

// A path that is not in the list counts as unsafe, and so does an empty one.
bool InSafePlace(const std::string& program) {
  for (const ProgramPlace& place : ProgramPlaces()) {
    if (place.safe && SameProgram(place.place.program, program)) return true;
  }
  return false;
}

// The keys of facts.planted must be made in this form, or the lookups here miss them.
std::string TaskKey(const std::string& folder, const std::string& name) { return Upper(folder + "\\" + name); }

void CheckLogonTasks(const std::string& event, bool start, const TaskFacts& facts,
                     const std::vector<winsim::tasks::StoredTask>& before,
                     const std::vector<winsim::tasks::StoredTask>& now, const std::vector<bool>& marks) {
  // Only a missing task is caught here; one that is still there but altered fails AsPlanted in the
  // next loop.
  for (const auto& [key, planted] : facts.planted) {
    if (facts.programUsers.count(planted.user)) continue;
    bool kept = false;
    for (const winsim::tasks::StoredTask& task : now) kept = kept || TaskKey(task.folder, task.name) == key;
    if (!kept) Broken("7a (other users' tasks stay as they are)", event, "gone: " + Describe(planted));
  }
  for (const winsim::tasks::StoredTask& task : now) {
    if (AsPlanted(task, facts)) continue;
    if (!facts.programUsers.count(task.user)) {
      Broken("7a (other users' tasks stay as they are)", event, "changed or made: " + Describe(task));
    }
    if (task.folder != kLogonTaskFolder || !InSafePlace(task.command)) {
      Broken("7b (a task the program made is in its folder and starts a safe place)", event, Describe(task));
    }
  }
  // Unlike 7b this spares no planted task: after tidying, even one planted for the program's user
  // must be gone if it starts an unsafe place. The root folder is only held to be empty of that
  // user's tasks when the program itself runs from a safe place.
  if (facts.tidied) {
    for (const winsim::tasks::StoredTask& task : now) {
      if (task.user != facts.programUser || task.command.empty()) continue;
      if (!InSafePlace(task.command)) {
        Broken("7c (no task of the user starts an unsafe place after a start)", event, Describe(task));
      }
      if (task.folder == kRootTaskFolder && InSafePlace(facts.program)) {
        Broken("7c (no task of the user is in the root after a start from a safe place)", event, Describe(task));
      }
    }
  }
  // A start may tidy tasks, and a change behind the program's back is not its doing, so neither is
  // held to this rule.
  if (!start && !facts.changedBehindTheBack && facts.programUser != kSessionUser) {
    auto ofTheProgramsUser = [&](const std::vector<winsim::tasks::StoredTask>& tasks) {
      std::vector<std::string> described;
      for (const winsim::tasks::StoredTask& task : tasks) {
        if (task.user == facts.programUser) described.push_back(Describe(task));
      }
      return described;
    };
    if (ofTheProgramsUser(before) != ofTheProgramsUser(now)) {
      Broken("7e (no task for another account than the session's)", event,
             "the tasks of " + facts.programUser + " changed");
    }
  }
  // The expected mark comes from the tasks before the event. An enabled task of the session's user
  // in the program's folder gives on, a disabled one off. Under another account it stays off,
  // whatever the tasks say. With no marks seen there is nothing to compare.
  bool on = false;
  for (const winsim::tasks::StoredTask& task : before) {
    on = on || (facts.programUser == kSessionUser && task.user == facts.programUser &&
                task.folder == kLogonTaskFolder && task.enabled && SameProgram(task.command, facts.program));
  }
  for (bool marked : marks) {
    if (marked != on) {
      Broken("7d (the mark shows whether this user's task starts this program)", event,
             std::string("marked ") + (marked ? "on" : "off") + ", the tasks say " + (on ? "on" : "off"));
    }
  }
}

}  // namespace properties
