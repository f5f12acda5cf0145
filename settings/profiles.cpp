#include "profiles.h"

#include <regkey.h>

#include <cstring>

#include "settings.h"

namespace {

constexpr bool BelowTheSettingsKey() {
  for (size_t i = 0; i + 1 < sizeof kSettingsKey; ++i) {
    if (kProfilesKey[i] != kSettingsKey[i]) return false;
  }
  return kProfilesKey[sizeof kSettingsKey - 1] == '\\';
}
static_assert(BelowTheSettingsKey(), "the profiles' key is a subkey of the settings key");

// "Software\PWM\Profiles\<name>" for a name that keeps the rules, which has no
// backslash to lead elsewhere; "" for any other.
struct KeyPath {
  char text[sizeof kProfilesKey + control::kLongestProfileName + 1] = "";
  explicit KeyPath(const char* name) {
    if (control::ProfileNameFault(name) != control::NameFault::None) return;
    std::memcpy(text, kProfilesKey, sizeof kProfilesKey - 1);
    text[sizeof kProfilesKey - 1] = '\\';
    std::strcpy(text + sizeof kProfilesKey, name);
  }
};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Name order regardless of case: by the lower-case names, as Wine's registry
// lists its keys ("_x" before "A").
bool Before(const Profile& a, const Profile& b) {
  const char* x = a.name;
  const char* y = b.name;
  while (*x && Lower(*x) == Lower(*y)) ++x, ++y;
  return static_cast<unsigned char>(Lower(*x)) < static_cast<unsigned char>(Lower(*y));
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

// A profile by the key that holds the profiles; `length` counts the name's
// characters, a NUL among them made by hand included.
LONG ReadProfileBelow(HKEY profiles, const char* name, size_t length, Profile& profile) {
  profile = Profile{};
  bool cut = length > control::kLongestProfileName;
  std::memcpy(profile.name, name, cut ? control::kLongestProfileName : length);
  if (cut) std::strcpy(profile.name + control::kLongestProfileName, "...");
  if (control::ProfileNameFault(std::string_view(name, length)) != control::NameFault::None) {
    profile.fault = ProfileFault::Name;
    return ERROR_SUCCESS;
  }
  CRegKey key;
  LONG result = key.Open(profiles, name, KEY_READ);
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
// profiles by name however many keys someone made; they are sorted again
// here, as the order of another registry may differ.
ProfileList ReadProfiles() {
  ProfileList list;
  CRegKey profiles;
  if (profiles.Open(HKEY_CURRENT_USER, kProfilesKey, KEY_READ) != ERROR_SUCCESS) return list;
  for (DWORD index = 0;; ++index) {
    char name[512];
    DWORD length = sizeof name;
    LONG result = profiles.EnumKey(index, name, &length);
    if (result == ERROR_MORE_DATA) continue;
    if (result != ERROR_SUCCESS) break;
    if (list.count == control::kMostProfiles) {
      list.more = true;
      break;
    }
    Profile profile;
    if (ReadProfileBelow(profiles, name, length, profile) != ERROR_SUCCESS) continue;
    size_t at = list.count++;
    for (; at > 0 && Before(profile, list.profiles[at - 1]); --at) list.profiles[at] = list.profiles[at - 1];
    list.profiles[at] = profile;
  }
  return list;
}

LONG ReadProfile(const char* name, Profile& profile) {
  CRegKey profiles;
  LONG result = profiles.Open(HKEY_CURRENT_USER, kProfilesKey, KEY_READ);
  if (result != ERROR_SUCCESS) {
    profile = Profile{};
    return result;
  }
  return ReadProfileBelow(profiles, name, std::strlen(name), profile);
}

bool ProfileExists(const char* name) {
  KeyPath path(name);
  CRegKey key;
  return *path.text && key.Open(HKEY_CURRENT_USER, path.text, KEY_READ) == ERROR_SUCCESS;
}

bool RoomForProfile(const char* name) {
  if (ProfileExists(name)) return true;
  ProfileList list = ReadProfiles();
  return !list.more && list.count < control::kMostProfiles;
}

namespace {

LONG WriteValues(CRegKey& key, const ProfileValues& values) {
  LONG result = ERROR_SUCCESS;
  for (const ProfileValue& value : kProfileValues) {
    if (result == ERROR_SUCCESS) result = key.SetDWORDValue(value.name, static_cast<DWORD>(values.*value.field));
  }
  return result;
}

}  // namespace

// A write refused part-way would leave a profile of old and new values that
// nobody saved, and that might fit: a replaced profile gets its old values
// back, and a new one, or one that cannot be put back, is removed.
LONG WriteProfile(const char* name, const ProfileValues& values) {
  KeyPath path(name);
  if (!*path.text) return ERROR_INVALID_NAME;
  Profile before;
  bool replacing = ReadProfile(name, before) == ERROR_SUCCESS && before.Usable();
  CRegKey settings;
  LONG result = settings.Open(HKEY_CURRENT_USER, kSettingsKey, KEY_CREATE_SUB_KEY);
  if (result != ERROR_SUCCESS) return result;
  CRegKey key;
  // The path below the settings key: "Profiles\<name>".
  result = key.Create(settings, path.text + sizeof kSettingsKey, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE);
  if (result != ERROR_SUCCESS) return result;
  result = WriteValues(key, values);
  if (result != ERROR_SUCCESS && (!replacing || WriteValues(key, before.values) != ERROR_SUCCESS)) {
    key.Close();
    ::RegDeleteKeyA(HKEY_CURRENT_USER, path.text);
  }
  return result;
}

LONG DeleteProfile(const char* name) {
  KeyPath path(name);
  if (!*path.text) return ERROR_INVALID_NAME;
  return ::RegDeleteKeyA(HKEY_CURRENT_USER, path.text);
}
