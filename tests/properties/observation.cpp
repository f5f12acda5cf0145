/*
 * Takes one picture of the program after an event, from two sources. The live windows, tray icons,
 * registry handles and tasks are read directly as they stand. The journal's entries are replayed
 * in order through a reader that follows registry handles from open to close, so that several
 * low-level calls become one save of the settings or of a profile. Looking empties the journal,
 * and the reader starts afresh each time, so a key has to be opened and closed between two looks
 * for its save to be recognised.
 */
#include "observation.h"

#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "profiles.h"
#include "program_names.h"
#include "resource.h"
#include "settings.h"
#include "settings_key.h"
#include "winsim/journal.h"
#include "winsim/tasks.h"

namespace properties {

namespace {

using winsim::Entry;
using winsim::Kind;

// Journal entries are compared with these whole strings, root name included.
const std::string kKeyPath = std::string("HKCU\\") + kSettingsKey;
const std::string kProfilesPath = std::string("HKCU\\") + kProfilesKey;

// The part of `path` after `prefix` and a backslash; none when it does not
// lie below it.
std::optional<std::string> Below(const std::string& path, const std::string& prefix) {
  // At least one character must follow the backslash, and the backslash itself is checked so that
  // a longer sibling name does not match. With prefix "K", "K\A" gives "A", while "K\" and "KAB"
  // give none.
  if (path.size() <= prefix.size() + 1 || path.compare(0, prefix.size(), prefix) != 0 || path[prefix.size()] != '\\') {
    return std::nullopt;
  }
  return path.substr(prefix.size() + 1);
}

// Throws when the text does not begin with a number, so a malformed device call stops the check
// instead of passing as 0.
int Number(const std::string& text) { return static_cast<int>(std::stol(text)); }

// Turns the journal's entries into what the board, the settings store and the
// user saw. `open` holds, for each handle of the settings key, the writes
// made through it so far.
class JournalReader {
 public:
  // Good for one use: the result is moved out, while handles still open stay behind in the maps.
  std::vector<Happening> Read(const std::vector<Entry>& entries) {
    for (const Entry& entry : entries) Take(entry);
    return std::move(happenings_);
  }

 private:
  void Take(const Entry& entry) {
    const std::vector<std::string>& a = entry.arguments;
    switch (entry.kind) {
      case Kind::Sdk:
        // A call with another name, or ZETPWM with other than four arguments, ends up as
        // StrangeAccess rather than being dropped.
        if (entry.call == "ZETPWMInit") {
          Add(Happening::Kind::Init, entry);
        } else if (entry.call == "ZETPWM" && a.size() == 4) {
          Happening call{Happening::Kind::Call,
                         {Number(a[0]), Number(a[1]), Number(a[2]), Number(a[3])},
                         {},
                         Text(entry),
                         entry.call,
                         {}};
          happenings_.push_back(call);
        } else {
          Add(Happening::Kind::StrangeAccess, entry);
        }
        return;
      case Kind::MessageBox: Add(Happening::Kind::MessageBox, entry); return;
      case Kind::Shell:
        // Other tray calls, such as removing the icon, leave no happening.
        if (entry.call == "Shell_NotifyIconA" && !a.empty() && (a[0] == "NIM_ADD" || a[0] == "NIM_MODIFY")) {
          Add(entry.result == "1" ? Happening::Kind::IconTaken : Happening::Kind::IconRefused, entry);
        }
        return;
      case Kind::Registry: TakeRegistry(entry); return;
      default: return;
    }
  }

  void TakeRegistry(const Entry& entry) {
    // The profiles come first because saving one also opens the settings key, with
    // KEY_CREATE_SUB_KEY. Taken further down, that open would be filed in open_ as an ordinary
    // one, and the profile's key made through it would then count as strange.
    if (TakeProfiles(entry)) return;
    const std::vector<std::string>& a = entry.arguments;
    bool held = !a.empty() && open_.count(a[0]);
    if ((entry.call == "RegOpenKeyExA" || entry.call == "RegCreateKeyExA") && a.size() == 3 && a[0] == kKeyPath) {
      if (entry.result == "0") {
        // Naming the handle creates its empty list of writes, which is what makes later calls on
        // it count as held.
        open_[a[2]];
      } else {
        Add(Happening::Kind::StoreRefused, entry);
      }
      return;
    }
    if (entry.call == "RegQueryValueExA" && held) return;
    if (entry.call == "RegSetValueExA" && held && a.size() == 4) {
      // A refused write is kept too, marked as not written, so that a save shows what was
      // attempted.
      open_[a[0]].push_back(Write{a[1], a[2], a[3], entry.result == "0"});
      return;
    }
    if (entry.call == "RegCloseKey" && held) {
      std::vector<Write> writes = std::move(open_[a[0]]);
      open_.erase(a[0]);
      // Open, two values set and close give one Save with two writes. A handle used just for
      // reading has no writes and leaves nothing.
      if (!writes.empty())
        happenings_.push_back({Happening::Kind::Save, {}, std::move(writes), Text(entry), entry.call, {}});
      return;
    }
    Add(Happening::Kind::StrangeAccess, entry);
  }

  // The profiles: read through handles opened for reading (the profiles'
  // key, and each profile through it); saved through the settings key opened
  // to make subkeys, and the profile's key made below it; deleted by path.
  // False for an entry that is none of these.
  bool TakeProfiles(const Entry& entry) {
    const std::vector<std::string>& a = entry.arguments;
    if (a.empty()) return false;
    const std::string& path = a[0];
    // Returns true because a refusal is still a profile entry: it must not be reported a second
    // time by TakeRegistry.
    auto refused = [&] {
      Add(Happening::Kind::ProfileRefused, entry);
      return true;
    };
    if (entry.call == "RegOpenKeyExA" && a.size() == 3) {
      bool profiles = path == kProfilesPath || Below(path, kProfilesPath);
      // A profile opened through the profiles' key appears as that key's handle, a backslash and
      // the name, so the path is also tried against the handles being read.
      for (const std::string& handle : reading_) profiles = profiles || Below(path, handle);
      // The access must be exactly KEY_READ. A profile opened with other rights falls through and
      // becomes StrangeAccess.
      if (profiles && a[1] == winsim::Hex(KEY_READ)) {
        if (entry.result != "0") return refused();
        reading_.insert(a[2]);
        return true;
      }
      if (path == kKeyPath && a[1] == winsim::Hex(KEY_CREATE_SUB_KEY)) {
        if (entry.result != "0") return refused();
        makers_.insert(a[2]);
        return true;
      }
      return false;
    }
    if (entry.call == "RegCreateKeyExA" && a.size() == 3) {
      for (const std::string& handle : makers_) {
        std::optional<std::string> below = Below(path, handle);
        // Two steps: with handle "H", "H\Profiles\Quiet" gives "Profiles\Quiet" and then "Quiet".
        // "H\Profiles" alone names no profile and is not accepted.
        std::optional<std::string> name = below ? Below(*below, "Profiles") : std::nullopt;
        if (!name) continue;
        if (entry.result != "0") return refused();
        // Just the name is known here; the writes gather as they come, and the kind, text and
        // function are filled in at the close.
        saving_[a[2]].profile = *name;
        return true;
      }
      return false;
    }
    if (entry.call == "RegDeleteKeyA") {
      std::optional<std::string> name = Below(path, kProfilesPath);
      if (!name) return false;
      if (entry.result != "0") return refused();
      happenings_.push_back({Happening::Kind::ProfileDelete, {}, {}, Text(entry), entry.call, *name});
      return true;
    }
    if (reading_.count(path)) {
      if (entry.call == "RegCloseKey") reading_.erase(path);
      // Reading calls are accepted silently, but a value set through a reading handle is turned
      // down here and so ends as StrangeAccess.
      return entry.call != "RegSetValueExA";
    }
    if (makers_.count(path) && entry.call == "RegCloseKey") {
      makers_.erase(path);
      return true;
    }
    auto saving = saving_.find(path);
    if (saving == saving_.end()) return false;
    if (entry.call == "RegSetValueExA" && a.size() == 4) {
      saving->second.writes.push_back(Write{a[1], a[2], a[3], entry.result == "0"});
      return true;
    }
    if (entry.call == "RegCloseKey") {
      // Moved out before the erase, which destroys the map's entry. Unlike a settings save, a
      // profile save is reported even with no writes, since its key was made or opened all the
      // same.
      Happening save = std::move(saving->second);
      saving_.erase(saving);
      save.kind = Happening::Kind::ProfileSave;
      save.text = Text(entry);
      save.function = entry.call;
      happenings_.push_back(std::move(save));
      return true;
    }
    return false;
  }

  void Add(Happening::Kind kind, const Entry& entry) {
    happenings_.push_back({kind, {}, {}, Text(entry), entry.call, {}});
  }
  static std::string Text(const Entry& entry) { return winsim::ToString(entry); }

  std::map<std::string, std::vector<Write>> open_;
  std::set<std::string> reading_;            // handles reading the profiles
  std::set<std::string> makers_;             // the settings key, opened to make a profile's key
  std::map<std::string, Happening> saving_;  // a profile's key, by handle, with its writes so far
  std::vector<Happening> happenings_;
};

}  // namespace

std::string Describe(const Happening& happening) {
  // The two kinds of save span several journal entries, and their text is just that of the close,
  // so they are spelled out from their writes, as in "save: Port REG_DWORD 1 (refused)".
  if (happening.kind != Happening::Kind::Save && happening.kind != Happening::Kind::ProfileSave) return happening.text;
  std::ostringstream out;
  out << (happening.kind == Happening::Kind::Save ? "save:" : "profile \"" + happening.profile + "\" saved:");
  for (const Write& write : happening.writes) {
    out << " " << write.name << " " << write.type << " " << write.data << (write.written ? "" : " (refused)");
  }
  return out.str();
}

KeyContent ReadKey() {
  KeyContent content;
  content.exists = winsim::RegistryKeyExists(kSettingsKey);
  for (size_t i = 0; i < 4; ++i) {
    content.values[i] = winsim::StoredRegistryValue(kSettingsKey, testing_support::kSettingsValueNames[i]);
  }
  return content;
}

HWND Panel() { return FindWindowA(R412_PANEL_CLASS, R412_PANEL_TITLE); }
// Found by title alone, whatever its window class.
HWND AboutBox() { return FindWindowA(nullptr, "About R412 PWM Control"); }

namespace {

// The side of the window's big or small icon; 0 for none, or a destroyed one.
int WindowIconSide(HWND window, WPARAM kind) {
  // Observe passes the panel and the About box without checking that they exist, so a null window
  // has to be handled here.
  if (!window) return 0;
  auto icon = reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, kind, 0));
  return icon && !winsim::IconDestroyed(icon) ? winsim::IconSize(icon).cx : 0;
}

}  // namespace

Observation Observe(bool running) {
  Observation seen;
  seen.running = running;
  HWND panel = Panel();
  seen.panelExists = panel != nullptr;
  if (panel) {
    seen.panelVisible = IsWindowVisible(panel) != FALSE;
    seen.panelEnabled = IsWindowEnabled(panel) != FALSE;
    // Each control is checked just before its message is sent; returning false tells ReadPanel
    // that there was no answer.
    seen.panel = testing_support::ReadPanel(
        panel, [](HWND control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
          if (!IsWindow(control)) return false;
          result = SendMessageA(control, message, wParam, lParam);
          return true;
        });
  }
  seen.aboutOpen = AboutBox() != nullptr;
  for (const winsim::TrayIcon& icon : winsim::TrayIcons()) {
    ++seen.trayIcons;
    // An icon left behind with no panel still counts in trayIcons, but not in panelIcons. Should
    // the panel have several icons, the details are those of the last.
    if (!panel || icon.hwnd != panel) continue;
    ++seen.panelIcons;
    seen.panelTip = icon.tip;
    seen.panelTrayIcon = winsim::IconResourceId(icon.icon);
    seen.trayIconSide = winsim::IconSize(icon.icon).cx;
  }
  seen.liveIcons = winsim::LiveIcons();
  seen.panelBigIconSide = WindowIconSide(panel, ICON_BIG);
  seen.panelSmallIconSide = WindowIconSide(panel, ICON_SMALL);
  seen.aboutBigIconSide = WindowIconSide(AboutBox(), ICON_BIG);
  seen.aboutSmallIconSide = WindowIconSide(AboutBox(), ICON_SMALL);
  seen.openRegistryHandles = winsim::OpenRegistryHandles();
  seen.tasks = winsim::tasks::AllTasks();
  // One mark for each CheckMenuItem call on this item, in order; a call without flags counts as
  // unmarked. This has to happen before the journal is cleared, as the reader below ignores menu
  // entries.
  for (const Entry& entry : winsim::GetJournal().Only({Kind::Menu})) {
    if (entry.call == "CheckMenuItem" && !entry.arguments.empty() &&
        entry.arguments[0] == std::to_string(ID_TRAY_STARTWITHWINDOWS)) {
      seen.startWithWindowsMarks.push_back(entry.arguments.size() > 1 &&
                                           entry.arguments[1].find("MF_CHECKED") != std::string::npos);
    }
  }
  seen.happenings = JournalReader().Read(winsim::GetJournal().Entries());
  // Without this, the next observation would report the same happenings and marks again.
  winsim::GetJournal().Clear();
  return seen;
}

}  // namespace properties
