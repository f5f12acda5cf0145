// What the program promises, as the property suite and the soak know it: the
// board's ports, the ranges of what it sends and stores, and the defaults of
// a first start. Written out here rather than taken from the program, so that
// a wrong table in the program is caught.
#pragma once

#include <optional>
#include <ostream>
#include <string>

namespace promises {

// One ZETPWM call.
struct DeviceCall {
  int port;
  int enable;
  int freq;
  int duty;
};
bool operator==(const DeviceCall& a, const DeviceCall& b);
inline bool operator!=(const DeviceCall& a, const DeviceCall& b) { return !(a == b); }
std::ostream& operator<<(std::ostream& out, const DeviceCall& call);

// The port list, in list order: entry 4 is port 5, entry 6 is port 14.
constexpr int kPortNumbers[] = {0, 1, 2, 3, 5, 7, 14, 15};
constexpr int kPortEntries = 8;
// The port number of a list entry; none outside the list.
std::optional<int> PortOfEntry(int entry);
bool IsBoardPort(int port);

// The frequency list has nine entries, 0 being "Customize".
constexpr int kFrequencyEntries = 9;
constexpr const char* kFrequencyTexts[] = {"Customize", "20 KHz", "10 KHz", "5 KHz", "2 KHz",
                                           "1 KHz",     "500 Hz", "200 Hz", "100 Hz"};
constexpr const char* kPortTexts[] = {"Port 0", "Port 1", "Port 2", "Port 3", "Port 5", "Port 7", "Port 14", "Port 15"};

// What the board may receive, and what the key may hold after a save.
constexpr int kLowestFreq = 0;
constexpr int kHighestFreq = 99999;
constexpr int kLowestDuty = 0;
constexpr int kHighestDuty = 100;
constexpr int kLowestFreqEntry = -1;  // no selection

// The five duty buttons and tray-menu items.
constexpr int kPresetDuties[] = {0, 25, 50, 75, 100};

// A first start: "Port 14" (entry 6), "200 Hz" (entry 7), 200 Hz, 50 %.
constexpr int kDefaultPortEntry = 6;
constexpr int kDefaultFreqEntry = 7;
constexpr int kDefaultFreq = 200;
constexpr int kDefaultDuty = 50;

// The duty label's text for a duty: "75%".
std::string DutyLabel(int duty);

// What the tray shows of a device call: the tip, the program's name over the
// setting ("PWM Controller", then "Port 14, 200 Hz, 50%, on"), and the icon
// resource of the output on (the program's icon) or off.
std::string TrayTip(const DeviceCall& call);
constexpr int kTrayIconOn = 128;
constexpr int kTrayIconOff = 129;

}  // namespace promises
