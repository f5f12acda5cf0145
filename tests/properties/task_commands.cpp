// What happens around "Start with Windows": the program started again from
// another place or as another account, with a task an earlier version or
// another copy left for that account; other users' tasks appearing; the Task
// Scheduler's window disabling or enabling a task.
#include <sstream>

#include "logon_task.h"
#include "logon_tasks.h"
#include "model.h"
#include "session.h"
#include "winsim/environment.h"
#include "winsim/tasks.h"

namespace properties {

namespace {

// A task as its user would have registered it.
winsim::tasks::StoredTask MadeTask(const std::string& folder, const std::string& name, const std::string& user,
                                   const std::string& program, bool enabled) {
  LogonTaskTarget target = TargetAt(user, program);
  target.enabled = enabled;
  return {folder, name, LogonTaskXml(target), program, user, enabled};
}

void Plant(Session& session, const winsim::tasks::StoredTask& task) {
  session.LogonTasks().changedBehindTheBack = true;
  winsim::tasks::ReplaceTask(task.folder, task.name, task.xml, task.user);
  winsim::tasks::SetTaskEnabled(task.folder, task.name, task.enabled);
  session.LogonTasks().planted[TaskKey(task.folder, task.name)] = task;
}

rc::Gen<size_t> GenPlace() {
  size_t count = ProgramPlaces().size();
  return rc::gen::weightedOneOf<size_t>({{3, rc::gen::just<size_t>(0)}, {3, rc::gen::inRange<size_t>(1, count)}});
}

// Where a task left for the account the program is about to run as is.
enum class Left { Nowhere, EarlierRootTask, Folder };

// The user ends the program and starts a copy from one of the places, maybe
// as the administrator whose password they typed at a UAC prompt, maybe with
// a task of that account left by the earlier version or by another copy.
struct StartFromAPlace : Command {
  size_t place = *GenPlace();
  bool asAdministrator = *rc::gen::weightedOneOf<bool>({{5, rc::gen::just(false)}, {1, rc::gen::just(true)}});
  Left left = *rc::gen::weightedOneOf<Left>(
      {{2, rc::gen::just(Left::Nowhere)}, {2, rc::gen::just(Left::EarlierRootTask)}, {1, rc::gen::just(Left::Folder)}});
  size_t leftPlace = *GenPlace();
  bool leftEnabled = *rc::gen::weightedOneOf<bool>({{3, rc::gen::just(true)}, {1, rc::gen::just(false)}});

  void run(const Model&, Session& session) const override {
    std::ostringstream text;
    show(text);
    session.StartAgain(text.str(), [this, &session] {
      const std::string& program = ProgramPlaces()[place].place.program;
      const std::string user = asAdministrator ? kAdministrator : kSessionUser;
      winsim::LoadModule(R412_PROGRAM_RES_PATH, program);
      winsim::ProcessIdentity identity = winsim::IdentityOf(GetCurrentProcessId());
      identity.user = user;
      winsim::SetIdentity(GetCurrentProcessId(), identity);
      TaskFacts& facts = session.LogonTasks();
      facts.program = program;
      facts.programUser = user;
      facts.programUsers.insert(user);
      const std::string& leftFor = ProgramPlaces()[leftPlace].place.program;
      if (left == Left::EarlierRootTask) {
        Plant(session, MadeTask(kRootTaskFolder, kEarlierTaskName, user, leftFor, leftEnabled));
      } else if (left == Left::Folder) {
        Plant(session, MadeTask(kLogonTaskFolder, LogonTaskName(user), user, leftFor, leftEnabled));
      }
    });
  }
  void apply(Model& model) const override {
    model.Restarted(false);
    model.otherAccount = asAdministrator;
  }
  void show(std::ostream& out) const override {
    out << "end the program the user's way and start the copy in " << ProgramPlaces()[place].place.name;
    if (asAdministrator) out << " as the administrator (a UAC prompt answered with their password)";
    if (left != Left::Nowhere) {
      out << ", with " << (leftEnabled ? "the " : "the disabled ")
          << (left == Left::EarlierRootTask ? "earlier version's root task" : "task in the program's folder")
          << " of that account starting the copy in " << ProgramPlaces()[leftPlace].place.name;
    }
  }
};

// Another user's task appears: in the program's folder, or the earlier
// version's in the root folder (when no task has that name yet).
struct OtherUsersTask : Command {
  bool earlier = *rc::gen::arbitrary<bool>();
  size_t place = *GenPlace();
  bool enabled = *rc::gen::weightedOneOf<bool>({{3, rc::gen::just(true)}, {1, rc::gen::just(false)}});
  void checkPreconditions(const Model& model) const override { RC_PRE(model.running); }
  void run(const Model&, Session& session) const override {
    std::ostringstream text;
    show(text);
    session.Act(text.str(), [this, &session] {
      const std::string user = kOtherUser;
      const char* folder = earlier ? kRootTaskFolder : kLogonTaskFolder;
      std::string name = earlier ? kEarlierTaskName : LogonTaskName(user);
      if (winsim::tasks::StoredDefinition(folder, name)) return;
      Plant(session, MadeTask(folder, name, user, ProgramPlaces()[place].place.program, enabled));
    });
  }
  void show(std::ostream& out) const override {
    out << "another user's " << (enabled ? "" : "disabled ")
        << (earlier ? "earlier version's root task" : "task in the program's folder")
        << " appears, starting the copy in " << ProgramPlaces()[place].place.name;
  }
};

// In the Task Scheduler's window, someone disables or enables a task (the
// index-th of all, counted round).
struct TaskSchedulerWindow : Command {
  size_t index = *rc::gen::inRange<size_t>(0, 8);
  bool enabled = *rc::gen::arbitrary<bool>();
  void checkPreconditions(const Model& model) const override { RC_PRE(model.running); }
  void run(const Model&, Session& session) const override {
    std::ostringstream text;
    show(text);
    session.Act(text.str(), [this, &session] {
      std::vector<winsim::tasks::StoredTask> all = winsim::tasks::AllTasks();
      if (all.empty()) return;
      const winsim::tasks::StoredTask& task = all[index % all.size()];
      winsim::tasks::SetTaskEnabled(task.folder, task.name, enabled);
      session.LogonTasks().changedBehindTheBack = true;
      auto planted = session.LogonTasks().planted.find(TaskKey(task.folder, task.name));
      if (planted != session.LogonTasks().planted.end() && planted->second.xml == task.xml) {
        planted->second.enabled = enabled;
      }
    });
  }
  void show(std::ostream& out) const override {
    out << "the Task Scheduler's window " << (enabled ? "enables" : "disables") << " task " << index
        << " (counted round)";
  }
};

}  // namespace

WeightedCommands TaskCommands(const Model& model) {
  WeightedCommands commands = {{model.running ? 1u : 4u, Make<StartFromAPlace>()}};
  if (!model.running) return commands;
  commands.push_back({1, Make<OtherUsersTask>()});
  commands.push_back({1, Make<TaskSchedulerWindow>()});
  return commands;
}

}  // namespace properties
