#include "profiles.h"

#include <regkey.h>

#include "settings.h"

#include <algorithm>
#include <cctype>

namespace {

// Below the settings key, which a profile never creates.
constexpr char kProfilesSubkey[] = "Profiles";

// The path of a profile's key: only for a name that keeps the rules, which
// has no backslash to lead elsewhere.
std::string KeyOf(const std::string& name) { return std::string(kProfilesKey) + "\\" + name; }

// Name order regardless of case: by the lower-case names, as Wine's registry
// lists its keys ("_x" before "A").
bool BeforeInNameOrder(const Profile& a, const Profile& b) {
  return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

void ReadValues(CRegKey& key, Profile& profile) {
  for (const ProfileValue& value : kProfileValues) {
    DWORD data = 0;
    DWORD type = REG_NONE;
    ULONG bytes = sizeof data;
    LONG result = key.QueryValue(value.name, &type, &data, &bytes);
    auto number = static_cast<int>(data);
    ProfileFault fault = ProfileFault::None;
    if (result == ERROR_FILE_NOT_FOUND) {
      fault = ProfileFault::Missing;
    } else if (result != ERROR_SUCCESS || type != REG_DWORD || bytes != sizeof data) {
      fault = ProfileFault::NotANumber;
    } else {
      profile.values.*value.field = number;
      if (!value.fits(number)) fault = ProfileFault::OutOfRange;
    }
    if (fault != ProfileFault::None) {
      profile.fault = fault;
      profile.faultyValue = static_cast<int>(&value - kProfileValues);
      return;
    }
  }
}

// A profile by the key that holds the profiles.
LONG ReadProfileBelow(HKEY profiles, const std::string& name, Profile& profile) {
  profile = Profile{name};
  if (pwmctl::ProfileNameFault(name) != pwmctl::NameFault::None) {
    profile.fault = ProfileFault::Name;
    return ERROR_SUCCESS;
  }
  CRegKey key;
  LONG result = key.Open(profiles, name.c_str(), KEY_READ);
  if (result == ERROR_FILE_NOT_FOUND) return result;
  if (result != ERROR_SUCCESS) {
    profile.fault = ProfileFault::Unreadable;
    return ERROR_SUCCESS;
  }
  ReadValues(key, profile);
  return ERROR_SUCCESS;
}

}  // namespace

// A name longer than the registry's 255 characters cannot be; one the buffer
// does not hold is left out. The registry lists its keys in name order, so
// reading only up to the first key past the most there may be gives the first
// profiles by name however many keys someone made.
ProfileList ReadProfiles() {
  ProfileList list;
  CRegKey profiles;
  if (profiles.Open(HKEY_CURRENT_USER, kProfilesKey, KEY_READ) != ERROR_SUCCESS) return list;
  DWORD index = 0;
  for (; index <= pwmctl::kMostProfiles; ++index) {
    char name[512];
    DWORD length = sizeof name;
    LONG result = profiles.EnumKey(index, name, &length);
    if (result == ERROR_MORE_DATA) continue;
    if (result != ERROR_SUCCESS) break;
    Profile profile;
    if (ReadProfileBelow(profiles, std::string(name, length), profile) == ERROR_SUCCESS) {
      list.profiles.push_back(profile);
    }
  }
  std::stable_sort(list.profiles.begin(), list.profiles.end(), BeforeInNameOrder);
  list.more = index > pwmctl::kMostProfiles;
  if (list.profiles.size() > pwmctl::kMostProfiles) list.profiles.resize(pwmctl::kMostProfiles);
  return list;
}

LONG ReadProfile(const std::string& name, Profile& profile) {
  CRegKey profiles;
  LONG result = profiles.Open(HKEY_CURRENT_USER, kProfilesKey, KEY_READ);
  if (result != ERROR_SUCCESS) {
    profile = Profile{name};
    return ERROR_FILE_NOT_FOUND;
  }
  return ReadProfileBelow(profiles, name, profile);
}

bool ProfileExists(const std::string& name) {
  CRegKey key;
  return pwmctl::ProfileNameFault(name) == pwmctl::NameFault::None &&
         key.Open(HKEY_CURRENT_USER, KeyOf(name).c_str(), KEY_READ) == ERROR_SUCCESS;
}

bool RoomForProfile(const std::string& name) {
  if (ProfileExists(name)) return true;
  ProfileList list = ReadProfiles();
  return !list.more && list.profiles.size() < pwmctl::kMostProfiles;
}

LONG WriteProfile(const std::string& name, const ProfileValues& values) {
  if (pwmctl::ProfileNameFault(name) != pwmctl::NameFault::None) return ERROR_INVALID_NAME;
  CRegKey settings;
  LONG result = settings.Open(HKEY_CURRENT_USER, kSettingsKey, KEY_CREATE_SUB_KEY);
  if (result != ERROR_SUCCESS) return result;
  CRegKey key;
  result = key.Create(settings, (std::string(kProfilesSubkey) + "\\" + name).c_str(), nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_SET_VALUE);
  for (const ProfileValue& value : kProfileValues) {
    if (result == ERROR_SUCCESS) result = key.SetDWORDValue(value.name, static_cast<DWORD>(values.*value.field));
  }
  return result;
}

LONG DeleteProfile(const std::string& name) {
  if (pwmctl::ProfileNameFault(name) != pwmctl::NameFault::None) return ERROR_INVALID_NAME;
  return ::RegDeleteKeyA(HKEY_CURRENT_USER, KeyOf(name).c_str());
}
