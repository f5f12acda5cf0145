// The user at the tray icon while the panel is in the tray: the mouse moved
// over it, a click, a double-click, and the right-click menu with a choice
// (a duty preset, "Start with Windows", "Exit") or closed without one.
#include <sstream>

#include "model.h"
#include "promises.h"
#include "reach.h"
#include "resource.h"
#include "session.h"
#include "winsim/user.h"

namespace properties {

namespace {

namespace user = winsim::user;

struct TrayCommand : Command {
  void checkPreconditions(const Model& model) const override { RC_PRE(model.InTray()); }
  void run(const Model&, Session& session) const override {
    std::ostringstream event;
    show(event);
    session.Act(
        event.str(),
        [this] {
          if (IconInTray()) Act();
        },
        Ending());
  }
  // What the user does, on the program's thread, with the icon in the tray.
  virtual void Act() const = 0;
  virtual Ends Ending() const { return Ends::No; }
};

struct MoveOverIcon : TrayCommand {
  void Act() const override { user::MoveMouseOverTrayIcon(); }
  void show(std::ostream& out) const override { out << "move the mouse over the tray icon"; }
};

struct ClickIcon : TrayCommand {
  void Act() const override { user::ClickTrayIcon(); }
  void show(std::ostream& out) const override { out << "click the tray icon"; }
};

struct DoubleClickIcon : TrayCommand {
  void Act() const override { user::DoubleClickTrayIcon(); }
  void apply(Model& model) const override { model.IconChange(false); }
  void show(std::ostream& out) const override { out << "double-click the tray icon"; }
};

struct TrayItem {
  UINT command;
  const char* text;
};
constexpr TrayItem kTrayItems[] = {{ID_TRAY_DUTYCYCLE0, "Duty Cycle 0%"},
                                   {ID_TRAY_DUTYCYCLE25, "Duty Cycle 25%"},
                                   {ID_TRAY_DUTYCYCLE50, "Duty Cycle 50%"},
                                   {ID_TRAY_DUTYCYCLE75, "Duty Cycle 75%"},
                                   {ID_TRAY_DUTYCYCLE100, "Duty Cycle 100%"},
                                   {ID_TRAY_STARTWITHWINDOWS, "Start with Windows"},
                                   {ID_TRAY_EXIT, "Exit"}};
constexpr int kStartWithWindows = 5;
constexpr int kExit = 6;

struct TrayMenu : TrayCommand {
  // -1: closed without a choice. Exit, which ends the sequence's run, is rarer.
  int item = *rc::gen::weightedOneOf<int>(
      {{12, rc::gen::inRange(-1, 5)}, {2, rc::gen::just(kStartWithWindows)}, {1, rc::gen::just(kExit)}});
  void Act() const override {
    if (item < 0) {
      user::DismissMenu();
    } else {
      user::ChooseMenuItem(kTrayItems[item].command);
    }
    user::RightClickTrayIcon();
  }
  Ends Ending() const override { return item == kExit ? Ends::TrayExit : Ends::No; }
  void apply(Model& model) const override {
    if (item >= 0 && item < kStartWithWindows) model.DeviceCall();
    if (item == kExit) model.End();
  }
  void show(std::ostream& out) const override {
    out << "right-click the tray icon and ";
    if (item < 0) {
      out << "close the menu without a choice";
    } else {
      out << "choose \"" << kTrayItems[item].text << "\"";
    }
  }
};

}  // namespace

WeightedCommands TrayCommands(const Model& model) {
  if (!model.InTray()) return {};
  return {{2, Make<MoveOverIcon>()}, {1, Make<ClickIcon>()}, {6, Make<DoubleClickIcon>()}, {6, Make<TrayMenu>()}};
}

}  // namespace properties
