// What the soak checks between its random actions: every call in the stand-in
// SDK's log in range, the panel showing the last call, the panel hidden
// exactly while its icon is in the tray, and the settings key's shape.
#pragma once

#include <optional>
#include <string>

#include "program.h"
#include "promises.h"

namespace e2e {

using promises::DeviceCall;

// One "ZETPWM <port> <enable> <freq> <duty>" line of the log.
std::optional<DeviceCall> ParsePwmCall(const std::string& line);
std::string Describe(const DeviceCall& call);
// What is out of range in the call; empty when nothing is.
std::string OutOfRange(const DeviceCall& call);

// Reads the SDK log as the program appends to it, checking each new line: the
// first is "ZETPWMInit" and every other one an in-range call.
class LogWatch {
 public:
  explicit LogWatch(std::string path) : path_(std::move(path)) {}
  // Reads what was added; false with the first bad line in `problem`.
  bool Update(std::string& problem);
  const std::optional<DeviceCall>& LastCall() const { return last_; }
  long Calls() const { return calls_; }

 private:
  bool Check(const std::string& line, std::string& problem);

  std::string path_;
  long long offset_ = 0;
  long lines_ = 0;
  long calls_ = 0;
  std::optional<DeviceCall> last_;
};

// How the panel disagrees with the call: the slider, the duty label, "PWM
// Enable" and the port list's selection (when it has one). Empty when it
// agrees.
std::string PanelDisagrees(const Program& program, const DeviceCall& call);
// Empty when the panel is hidden exactly while its icon is in the tray.
std::string TrayDisagrees(const Program& program);
// Empty when the settings key holds exactly four REG_DWORD values, each in
// the range the program writes.
std::string StoredSettingsProblem();

}  // namespace e2e
