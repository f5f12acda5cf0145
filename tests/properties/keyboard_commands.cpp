// The keyboard: keys go where the system sends them, to the focus window of
// the moment. On the shown panel that is one of its controls; with the About
// box open, the box; after the tray menu made the hidden panel the foreground
// window, a control of the hidden panel, which must take none of them.
#include <sstream>
#include <vector>

#include "keys.h"
#include "model.h"
#include "session.h"
#include "winsim/user.h"

namespace properties {

namespace {

struct PressKeys : Command {
  std::vector<UINT> keys = *rc::gen::container<std::vector<UINT>>(
      static_cast<size_t>(*rc::gen::inRange(1, 5)),
      rc::gen::weightedOneOf<UINT>({{6, rc::gen::element<UINT>(VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT,
                                                               VK_HOME, VK_END, VK_TAB, VK_DELETE, VK_BACK)},
                                    {3, rc::gen::element<UINT>('0', '5', '7', '9', 'A')},
                                    {1, rc::gen::element<UINT>(VK_RETURN, VK_ESCAPE)}}));
  void checkPreconditions(const Model& model) const override { RC_PRE(model.running); }
  // Each key is an event of its own: the invariants hold between any two.
  void run(const Model&, Session& session) const override {
    for (UINT key : keys) {
      bool ending = key == VK_RETURN || key == VK_ESCAPE;
      session.Act(
          "press " + KeyName(key) + " on the keyboard", [key] { winsim::user::PressKeys({key}); },
          ending ? Ends::EnterOrEscape : Ends::No);
    }
  }
  // Enter and Escape close the About box, or end the program on the shown
  // panel; a hidden panel takes no key.
  void apply(Model& model) const override {
    if (model.PanelInFront()) model.trayRetry = false;
    for (UINT key : keys) {
      if (key != VK_RETURN && key != VK_ESCAPE) continue;
      if (model.aboutOpen) {
        model.aboutOpen = false;
      } else if (model.PanelInFront()) {
        model.running = false;
        return;
      }
    }
  }
  void show(std::ostream& out) const override {
    out << "press";
    for (size_t i = 0; i < keys.size(); ++i) out << (i ? ", " : " ") << KeyName(keys[i]);
    out << " on the keyboard";
  }
};

}  // namespace

WeightedCommands KeyboardCommands(const Model& model) {
  if (!model.running) return {};
  return {{model.InTray() ? 4u : 3u, Make<PressKeys>()}};
}

}  // namespace properties
