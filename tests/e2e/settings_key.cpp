/*
 * Writes, deletes and describes the four stored values in the registry. Expected settings and the
 * key's real content are put into the same words, so the two descriptions can be compared as
 * strings.
 */
#include "settings_key.h"

#include <windows.h>

namespace e2e {

namespace {

constexpr char kKey[] = "Software\\PWM";
// WriteSettings and ReadSettingsDescription pair these names with values by position: port,
// freqId, freq, value. A change of order must be made in all three places.
constexpr const char* kNames[] = {"Port", "FreqID", "Freq", "Value"};

}  // namespace

bool operator==(const Stored& a, const Stored& b) {
  return a.port == b.port && a.freqId == b.freqId && a.freq == b.freq && a.value == b.value;
}

// A key that isn't there is no error here: the result is ignored.
void RemoveSettings() { RegDeleteKeyA(HKEY_CURRENT_USER, kKey); }

void WriteSettings(const Stored& stored) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return;
  }
  const int values[] = {stored.port, stored.freqId, stored.freq, stored.value};
  for (int i = 0; i < 4; ++i) {
    // The casts here and in the reading keep negative numbers: -1 is stored as 0xFFFFFFFF and
    // comes back as -1.
    DWORD data = static_cast<DWORD>(values[i]);
    RegSetValueExA(key, kNames[i], 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
  }
  RegCloseKey(key);
}

std::string DescribeSettings(const std::optional<Stored>& stored) {
  if (!stored) return "no key";
  return "Port " + std::to_string(stored->port) + ", FreqID " + std::to_string(stored->freqId) + ", Freq " +
         std::to_string(stored->freq) + ", Value " + std::to_string(stored->value);
}

std::string ReadSettingsDescription() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return "no key";
  std::string problems;
  int values[4] = {};
  for (int i = 0; i < 4; ++i) {
    DWORD type = 0;
    DWORD data = 0;
    DWORD size = sizeof data;
    LONG result = RegQueryValueExA(key, kNames[i], nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
    // Covers a missing value too, since the query then fails. The loop goes on, so one description
    // names each bad value.
    if (result != ERROR_SUCCESS || type != REG_DWORD || size != sizeof data) {
      problems += std::string(problems.empty() ? "" : ", ") + kNames[i] + " is not a 4-byte REG_DWORD";
    }
    values[i] = static_cast<int>(data);
  }
  DWORD valueCount = 0;
  RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &valueCount, nullptr, nullptr, nullptr,
                   nullptr);
  RegCloseKey(key);
  // The count finds extra values, which the loop by name can't see. With Freq missing and nothing
  // added, the text is "Freq is not a 4-byte REG_DWORD, 3 values".
  if (valueCount != 4) problems += std::string(problems.empty() ? "" : ", ") + std::to_string(valueCount) + " values";
  if (!problems.empty()) return problems;
  return DescribeSettings(Stored{values[0], values[1], values[2], values[3]});
}

}  // namespace e2e
