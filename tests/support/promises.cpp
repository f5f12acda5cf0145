/*
 * Looks up and words the promised values for checks and failure messages, working from the
 * header's own tables.
 */
#include "promises.h"

namespace promises {

bool operator==(const DeviceCall& a, const DeviceCall& b) {
  return a.port == b.port && a.enable == b.enable && a.freq == b.freq && a.duty == b.duty;
}

std::ostream& operator<<(std::ostream& out, const DeviceCall& call) {
  return out << "ZETPWM(" << call.port << ", " << call.enable << ", " << call.freq << ", " << call.duty << ")";
}

std::optional<int> PortOfEntry(int entry) {
  // Guards the array index: -1, the frequency list's "no selection", and 8 both give no port.
  if (entry < 0 || entry >= kPortEntries) return std::nullopt;
  return kPortNumbers[entry];
}

bool IsBoardPort(int port) {
  for (int number : kPortNumbers) {
    if (number == port) return true;
  }
  return false;
}

std::string DutyLabel(int duty) { return std::to_string(duty) + "%"; }

// Port 14, enable 1, 200 Hz and duty 50 give "Port 14, 200 Hz, 50%, on" under the title line.
std::string TrayTip(const DeviceCall& call) {
  return "PWM Controller\nPort " + std::to_string(call.port) + ", " + std::to_string(call.freq) + " Hz, " +
         DutyLabel(call.duty) + ", " + (call.enable ? "on" : "off");
}

}  // namespace promises
