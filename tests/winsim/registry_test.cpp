// Registry handles: every successful open or create holds a handle until it
// is closed; a failed open holds none; a handle closes once.
#include <functional>
#include <string>
#include <vector>

#include "fixture.h"
#include "sequence.h"

namespace winsim_tests {
namespace {

using winsim::Entry;
using winsim::Kind;

TEST_F(WinsimTest, OpenRegistryHandlesCountsWhatIsOpen) {
  constexpr REGSAM kReadWrite = KEY_READ | KEY_WRITE;
  HKEY created = nullptr, opened = nullptr, missing = nullptr;
  struct Step {
    const char* name;
    std::function<LSTATUS()> call;
    LSTATUS result;
    size_t open;  // handles open afterwards
  };
  const Step kSteps[] = {
      {"create",
       [&] {
         return RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\PWM", 0, nullptr, 0, kReadWrite, nullptr, &created,
                                nullptr);
       },
       ERROR_SUCCESS, 1},
      {"open", [&] { return RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\PWM", 0, KEY_READ, &opened); }, ERROR_SUCCESS,
       2},
      {"open a missing key", [&] { return RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\None", 0, KEY_READ, &missing); },
       ERROR_FILE_NOT_FOUND, 2},
      {"close the created key", [&] { return RegCloseKey(created); }, ERROR_SUCCESS, 1},
      {"close it again", [&] { return RegCloseKey(created); }, ERROR_INVALID_HANDLE, 1},
      {"close the opened key", [&] { return RegCloseKey(opened); }, ERROR_SUCCESS, 0},
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.name);
    EXPECT_EQ(step.result, step.call());
    EXPECT_EQ(step.open, winsim::OpenRegistryHandles());
  }
  EXPECT_SEQUENCE((std::vector<Entry>{
                      {Kind::Registry, "RegCreateKeyExA HKCU\\Software\\PWM -> 0 #1"},
                      {Kind::Registry, "RegOpenKeyExA HKCU\\Software\\PWM access 0x20019 -> 0 #2"},
                      {Kind::Registry, "RegOpenKeyExA HKCU\\Software\\None access 0x20019 -> 2"},
                      {Kind::Registry, "RegCloseKey #1 -> 0"},
                      {Kind::Registry, "RegCloseKey (not open) -> 6"},
                      {Kind::Registry, "RegCloseKey #2 -> 0"},
                  }),
                  winsim::GetJournal().Entries());
}

}  // namespace
}  // namespace winsim_tests
