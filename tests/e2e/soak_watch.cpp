#include "soak_watch.h"

#include <windows.h>

#include <cstdio>
#include <utility>

#include "panel_snapshot.h"
#include "scenario.h"
#include "sdk_log.h"
#include "settings_key.h"
#include "settings_report.h"

namespace e2e {

namespace {

// The board's ports in the order of the port list.
constexpr int kListedPorts[] = {0, 1, 2, 3, 5, 7, 14, 15};
constexpr int kListedPortCount = static_cast<int>(sizeof kListedPorts / sizeof kListedPorts[0]);

bool Listed(int port) {
  for (int listed : kListedPorts) {
    if (listed == port) return true;
  }
  return false;
}

// What each stored value may hold, as the program writes it.
struct StoredRange {
  const char* name;
  int StoredSettings::*field;
  int lowest;
  int highest;
};
constexpr StoredRange kStoredRanges[] = {{kPortValue, &StoredSettings::portIndex, 0, 7},
                                         {kFreqIdValue, &StoredSettings::freqIndex, -1, 8},
                                         {kFreqValue, &StoredSettings::freq, 0, 99999},
                                         {kDutyValue, &StoredSettings::duty, 0, 100}};

}  // namespace

std::optional<PwmCall> ParsePwmCall(const std::string& line) {
  PwmCall call{};
  int consumed = 0;
  if (std::sscanf(line.c_str(), "ZETPWM %d %d %d %d%n", &call.port, &call.enable, &call.freq, &call.duty, &consumed) !=
          4 ||
      static_cast<size_t>(consumed) != line.size()) {
    return std::nullopt;
  }
  return call;
}

std::string Describe(const PwmCall& call) {
  return "ZETPWM " + std::to_string(call.port) + " " + std::to_string(call.enable) + " " + std::to_string(call.freq) +
         " " + std::to_string(call.duty);
}

std::string OutOfRange(const PwmCall& call) {
  std::string problems;
  auto problem = [&problems](const std::string& text) { problems += (problems.empty() ? "" : ", ") + text; };
  if (!Listed(call.port)) problem("port " + std::to_string(call.port) + " is none of the board's");
  if (call.enable != 0 && call.enable != 1) problem("enable " + std::to_string(call.enable) + " is neither 0 nor 1");
  if (call.freq < 0 || call.freq > 99999) problem("frequency " + std::to_string(call.freq) + " is outside 0..99999");
  if (call.duty < 0 || call.duty > 100) problem("duty " + std::to_string(call.duty) + " is outside 0..100");
  return problems;
}

bool LogWatch::Update(std::string& problem) {
  for (const std::string& line : ReadLogFrom(path_, offset_)) {
    if (!Check(line, problem)) return false;
  }
  return true;
}

bool LogWatch::Check(const std::string& line, std::string& problem) {
  const long number = ++lines_;
  const std::string where = "SDK log line " + std::to_string(number) + " \"" + line + "\": ";
  if (number == 1) {
    if (line == "ZETPWMInit") return true;
    problem = where + "the first call is not ZETPWMInit";
    return false;
  }
  std::optional<PwmCall> call = ParsePwmCall(line);
  if (!call) {
    problem = where + (line == "ZETPWMInit" ? "ZETPWMInit again" : "not a call the program makes");
    return false;
  }
  std::string range = OutOfRange(*call);
  if (!range.empty()) {
    problem = where + range;
    return false;
  }
  ++calls_;
  last_ = call;
  return true;
}

std::string PanelDisagrees(const Program& program, const PwmCall& call) {
  testing_support::PanelSnapshot panel = testing_support::ReadPanel(program.panel, Query);
  std::string problems;
  auto problem = [&problems](const std::string& text) { problems += (problems.empty() ? "" : ", ") + text; };
  if (panel.slider != call.duty) problem("slider at " + std::to_string(panel.slider));
  if (panel.label != std::to_string(call.duty) + "%") problem("duty label \"" + panel.label + "\"");
  if (panel.pwmEnable != (call.enable == 1)) problem(panel.pwmEnable ? "PWM Enable ticked" : "PWM Enable clear");
  if (panel.portIndex >= 0 && (panel.portIndex >= kListedPortCount || kListedPorts[panel.portIndex] != call.port)) {
    problem("port list at entry " + std::to_string(panel.portIndex));
  }
  return problems.empty() ? "" : "the last call is " + Describe(call) + " but the panel shows " + problems;
}

std::string TrayDisagrees(const Program& program) {
  const Expect iconInTray = IconInTray(true);
  const bool inTray = iconInTray.observe(program) == iconInTray.wanted;
  const bool shown = IsWindowVisible(program.panel) != FALSE;
  if (shown != inTray) return "";
  return shown ? "the panel is shown and its icon is in the tray" : "the panel is hidden and has no icon in the tray";
}

std::string StoredSettingsProblem() {
  const std::string key = DescribeSettingsKey();
  const std::optional<StoredSettings> stored = testing_support::ReadSettings();
  if (!stored || key != DescribeSettings(stored)) return key;  // missing, or not four REG_DWORDs
  std::string problems;
  for (const StoredRange& range : kStoredRanges) {
    const int value = (*stored).*range.field;
    if (value >= range.lowest && value <= range.highest) continue;
    problems += (problems.empty() ? "" : ", ") + std::string(range.name) + " " + std::to_string(value) +
                " is outside " + std::to_string(range.lowest) + ".." + std::to_string(range.highest);
  }
  return problems;
}

}  // namespace e2e
