// What the suite sees after each event: the panel and the tray as the user
// sees them, the registry handles and the settings key, and what the board,
// the settings store and the user received meanwhile (read from the journal,
// which is emptied for the next event).
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "panel_snapshot.h"
#include "promises.h"
#include "winsim/environment.h"
#include "winsim/tasks.h"

namespace properties {

// The suite speaks of the ports, ranges and defaults the program promises.
using namespace promises;

// One value written by a save.
struct Write {
  std::string name;
  std::string type;  // "REG_DWORD", ...
  std::string data;  // a 4-byte REG_DWORD as its signed number
  bool written;      // the registry took it
};

// What happened outside the program, in order.
struct Happening {
  enum class Kind {
    Init,            // ZETPWMInit
    Call,            // ZETPWM
    Save,            // the settings key opened, values written, the key closed
    StoreRefused,    // opening or creating the settings key failed
    MessageBox,      // a message box shown to the user
    StrangeAccess,   // a registry call the settings store does not make
    IconRefused,     // the shell refused to add or change the tray icon
    IconTaken,       // the shell added or changed the tray icon
    ProfileSave,     // a profile's key made or opened and its values written
    ProfileDelete,   // a profile's key deleted
    ProfileRefused,  // the registry refused the profiles' keys or the settings key's subkey
  };
  Kind kind;
  DeviceCall call{};
  std::vector<Write> writes;  // Save, ProfileSave
  std::string text;           // as the journal has it
  std::string function;       // the call the journal names ("RegOpenKeyExA")
  std::string profile;        // ProfileSave, ProfileDelete: the name
};
std::string Describe(const Happening& happening);

// The four values as the key holds them; none for a missing one.
struct KeyContent {
  bool exists = false;
  std::optional<winsim::RegistryData> values[4];  // Port, FreqID, Freq, Value
};
KeyContent ReadKey();

struct Observation {
  bool running = false;
  bool panelExists = false;
  bool panelVisible = false;
  bool panelEnabled = false;
  bool aboutOpen = false;
  size_t panelIcons = 0;  // tray icons of the panel's window
  size_t trayIcons = 0;   // all tray icons
  std::string panelTip;   // the tip and the icon resource of the panel's tray icon
  int panelTrayIcon = 0;
  // The program's icons: how many it holds, and the sides in pixels of those
  // the tray, the panel and the About box show (0: none shown).
  size_t liveIcons = 0;
  int trayIconSide = 0;
  int panelBigIconSide = 0;
  int panelSmallIconSide = 0;
  int aboutBigIconSide = 0;
  int aboutSmallIconSide = 0;
  testing_support::PanelSnapshot panel{};
  size_t openRegistryHandles = 0;
  std::vector<winsim::tasks::StoredTask> tasks;  // every task of every folder
  std::vector<Happening> happenings;             // since the previous observation
  // The marks "Start with Windows" got each time the tray menu opened since
  // the previous observation.
  std::vector<bool> startWithWindowsMarks;
};

// Looks at the program while it waits for input (or after it ended), and
// takes what the journal recorded since the previous look.
Observation Observe(bool running);

// The control panel and the About box, found as a user finds them.
HWND Panel();
HWND AboutBox();

}  // namespace properties
