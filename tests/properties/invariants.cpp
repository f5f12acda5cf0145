#include "invariants.h"

#include <rapidcheck.h>

#include <afxstate.h>
#include <wnd.h>

#include <sstream>

#include "logon_task.h"
#include "program.h"
#include "settings_key.h"
#include "winsim/environment.h"
#include "winsim/tasks.h"

namespace properties {

namespace {

// Fails the property: which invariant, the event that broke it, and how.
[[noreturn]] void Broken(const char* invariant, const std::string& event, const std::string& how) {
  std::ostringstream message;
  message << "invariant " << invariant << " broken by \"" << event << "\": " << how;
  RC_FAIL(message.str());
}

template <typename T>
std::string Text(const T& value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

struct Range {
  int lowest;
  int highest;
};
// What a save may store for Port, FreqID, Freq and Value.
constexpr Range kStoredRanges[] = {{0, kPortEntries - 1},
                                   {kLowestFreqEntry, kFrequencyEntries - 1},
                                   {kLowestFreq, kHighestFreq},
                                   {kLowestDuty, kHighestDuty}};

int Dword(const winsim::RegistryData& value) {
  DWORD bits = 0;
  for (size_t i = 0; i < 4; ++i) bits |= static_cast<DWORD>(value.data[i]) << (8 * i);
  return static_cast<int>(bits);
}

}  // namespace

bool NoEarlierCall(const Facts& facts) { return !facts.lastCall; }
bool ChangeNotStored(const Facts& facts) { return !facts.changeNotStored.empty(); }
bool StartCannotOpenTheKey(const Facts& facts) { return facts.writesDenied || facts.nextOpenRefused; }
bool StoredValuesChangedBehindTheBack(const Facts& facts) { return facts.storedBehindTheBack; }
bool RefusedWriteKeepsTheOldValue(const Facts& facts, size_t value) { return facts.writeRefused[value]; }
bool TrayShowsAnEarlierCall(const Facts& facts) { return facts.iconChangeRefused; }

void CheckDeviceCall(const std::string& event, const DeviceCall& call) {
  const char* wrong = nullptr;
  if (!IsBoardPort(call.port)) wrong = "the port is not one of the board's";
  if (call.enable != 0 && call.enable != 1) wrong = "enable is neither 0 nor 1";
  if (call.freq < kLowestFreq || call.freq > kHighestFreq) wrong = "the frequency is outside 0..99999";
  if (call.duty < kLowestDuty || call.duty > kHighestDuty) wrong = "the duty is outside 0..100";
  if (wrong) Broken("1 (device calls in range)", event, Text(call) + ": " + wrong);
}

void CheckSave(const std::string& event, const Happening& save) {
  const char* invariant = "2 (saves store four REG_DWORDs in range)";
  if (save.writes.size() != 4) Broken(invariant, event, Describe(save) + ": not four values");
  for (size_t i = 0; i < 4; ++i) {
    const Write& write = save.writes[i];
    if (write.name != testing_support::kSettingsValueNames[i] || write.type != "REG_DWORD") {
      Broken(invariant, event,
             Describe(save) + ": value " + std::to_string(i + 1) + " is not the REG_DWORD " +
                 testing_support::kSettingsValueNames[i]);
    }
    int number = std::stoi(write.data);
    if (number < kStoredRanges[i].lowest || number > kStoredRanges[i].highest) {
      Broken(invariant, event, Describe(save) + ": " + write.name + " " + write.data + " is out of range");
    }
  }
}

void CheckKeyAfterSave(const std::string& event, const KeyContent& key, const Facts& facts) {
  const char* invariant = "2 (after a save the key holds four REG_DWORDs in range)";
  if (!key.exists) Broken(invariant, event, "the key is missing");
  for (size_t i = 0; i < 4; ++i) {
    if (RefusedWriteKeepsTheOldValue(facts, i)) continue;
    const char* name = testing_support::kSettingsValueNames[i];
    const std::optional<winsim::RegistryData>& value = key.values[i];
    if (!value) Broken(invariant, event, std::string(name) + " is missing");
    if (value->type != REG_DWORD || value->data.size() != 4) {
      Broken(invariant, event, std::string(name) + " is not a 4-byte REG_DWORD");
    }
    int number = Dword(*value);
    if (number < kStoredRanges[i].lowest || number > kStoredRanges[i].highest) {
      Broken(invariant, event, std::string(name) + " holds " + std::to_string(number));
    }
  }
}

void CheckPanel(const std::string& event, const Observation& now, const DeviceCall& lastCall, const Facts& facts) {
  const char* invariant = "3 (the panel and the tray agree with the last device call)";
  const testing_support::PanelSnapshot& panel = now.panel;
  std::string how;
  if (panel.slider != lastCall.duty) how = "the slider stands at " + std::to_string(panel.slider);
  if (panel.label != DutyLabel(lastCall.duty)) how = "the label reads \"" + panel.label + "\"";
  if (panel.pwmEnable != (lastCall.enable == 1))
    how = std::string("\"PWM Enable\" is ") + (panel.pwmEnable ? "ticked" : "clear");
  if (panel.portIndex != -1 && PortOfEntry(panel.portIndex) != lastCall.port) {
    how = "the port list shows entry " + std::to_string(panel.portIndex);
  }
  if (!how.empty())
    Broken(invariant, event, how + ", but the last call was " + Text(lastCall) + " (" + Describe(panel) + ")");
  if (now.panelIcons != 1 || TrayShowsAnEarlierCall(facts)) return;
  if (now.panelTip != TrayTip(lastCall)) how = "the tray's tip reads \"" + now.panelTip + "\"";
  if (now.panelTrayIcon != (lastCall.enable ? kTrayIconOn : kTrayIconOff)) {
    how = "the tray shows icon " + std::to_string(now.panelTrayIcon);
  }
  if (!how.empty()) Broken(invariant, event, how + ", but the last call was " + Text(lastCall));
}

void CheckTray(const std::string& event, const Observation& now, bool shellUp) {
  const char* invariant = "4 (hidden exactly when the icon is in the tray)";
  if (now.trayIcons != now.panelIcons) Broken(invariant, event, "the tray holds an icon of another window");
  if (now.panelIcons > 1) Broken(invariant, event, "the tray holds the icon twice");
  if (!shellUp) {
    if (now.panelIcons != 0) Broken(invariant, event, "Explorer is down, yet the tray holds the icon");
    return;
  }
  if (now.panelVisible == (now.panelIcons == 1)) {
    Broken(invariant, event,
           now.panelVisible ? "the panel is shown and its icon is in the tray"
                            : "the panel is hidden and its icon is not in the tray");
  }
}

void CheckEnding(const std::string& event, const Observation& before, Ends ends) {
  const char* invariant = "4 (the program ends only by Enter or Escape on the shown panel, or by Exit)";
  bool noBoxOpen = before.panelEnabled && !before.aboutOpen;
  bool shown = before.panelVisible && noBoxOpen;
  if (ends == Ends::EnterOrEscape && shown) return;
  if (ends == Ends::TrayExit && noBoxOpen) return;
  if (ends == Ends::No) Broken(invariant, event, "it ended");
  Broken(invariant, event,
         ends == Ends::TrayExit ? "it ended while a box of the program was open"
                                : "it ended while the panel was not shown in front");
}

void CheckHandles(const std::string& event, const Observation& now) {
  if (now.openRegistryHandles != 0) {
    Broken("5 (no registry handle open between events)", event,
           std::to_string(now.openRegistryHandles) + " handles are open");
  }
}

void CheckNothingLeft(const std::string& event) {
  const char* invariant = "5 (nothing left after the program ended)";
  if (size_t windows = winsim::LiveWindows()) Broken(invariant, event, std::to_string(windows) + " windows are left");
  if (size_t menus = winsim::LiveMenus()) Broken(invariant, event, std::to_string(menus) + " menus are left");
  if (size_t icons = winsim::TrayIcons().size()) {
    Broken(invariant, event, std::to_string(icons) + " tray icons are left");
  }
  if (size_t handles = winsim::OpenKernelHandles()) {
    Broken(invariant, event, std::to_string(handles) + " kernel handles are left");
  }
  AfxDeleteTempMap();
  if (!AfxGetState().permanentWindows.empty()) Broken(invariant, event, "a window object still holds its window");
}

void CheckStart(const std::string& event, const Observation& start, const DeviceCall& expected,
                const std::string& why) {
  const char* invariant = "6 (a start sends the last setting again)";
  int inits = 0, calls = 0;
  for (const Happening& happening : start.happenings) {
    if (happening.kind == Happening::Kind::Init) {
      if (++inits > 1 || calls > 0) Broken(invariant, event, "ZETPWMInit is not called once before every ZETPWM");
    }
    if (happening.kind != Happening::Kind::Call) continue;
    if (inits == 0) Broken(invariant, event, "ZETPWM before ZETPWMInit");
    ++calls;
    if (happening.call != expected) {
      Broken(invariant, event,
             "the start sent " + Text(happening.call) + ", expected " + Text(expected) + " (" + why + ")");
    }
  }
  if (calls == 0) Broken(invariant, event, "the start sent nothing");
}

}  // namespace properties

namespace properties {

void CheckLogonTask(const std::string& event, const Observation& now) {
  if (!now.logonTask) return;
  static const std::string kDefinition =
      LogonTaskXml({winsim::tasks::kUser, program_test::kProgramPath, "C:\\Program Files\\R412 PWM Control"});
  if (*now.logonTask != kDefinition) {
    Broken("7 (the logon task is this program's definition)", event, "the task holds:\n" + *now.logonTask);
  }
}

}  // namespace properties
