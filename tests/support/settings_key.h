// The program's settings key, HKEY_CURRENT_USER\<kSettingsKey>, as the tests
// set it up before a start and read it back afterwards: the one reader and
// writer for host tests (on winsim's registry) and for the end-to-end driver
// (on Wine's). Written against the Win32 API only.
#pragma once

#include <windows.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "settings.h"

namespace testing_support {

// The four value names, in the order the program writes them.
constexpr const char* kSettingsValueNames[] = {kPortValue, kFreqIdValue, kFreqValue, kDutyValue};

// One value as stored: its type and bytes.
struct StoredValue {
  std::string name;
  DWORD type;
  std::vector<BYTE> data;
};
StoredValue DwordValue(const char* name, int value);

// Creates the key below HKEY_CURRENT_USER when it is missing and writes
// these values into it, behind the program's back. False when the key cannot
// be created or a value cannot be written.
bool WriteKeyValues(const std::string& path, const std::vector<StoredValue>& values);

// Creates the key when it is missing and writes exactly these values, behind
// the program's back. False when the key cannot be created.
bool WriteSettingsValues(const std::vector<StoredValue>& values);
// The four values as 4-byte REG_DWORDs.
bool WriteSettings(const StoredSettings& settings);
// Deletes the key with the profiles below it.
void RemoveSettingsKey();
bool SettingsKeyExists();

// The value as stored; none when the key or the value is missing.
std::optional<StoredValue> ReadSettingsValue(const char* name);
// The value when it is a 4-byte REG_DWORD.
std::optional<int> ReadSettingsDword(const char* name);
// The four values when each is a 4-byte REG_DWORD.
std::optional<StoredSettings> ReadSettings();

// "Port 6, FreqID 7, Freq 200, Value 50"
std::string Describe(const StoredSettings& settings);

}  // namespace testing_support

// For comparing and printing the record in tests (found beside the record).
bool operator==(const StoredSettings& a, const StoredSettings& b);
inline bool operator!=(const StoredSettings& a, const StoredSettings& b) { return !(a == b); }
std::ostream& operator<<(std::ostream& out, const StoredSettings& settings);
