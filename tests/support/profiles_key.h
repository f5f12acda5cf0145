// The profiles' key, HKEY_CURRENT_USER\<kProfilesKey>, as the tests set it up
// behind the program's back (a registry editor's profiles of any shape) and
// read it back: for host tests on winsim's registry and for the end-to-end
// driver on Wine's. Written against the Win32 API only.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "profiles.h"
#include "settings_key.h"

namespace testing_support {

// The four values of a profile as 4-byte REG_DWORDs, in the program's names.
std::vector<StoredValue> ProfileDwords(const ProfileValues& values);
// Makes the profile's key (and the keys above it) when missing and writes
// exactly these values. False when it cannot.
bool WriteProfileValues(const std::string& name, const std::vector<StoredValue>& values);
bool WriteProfileDwords(const std::string& name, const ProfileValues& values);
void RemoveProfilesKey();

// The names of the keys under the profiles' key, in the registry's order.
std::vector<std::string> StoredProfileNames();
// The profile's four values when each is a 4-byte REG_DWORD.
std::optional<ProfileValues> ReadProfileDwords(const std::string& name);

// "fan quiet: Port 14, 25000 Hz, 30%, on"
std::string Describe(const std::string& name, const ProfileValues& values);

}  // namespace testing_support

std::ostream& operator<<(std::ostream& out, const ProfileValues& values);
