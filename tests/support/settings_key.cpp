/*
 * Writes and reads the program's registry values for tests. The writers for the settings end in
 * WriteKeyValues and the readers in ReadSettingsValue; each call opens and closes its own key
 * handle, so nothing is kept between calls. kSettingsValueNames ties the fields of StoredSettings
 * to value names by position, for writing and reading alike.
 */
#include "settings_key.h"

#include "profiles_key.h"

namespace testing_support {

namespace {

// Every value the tests store fits.
constexpr DWORD kLargestValue = 256;

// The caller closes the key. A missing key and a refused access both give nullptr.
HKEY OpenSettingsKey(REGSAM access) {
  HKEY key = nullptr;
  return RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, access, &key) == ERROR_SUCCESS ? key : nullptr;
}

}  // namespace

// Lowest byte first, the layout of a REG_DWORD: 1000 (0x3E8) becomes E8 03 00 00. A negative value
// keeps its bit pattern, so -1 is stored as four FF bytes and ReadSettingsDword gives -1 back.
StoredValue DwordValue(const char* name, int value) {
  auto bits = static_cast<DWORD>(value);
  return {name, REG_DWORD, {BYTE(bits), BYTE(bits >> 8), BYTE(bits >> 16), BYTE(bits >> 24)}};
}

bool WriteKeyValues(const std::string& path, const std::vector<StoredValue>& values) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                      nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  bool written = true;
  for (const StoredValue& value : values) {
    // The call stands left of the &&, so after one failed value the others are still written while
    // the result stays false.
    written = RegSetValueExA(key, value.name.c_str(), 0, value.type, value.data.data(),
                             static_cast<DWORD>(value.data.size())) == ERROR_SUCCESS &&
              written;
  }
  RegCloseKey(key);
  return written;
}

bool WriteSettingsValues(const std::vector<StoredValue>& values) { return WriteKeyValues(kSettingsKey, values); }

bool WriteSettings(const StoredSettings& settings) {
  // In the order of kSettingsValueNames; swapping two fields here would store them under each
  // other's names.
  const int values[] = {settings.portIndex, settings.freqIndex, settings.freq, settings.duty};
  std::vector<StoredValue> stored;
  for (size_t i = 0; i < 4; ++i) stored.push_back(DwordValue(kSettingsValueNames[i], values[i]));
  return WriteSettingsValues(stored);
}

// With the profiles below it, as the registry editor deletes a key: a key
// with subkeys is not deleted by RegDeleteKeyA.
void RemoveSettingsKey() {
  // The key is opened just to learn whether there are profiles, and closed again before
  // RemoveProfilesKey deletes it.
  HKEY profiles = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kProfilesKey, 0, KEY_READ, &profiles) == ERROR_SUCCESS) {
    RegCloseKey(profiles);
    RemoveProfilesKey();
  }
  // The result is dropped: a key that does not exist is already the wanted state.
  RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey);
}

bool SettingsKeyExists() {
  HKEY key = OpenSettingsKey(KEY_READ);
  if (key) RegCloseKey(key);
  return key != nullptr;
}

std::optional<StoredValue> ReadSettingsValue(const char* name) {
  HKEY key = OpenSettingsKey(KEY_READ);
  if (!key) return std::nullopt;
  BYTE data[kLargestValue] = {};
  // The buffer's capacity going in, the value's byte count coming out. A value above 256 bytes
  // fails the query and reads as none.
  DWORD size = sizeof data;
  DWORD type = REG_NONE;
  LSTATUS status = RegQueryValueExA(key, name, nullptr, &type, data, &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) return std::nullopt;
  return StoredValue{name, type, std::vector<BYTE>(data, data + size)};
}

std::optional<int> ReadSettingsDword(const char* name) {
  std::optional<StoredValue> value = ReadSettingsValue(name);
  if (!value || value->type != REG_DWORD || value->data.size() != 4) return std::nullopt;
  const std::vector<BYTE>& d = value->data;
  // Widened before the shift: a BYTE would be promoted to int, and a top byte of 0x80 or more
  // would be shifted into the sign bit.
  return static_cast<int>(static_cast<DWORD>(d[0]) | static_cast<DWORD>(d[1]) << 8 | static_cast<DWORD>(d[2]) << 16 |
                          static_cast<DWORD>(d[3]) << 24);
}

std::optional<StoredSettings> ReadSettings() {
  std::optional<int> values[4];
  for (size_t i = 0; i < 4; ++i) {
    values[i] = ReadSettingsDword(kSettingsValueNames[i]);
    // One missing or mistyped value makes the whole record none; no half-filled record is
    // returned.
    if (!values[i]) return std::nullopt;
  }
  return StoredSettings{*values[0], *values[1], *values[2], *values[3]};
}

std::string Describe(const StoredSettings& s) {
  return std::string(kPortValue) + " " + std::to_string(s.portIndex) + ", " + kFreqIdValue + " " +
         std::to_string(s.freqIndex) + ", " + kFreqValue + " " + std::to_string(s.freq) + ", " + kDutyValue + " " +
         std::to_string(s.duty);
}

}  // namespace testing_support

bool operator==(const StoredSettings& a, const StoredSettings& b) {
  return a.portIndex == b.portIndex && a.freqIndex == b.freqIndex && a.freq == b.freq && a.duty == b.duty;
}

std::ostream& operator<<(std::ostream& out, const StoredSettings& settings) {
  return out << testing_support::Describe(settings);
}
