// LoadSettings and SaveSettings against winsim's registry: the exact calls of a
// first and a later start, what a save writes and when it writes nothing, and
// how stored values that are missing or of the wrong size are read.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "sequence.h"
#include "settings.h"
#include "winsim/environment.h"
#include "winsim/journal.h"

// For comparing and printing loaded targets.
bool operator==(const StoredSettings& a, const StoredSettings& b) {
  return a.port == b.port && a.freqIndex == b.freqIndex && a.freq == b.freq && a.duty == b.duty;
}
std::ostream& operator<<(std::ostream& out, const StoredSettings& s) {
  return out << "{" << s.port << ", " << s.freqIndex << ", " << s.freq << ", " << s.duty << "}";
}

namespace {

using winsim::Entry;
using winsim::Kind;

constexpr char kKey[] = "Software\\PWM";
// Where the dialog takes its defaults during a first start, as a journal entry.
const Entry kDefaultsTaken = {Kind::Registry, "the dialog takes its defaults"};

Entry Registry(const std::string& text) { return {Kind::Registry, text}; }
Entry Open(const std::string& result) {
  return Registry("RegOpenKeyExA HKCU\\Software\\PWM access 0x2001F -> " + result);
}
Entry Create(const std::string& result) { return Registry("RegCreateKeyExA HKCU\\Software\\PWM -> " + result); }
Entry Query(int handle, const std::string& name) {
  return Registry("RegQueryValueExA #" + std::to_string(handle) + " " + name + " -> 0");
}
Entry Write(int handle, const std::string& name, int value) {
  return Registry("RegSetValueExA #" + std::to_string(handle) + " " + name + " REG_DWORD " + std::to_string(value) +
                  " -> 0");
}
Entry Close(int handle) { return Registry("RegCloseKey #" + std::to_string(handle) + " -> 0"); }

struct Raw {
  const char* name;
  DWORD type;
  std::vector<BYTE> data;
};

Raw Dword(const char* name, int value) {
  auto bits = static_cast<DWORD>(value);
  return {name, REG_DWORD, {BYTE(bits), BYTE(bits >> 8), BYTE(bits >> 16), BYTE(bits >> 24)}};
}

// Writes the key with exactly these values, behind the program's back, and
// starts the journal afresh. Uses handle #1.
void StoreRaw(const std::vector<Raw>& values) {
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                           KEY_READ | KEY_WRITE, nullptr, &key, nullptr));
  for (const Raw& value : values) {
    RegSetValueExA(key, value.name, 0, value.type, value.data.data(), static_cast<DWORD>(value.data.size()));
  }
  RegCloseKey(key);
  winsim::GetJournal().Clear();
}

void StoreDwords(int port, int freqId, int freq, int duty) {
  StoreRaw({Dword("Port", port), Dword("FreqID", freqId), Dword("Freq", freq), Dword("Value", duty)});
}

// What the registry holds under `name` (this adds to the journal).
std::optional<Raw> Stored(const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  BYTE data[16] = {};
  DWORD size = sizeof data;
  DWORD type = REG_NONE;
  LSTATUS status = RegQueryValueExA(key, name, nullptr, &type, data, &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) return std::nullopt;
  return Raw{name, type, std::vector<BYTE>(data, data + size)};
}

std::vector<Entry> RegistryCalls() { return winsim::GetJournal().Only({Kind::Registry}); }

// Targets that hold none of the values a load could give them.
constexpr StoredSettings kUntouched = {-99, -99, -99, -99};

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { winsim::Reset(); }
  void TearDown() override { winsim::Reset(); }

  // Each operation must leave no registry handle open.
  SettingsOrigin Load(StoredSettings& stored) {
    SettingsOrigin origin =
        LoadSettings(stored, [] { winsim::GetJournal().Record(kDefaultsTaken.kind, kDefaultsTaken.text); });
    EXPECT_EQ(0u, winsim::OpenRegistryHandles()) << "a load left a registry handle open";
    return origin;
  }
  static void Save(const StoredSettings& settings) {
    SaveSettings(settings);
    EXPECT_EQ(0u, winsim::OpenRegistryHandles()) << "a save left a registry handle open";
  }
};

struct FirstStart {
  const char* name;
  void (*prepare)();
  std::vector<Entry> expected;
  bool defaultsStored;
};

const FirstStart kFirstStarts[] = {
    {"no key yet",
     [] {},
     {Open("2"), Create("0 #1"), kDefaultsTaken, Open("0 #2"), Close(1), Write(2, "Port", 6), Write(2, "FreqID", 7),
      Write(2, "Freq", 200), Write(2, "Value", 50), Close(2)},
     true},
    {"the key exists but its first open is refused",
     [] {
       StoreDwords(3, 0, 12345, 75);
       winsim::FailNextRegistryOpen(ERROR_ACCESS_DENIED);
     },
     {Open("5"), Create("0 #2"), kDefaultsTaken, Open("0 #3"), Close(2), Write(3, "Port", 6), Write(3, "FreqID", 7),
      Write(3, "Freq", 200), Write(3, "Value", 50), Close(3)},
     true},
    {"the key refuses write access",
     [] { winsim::DenyRegistryWrite(kKey); },
     {Open("5"), Create("5"), kDefaultsTaken, Open("5")},
     false},
};

// Any failure of the first open is a first start: the key is created, the
// dialog takes its defaults, and only a second open that succeeds writes them.
TEST_F(SettingsTest, FirstStartCreatesTheKeyAndStoresTheDefaults) {
  for (const FirstStart& row : kFirstStarts) {
    SCOPED_TRACE(row.name);
    SetUp();
    row.prepare();
    StoredSettings stored = kUntouched;

    EXPECT_EQ(SettingsOrigin::Created, Load(stored));

    EXPECT_SEQUENCE(row.expected, RegistryCalls());
    const std::pair<const char*, int> defaults[] = {{"Port", 6}, {"FreqID", 7}, {"Freq", 200}, {"Value", 50}};
    for (const auto& [name, value] : defaults) {
      std::optional<Raw> raw = Stored(name);
      if (row.defaultsStored) {
        ASSERT_TRUE(raw) << name;
        EXPECT_EQ(DWORD(REG_DWORD), raw->type) << name;
        EXPECT_EQ(Dword(name, value).data, raw->data) << name;
      } else {
        EXPECT_FALSE(raw) << name;
      }
    }
  }
}

TEST_F(SettingsTest, LaterStartReadsTheFourValuesInOrder) {
  StoreDwords(3, 0, 12345, 75);
  StoredSettings stored = kUntouched;

  EXPECT_EQ(SettingsOrigin::Opened, Load(stored));

  EXPECT_EQ((StoredSettings{3, 0, 12345, 75}), stored);
  EXPECT_SEQUENCE((std::vector<Entry>{Open("0 #2"), Query(2, "Port"), Query(2, "FreqID"), Query(2, "Freq"),
                                      Query(2, "Value"), Close(2)}),
                  RegistryCalls());
}

// A save writes all four values, in the store's order, through its own handle.
TEST_F(SettingsTest, SaveRewritesAllFourValues) {
  StoreDwords(6, 7, 200, 50);

  Save({6, 7, 200, 75});

  EXPECT_SEQUENCE((std::vector<Entry>{Open("0 #2"), Write(2, "Port", 6), Write(2, "FreqID", 7), Write(2, "Freq", 200),
                                      Write(2, "Value", 75), Close(2)}),
                  RegistryCalls());
}

// Lists without a selection are stored as -1 (all bits set) and come back as -1.
TEST_F(SettingsTest, NoSelectionIsStoredAsAllOnesAndReadBack) {
  StoreDwords(6, 7, 200, 50);

  Save({-1, -1, 200, 50});

  for (const char* name : {"Port", "FreqID"}) {
    std::optional<Raw> raw = Stored(name);
    ASSERT_TRUE(raw) << name;
    EXPECT_EQ(DWORD(REG_DWORD), raw->type) << name;
    EXPECT_EQ((std::vector<BYTE>{0xFF, 0xFF, 0xFF, 0xFF}), raw->data) << name;
  }
  StoredSettings stored = kUntouched;
  EXPECT_EQ(SettingsOrigin::Opened, Load(stored));
  EXPECT_EQ((StoredSettings{-1, -1, 200, 50}), stored);
}

struct Unwritable {
  const char* name;
  void (*prepare)();
  std::vector<Entry> expected;
};

const Unwritable kUnwritable[] = {
    {"key deleted while running",
     [] {
       StoreDwords(6, 7, 200, 50);
       RegDeleteKeyA(HKEY_CURRENT_USER, kKey);
       winsim::GetJournal().Clear();
     },
     {Open("2")}},
    {"the key refuses write access", [] { winsim::DenyRegistryWrite(kKey); }, {Open("5")}},
};

// A save whose open fails writes nothing and never makes the key (no
// RegCreateKeyExA in the sequence).
TEST_F(SettingsTest, SaveWritesNothingWhenTheKeyDoesNotOpen) {
  for (const Unwritable& row : kUnwritable) {
    SCOPED_TRACE(row.name);
    SetUp();
    row.prepare();

    Save({3, 0, 12345, 75});

    EXPECT_SEQUENCE(row.expected, RegistryCalls());
    EXPECT_FALSE(Stored("Port")) << "a value was written";
  }
}

struct OddValues {
  const char* name;
  std::vector<Raw> stored;
  StoredSettings expected;
};

const OddValues kOddValues[] = {
    {"no values at all", {}, {6, 7, 200, 50}},
    {"Port missing", {Dword("FreqID", 0), Dword("Freq", 12345), Dword("Value", 75)}, {6, 0, 12345, 75}},
    // The next query must again offer 4 bytes.
    {"Port of 2 bytes",
     {{"Port", REG_DWORD, {1, 0}}, Dword("FreqID", 2), Dword("Freq", 12345), Dword("Value", 75)},
     {6, 2, 12345, 75}},
    {"FreqID of 8 bytes",
     {Dword("Port", 3), {"FreqID", REG_QWORD, {2, 0, 0, 0, 0, 0, 0, 0}}, Dword("Freq", 12345), Dword("Value", 75)},
     {3, 7, 12345, 75}},
    {"Freq of 3 bytes",
     {Dword("Port", 3), Dword("FreqID", 0), {"Freq", REG_DWORD, {0x10, 0x27, 0}}, Dword("Value", 75)},
     {3, 0, 200, 75}},
    {"Value empty",
     {Dword("Port", 3), Dword("FreqID", 0), Dword("Freq", 12345), {"Value", REG_DWORD, {}}},
     {3, 0, 12345, 50}},
    {"Value missing", {Dword("Port", 3), Dword("FreqID", 0), Dword("Freq", 12345)}, {3, 0, 12345, 50}},
    {"Value as 4 bytes of REG_BINARY",
     {Dword("Port", 3), Dword("FreqID", 0), Dword("Freq", 12345), {"Value", REG_BINARY, {42, 0, 0, 0}}},
     {3, 0, 12345, 42}},
    // "100" and its NUL, taken as a little-endian number.
    {"Freq as a REG_SZ of 4 bytes",
     {Dword("Port", 3), Dword("FreqID", 0), {"Freq", REG_SZ, {'1', '0', '0', 0}}, Dword("Value", 75)},
     {3, 0, 0x00303031, 75}},
};

// A value is taken when it is exactly 4 bytes long, whatever its type; a field
// whose value is missing or of another size gets its first-start default.
TEST_F(SettingsTest, ValuesThatAreMissingOrNotFourBytesReadAsTheirDefaults) {
  for (const OddValues& row : kOddValues) {
    SCOPED_TRACE(row.name);
    SetUp();
    StoreRaw(row.stored);
    StoredSettings stored = kUntouched;

    EXPECT_EQ(SettingsOrigin::Opened, Load(stored));

    EXPECT_EQ(row.expected, stored);
  }
}

}  // namespace
