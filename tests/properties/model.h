// The suite's light model of the program, for choosing what a user or the
// system could do next: whether the program runs, whether its panel is shown
// or in the tray, whether the About box is open. It is predicted from the
// commands alone, when RapidCheck generates and shrinks a sequence. The live
// program has the last word: each command looks at the live state as it acts,
// and an action that state makes impossible (a click on a hidden or disabled
// control, a double-click with no icon) does nothing, as for a real user.
#pragma once

#include <rapidcheck.h>
#include <rapidcheck/state.h>

#include <memory>
#include <utility>
#include <vector>

namespace properties {

class Session;

struct Model {
  bool running = true;  // the first start happens before the first command
  bool shown = false;
  bool aboutOpen = false;
  bool nextIconRefused = false;  // the shell will refuse the next icon change
  bool writesDenied = false;
  bool shellUp = true;     // a taskbar takes icons (Explorer runs)
  bool trayRetry = false;  // a refused move into the tray is tried again
  // The program runs as another account than the session's user (a UAC
  // prompt answered with an administrator's password): no client of the
  // suite, pwmctl included, reaches it.
  bool otherAccount = false;

  // The panel on screen with nothing over it: its controls take input.
  bool PanelInFront() const { return running && shown && !aboutOpen; }
  bool InTray() const { return running && !shown; }

  // A device call: in the tray, it may change the icon, which a refusal
  // takes. The suite refuses an icon change only while the panel is shown
  // (RefuseNextIcon), and moving into the tray takes the refusal, so none is
  // left here once the panel is in the tray.
  void DeviceCall() {
    if (InTray() && shellUp) nextIconRefused = false;
  }

  // The program ends: from the tray it takes its icon away, and a refused
  // removal is tried again, so the refusal is used up.
  void End() {
    if (InTray() && shellUp) nextIconRefused = false;
    running = false;
    shown = false;
  }

  // The panel goes into the tray (minimise, a retry), or comes back
  // (double-click): unless the shell refuses the icon change, or there is no
  // taskbar. A refused move into the tray is tried again.
  void IconChange(bool toTray) {
    if (!shellUp || nextIconRefused) {
      if (shellUp) nextIconRefused = false;
      if (toTray && shown) trayRetry = true;
      return;
    }
    shown = !toTray;
    trayRetry = false;
  }
  // Asked to show from the tray (a second start, pwmctl show): the panel
  // shows, also when Explorer took its icon, unless the shell refuses to
  // remove the icon it still shows.
  void ShowFromTray() {
    trayRetry = false;
    if (shown) return;
    if (shellUp && nextIconRefused) {
      nextIconRefused = false;
      return;
    }
    shown = true;
  }
  // A new taskbar ("TaskbarCreated"), or a retry's time: a panel being
  // moved into the tray goes there.
  void TrayRetried() {
    if (running && shown && trayRetry) IconChange(true);
  }

  // The user ends the program their way if it runs, and starts it again;
  // `keyMissing`: the settings key was deleted meanwhile.
  void Restarted(bool keyMissing) {
    // The user brings a hidden panel back first; a refused double-click is
    // tried again, so the refusal is used up before the start. With no
    // taskbar the shell refuses nothing: the refusal waits for the next one.
    if (running && !shown && shellUp) nextIconRefused = false;
    if (keyMissing) writesDenied = false;
    running = true;
    aboutOpen = false;
    shown = true;
    trayRetry = false;
    IconChange(true);
  }
};

using Command = rc::state::Command<Model, Session>;
using CommandPtr = std::shared_ptr<const Command>;
// A command kind with its weight among all commands.
using WeightedCommands = std::vector<std::pair<std::size_t, rc::Gen<CommandPtr>>>;

template <typename Cmd>
rc::Gen<CommandPtr> Make() {
  return rc::gen::exec([] { return CommandPtr(std::make_shared<Cmd>()); });
}

// The commands of each kind that fit the model's state, with their weights.
WeightedCommands PanelCommands(const Model& model);     // the user on the shown panel and the About box
WeightedCommands TrayCommands(const Model& model);      // the user at the tray icon
WeightedCommands KeyboardCommands(const Model& model);  // keys to whatever has the focus
WeightedCommands SystemCommands(const Model& model);    // power, registry, shell, restarts
WeightedCommands RequestCommands(const Model& model);   // pwmctl, and raw requests from other processes
WeightedCommands TaskCommands(const Model& model);      // other users' tasks, the Task Scheduler's window, places
WeightedCommands ProfileCommands(const Model& model);   // profiles from the tray, and made by hand

// One command for the model's state.
rc::Gen<CommandPtr> GenCommand(const Model& model);

}  // namespace properties

// A failing sequence prints as the list of its commands.
template <>
struct rc::ShowType<std::vector<properties::CommandPtr>> {
  static void showType(std::ostream& out) { out << "commands"; }
};
