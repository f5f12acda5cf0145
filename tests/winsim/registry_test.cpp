// Registry handles: every successful open or create holds a handle until it
// is closed; a failed open holds none; a handle closes once. The steps run in
// order on one registry: each depends on the ones before.
#include <functional>
#include <string>
#include <vector>

#include "fixture.h"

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
       [&] { return RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, kReadWrite, nullptr, &created, nullptr); },
       ERROR_SUCCESS, 1},
      {"open", [&] { return RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &opened); }, ERROR_SUCCESS, 2},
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
                      {Kind::Registry, "RegCreateKeyExA", {kKeyPath, "0x2001F", "#1"}, "0"},
                      {Kind::Registry, "RegOpenKeyExA", {kKeyPath, "0x20019", "#2"}, "0"},
                      {Kind::Registry, "RegOpenKeyExA", {"HKCU\\Software\\None", "0x20019", "-"}, "2"},
                      {Kind::Registry, "RegCloseKey", {"#1"}, "0"},
                      {Kind::Registry, "RegCloseKey", {"(not open)"}, "6"},
                      {Kind::Registry, "RegCloseKey", {"#2"}, "0"},
                  }),
                  winsim::GetJournal().Entries());
}

// What a write records: the handle, the name, the type and the data (a
// 4-byte REG_DWORD as a number, anything else as its bytes), and the result.
TEST_F(WinsimTest, WritesRecordTypeAndData) {
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS,
            RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr));
  DWORD minusOne = 0xFFFFFFFF;
  const BYTE two[2] = {1, 0x2A};
  RegSetValueExA(key, "Port", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&minusOne), 4);
  RegSetValueExA(key, "Port", 0, REG_DWORD, two, 2);
  RegSetValueExA(key, "Blob", 0, REG_BINARY, two, 2);
  RegCloseKey(key);
  RegSetValueExA(key, "Port", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&minusOne), 4);
  EXPECT_SEQUENCE((std::vector<Entry>{
                      {Kind::Registry, "RegCreateKeyExA", {kKeyPath, "0x2001F", "#1"}, "0"},
                      {Kind::Registry, "RegSetValueExA", {"#1", "Port", "REG_DWORD", "-1"}, "0"},
                      {Kind::Registry, "RegSetValueExA", {"#1", "Port", "REG_DWORD", "bytes 1 2a"}, "0"},
                      {Kind::Registry, "RegSetValueExA", {"#1", "Blob", "REG_BINARY", "bytes 1 2a"}, "0"},
                      {Kind::Registry, "RegCloseKey", {"#1"}, "0"},
                      {Kind::Registry, "RegSetValueExA", {"(not open)", "Port", "REG_DWORD", "-1"}, "6"},
                  }),
                  winsim::GetJournal().Entries());
}

}  // namespace
}  // namespace winsim_tests
