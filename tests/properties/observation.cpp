#include "observation.h"

#include <map>
#include <sstream>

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

const std::string kKeyPath = std::string("HKCU\\") + kSettingsKey;

int Number(const std::string& text) { return static_cast<int>(std::stol(text)); }

// Turns the journal's entries into what the board, the settings store and the
// user saw. `open` holds, for each handle of the settings key, the writes
// made through it so far.
class JournalReader {
 public:
  std::vector<Happening> Read(const std::vector<Entry>& entries) {
    for (const Entry& entry : entries) Take(entry);
    return std::move(happenings_);
  }

 private:
  void Take(const Entry& entry) {
    const std::vector<std::string>& a = entry.arguments;
    switch (entry.kind) {
      case Kind::Sdk:
        if (entry.call == "ZETPWMInit") {
          Add(Happening::Kind::Init, entry);
        } else if (entry.call == "ZETPWM" && a.size() == 4) {
          Happening call{Happening::Kind::Call,
                         {Number(a[0]), Number(a[1]), Number(a[2]), Number(a[3])},
                         {},
                         Text(entry),
                         entry.call};
          happenings_.push_back(call);
        } else {
          Add(Happening::Kind::StrangeAccess, entry);
        }
        return;
      case Kind::MessageBox: Add(Happening::Kind::MessageBox, entry); return;
      case Kind::Shell:
        if (entry.call == "Shell_NotifyIconA" && !a.empty() && (a[0] == "NIM_ADD" || a[0] == "NIM_MODIFY")) {
          Add(entry.result == "1" ? Happening::Kind::IconTaken : Happening::Kind::IconRefused, entry);
        }
        return;
      case Kind::Registry: TakeRegistry(entry); return;
      default: return;
    }
  }

  void TakeRegistry(const Entry& entry) {
    const std::vector<std::string>& a = entry.arguments;
    bool held = !a.empty() && open_.count(a[0]);
    if ((entry.call == "RegOpenKeyExA" || entry.call == "RegCreateKeyExA") && a.size() == 3 && a[0] == kKeyPath) {
      if (entry.result == "0") {
        open_[a[2]];
      } else {
        Add(Happening::Kind::StoreRefused, entry);
      }
      return;
    }
    if (entry.call == "RegQueryValueExA" && held) return;
    if (entry.call == "RegSetValueExA" && held && a.size() == 4) {
      open_[a[0]].push_back(Write{a[1], a[2], a[3], entry.result == "0"});
      return;
    }
    if (entry.call == "RegCloseKey" && held) {
      std::vector<Write> writes = std::move(open_[a[0]]);
      open_.erase(a[0]);
      if (!writes.empty())
        happenings_.push_back({Happening::Kind::Save, {}, std::move(writes), Text(entry), entry.call});
      return;
    }
    Add(Happening::Kind::StrangeAccess, entry);
  }

  void Add(Happening::Kind kind, const Entry& entry) { happenings_.push_back({kind, {}, {}, Text(entry), entry.call}); }
  static std::string Text(const Entry& entry) { return winsim::ToString(entry); }

  std::map<std::string, std::vector<Write>> open_;
  std::vector<Happening> happenings_;
};

}  // namespace

std::string Describe(const Happening& happening) {
  if (happening.kind != Happening::Kind::Save) return happening.text;
  std::ostringstream out;
  out << "save:";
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
HWND AboutBox() { return FindWindowA(nullptr, "About R412 PWM Control"); }

namespace {

// The side of the window's big or small icon; 0 for none, or a destroyed one.
int WindowIconSide(HWND window, WPARAM kind) {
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
  for (const Entry& entry : winsim::GetJournal().Only({Kind::Menu})) {
    if (entry.call == "CheckMenuItem" && !entry.arguments.empty() &&
        entry.arguments[0] == std::to_string(ID_TRAY_STARTWITHWINDOWS)) {
      seen.startWithWindowsMarks.push_back(entry.arguments.size() > 1 &&
                                           entry.arguments[1].find("MF_CHECKED") != std::string::npos);
    }
  }
  seen.happenings = JournalReader().Read(winsim::GetJournal().Entries());
  winsim::GetJournal().Clear();
  return seen;
}

}  // namespace properties
