// The user at the shown panel: the duty buttons, "PWM Enable", both lists by
// mouse and keyboard, the custom-frequency box and the lists' edit fields,
// pasting into the box, the slider by keys and by dragging, the close box, the system menu, Enter
// and Escape; and the About box while it is open.
#include <sstream>
#include <string>
#include <vector>

#include "keys.h"
#include "model.h"
#include "promises.h"
#include "reach.h"
#include "resource.h"
#include "session.h"
#include "winsim/user.h"

namespace properties {

namespace {

namespace user = winsim::user;

constexpr int kDutyButtons[] = {IDC_DUTY_0, IDC_DUTY_25, IDC_DUTY_50, IDC_DUTY_75, IDC_DUTY_100};

struct PanelCommand : Command {
  void checkPreconditions(const Model& model) const override { RC_PRE(model.PanelInFront()); }
  void run(const Model&, Session& session) const override {
    std::ostringstream event;
    show(event);
    session.Act(event.str(), [this] { Act(); });
  }
  // What the user does, on the program's thread.
  virtual void Act() const = 0;
  // A user who takes to the panel keeps it: a move into the tray being
  // tried again is given up.
  void apply(Model& model) const override { model.trayRetry = false; }
};

struct ClickDutyButton : PanelCommand {
  int preset = *rc::gen::inRange(0, 5);
  void Act() const override {
    HWND button = PanelItem(kDutyButtons[preset]);
    if (Reachable(button)) user::Click(button);
  }
  void show(std::ostream& out) const override { out << "click the \"" << kPresetDuties[preset] << "%\" button"; }
};

struct ClickPwmEnable : PanelCommand {
  void Act() const override {
    HWND box = PanelItem(IDC_PWM_ENABLE);
    if (Reachable(box)) user::Click(box);
  }
  void show(std::ostream& out) const override { out << "click \"PWM Enable\""; }
};

// The port list or the frequency list.
struct List {
  bool port = *rc::gen::arbitrary<bool>();
  int Id() const { return port ? IDC_PORT_LIST : IDC_FREQ_LIST; }
  const char* Name() const { return port ? "the port list" : "the frequency list"; }
};

struct PickWithMouse : PanelCommand {
  List list;
  // "Customize" often, so that the box takes typing often.
  int entry = list.port
                  ? *rc::gen::inRange(0, kPortEntries)
                  : *rc::gen::weightedOneOf<int>({{1, rc::gen::just(0)}, {1, rc::gen::inRange(1, kFrequencyEntries)}});
  void Act() const override {
    HWND combo = PanelItem(list.Id());
    if (Reachable(combo)) user::PickListItem(combo, entry);
  }
  void show(std::ostream& out) const override {
    out << "pick \"" << (list.port ? kPortTexts[entry] : kFrequencyTexts[entry]) << "\" from " << list.Name();
  }
};

struct ListKey : PanelCommand {
  List list;
  UINT key = *rc::gen::element<UINT>(VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_F4);
  void Act() const override {
    HWND combo = PanelItem(list.Id());
    if (Reachable(combo)) user::PressKey(combo, key);
  }
  void show(std::ostream& out) const override { out << "press " << KeyName(key) << " in " << list.Name(); }
};

rc::Gen<std::string> GenTyping(const std::string& alphabet, int longest) {
  return rc::gen::container<std::string>(static_cast<size_t>(*rc::gen::inRange(1, longest + 1)),
                                         rc::gen::elementOf(alphabet));
}

// Typing into the box; or first Tab into it from the port list, which
// selects the box's whole text, so that the typing replaces it.
struct TypeIntoBox : PanelCommand {
  bool tabFirst = *rc::gen::weightedOneOf<bool>({{2, rc::gen::just(false)}, {1, rc::gen::just(true)}});
  std::string typed = *GenTyping("0123456789000111999a\b", 6);
  void run(const Model& model, Session& session) const override {
    if (tabFirst) {
      session.Act("press Tab from the port list", [] {
        HWND ports = PanelItem(IDC_PORT_LIST);
        if (Reachable(ports)) user::PressKey(ports, VK_TAB);
      });
    }
    PanelCommand::run(model, session);
  }
  void Act() const override {
    HWND box = PanelItem(IDC_CUSTOM_FREQ);
    if (Reachable(box)) user::Type(box, typed);
  }
  void show(std::ostream& out) const override {
    out << (tabFirst ? "press Tab from the port list and type " : "type ") << TypedText(typed)
        << " into the custom-frequency box";
  }
};

// Whatever the clipboard holds: the box's limit binds, its digits-only
// style does not.
struct PasteIntoBox : PanelCommand {
  std::string text = *rc::gen::weightedOneOf<std::string>(
      {{2, GenTyping("0123456789", 7)},
       {2, rc::gen::element<std::string>("-5", "-99", "+7", " 42", "12a34", "abc", "", "-0", "00050", "1e3")}});
  void Act() const override {
    HWND box = PanelItem(IDC_CUSTOM_FREQ);
    if (Reachable(box)) user::Paste(box, text);
  }
  void show(std::ostream& out) const override { out << "paste \"" << text << "\" into the custom-frequency box"; }
};

struct BoxKey : PanelCommand {
  UINT key = *rc::gen::element<UINT>(VK_DELETE, VK_DELETE, VK_LEFT, VK_RIGHT, VK_HOME, VK_END);
  void Act() const override {
    HWND box = PanelItem(IDC_CUSTOM_FREQ);
    if (Reachable(box)) user::PressKey(box, key);
  }
  void show(std::ostream& out) const override { out << "press " << KeyName(key) << " in the custom-frequency box"; }
};

struct TypeIntoList : PanelCommand {
  List list;
  std::string typed = *GenTyping("Port 15Hzx\b", 4);
  void Act() const override {
    HWND combo = PanelItem(list.Id());
    if (Reachable(combo)) user::Type(GetWindow(combo, GW_CHILD), typed);
  }
  void show(std::ostream& out) const override {
    out << "type " << TypedText(typed) << " into the edit field of " << list.Name();
  }
};

struct SliderKey : PanelCommand {
  UINT key = *rc::gen::element<UINT>(VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_HOME, VK_END);
  void Act() const override {
    HWND slider = PanelItem(IDC_DUTY_SLIDER);
    if (Reachable(slider)) user::PressKey(slider, key);
  }
  void show(std::ostream& out) const override { out << "press " << KeyName(key) << " on the slider"; }
};

struct DragSlider : PanelCommand {
  std::vector<int> positions = *rc::gen::container<std::vector<int>>(
      static_cast<size_t>(*rc::gen::inRange(1, 5)),
      rc::gen::weightedOneOf<int>({{3, rc::gen::inRange(0, 101)}, {1, rc::gen::element(0, 25, 50, 75, 100)}}));
  void Act() const override {
    HWND slider = PanelItem(IDC_DUTY_SLIDER);
    if (Reachable(slider)) user::DragSlider(slider, positions);
  }
  void show(std::ostream& out) const override {
    out << "drag the slider through";
    for (int position : positions) out << " " << position;
  }
};

struct CloseBox : PanelCommand {
  void Act() const override {
    if (PanelTakesInput()) user::ClickCloseBox(Panel());
  }
  void apply(Model& model) const override {
    PanelCommand::apply(model);
    model.IconChange(true);
  }
  void show(std::ostream& out) const override { out << "click the panel's close box"; }
};

// The system menu (Alt+Space, or a click on the caption's icon): the user
// chooses an item when the menu offers it, and otherwise closes the menu. The
// panel has no minimise box, so Minimise is grayed there.
struct SystemMenuItem {
  UINT command;  // 0: none
  const char* text;
};
constexpr SystemMenuItem kSystemMenu[] = {
    {IDM_ABOUTBOX, "About"}, {SC_CLOSE, "Close"}, {SC_MINIMIZE, "Minimise"}, {0, "nothing"}};

struct SystemMenu : PanelCommand {
  int item = *rc::gen::weightedOneOf<int>({{3, rc::gen::inRange(0, 2)}, {1, rc::gen::inRange(2, 4)}});
  void Act() const override {
    if (!PanelTakesInput()) return;
    UINT command = kSystemMenu[item].command;
    user::LookAtNextPopupMenu([command](HMENU menu) {
      UINT state = command ? GetMenuState(menu, command, MF_BYCOMMAND) : 0xFFFFFFFF;
      if (state == 0xFFFFFFFF || (state & (MF_GRAYED | MF_DISABLED))) {
        user::DismissMenu();
      } else {
        user::ChooseMenuItem(command);
      }
    });
    user::OpenSystemMenu(Panel());
  }
  void apply(Model& model) const override {
    PanelCommand::apply(model);
    if (kSystemMenu[item].command == IDM_ABOUTBOX) model.aboutOpen = true;
    if (kSystemMenu[item].command == SC_CLOSE) model.IconChange(true);
  }
  void show(std::ostream& out) const override { out << "open the system menu and choose " << kSystemMenu[item].text; }
};

struct EnterOrEscape : PanelCommand {
  bool enter = *rc::gen::arbitrary<bool>();
  void run(const Model&, Session& session) const override {
    std::ostringstream event;
    show(event);
    session.Act(
        event.str(),
        [this] {
          if (!PanelTakesInput()) return;
          if (enter) {
            user::PressEnter(Panel());
          } else {
            user::PressEscape(Panel());
          }
        },
        Ends::EnterOrEscape);
  }
  void Act() const override {}
  void apply(Model& model) const override { model.running = false; }
  void show(std::ostream& out) const override { out << "press " << (enter ? "Enter" : "Escape") << " on the panel"; }
};

// The About box is open over the panel.
struct CloseAbout : Command {
  enum Way { OkButton, Enter, Escape, CloseBox };
  Way way = *rc::gen::element(OkButton, Enter, Escape, CloseBox);
  void checkPreconditions(const Model& model) const override { RC_PRE(model.running && model.aboutOpen); }
  void run(const Model&, Session& session) const override {
    std::ostringstream event;
    show(event);
    session.Act(event.str(), [this] {
      HWND about = AboutBox();
      if (!about) return;
      switch (way) {
        case OkButton: user::Click(GetDlgItem(about, IDOK)); break;
        case Enter: user::PressEnter(about); break;
        case Escape: user::PressEscape(about); break;
        case CloseBox: user::ClickCloseBox(about); break;
      }
    });
  }
  void apply(Model& model) const override { model.aboutOpen = false; }
  void show(std::ostream& out) const override {
    const char* const kWays[] = {"click OK in", "press Enter in", "press Escape in", "click the close box of"};
    out << kWays[way] << " the About box";
  }
};

}  // namespace

WeightedCommands PanelCommands(const Model& model) {
  if (model.running && model.aboutOpen) return {{8, Make<CloseAbout>()}};
  if (!model.PanelInFront()) return {};
  return {
      // Buttons and lists.
      {6, Make<ClickDutyButton>()},
      {3, Make<ClickPwmEnable>()},
      {6, Make<PickWithMouse>()},
      {4, Make<ListKey>()},
      // Text.
      {6, Make<TypeIntoBox>()},
      {2, Make<PasteIntoBox>()},
      {2, Make<BoxKey>()},
      {3, Make<TypeIntoList>()},
      // The slider.
      {6, Make<SliderKey>()},
      {5, Make<DragSlider>()},
      // The window.
      {2, Make<CloseBox>()},
      {2, Make<SystemMenu>()},
      {1, Make<EnterOrEscape>()},
  };
}

}  // namespace properties
