// Registry handles: every successful open or create holds a handle until it
// is closed; a failed open holds none; a handle closes once. The steps run in
// order on one registry: each depends on the ones before.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fixture.h"

namespace winsim_tests {
namespace {

using winsim::Entry;
using winsim::Kind;

// Drives the simulated registry through the Win32 functions and checks three things: the status
// returned, the number of handles open, and the journal. Other tests prepare keys, values, denials
// and faults through winsim's own functions, which leave no handle and no entry. Handles are
// numbered in the order in which they are opened, and expected entries quote those numbers, so an
// added open shifts the ones after it. Within a test the order of calls matters, since the
// registry, the waiting faults and the elevation carry over from one call to the next.
TEST_F(WinsimTest, OpenRegistryHandlesCountsWhatIsOpen) {
  constexpr REGSAM kReadWrite = KEY_READ | KEY_WRITE;
  HKEY created = nullptr, opened = nullptr, missing = nullptr;
  // Hides the fixture's Step within this test.
  struct Step {
    const char* name;
    std::function<LSTATUS()> call;
    LSTATUS result;
    size_t open;  // handles open afterwards
  };
  // The lambdas hold the key variables by reference, because these are still null when the table
  // is built and are filled in only as the steps run.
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
  // The count goes 1, 2, 2, 1, 1, 0: neither the failed open nor the second close changes it.
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.name);
    EXPECT_EQ(step.result, step.call());
    EXPECT_EQ(step.open, winsim::OpenRegistryHandles());
  }
  // The failed open shows "-" in place of a handle number and the result 2, ERROR_FILE_NOT_FOUND.
  // The second close shows "(not open)" and 6, ERROR_INVALID_HANDLE. KEY_READ alone appears as
  // 0x20019.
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
  // The journal prints a REG_DWORD as a signed number, so all bits set reads "-1".
  DWORD minusOne = 0xFFFFFFFF;
  const BYTE two[2] = {1, 0x2A};
  RegSetValueExA(key, "Port", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&minusOne), 4);
  // Two bytes are too few for a REG_DWORD, yet the write succeeds; the entry then falls back to
  // the bytes, in hexadecimal without leading zeros: "bytes 1 2a".
  RegSetValueExA(key, "Port", 0, REG_DWORD, two, 2);
  RegSetValueExA(key, "Blob", 0, REG_BINARY, two, 2);
  RegCloseKey(key);
  // The handle is closed by now, so the call fails with 6, but its name, type and data are still
  // recorded.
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

// Behind the program's back: the key's values replaced wholesale, read back,
// and the key deleted, with no handle, no journal entry and no fault used up.
TEST_F(WinsimTest, RegistryBehindTheProgramsBack) {
  // Both faults are set before the calls behind the program's back, so that their turning up
  // further down proves those calls did not use them.
  winsim::FailNextRegistryOpen(ERROR_FILE_NOT_FOUND);
  winsim::FailNextRegistryWrite(ERROR_NOT_ENOUGH_MEMORY);
  // The data are raw bytes: 9, 0, 0, 0 is the DWORD 9 with its low byte first, and the string
  // brings its own terminator.
  winsim::ReplaceRegistryKey(
      kKey, std::vector<winsim::NamedRegistryData>{{"Port", REG_DWORD, {9, 0, 0, 0}}, {"Freq", REG_SZ, {'1', 0}}});
  EXPECT_TRUE(winsim::RegistryKeyExists(kKey));
  // Value names are matched without regard to case: "PORT" finds "Port".
  std::optional<winsim::RegistryData> port = winsim::StoredRegistryValue(kKey, "PORT");
  ASSERT_NE(std::nullopt, port);
  EXPECT_EQ(static_cast<DWORD>(REG_DWORD), port->type);
  EXPECT_EQ((std::vector<BYTE>{9, 0, 0, 0}), port->data);
  EXPECT_EQ(std::nullopt, winsim::StoredRegistryValue(kKey, "Value"));
  // Replacing drops the values not given; a denial stays with the key.
  winsim::DenyRegistryWrite(kKey);
  winsim::ReplaceRegistryKey(kKey, std::vector<winsim::NamedRegistryData>{{"Value", REG_DWORD, {50, 0, 0, 0}}});
  EXPECT_EQ(std::nullopt, winsim::StoredRegistryValue(kKey, "Port"));
  EXPECT_NE(std::nullopt, winsim::StoredRegistryValue(kKey, "Value"));
  EXPECT_EQ(0u, winsim::OpenRegistryHandles());
  EXPECT_TRUE(winsim::GetJournal().Entries().empty());
  // Both faults are still waiting for the program's calls.
  HKEY key = nullptr;
  // The key exists, so this status can only come from the waiting fault, which this call uses up.
  // The next open therefore meets the denial instead.
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key));
  EXPECT_EQ(ERROR_ACCESS_DENIED, RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ | KEY_WRITE, &key));
  // No value list at all deletes the key; an empty list would leave a key without values.
  winsim::ReplaceRegistryKey(kKey, std::nullopt);
  EXPECT_FALSE(winsim::RegistryKeyExists(kKey));
  // Asking for write access succeeds again: the denial went away with the deleted key.
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr));
  DWORD one = 1;
  // The write fault has waited since the top of the test and hits the first write made through a
  // handle.
  EXPECT_EQ(ERROR_NOT_ENOUGH_MEMORY, RegSetValueExA(key, "A", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4));
  RegCloseKey(key);
}

// HKEY_LOCAL_MACHINE is read by every process and written by elevated ones
// only; the wide functions journal a string's text.
TEST_F(WinsimTest, MachineKeysTakeWritesFromElevatedProcessesOnly) {
  constexpr char kEnvironment[] = "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
  // An empty list creates the key with no values. No handle is opened, so the numbering still
  // starts at #1 in the loop.
  winsim::ReplaceRegistryKey(HKEY_LOCAL_MACHINE, kEnvironment, std::vector<winsim::NamedRegistryData>{});
  struct Row {
    const char* name;
    bool elevated;
    bool create;
    REGSAM access;
    LSTATUS result;
  };
  // The third row asks only to query, yet it is refused, because creating a key is itself a write.
  // It must run before the last row, which creates that key.
  const Row kRows[] = {
      {"read, not elevated", false, false, KEY_QUERY_VALUE, ERROR_SUCCESS},
      {"set values, not elevated", false, false, KEY_QUERY_VALUE | KEY_SET_VALUE, ERROR_ACCESS_DENIED},
      {"create, not elevated", false, true, KEY_QUERY_VALUE, ERROR_ACCESS_DENIED},
      {"set values, elevated", true, false, KEY_QUERY_VALUE | KEY_SET_VALUE, ERROR_SUCCESS},
      {"create, elevated", true, true, KEY_WRITE, ERROR_SUCCESS},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    // Set again for every row. The last row leaves the process elevated, and the open for writing
    // after the loop depends on that.
    winsim::SetElevated(GetCurrentProcessId(), row.elevated);
    HKEY key = nullptr;
    LSTATUS result = row.create ? RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\winsim", 0, nullptr, 0, row.access,
                                                  nullptr, &key, nullptr)
                                : RegOpenKeyExA(HKEY_LOCAL_MACHINE, kEnvironment, 0, row.access, &key);
    EXPECT_EQ(row.result, result);
    // A refused call leaves key null, so only handles that were really opened are closed.
    if (key) RegCloseKey(key);
  }
  EXPECT_TRUE(winsim::RegistryKeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\winsim"));
  // The same path under another root is a different key.
  EXPECT_FALSE(winsim::RegistryKeyExists(HKEY_CURRENT_USER, "SOFTWARE\\winsim"));

  // Three keys were opened above (the fourth open is this one).
  winsim::GetJournal().Clear();
  HKEY key = nullptr;
  // Neither closing handles nor clearing the journal restarts the numbering, and refused opens
  // take no number, hence #4. KEY_SET_VALUE alone appears as 0x2.
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, kEnvironment, 0, KEY_SET_VALUE, &key));
  const char16_t path[] = u"%SystemRoot%;C:\\Tools";
  // The size is in bytes and includes the terminator: 22 characters of 2 bytes make 44. The
  // journal shows the text without the terminator and with %SystemRoot% unexpanded.
  RegSetValueExW(key, u"Path", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(path), sizeof path);
  RegCloseKey(key);
  EXPECT_SEQUENCE((std::vector<Entry>{
                      {Kind::Registry, "RegOpenKeyExA", {std::string("HKLM\\") + kEnvironment, "0x2", "#4"}, "0"},
                      {Kind::Registry,
                       "RegSetValueExW",
                       {"#4", "Path", "REG_EXPAND_SZ", "%SystemRoot%;C:\\Tools"},
                       "0"},
                      {Kind::Registry, "RegCloseKey", {"#4"}, "0"},
                  }),
                  winsim::GetJournal().Entries());
  std::optional<winsim::RegistryData> stored = winsim::StoredRegistryValue(HKEY_LOCAL_MACHINE, kEnvironment, "PATH");
  ASSERT_NE(std::nullopt, stored);
  // The stored data are the UTF-16 bytes as passed in, terminator included.
  EXPECT_EQ(std::vector<BYTE>(reinterpret_cast<const BYTE*>(path), reinterpret_cast<const BYTE*>(path) + sizeof path),
            stored->data);
}

}  // namespace
}  // namespace winsim_tests
