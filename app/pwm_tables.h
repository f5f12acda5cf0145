// The control panel's fixed mappings.
#pragma once

#include <windows.h>

#include <settings.h>

#include "resource.h"

// Port list entries, in list order; the board numbers its ports with gaps.
struct PortEntry {
  const char* text;
  int number;
};
constexpr PortEntry kPorts[] = {{"Port 0", 0}, {"Port 1", 1}, {"Port 2", 2},   {"Port 3", 3},
                                {"Port 5", 5}, {"Port 7", 7}, {"Port 14", 14}, {"Port 15", 15}};
constexpr int kPortCount = static_cast<int>(sizeof kPorts / sizeof kPorts[0]);

// Frequency list entries, in list order. Entry 0 takes the number typed into
// the custom-frequency box.
struct FrequencyEntry {
  const char* text;
  int hertz;
};
constexpr int kCustomFrequency = 0;
constexpr FrequencyEntry kFrequencies[] = {{"Customize", 0}, {"20 KHz", 20000}, {"10 KHz", 10000},
                                           {"5 KHz", 5000},  {"2 KHz", 2000},   {"1 KHz", 1000},
                                           {"500 Hz", 500},  {"200 Hz", 200},   {"100 Hz", 100}};
constexpr int kFrequencyCount = static_cast<int>(sizeof kFrequencies / sizeof kFrequencies[0]);
// The custom-frequency box takes at most this many digits.
constexpr int kCustomFrequencyDigits = 5;

// Duty presets, in the order of their radio buttons.
struct DutyPreset {
  int duty;
  int button;
  UINT trayCommand;
};
constexpr DutyPreset kDutyPresets[] = {{0, IDC_DUTY_0, ID_TRAY_DUTYCYCLE0},
                                       {25, IDC_DUTY_25, ID_TRAY_DUTYCYCLE25},
                                       {50, IDC_DUTY_50, ID_TRAY_DUTYCYCLE50},
                                       {75, IDC_DUTY_75, ID_TRAY_DUTYCYCLE75},
                                       {100, IDC_DUTY_100, ID_TRAY_DUTYCYCLE100}};
constexpr int kDutyPresetCount = static_cast<int>(sizeof kDutyPresets / sizeof kDutyPresets[0]);

// The preset whose duty is exactly `duty`, -1 when there is none.
constexpr int DutyPresetOf(int duty) {
  for (int i = 0; i < kDutyPresetCount; ++i) {
    if (kDutyPresets[i].duty == duty) return i;
  }
  return -1;
}

// The controls that "PWM Enable" switches, in the order it switches them.
constexpr int kEnableFollowers[] = {IDC_DUTY_0,      IDC_DUTY_25,    IDC_DUTY_50,   IDC_DUTY_75,  IDC_DUTY_100,
                                    IDC_DUTY_SLIDER, IDC_DUTY_LABEL, IDC_FREQ_LIST, IDC_PORT_LIST};

// The settings store states its bounds and first-start defaults on its own,
// as it knows nothing of the panel; they must describe the tables above.
constexpr int HighestWithDigits(int digits) { return digits == 0 ? 0 : 10 * HighestWithDigits(digits - 1) + 9; }
constexpr bool EveryPresetFrequencyIsStorable() {
  for (int i = kCustomFrequency + 1; i < kFrequencyCount; ++i) {
    if (kFrequencies[i].hertz < kLowestSettings.freq || kFrequencies[i].hertz > kHighestSettings.freq) return false;
  }
  return true;
}
static_assert(kLowestSettings.portIndex == 0 && kHighestSettings.portIndex == kPortCount - 1,
              "a stored Port is taken exactly when it is an entry of the port list");
static_assert(kDefaultSettings.portIndex >= 0 && kDefaultSettings.portIndex < kPortCount,
              "the default Port is an entry of the port list");
static_assert(kDefaultSettings.freqIndex > kCustomFrequency && kDefaultSettings.freqIndex < kFrequencyCount &&
                  kFrequencies[kDefaultSettings.freqIndex].hertz == kDefaultSettings.freq,
              "the default FreqID is a preset, and the default Freq is its frequency");
static_assert(kLowestSettings.freq == 0 && kHighestSettings.freq == HighestWithDigits(kCustomFrequencyDigits),
              "a stored Freq is taken exactly when the custom-frequency box can show it");
static_assert(EveryPresetFrequencyIsStorable(), "every preset frequency can be stored");
