// The user at the tray icon while the panel is in the tray: the mouse moved
// over it, a click, a double-click, and the right-click menu with a choice
// or closed without one.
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
    session.Act(event.str(), [this] {
      if (IconInTray()) Act();
    });
  }
  // What the user does, on the program's thread, with the icon in the tray.
  virtual void Act() const = 0;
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

constexpr UINT kTrayItems[] = {ID_TRAY_DUTYCYCLE0, ID_TRAY_DUTYCYCLE25, ID_TRAY_DUTYCYCLE50, ID_TRAY_DUTYCYCLE75,
                               ID_TRAY_DUTYCYCLE100};

struct TrayMenu : TrayCommand {
  int item = *rc::gen::inRange(-1, 5);  // -1: closed without a choice
  void Act() const override {
    if (item < 0) {
      user::DismissMenu();
    } else {
      user::ChooseMenuItem(kTrayItems[item]);
    }
    user::RightClickTrayIcon();
  }
  void apply(Model& model) const override {
    if (item >= 0) model.DeviceCall();
  }
  void show(std::ostream& out) const override {
    out << "right-click the tray icon and ";
    if (item < 0) {
      out << "close the menu without a choice";
    } else {
      out << "choose \"Duty Cycle " << kPresetDuties[item] << "%\"";
    }
  }
};

}  // namespace

WeightedCommands TrayCommands(const Model& model) {
  if (!model.InTray()) return {};
  return {{2, Make<MoveOverIcon>()}, {1, Make<ClickIcon>()}, {6, Make<DoubleClickIcon>()}, {6, Make<TrayMenu>()}};
}

}  // namespace properties
