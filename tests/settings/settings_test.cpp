// LoadSettings and SaveSettings against winsim's registry: the exact calls of a
// first and a later start, what a save writes and when it writes nothing, and
// how stored values that are missing or of the wrong size are read.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "desktop_test.h"
#include "sequence.h"
#include "settings.h"
#include "settings_key.h"
#include "winsim/environment.h"
#include "winsim/journal.h"

namespace {

using testing_support::DwordValue;
using testing_support::ReadSettingsValue;
using testing_support::RowName;
using testing_support::StoredValue;
using winsim::Entry;
using winsim::Kind;

const std::string kKeyPath = std::string("HKCU\\") + kSettingsKey;
// Where the dialog takes its defaults during a first start, as a journal entry.
const Entry kDefaultsTaken = {Kind::Registry, "the dialog takes its defaults", {}, {}};

// Opens and creates ask for KEY_READ | KEY_WRITE; `handle` is "-" when the
// call gives none back.
Entry Open(const std::string& handle, LSTATUS result) {
  return {Kind::Registry, "RegOpenKeyExA", {kKeyPath, "0x2001F", handle}, std::to_string(result)};
}
Entry Create(const std::string& handle, LSTATUS result) {
  return {Kind::Registry, "RegCreateKeyExA", {kKeyPath, "0x2001F", handle}, std::to_string(result)};
}
Entry Query(int handle, const std::string& name) {
  return {Kind::Registry, "RegQueryValueExA", {"#" + std::to_string(handle), name}, "0"};
}
Entry Write(int handle, const std::string& name, int value) {
  return {
      Kind::Registry, "RegSetValueExA", {"#" + std::to_string(handle), name, "REG_DWORD", std::to_string(value)}, "0"};
}
Entry Close(int handle) { return {Kind::Registry, "RegCloseKey", {"#" + std::to_string(handle)}, "0"}; }

// Writes the key with exactly these values, behind the program's back, and
// starts the journal afresh. Uses handle #1.
void StoreRaw(const std::vector<StoredValue>& values) {
  ASSERT_TRUE(testing_support::WriteSettingsValues(values));
  winsim::GetJournal().Clear();
}

void StoreDwords(int portIndex, int freqIndex, int freq, int duty) {
  StoreRaw({DwordValue(kPortValue, portIndex), DwordValue(kFreqIdValue, freqIndex), DwordValue(kFreqValue, freq),
            DwordValue(kDutyValue, duty)});
}

std::vector<Entry> RegistryCalls() { return winsim::GetJournal().Only({Kind::Registry}); }

// Targets that hold none of the values a load could give them.
constexpr StoredSettings kUntouched = {-99, -99, -99, -99};

class SettingsTest : public testing_support::DesktopTest {
 protected:
  // Each operation must leave no registry handle open.
  SettingsOrigin Load(StoredSettings& stored) {
    SettingsOrigin origin = LoadSettings(stored, [] { winsim::GetJournal().Record(kDefaultsTaken); });
    EXPECT_EQ(0u, winsim::OpenRegistryHandles()) << "a load left a registry handle open";
    return origin;
  }
  static void Save(const StoredSettings& settings) {
    SaveSettings(settings);
    EXPECT_EQ(0u, winsim::OpenRegistryHandles()) << "a save left a registry handle open";
  }
};

template <typename Row>
class SettingsTableTest : public SettingsTest, public ::testing::WithParamInterface<Row> {};

struct FirstStart {
  const char* name;
  void (*prepare)();
  std::vector<Entry> expected;
  bool defaultsStored;
};
void PrintTo(const FirstStart& row, std::ostream* out) { *out << row.name; }

const FirstStart kFirstStarts[] = {
    {"no key yet",
     [] {},
     {Open("-", 2), Create("#1", 0), kDefaultsTaken, Open("#2", 0), Close(1), Write(2, "Port", 6),
      Write(2, "FreqID", 7), Write(2, "Freq", 200), Write(2, "Value", 50), Close(2)},
     true},
    {"the key exists but its first open is refused",
     [] {
       StoreDwords(3, 0, 12345, 75);
       winsim::FailNextRegistryOpen(ERROR_ACCESS_DENIED);
     },
     {Open("-", 5), Create("#2", 0), kDefaultsTaken, Open("#3", 0), Close(2), Write(3, "Port", 6),
      Write(3, "FreqID", 7), Write(3, "Freq", 200), Write(3, "Value", 50), Close(3)},
     true},
    {"the key refuses write access",
     [] { winsim::DenyRegistryWrite(kSettingsKey); },
     {Open("-", 5), Create("-", 5), kDefaultsTaken, Open("-", 5)},
     false},
};

using FirstStartTest = SettingsTableTest<FirstStart>;

// Any failure of the first open is a first start: the key is created, the
// dialog takes its defaults, and only a second open that succeeds writes them.
TEST_P(FirstStartTest, CreatesTheKeyAndStoresTheDefaults) {
  const FirstStart& row = GetParam();
  row.prepare();
  StoredSettings stored = kUntouched;

  EXPECT_EQ(SettingsOrigin::Created, Load(stored));

  EXPECT_SEQUENCE(row.expected, RegistryCalls());
  const std::pair<const char*, int> defaults[] = {{"Port", 6}, {"FreqID", 7}, {"Freq", 200}, {"Value", 50}};
  for (const auto& [name, value] : defaults) {
    std::optional<StoredValue> raw = ReadSettingsValue(name);
    if (row.defaultsStored) {
      ASSERT_TRUE(raw) << name;
      EXPECT_EQ(DWORD(REG_DWORD), raw->type) << name;
      EXPECT_EQ(DwordValue(name, value).data, raw->data) << name;
    } else {
      EXPECT_FALSE(raw) << name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, FirstStartTest, ::testing::ValuesIn(kFirstStarts), RowName<FirstStart>);

TEST_F(SettingsTest, LaterStartReadsTheFourValuesInOrder) {
  StoreDwords(3, 0, 12345, 75);
  StoredSettings stored = kUntouched;

  EXPECT_EQ(SettingsOrigin::Opened, Load(stored));

  EXPECT_EQ((StoredSettings{3, 0, 12345, 75}), stored);
  EXPECT_SEQUENCE((std::vector<Entry>{Open("#2", 0), Query(2, "Port"), Query(2, "FreqID"), Query(2, "Freq"),
                                      Query(2, "Value"), Close(2)}),
                  RegistryCalls());
}

// A save writes all four values, in the store's order, through its own handle.
TEST_F(SettingsTest, SaveRewritesAllFourValues) {
  StoreDwords(6, 7, 200, 50);

  Save({6, 7, 200, 75});

  EXPECT_SEQUENCE((std::vector<Entry>{Open("#2", 0), Write(2, "Port", 6), Write(2, "FreqID", 7), Write(2, "Freq", 200),
                                      Write(2, "Value", 75), Close(2)}),
                  RegistryCalls());
}

// Lists without a selection are stored as -1 (all bits set) and come back as -1.
// The store writes what it is given. Read back, "FreqID" -1 stays (the
// frequency list then has no selection), but "Port" -1 is no list index: it
// reads as its default, "Port 14".
TEST_F(SettingsTest, NoSelectionIsStoredAsAllOnesAndOnlyFreqIdReadsBackAsIs) {
  StoreDwords(6, 7, 200, 50);

  Save({-1, -1, 200, 50});

  for (const char* name : {"Port", "FreqID"}) {
    std::optional<StoredValue> raw = ReadSettingsValue(name);
    ASSERT_TRUE(raw) << name;
    EXPECT_EQ(DWORD(REG_DWORD), raw->type) << name;
    EXPECT_EQ((std::vector<BYTE>{0xFF, 0xFF, 0xFF, 0xFF}), raw->data) << name;
  }
  StoredSettings stored = kUntouched;
  EXPECT_EQ(SettingsOrigin::Opened, Load(stored));
  EXPECT_EQ((StoredSettings{6, -1, 200, 50}), stored);
}

struct Unwritable {
  const char* name;
  void (*prepare)();
  std::vector<Entry> expected;
};
void PrintTo(const Unwritable& row, std::ostream* out) { *out << row.name; }

const Unwritable kUnwritable[] = {
    {"key deleted while running",
     [] {
       StoreDwords(6, 7, 200, 50);
       RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey);
       winsim::GetJournal().Clear();
     },
     {Open("-", 2)}},
    {"the key refuses write access", [] { winsim::DenyRegistryWrite(kSettingsKey); }, {Open("-", 5)}},
};

using UnwritableTest = SettingsTableTest<Unwritable>;

// A save whose open fails writes nothing and never makes the key (no
// RegCreateKeyExA in the sequence).
TEST_P(UnwritableTest, SaveWritesNothingWhenTheKeyDoesNotOpen) {
  const Unwritable& row = GetParam();
  row.prepare();

  Save({3, 0, 12345, 75});

  EXPECT_SEQUENCE(row.expected, RegistryCalls());
  EXPECT_FALSE(ReadSettingsValue("Port")) << "a value was written";
}

INSTANTIATE_TEST_SUITE_P(Keys, UnwritableTest, ::testing::ValuesIn(kUnwritable), RowName<Unwritable>);

std::vector<StoredValue> Dwords(int portIndex, int freqIndex, int freq, int duty) {
  return {DwordValue(kPortValue, portIndex), DwordValue(kFreqIdValue, freqIndex), DwordValue(kFreqValue, freq),
          DwordValue(kDutyValue, duty)};
}

struct OddValues {
  const char* name;
  std::vector<StoredValue> stored;
  StoredSettings expected;
};
void PrintTo(const OddValues& row, std::ostream* out) { *out << row.name; }

const OddValues kOddValues[] = {
    {"no values at all", {}, {6, 7, 200, 50}},
    {"Port missing", {DwordValue("FreqID", 0), DwordValue("Freq", 12345), DwordValue("Value", 75)}, {6, 0, 12345, 75}},
    // The next query must again offer 4 bytes.
    {"Port of 2 bytes",
     {{"Port", REG_DWORD, {1, 0}}, DwordValue("FreqID", 2), DwordValue("Freq", 12345), DwordValue("Value", 75)},
     {6, 2, 12345, 75}},
    {"FreqID of 8 bytes",
     {DwordValue("Port", 3),
      {"FreqID", REG_QWORD, {2, 0, 0, 0, 0, 0, 0, 0}},
      DwordValue("Freq", 12345),
      DwordValue("Value", 75)},
     {3, 7, 12345, 75}},
    {"Freq of 3 bytes",
     {DwordValue("Port", 3), DwordValue("FreqID", 0), {"Freq", REG_DWORD, {0x10, 0x27, 0}}, DwordValue("Value", 75)},
     {3, 0, 200, 75}},
    {"Value empty",
     {DwordValue("Port", 3), DwordValue("FreqID", 0), DwordValue("Freq", 12345), {"Value", REG_DWORD, {}}},
     {3, 0, 12345, 50}},
    {"Value missing", {DwordValue("Port", 3), DwordValue("FreqID", 0), DwordValue("Freq", 12345)}, {3, 0, 12345, 50}},
    {"Value as 4 bytes of REG_BINARY",
     {DwordValue("Port", 3), DwordValue("FreqID", 0), DwordValue("Freq", 12345), {"Value", REG_BINARY, {42, 0, 0, 0}}},
     {3, 0, 12345, 42}},
    // "100" and its NUL, taken as a little-endian number: 3158065, more than
    // the box's five digits hold.
    {"Freq as a REG_SZ of 4 bytes",
     {DwordValue("Port", 3), DwordValue("FreqID", 0), {"Freq", REG_SZ, {'1', '0', '0', 0}}, DwordValue("Value", 75)},
     {3, 0, 200, 75}},
    // A frequency the five-digit box cannot hold, or a negative one, reads as
    // 200; any the program can write is kept.
    {"Freq 123456", Dwords(3, 0, 123456, 75), {3, 0, 200, 75}},
    {"Freq 100000", Dwords(3, 0, 100000, 75), {3, 0, 200, 75}},
    {"Freq -5", Dwords(3, 0, -5, 75), {3, 0, 200, 75}},
    {"Freq 99999 is kept", Dwords(3, 0, 99999, 75), {3, 0, 99999, 75}},
    {"Freq 0 is kept", Dwords(3, 0, 0, 75), {3, 0, 0, 75}},
    // A "Port" outside the list's eight entries reads as 6, "Port 14".
    {"Port 9", Dwords(9, 1, 20000, 75), {6, 1, 20000, 75}},
    {"Port 8", Dwords(8, 1, 20000, 75), {6, 1, 20000, 75}},
    {"Port -1", Dwords(-1, 1, 20000, 75), {6, 1, 20000, 75}},
    {"Port 7 is kept", Dwords(7, 1, 20000, 75), {7, 1, 20000, 75}},
    {"Port 0 is kept", Dwords(0, 1, 20000, 75), {0, 1, 20000, 75}},
    // "FreqID" and "Value" are read as they are: the list and the slider deal
    // with a number outside theirs.
    {"FreqID -1 is kept", Dwords(3, -1, 20000, 75), {3, -1, 20000, 75}},
    {"FreqID 12 is kept", Dwords(3, 12, 20000, 75), {3, 12, 20000, 75}},
    {"Value 150 is kept", Dwords(3, 1, 20000, 150), {3, 1, 20000, 150}},
    {"Value -20 is kept", Dwords(3, 1, 20000, -20), {3, 1, 20000, -20}},
};

using OddValuesTest = SettingsTableTest<OddValues>;

// A value is taken when it is exactly 4 bytes long, whatever its type, and,
// for "Port" and "Freq", within what the program can use; a field whose value
// is missing, of another size or out of range gets its first-start default.
TEST_P(OddValuesTest, ValuesMissingOfAnotherSizeOrOutOfRangeReadAsTheirDefaults) {
  const OddValues& row = GetParam();
  StoreRaw(row.stored);
  StoredSettings stored = kUntouched;

  EXPECT_EQ(SettingsOrigin::Opened, Load(stored));

  EXPECT_EQ(row.expected, stored);
}

INSTANTIATE_TEST_SUITE_P(Values, OddValuesTest, ::testing::ValuesIn(kOddValues), RowName<OddValues>);

}  // namespace
