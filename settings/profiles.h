// Profiles: named settings of the board under the settings key's subkey
// "Profiles" (HKEY_CURRENT_USER\Software\PWM\Profiles), one subkey per
// profile holding four REG_DWORD values, the values a `pwmctl set` carries.
// The settings key's own four values are not touched. Whatever is read here
// may have been made by hand: every name and value is checked, and a profile
// that fails a check is reported with its fault, never applied.
#pragma once

#include <windows.h>

#include <cstddef>

#include <control_protocol.h>
#include <profile_rules.h>

constexpr char kProfilesKey[] = "Software\\PWM\\Profiles";

// What a profile holds: the board's port number (not a list entry), the
// frequency in hertz, the duty in percent, and the output on (1) or off (0).
struct ProfileValues {
  int port;
  int frequency;
  int duty;
  int enable;
  bool operator==(const ProfileValues& other) const {
    return port == other.port && frequency == other.frequency && duty == other.duty && enable == other.enable;
  }
};

// The four values by their names in the registry, in the order they are
// written and checked, with what each may hold: what a `pwmctl set` may carry.
struct ProfileValue {
  const char* name;
  int ProfileValues::*field;
  bool (*fits)(int value);
};
namespace profile_values {
constexpr bool IsPort(int value) {
  for (int port : control::kPortNumbers) {
    if (port == value) return true;
  }
  return false;
}
constexpr bool IsFrequency(int value) {
  return value >= control::kLowestFrequency && value <= control::kHighestFrequency;
}
constexpr bool IsDuty(int value) { return value >= control::kLowestDuty && value <= control::kHighestDuty; }
constexpr bool IsEnable(int value) { return value == 0 || value == 1; }
}  // namespace profile_values
inline constexpr ProfileValue kProfileValues[] = {
    {control::kProfileValueNames[0], &ProfileValues::port, profile_values::IsPort},
    {control::kProfileValueNames[1], &ProfileValues::frequency, profile_values::IsFrequency},
    {control::kProfileValueNames[2], &ProfileValues::duty, profile_values::IsDuty},
    {control::kProfileValueNames[3], &ProfileValues::enable, profile_values::IsEnable}};
static_assert(sizeof kProfileValues / sizeof kProfileValues[0] ==
                  sizeof control::kProfileValueNames / sizeof control::kProfileValueNames[0],
              "every value of a profile has its name");

enum class ProfileFault {
  None,
  Name,        // the name breaks the rules (profile_rules.h)
  Unreadable,  // the key does not open for reading
  Missing,     // a value is missing
  NotANumber,  // a value is not a 4-byte REG_DWORD
  OutOfRange,  // a value is one a `pwmctl set` cannot carry
};

// A name made by hand longer than the rules allow is kept as its first
// characters and "...".
constexpr size_t kProfileNameRoom = control::kProfileNameField;
static_assert(kProfileNameRoom == control::kLongestProfileName + sizeof "...", "room for a name cut, with \"...\"");

struct Profile {
  char name[kProfileNameRoom] = "";  // as the registry spells it
  ProfileValues values{};
  ProfileFault fault = ProfileFault::None;
  int faultyValue = 0;  // for a fault of a value: its place in kProfileValues
  bool Usable() const { return fault == ProfileFault::None; }
};

// The profiles in name order, regardless of case: at most kMostProfiles of
// them, and whether the key holds more.
struct ProfileList {
  Profile profiles[control::kMostProfiles];
  size_t count = 0;
  bool more = false;
  const Profile* begin() const { return profiles; }
  const Profile* end() const { return profiles + count; }
};
ProfileList ReadProfiles();

// The profile of that name, with its fault; ERROR_FILE_NOT_FOUND when there
// is none, and the registry's error when the profiles' key does not open (a
// name that breaks the rules is not looked up: fault Name).
LONG ReadProfile(const char* name, Profile& profile);
bool ProfileExists(const char* name);

// Whether a profile of that name may be saved: it exists (in any case), or
// there are fewer than kMostProfiles.
bool RoomForProfile(const char* name);

// Makes the profile, or gives an existing one of that name (in any case)
// these values. The settings key must exist: a profile never brings back a
// settings key that was deleted, so the next start is a first start again.
// A save that fails leaves no half-written profile: a replaced one keeps its
// old values, a new one is not made.
LONG WriteProfile(const char* name, const ProfileValues& values);
LONG DeleteProfile(const char* name);
