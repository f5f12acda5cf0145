#include "settings.h"

#include <windows.h>

#include <regkey.h>

namespace {

constexpr REGSAM kAccess = KEY_READ | KEY_WRITE;

// A value is taken only when it is exactly 4 bytes; a missing, longer or
// shorter one leaves the field at its first-start default, so no field is ever
// undefined. The type is not examined.
void ReadValue(CRegKey& key, const char* name, int& target, int fallback) {
  DWORD data = 0;
  DWORD type = REG_NONE;
  ULONG bytes = sizeof data;
  LONG result = key.QueryValue(name, &type, &data, &bytes);
  target = (result == ERROR_SUCCESS && bytes == sizeof data) ? static_cast<int>(data) : fallback;
}

void WriteAll(CRegKey& key, const StoredSettings& settings) {
  key.SetDWORDValue(kPortValue, static_cast<DWORD>(settings.portIndex));
  key.SetDWORDValue(kFreqIdValue, static_cast<DWORD>(settings.freqIndex));
  key.SetDWORDValue(kFreqValue, static_cast<DWORD>(settings.freq));
  key.SetDWORDValue(kDutyValue, static_cast<DWORD>(settings.duty));
}

}  // namespace

SettingsOrigin LoadSettings(StoredSettings& stored, const std::function<void()>& takeDefaults) {
  CRegKey key;
  if (key.Open(HKEY_CURRENT_USER, kSettingsKey, kAccess) == ERROR_SUCCESS) {
    ReadValue(key, kPortValue, stored.portIndex, kDefaultSettings.portIndex);
    ReadValue(key, kFreqIdValue, stored.freqIndex, kDefaultSettings.freqIndex);
    ReadValue(key, kFreqValue, stored.freq, kDefaultSettings.freq);
    ReadValue(key, kDutyValue, stored.duty, kDefaultSettings.duty);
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
