// The rules profiles follow, and the words for what breaks them, shared by
// the program and pwmctl. pwmctl checks a name before it sends it; the
// program checks every name it is given, and every name it finds in the
// registry, where anyone may have made a key of any name by hand.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string_view>

namespace control {

constexpr size_t kLongestProfileName = 32;
constexpr size_t kMostProfiles = 20;

// A profile's four REG_DWORD values, by their names in the registry, in the
// order they are written and checked.
constexpr const char* kProfileValueNames[] = {"PortNumber", "Frequency", "Duty", "Enable"};

enum class NameFault {
  None,
  Length,            // empty, or longer than kLongestProfileName
  Backslash,         // the registry's path separator
  EdgeSpace,         // a space first or last, which nobody sees in a menu
  ControlCharacter,  // a tab, a line break, ...: a menu item cannot show one
};

constexpr NameFault ProfileNameFault(std::string_view name) {
  if (name.empty() || name.size() > kLongestProfileName) return NameFault::Length;
  for (char c : name) {
    if (c == '\\') return NameFault::Backslash;
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return NameFault::ControlCharacter;
  }
  if (name.front() == ' ' || name.back() == ' ') return NameFault::EdgeSpace;
  return NameFault::None;
}

// The reason, as a console message would follow "...: " with it, or, with a
// capital and a full stop, as the program's dialog shows it.
constexpr const char* NameFaultText(NameFault fault) {
  switch (fault) {
    case NameFault::None: break;
    case NameFault::Length: return "a profile name has 1 to 32 characters";
    case NameFault::Backslash: return "a profile name has no backslash (\\)";
    case NameFault::EdgeSpace: return "a profile name neither begins nor ends with a space";
    case NameFault::ControlCharacter: return "a profile name has no tabs, line breaks or other control characters";
  }
  return "";
}

// Why a new profile is refused when there are kMostProfiles already.
constexpr char kNoRoomText[] = "there are already 20 profiles, the most there can be: delete one, or save over one";

// What the registry's refusal to save or delete a profile means, for those
// a user meets; none for the others.
constexpr const char* StoreErrorMeaning(LONG error) {
  if (error == ERROR_ACCESS_DENIED) return "access was denied";
  if (error == ERROR_FILE_NOT_FOUND) return "the settings key is missing";
  return nullptr;
}

}  // namespace control
