/*
 * Writes, lists, reads back and removes profiles, each a subkey of kProfilesKey. Writing and
 * reading both walk kProfileValues, whose rows pair a registry value's name with a pointer to the
 * ProfileValues member it fills, so both directions use the same names.
 */
#include "profiles_key.h"

#include <ostream>

namespace testing_support {

std::vector<StoredValue> ProfileDwords(const ProfileValues& values) {
  std::vector<StoredValue> stored;
  for (const ProfileValue& value : kProfileValues) stored.push_back(DwordValue(value.name, values.*value.field));
  return stored;
}

bool WriteProfileValues(const std::string& name, const std::vector<StoredValue>& values) {
  return WriteKeyValues(std::string(kProfilesKey) + "\\" + name, values);
}

bool WriteProfileDwords(const std::string& name, const ProfileValues& values) {
  return WriteProfileValues(name, ProfileDwords(values));
}

void RemoveProfilesKey() {
  // RegDeleteKeyA refuses a key that still has subkeys, so the profiles go first. Their names are
  // collected beforehand because deleting during an enumeration would shift the indexes.
  for (const std::string& name : StoredProfileNames()) {
    RegDeleteKeyA(HKEY_CURRENT_USER, (std::string(kProfilesKey) + "\\" + name).c_str());
  }
  RegDeleteKeyA(HKEY_CURRENT_USER, kProfilesKey);
}

std::vector<std::string> StoredProfileNames() {
  std::vector<std::string> names;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kProfilesKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return names;
  for (DWORD index = 0;; ++index) {
    char name[256];
    // Holds the buffer's size going in and the name's length without its NUL coming out, so it is
    // set afresh for each name.
    DWORD length = sizeof name;
    if (RegEnumKeyExA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(name, length);
  }
  RegCloseKey(key);
  return names;
}

std::optional<ProfileValues> ReadProfileDwords(const std::string& name) {
  HKEY key = nullptr;
  std::string path = std::string(kProfilesKey) + "\\" + name;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  ProfileValues values{};
  bool all = true;
  for (const ProfileValue& value : kProfileValues) {
    DWORD data = 0;
    DWORD type = REG_NONE;
    DWORD size = sizeof data;
    // `all` stands last so that the query still runs after an earlier value has failed; one
    // missing or non-DWORD value makes the whole result nullopt.
    all = RegQueryValueExA(key, value.name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) == ERROR_SUCCESS &&
          type == REG_DWORD && size == sizeof data && all;
    values.*value.field = static_cast<int>(data);
  }
  RegCloseKey(key);
  if (!all) return std::nullopt;
  return values;
}

std::string Describe(const std::string& name, const ProfileValues& values) {
  return name + ": Port " + std::to_string(values.port) + ", " + std::to_string(values.frequency) + " Hz, " +
         std::to_string(values.duty) + "%, " + (values.enable ? "on" : "off");
}

}  // namespace testing_support

std::ostream& operator<<(std::ostream& out, const ProfileValues& values) {
  return out << testing_support::Describe("profile", values);
}
