// What the system around the program does: the power manager's events, the
// registry, the shell and the Task Scheduler failing or changing behind the
// program's back, time passing, and the user ending the program and starting
// it again, possibly after the stored values were changed into any shape.
#include <map>
#include <optional>
#include <sstream>

#include "model.h"
#include "session.h"
#include "stored_values.h"
#include "winsim/user.h"

namespace properties {

namespace {

struct PowerEvent {
  WPARAM event;
  const char* name;
};
constexpr PowerEvent kPowerEvents[] = {
    {PBT_APMRESUMEAUTOMATIC, "resumes from sleep (PBT_APMRESUMEAUTOMATIC)"},
    {PBT_APMSUSPEND, "suspends (PBT_APMSUSPEND)"},
    {PBT_APMRESUMESUSPEND, "reports the user's resume (PBT_APMRESUMESUSPEND)"},
    {PBT_APMPOWERSTATUSCHANGE, "reports a power status change (PBT_APMPOWERSTATUSCHANGE)"},
};

struct Power : Command {
  int event = *rc::gen::weightedOneOf<int>({{3, rc::gen::just(0)}, {1, rc::gen::inRange(1, 4)}});
  void checkPreconditions(const Model& model) const override { RC_PRE(model.running); }
  void run(const Model&, Session& session) const override {
    std::ostringstream text;
    show(text);
    session.Act(text.str(), [this] { winsim::user::PowerEvent(kPowerEvents[event].event); });
  }
  void apply(Model& model) const override {
    if (kPowerEvents[event].event == PBT_APMRESUMEAUTOMATIC) model.DeviceCall();
  }
  void show(std::ostream& out) const override { out << "the power manager " << kPowerEvents[event].name; }
};

struct DeleteKey : Command {
  void checkPreconditions(const Model& model) const override { RC_PRE(model.running); }
  void run(const Model&, Session& session) const override { session.DeleteKey(); }
  void apply(Model& model) const override { model.writesDenied = false; }
  void show(std::ostream& out) const override { out << "the settings key is deleted behind the program's back"; }
};

struct DenyWrites : Command {
  void checkPreconditions(const Model& model) const override { RC_PRE(model.running && !model.writesDenied); }
  void run(const Model&, Session& session) const override { session.DenyWrites(true); }
  void apply(Model& model) const override { model.writesDenied = true; }
  void show(std::ostream& out) const override { out << "the settings key stops taking writes"; }
};

struct AllowWrites : Command {
  void checkPreconditions(const Model& model) const override { RC_PRE(model.running && model.writesDenied); }
  void run(const Model&, Session& session) const override { session.DenyWrites(false); }
  void apply(Model& model) const override { model.writesDenied = false; }
  void show(std::ostream& out) const override { out << "the settings key takes writes again"; }
};

struct RefuseNextOpen : Command {
  void checkPreconditions(const Model& model) const override { RC_PRE(model.running); }
  void run(const Model&, Session& session) const override { session.RefuseNextOpen(); }
  void show(std::ostream& out) const override { out << "the registry refuses the next open of the key"; }
};

struct RefuseNextWrite : Command {
  void checkPreconditions(const Model& model) const override { RC_PRE(model.running); }
  void run(const Model&, Session& session) const override { session.RefuseNextWrite(); }
  void show(std::ostream& out) const override { out << "the registry refuses the next value written"; }
};

// Only while the panel is shown: in the tray, the next call to the shell
// comes with the next change of what the tray shows, and a device call that
// repeats the state (a resume, a set of the same values) changes nothing
// there, which the model cannot tell. Shown, the next call is the move into
// the tray, or Explorer's new taskbar.
struct RefuseNextIcon : Command {
  void checkPreconditions(const Model& model) const override { RC_PRE(model.running && !model.InTray()); }
  void run(const Model&, Session& session) const override { session.RefuseNextIcon(); }
  void apply(Model& model) const override { model.nextIconRefused = true; }
  void show(std::ostream& out) const override { out << "the shell refuses the next icon change"; }
};

// A new taskbar broadcasts "TaskbarCreated": in the tray, the program adds
// its icon again; refused, and with no icon there, the panel comes back and
// the icon is tried again. A panel being moved into the tray goes there.
void NewTaskbar(Model& model) {
  if (model.InTray()) {
    if (model.nextIconRefused) {
      model.nextIconRefused = false;
      model.shown = true;
      model.trayRetry = true;
    }
    return;
  }
  model.TrayRetried();
}

// Explorer restarts: the old taskbar's icons are gone and the new one
// broadcasts "TaskbarCreated"; it may refuse the icon the program adds again.
struct ShellRestart : Command {
  bool addFails = *rc::gen::weightedOneOf<bool>({{3, rc::gen::just(false)}, {1, rc::gen::just(true)}});
  void checkPreconditions(const Model& model) const override { RC_PRE(model.running && model.shellUp); }
  void run(const Model&, Session& session) const override {
    std::ostringstream text;
    show(text);
    session.Act(text.str(), [this] { winsim::user::ShellRestarts(addFails); });
  }
  void apply(Model& model) const override {
    model.nextIconRefused = model.nextIconRefused || addFails;
    NewTaskbar(model);
  }
  void show(std::ostream& out) const override {
    out << "Explorer restarts" << (addFails ? " and refuses the next icon" : "");
  }
};

// The taskbar is made anew for a new display scale, the icon still there:
// the program keeps it (a refused second add, then a modify). The icons take
// the scale's sizes.
struct ScaleChange : Command {
  int percent = *rc::gen::element(100, 150, 200);
  void checkPreconditions(const Model& model) const override { RC_PRE(model.running && model.shellUp); }
  void run(const Model&, Session& session) const override { session.DisplayScaleChanges(percent); }
  void apply(Model& model) const override {
    if (model.InTray()) {
      model.nextIconRefused = false;
      return;
    }
    model.TrayRetried();
  }
  void show(std::ostream& out) const override { out << "the display's scale changes to " << percent << " %"; }
};

// Explorer ends, taking the taskbar and the icon with it; later it starts
// again and broadcasts "TaskbarCreated".
struct ShellStops : Command {
  void checkPreconditions(const Model& model) const override { RC_PRE(model.running && model.shellUp); }
  void run(const Model&, Session& session) const override { session.ShellStops(); }
  void apply(Model& model) const override { model.shellUp = false; }
  void show(std::ostream& out) const override { out << "Explorer ends"; }
};

struct ShellStarts : Command {
  void checkPreconditions(const Model& model) const override { RC_PRE(model.running && !model.shellUp); }
  void run(const Model&, Session& session) const override { session.ShellStarts(); }
  void apply(Model& model) const override {
    model.shellUp = true;
    NewTaskbar(model);
  }
  void show(std::ostream& out) const override { out << "Explorer starts again"; }
};

// A few seconds (one retry) or a minute (the retries' last) pass.
struct TimePasses : Command {
  DWORD milliseconds =
      *rc::gen::weightedOneOf<DWORD>({{4, rc::gen::just<DWORD>(3000)}, {1, rc::gen::just<DWORD>(60000)}});
  void checkPreconditions(const Model& model) const override { RC_PRE(model.running); }
  void run(const Model&, Session& session) const override { session.TimePasses(milliseconds); }
  void apply(Model& model) const override { model.TrayRetried(); }
  void show(std::ostream& out) const override { out << milliseconds / 1000 << " seconds pass"; }
};

struct TaskSchedulerChanges : Command {
  bool denied = *rc::gen::arbitrary<bool>();
  void checkPreconditions(const Model& model) const override { RC_PRE(model.running); }
  void run(const Model&, Session& session) const override { session.DenyTaskChanges(denied); }
  void show(std::ostream& out) const override {
    out << (denied ? "the Task Scheduler refuses changes" : "the Task Scheduler takes changes again");
  }
};

// The user starts the program again while it runs: the running copy shows
// its panel (also when Explorer took its icon), and the second start ends.
// An icon the shell refuses to remove stays, and so does the panel.
struct SecondStart : Command {
  void checkPreconditions(const Model& model) const override { RC_PRE(model.running); }
  void run(const Model&, Session& session) const override { session.SecondStart(); }
  void apply(Model& model) const override { model.ShowFromTray(); }
  void show(std::ostream& out) const override { out << "start the program a second time"; }
};

// Ends the program the user's way if it runs, then starts it again.
struct Restart : Command {
  std::optional<StoredShapes> stored = *rc::gen::weightedOneOf<std::optional<StoredShapes>>(
      {{3, rc::gen::just(std::optional<StoredShapes>())},
       {1, rc::gen::map(GenStoredShapes(), [](StoredShapes shapes) { return std::optional<StoredShapes>(shapes); })}});
  void run(const Model&, Session& session) const override { session.Restart(stored); }
  void apply(Model& model) const override { model.Restarted(stored && stored->keyMissing); }
  void show(std::ostream& out) const override {
    out << "end the program the user's way and start it again";
    if (stored) out << ", with " << *stored;
  }
};

}  // namespace

WeightedCommands SystemCommands(const Model& model) {
  WeightedCommands commands = {{model.running ? 2u : 10u, Make<Restart>()}};
  if (!model.running) return commands;
  commands.push_back({3, Make<Power>()});
  commands.push_back({1, Make<DeleteKey>()});
  commands.push_back({1, model.writesDenied ? Make<AllowWrites>() : Make<DenyWrites>()});
  commands.push_back({1, Make<RefuseNextOpen>()});
  commands.push_back({1, Make<RefuseNextWrite>()});
  commands.push_back({1, Make<RefuseNextIcon>()});
  commands.push_back({2, model.shellUp ? Make<ShellRestart>() : Make<ShellStarts>()});
  if (model.shellUp) commands.push_back({1, Make<ShellStops>()});
  if (model.shellUp) commands.push_back({1, Make<ScaleChange>()});
  commands.push_back({2, Make<TimePasses>()});
  commands.push_back({1, Make<TaskSchedulerChanges>()});
  commands.push_back({2, Make<SecondStart>()});
  return commands;
}

namespace {

rc::Gen<CommandPtr> OneOf(const WeightedCommands& all) {
  size_t total = 0;
  for (const auto& entry : all) total += entry.first;
  return rc::gen::mapcat(rc::gen::inRange<size_t>(0, total), [all](size_t pick) {
    for (const auto& entry : all) {
      if (pick < entry.first) return entry.second;
      pick -= entry.first;
    }
    return all.back().second;
  });
}

}  // namespace

// The commands depend on a few flags of the model only: each set of them has
// its generator made once.
rc::Gen<CommandPtr> GenCommand(const Model& model) {
  static std::map<unsigned, rc::Gen<CommandPtr>> made;
  unsigned flags = (model.running ? 1u : 0u) | (model.shown ? 2u : 0u) | (model.aboutOpen ? 4u : 0u) |
                   (model.writesDenied ? 8u : 0u) | (model.shellUp ? 16u : 0u);
  auto found = made.find(flags);
  if (found != made.end()) return found->second;
  WeightedCommands all = PanelCommands(model);
  for (WeightedCommands more : {TrayCommands(model), KeyboardCommands(model), SystemCommands(model),
                                RequestCommands(model), TaskCommands(model), ProfileCommands(model)}) {
    all.insert(all.end(), more.begin(), more.end());
  }
  return made.emplace(flags, OneOf(all)).first->second;
}

}  // namespace properties
