#include "settings.h"

#include <windows.h>

#include <regkey.h>

namespace {

constexpr REGSAM kAccess = KEY_READ | KEY_WRITE;

// The four values, in the order they are read and written.
struct StoredValue {
  const char* name;
  int StoredSettings::*field;
};
constexpr StoredValue kStoredValues[] = {{kPortValue, &StoredSettings::portIndex},
                                         {kFreqIdValue, &StoredSettings::freqIndex},
                                         {kFreqValue, &StoredSettings::freq},
                                         {kDutyValue, &StoredSettings::duty}};

// A value is taken only when it is exactly 4 bytes and within its range; a
// missing, longer or shorter one, or one the program could not have written,
// leaves the field at its first-start default, so no field is ever undefined
// or unusable. The type is not examined.
void ReadValue(CRegKey& key, const StoredValue& value, StoredSettings& stored) {
  DWORD data = 0;
  DWORD type = REG_NONE;
  ULONG bytes = sizeof data;
  LONG result = key.QueryValue(value.name, &type, &data, &bytes);
  auto number = static_cast<int>(data);
  bool usable = result == ERROR_SUCCESS && bytes == sizeof data && number >= kLowestSettings.*value.field &&
                number <= kHighestSettings.*value.field;
  stored.*value.field = usable ? number : kDefaultSettings.*value.field;
}

void WriteAll(CRegKey& key, const StoredSettings& settings) {
  for (const StoredValue& value : kStoredValues) {
    key.SetDWORDValue(value.name, static_cast<DWORD>(settings.*value.field));
  }
}

}  // namespace

SettingsOrigin LoadSettings(StoredSettings& stored, const std::function<void()>& takeDefaults) {
  CRegKey key;
  if (key.Open(HKEY_CURRENT_USER, kSettingsKey, kAccess) == ERROR_SUCCESS) {
    for (const StoredValue& value : kStoredValues) ReadValue(key, value, stored);
    return SettingsOrigin::Opened;
  }

  // The created handle only makes the key exist; the defaults go through a
  // second open with the same access, as every later save does.
  key.Create(HKEY_CURRENT_USER, kSettingsKey, nullptr, REG_OPTION_NON_VOLATILE, kAccess);
  if (takeDefaults) takeDefaults();
  CRegKey writer;
  if (writer.Open(HKEY_CURRENT_USER, kSettingsKey, kAccess) == ERROR_SUCCESS) {
    key.Close();
    WriteAll(writer, kDefaultSettings);
  }
  return SettingsOrigin::Created;
}

void SaveSettings(const StoredSettings& settings) {
  CRegKey key;
  if (key.Open(HKEY_CURRENT_USER, kSettingsKey, kAccess) != ERROR_SUCCESS) return;
  WriteAll(key, settings);
}
