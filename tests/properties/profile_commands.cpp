// The user, a script and the registry editor with profiles: a profile chosen
// from the tray's "Profiles" submenu, the current setting saved under a name
// through "Save current setting as...", a profile deleted in that dialog,
// pwmctl's profile commands, and profiles made or spoiled by hand behind the
// program's back.
#include <cstdint>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "model.h"
#include "profiles.h"
#include "program.h"
#include "reach.h"
#include "resource.h"
#include "session.h"
#include "settings.h"
#include "winsim/environment.h"
#include "winsim/user.h"

namespace properties {

namespace {

namespace user = winsim::user;

// Names users type: the same name in two cases, an ampersand, and names the
// rules refuse.
constexpr const char* kNames[] = {"fan quiet", "Fan Quiet", "full", "off", "R&D", " lead", "back\\slash", ""};
constexpr int kNameCount = sizeof kNames / sizeof kNames[0];
// Names made by hand: besides, a name the rules refuse for its length.
constexpr const char* kHandMadeNames[] = {"fan quiet", "full",  "off",
                                          "R&D",       " lead", "a name of thirty-three characters"};
constexpr int kHandMadeCount = sizeof kHandMadeNames / sizeof kHandMadeNames[0];

std::string KeyOf(const std::string& name) { return std::string(kProfilesKey) + "\\" + name; }

// The profile as the registry holds it at this moment, when it can be applied.
std::optional<DeviceCall> StoredProfile(const std::string& name) {
  int values[4] = {};
  for (size_t i = 0; i < 4; ++i) {
    std::optional<winsim::RegistryData> data = winsim::StoredRegistryValue(KeyOf(name), kProfileValues[i].name);
    if (!data || data->type != REG_DWORD || data->data.size() != sizeof(int32_t)) return std::nullopt;
    int32_t value = 0;
    std::memcpy(&value, data->data.data(), sizeof value);
    if (!kProfileValues[i].fits(value)) return std::nullopt;
    values[i] = value;
  }
  return DeviceCall{values[0], values[3], values[1], values[2]};
}

HMENU ProfilesSubmenu(HMENU tray) {
  for (int i = 0; i < GetMenuItemCount(tray); ++i) {
    if (HMENU submenu = GetSubMenu(tray, i)) return submenu;
  }
  return nullptr;
}

HWND ProfileDialog() { return FindWindowA(nullptr, "Save current setting as"); }

// Opens the dialog from the tray; false when the user could not.
bool OpenProfileDialog(Session& session) {
  session.Act("right-click the tray icon and choose \"Save current setting as...\"", [] {
    if (!IconInTray()) return;
    user::ChooseMenuItem(ID_TRAY_SAVEPROFILE);
    user::RightClickTrayIcon();
  });
  return session.Running() && ProfileDialog();
}

void CloseProfileDialog(Session& session) {
  if (session.Running() && ProfileDialog()) {
    session.Act("press Escape in the profile dialog", [] { user::PressEscape(ProfileDialog()); });
  }
}

struct ChooseProfile : Command {
  int item = *rc::gen::inRange(0, 4);  // the item's place in the submenu
  void checkPreconditions(const Model& model) const override { RC_PRE(model.InTray()); }
  void run(const Model&, Session& session) const override {
    std::ostringstream event;
    show(event);
    bool chose = false;
    std::optional<DeviceCall> chosen;
    session.Act(event.str(), [&] {
      if (!IconInTray()) return;
      user::LookAtNextPopupMenu([&](HMENU tray) {
        HMENU profiles = ProfilesSubmenu(tray);
        auto place = static_cast<UINT>(item);
        UINT id = profiles ? GetMenuItemID(profiles, item) : 0;
        UINT state = profiles ? GetMenuState(profiles, place, MF_BYPOSITION) : MF_GRAYED;
        if (id < ID_TRAY_PROFILE_FIRST || id > ID_TRAY_PROFILE_LAST || (state & (MF_GRAYED | MF_SEPARATOR))) {
          user::DismissMenu();
          return;
        }
        // The item shows the name with each ampersand doubled.
        char text[128] = "";
        GetMenuStringA(profiles, place, text, sizeof text, MF_BYPOSITION);
        std::string name;
        for (const char* c = text; *c; ++c) {
          if (*c == '&' && c[1] == '&') ++c;
          name += *c;
        }
        chose = true;
        chosen = StoredProfile(name);
        user::ChooseMenuItem(id);
      });
      user::RightClickTrayIcon();
    });
    if (chose) CheckProfileApplied(event.str(), session.Last().happenings, chosen);
  }
  void show(std::ostream& out) const override {
    out << "right-click the tray icon and choose item " << item << " of \"Profiles\" (if it is a profile)";
  }
};

struct SaveProfile : Command {
  int name = *rc::gen::inRange(0, kNameCount);
  bool replace = *rc::gen::arbitrary<bool>();  // the answer to "Replace the profile ...?"
  void checkPreconditions(const Model& model) const override { RC_PRE(model.InTray()); }
  void run(const Model&, Session& session) const override {
    if (!OpenProfileDialog(session)) return;
    std::ostringstream event;
    event << "type \"" << kNames[name] << "\" into the profile dialog and press Enter"
          << (replace ? ", answering Yes to replacing" : ", answering No to replacing");
    session.Act(event.str(), [this] {
      HWND dialog = ProfileDialog();
      if (!dialog) return;
      if (*kNames[name]) user::Type(GetWindow(GetDlgItem(dialog, IDC_PROFILE_NAME), GW_CHILD), kNames[name]);
      // The question comes only for a name the rules take that is stored.
      if (control::ProfileNameFault(kNames[name]) == control::NameFault::None &&
          winsim::RegistryKeyExists(KeyOf(kNames[name]))) {
        user::AnswerNextMessageBox(replace ? IDYES : IDNO);
      }
      user::PressEnter(dialog);
    });
    CloseProfileDialog(session);
  }
  void show(std::ostream& out) const override {
    out << "save the current setting as \"" << kNames[name] << "\" from the tray"
        << (replace ? ", replacing" : ", not replacing");
  }
};

struct DeleteProfile : Command {
  int pick = *rc::gen::inRange(0, 3);  // the offered name's place in the box
  bool yes = *rc::gen::arbitrary<bool>();
  void checkPreconditions(const Model& model) const override { RC_PRE(model.InTray()); }
  void run(const Model&, Session& session) const override {
    if (!OpenProfileDialog(session)) return;
    session.Act("pick name " + std::to_string(pick) + " in the profile dialog", [this] {
      HWND box = GetDlgItem(ProfileDialog(), IDC_PROFILE_NAME);
      if (box && pick < SendMessageA(box, CB_GETCOUNT, 0, 0)) user::PickListItem(box, pick);
    });
    bool clicked = false;
    std::string event = std::string("click Delete in the profile dialog, answering ") + (yes ? "Yes" : "No");
    session.Act(event, [&] {
      HWND dialog = ProfileDialog();
      HWND button = dialog ? GetDlgItem(dialog, IDC_PROFILE_DELETE) : nullptr;
      if (!button || !IsWindowEnabled(button)) return;
      clicked = true;
      user::AnswerNextMessageBox(yes ? IDYES : IDNO);
      user::Click(button);
    });
    if (clicked) {
      size_t deletes = 0;
      for (const Happening& happening : session.Last().happenings) {
        if (happening.kind == Happening::Kind::ProfileDelete || happening.kind == Happening::Kind::ProfileRefused) {
          ++deletes;
        }
      }
      if (deletes != (yes ? 1u : 0u)) RC_FAIL("\"" + event + "\" deleted " + std::to_string(deletes) + " profiles");
    }
    CloseProfileDialog(session);
  }
  void show(std::ostream& out) const override {
    out << "delete profile " << pick << " in the profile dialog, answering " << (yes ? "Yes" : "No");
  }
};

// A profile made or changed with the registry editor: four values that fit,
// or one of them spoiled (out of range, or text).
struct HandMadeProfile : Command {
  int name = *rc::gen::inRange(0, kHandMadeCount);
  ProfileValues values = {*rc::gen::element(0, 1, 2, 3, 5, 7, 14, 15), *rc::gen::inRange(0, 100000),
                          *rc::gen::inRange(0, 101), *rc::gen::inRange(0, 2)};
  // -1: none spoiled; else the value's place.
  int spoiled = *rc::gen::weightedOneOf<int>({{3, rc::gen::just(-1)}, {1, rc::gen::inRange(0, 4)}});
  void checkPreconditions(const Model& model) const override { RC_PRE(model.running); }
  void run(const Model&, Session& session) const override {
    std::ostringstream event;
    show(event);
    session.Act(event.str(), [this] {
      // A profile is never made without the settings key above it.
      if (!winsim::RegistryKeyExists(kSettingsKey)) return;
      constexpr int kSpoiledValues[] = {4, 100000, 101, 2};
      std::vector<winsim::NamedRegistryData> stored;
      for (int i = 0; i < 4; ++i) {
        int32_t value = i == spoiled ? kSpoiledValues[i] : values.*kProfileValues[i].field;
        std::vector<BYTE> data(sizeof value);
        std::memcpy(data.data(), &value, sizeof value);
        stored.push_back({kProfileValues[i].name, REG_DWORD, data});
      }
      winsim::ReplaceRegistryKey(KeyOf(kHandMadeNames[name]), stored);
    });
  }
  void show(std::ostream& out) const override {
    out << "the registry editor makes profile \"" << kHandMadeNames[name] << "\": port " << values.port << ", "
        << values.frequency << " Hz, " << values.duty << "%, enable " << values.enable;
    if (spoiled >= 0) out << ", with " << kProfileValues[spoiled].name << " out of range";
  }
};

// pwmctl's profile commands as a script runs them, with the names users type
// and one too long. A name the rules refuse sends nothing (exit 2); while a
// box of the program is open a change is refused (exit 4); an apply is one
// call with the stored values and one save, or, for a profile missing or
// spoiled, nothing (exit 2); a save holds the last call (checked with every
// profile save), a delete deletes one profile, or none that is missing.
struct PwmctlProfile : Command {
  enum class Verb { List, Save, Apply, Delete };
  Verb verb = *rc::gen::weightedOneOf<Verb>({{1, rc::gen::just(Verb::List)},
                                             {2, rc::gen::just(Verb::Save)},
                                             {4, rc::gen::just(Verb::Apply)},
                                             {1, rc::gen::just(Verb::Delete)}});
  int name = *rc::gen::inRange(0, kNameCount + 1);

  const char* Name() const { return name < kNameCount ? kNames[name] : kHandMadeNames[kHandMadeCount - 1]; }
  std::vector<std::string> Arguments() const {
    static const char* const kVerbs[] = {"list", "save", "apply", "delete"};
    std::vector<std::string> arguments{"profile", kVerbs[static_cast<int>(verb)]};
    if (verb != Verb::List) arguments.push_back(Name());
    return arguments;
  }
  void checkPreconditions(const Model& model) const override { RC_PRE(model.running && !model.otherAccount); }
  void run(const Model& model, Session& session) const override {
    std::ostringstream event;
    show(event);
    const bool named = verb != Verb::List;
    const bool badName = named && control::ProfileNameFault(Name()) != control::NameFault::None;
    const bool stored = named && !badName && winsim::RegistryKeyExists(KeyOf(Name()));
    const std::optional<DeviceCall> profile = stored ? StoredProfile(Name()) : std::nullopt;
    const bool settingsKey = winsim::RegistryKeyExists(kSettingsKey);
    program_test::PwmctlRun run;
    session.Act(event.str(), [&] { run = program_test::Pwmctl(Arguments()); });
    if (!session.Running()) RC_FAIL("\"" + event.str() + "\" ended the program");
    // A refusal the environment set up, not a profile that is missing.
    size_t calls = 0, saves = 0, profileSaves = 0, deletes = 0;
    bool refused = false;
    for (const Happening& happening : session.Last().happenings) {
      switch (happening.kind) {
        case Happening::Kind::Call: ++calls; break;
        case Happening::Kind::Save:
        case Happening::Kind::StoreRefused: ++saves; break;
        case Happening::Kind::ProfileSave:
          ++profileSaves;
          for (const Write& write : happening.writes) refused = refused || !write.written;
          break;
        case Happening::Kind::ProfileDelete: ++deletes; break;
        case Happening::Kind::ProfileRefused:
          refused = refused || happening.text.size() < 5 || happening.text.substr(happening.text.size() - 5) != " -> 2";
          break;
        default: break;
      }
    }
    auto fail = [&](const std::string& what) {
      RC_FAIL("\"" + event.str() + "\" " + what + " (exit " + std::to_string(run.exitCode) + ", " + run.err + ")");
    };
    auto exits = [&](std::vector<int> codes) {
      for (int code : codes) {
        if (run.exitCode == code) return;
      }
      fail("exited with " + std::to_string(run.exitCode));
    };
    const bool busy = named && !badName && model.aboutOpen;
    if (badName) {
      exits({2});
    } else if (busy) {
      exits({4});
    } else if (verb == Verb::List) {
      exits({0});
    } else if (verb == Verb::Apply) {
      // A refused read leaves a stored profile unread: "cannot be applied".
      exits(refused ? std::vector<int>{0, 2} : std::vector<int>{profile ? 0 : 2});
    } else if (verb == Verb::Delete) {
      exits(!stored ? std::vector<int>{2} : refused ? std::vector<int>{0, 4} : std::vector<int>{0});
      if (run.exitCode == 0 && winsim::RegistryKeyExists(KeyOf(Name()))) fail("left the profile");
    } else if (verb == Verb::Save) {
      exits(!settingsKey ? std::vector<int>{4} : refused ? std::vector<int>{0, 4} : std::vector<int>{0});
      if (run.exitCode == 0 && !winsim::RegistryKeyExists(KeyOf(Name()))) fail("made no profile");
    }
    if (verb == Verb::Apply && run.exitCode == 0) {
      CheckProfileApplied(event.str(), session.Last().happenings, profile);
    } else if (calls || saves) {
      fail("made " + std::to_string(calls) + " device calls and " + std::to_string(saves) + " saves");
    }
    const bool changes = !badName && !busy;
    if (profileSaves > (verb == Verb::Save && changes ? 1u : 0u))
      fail("saved " + std::to_string(profileSaves) + " profiles");
    // A new profile whose save was refused part-way is taken away again.
    const bool undone = verb == Verb::Save && refused && run.exitCode == 4;
    if (deletes > (((verb == Verb::Delete && stored) || undone) && changes ? 1u : 0u)) {
      fail("deleted " + std::to_string(deletes) + " profiles");
    }
  }
  void show(std::ostream& out) const override {
    out << "run pwmctl";
    for (const std::string& argument : Arguments()) out << " \"" << argument << "\"";
  }
};

}  // namespace

WeightedCommands ProfileCommands(const Model& model) {
  if (!model.running) return {};
  WeightedCommands commands = {{2, Make<HandMadeProfile>()}, {3, Make<PwmctlProfile>()}};
  if (model.InTray()) {
    commands.insert(commands.end(), {{4, Make<ChooseProfile>()}, {2, Make<SaveProfile>()}, {1, Make<DeleteProfile>()}});
  }
  return commands;
}

}  // namespace properties
