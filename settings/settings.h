// The settings store: four REG_DWORD values under HKEY_CURRENT_USER\Software\PWM
// that the next start restores. Every operation opens and closes its own key.
#pragma once

#include <climits>
#include <functional>

// Key and value names, in the order the values are written.
constexpr char kSettingsKey[] = "Software\\PWM";
constexpr char kPortValue[] = "Port";      // port list selection index
constexpr char kFreqIdValue[] = "FreqID";  // frequency list selection index, 0 is "Customize"
constexpr char kFreqValue[] = "Freq";      // frequency in hertz
constexpr char kDutyValue[] = "Value";     // duty cycle in percent

// The four stored values. "Port" is the port list's selection index, not the
// port number the board receives.
struct StoredSettings {
  int portIndex;
  int freqIndex;
  int freq;
  int duty;
};

// "Port 14", "200 Hz", 200 Hz, 50 %: written when the key has to be created,
// and what a value reads as when it is missing, not 4 bytes long, or outside
// the range below.
constexpr StoredSettings kDefaultSettings = {6, 7, 200, 50};
// What a start can use, from lowest to highest: a port list index, and a
// frequency the five-digit box can show. "FreqID" and "Value" take any
// number; the list and the slider cope with one outside theirs. The panel's
// tables (app/pwm_tables.h) are checked against these and the defaults when
// the program compiles.
constexpr StoredSettings kLowestSettings = {0, INT_MIN, 0, INT_MIN};
constexpr StoredSettings kHighestSettings = {7, INT_MAX, 99999, INT_MAX};

enum class SettingsOrigin { Opened, Created };

// A later start: reads the four values into `stored` (each one missing or out
// of range as its default) and returns Opened.
// A first start (the key does not open, for whatever reason): creates the key,
// runs `takeDefaults`, stores kDefaultSettings and returns Created. Failures are
// silent.
SettingsOrigin LoadSettings(StoredSettings& stored, const std::function<void()>& takeDefaults);

// Writes all four values; never creates the key, and writes nothing when it
// does not open.
void SaveSettings(const StoredSettings& settings);
