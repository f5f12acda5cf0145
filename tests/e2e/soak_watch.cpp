/*
 * Judges the running program by the traces it leaves: log lines are parsed into calls and
 * range-checked, and the latest good call becomes the yardstick for the panel. LogWatch keeps its
 * place in the log between updates, so a caller runs Update first and then hands LastCall to
 * PanelDisagrees. The tray and settings checks need no call and read the live state. The free
 * checks return their findings as text, empty for agreement, while LogWatch returns false and
 * fills in a message.
 */
#include "soak_watch.h"

#include <windows.h>

#include <cstdio>
#include <sstream>
#include <utility>

#include "panel_snapshot.h"
#include "scenario.h"
#include "sdk_log.h"
#include "settings_key.h"
#include "settings_report.h"

namespace e2e {

namespace {

using namespace promises;

// What each stored value may hold, as the program writes it.
struct StoredRange {
  const char* name;
  // A pointer to member lets one loop in StoredSettingsProblem check the settings without naming
  // them; both bounds are inclusive.
  int StoredSettings::*field;
  int lowest;
  int highest;
};
constexpr StoredRange kStoredRanges[] = {
    {kPortValue, &StoredSettings::portIndex, 0, kPortEntries - 1},
    {kFreqIdValue, &StoredSettings::freqIndex, kLowestFreqEntry, kFrequencyEntries - 1},
    {kFreqValue, &StoredSettings::freq, kLowestFreq, kHighestFreq},
    {kDutyValue, &StoredSettings::duty, kLowestDuty, kHighestDuty}};

}  // namespace

// The %n stores how many characters were read and does not count towards the 4, so comparing it
// with the length rejects trailing text. "ZETPWM 14 1 200 75" reads 18 of 18 characters and
// passes; with an "x" appended it still converts four numbers but reads 18 of 19.
std::optional<DeviceCall> ParsePwmCall(const std::string& line) {
  DeviceCall call{};
  int consumed = 0;
  if (std::sscanf(line.c_str(), "ZETPWM %d %d %d %d%n", &call.port, &call.enable, &call.freq, &call.duty, &consumed) !=
          4 ||
      static_cast<size_t>(consumed) != line.size()) {
    return std::nullopt;
  }
  return call;
}

std::string Describe(const DeviceCall& call) {
  std::ostringstream text;
  text << call;
  return text.str();
}

std::string OutOfRange(const DeviceCall& call) {
  std::string problems;
  auto problem = [&problems](const std::string& text) { problems += (problems.empty() ? "" : ", ") + text; };
  if (!IsBoardPort(call.port)) problem("port " + std::to_string(call.port) + " is none of the board's");
  if (call.enable != 0 && call.enable != 1) problem("enable " + std::to_string(call.enable) + " is neither 0 nor 1");
  if (call.freq < kLowestFreq || call.freq > kHighestFreq) {
    problem("frequency " + std::to_string(call.freq) + " is outside the board's range");
  }
  if (call.duty < kLowestDuty || call.duty > kHighestDuty) {
    problem("duty " + std::to_string(call.duty) + " is outside the board's range");
  }
  return problems;
}

bool LogWatch::Update(std::string& problem) {
  for (const std::string& line : ReadLogFrom(path_, offset_)) {
    if (!Check(line, problem)) return false;
  }
  return true;
}

bool LogWatch::Check(const std::string& line, std::string& problem) {
  // Counts the ZETPWMInit line and bad lines too, unlike calls_: after ZETPWMInit and two good
  // calls lines_ is 3 and calls_ is 2.
  const long number = ++lines_;
  const std::string where = "SDK log line " + std::to_string(number) + " \"" + line + "\": ";
  if (number == 1) {
    if (line == "ZETPWMInit") return true;
    problem = where + "the first call is not ZETPWMInit";
    return false;
  }
  std::optional<DeviceCall> call = ParsePwmCall(line);
  if (!call) {
    problem = where + (line == "ZETPWMInit" ? "ZETPWMInit again" : "not a call the program makes");
    return false;
  }
  std::string range = OutOfRange(*call);
  if (!range.empty()) {
    problem = where + range;
    return false;
  }
  // Reached once the checks have passed, so a bad line leaves the previous good call in last_.
  ++calls_;
  last_ = call;
  return true;
}

std::string PanelDisagrees(const Program& program, const DeviceCall& call) {
  testing_support::PanelSnapshot panel = testing_support::ReadPanel(program.panel, Query);
  std::string problems;
  auto problem = [&problems](const std::string& text) { problems += (problems.empty() ? "" : ", ") + text; };
  if (panel.slider != call.duty) problem("slider at " + std::to_string(panel.slider));
  if (panel.label != DutyLabel(call.duty)) problem("duty label \"" + panel.label + "\"");
  if (panel.pwmEnable != (call.enable == 1)) problem(panel.pwmEnable ? "PWM Enable ticked" : "PWM Enable clear");
  // A negative index means the list has no selection, which is not a disagreement; the test also
  // keeps it away from PortOfEntry.
  if (panel.portIndex >= 0 && PortOfEntry(panel.portIndex) != call.port) {
    problem("port list at entry " + std::to_string(panel.portIndex));
  }
  return problems.empty() ? "" : "the last call is " + Describe(call) + " but the panel shows " + problems;
}

std::string TrayDisagrees(const Program& program) {
  const Expect iconInTray = IconInTray(true);
  // An expectation holds when the text it observes equals the text it wants, so this turns it into
  // a plain yes or no.
  const bool inTray = iconInTray.observe(program) == iconInTray.wanted;
  const bool shown = IsWindowVisible(program.panel) != FALSE;
  if (shown != inTray) return "";
  return shown ? "the panel is shown and its icon is in the tray" : "the panel is hidden and has no icon in the tray";
}

std::string StoredSettingsProblem() {
  const std::string key = DescribeSettingsKey();
  const std::optional<StoredSettings> stored = testing_support::ReadSettings();
  // The key's own description serves as the problem text. It must equal the description made from
  // the values read, or the range checks below would judge a key of the wrong shape.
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
