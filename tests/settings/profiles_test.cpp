// The profiles' store on winsim's registry: the name rules at their edges,
// one profile per name regardless of case, the most there may be, what a
// save and a delete write, and profiles made by hand with names and values
// of any shape, each read with its fault.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "desktop_test.h"
#include "profiles.h"
#include "profiles_key.h"
#include "sequence.h"
#include "settings.h"
#include "settings_key.h"
#include "winsim/environment.h"
#include "winsim/journal.h"

namespace {

using testing_support::DwordValue;
using testing_support::ProfileDwords;
using testing_support::ReadProfileDwords;
using testing_support::RowName;
using testing_support::StoredProfileNames;
using testing_support::StoredValue;
using testing_support::WriteProfileDwords;
using testing_support::WriteProfileValues;
using winsim::Entry;
using winsim::Kind;

constexpr ProfileValues kQuiet = {14, 25000, 30, 1};
constexpr ProfileValues kFull = {14, 200, 100, 1};

class ProfilesTest : public testing_support::DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_TRUE(testing_support::WriteSettings(kDefaultSettings));
  }
  void TearDown() override {
    EXPECT_EQ(0u, winsim::OpenRegistryHandles()) << "the store left a registry handle open";
    DesktopTest::TearDown();
  }
};

template <typename Row>
class ProfilesTableTest : public ProfilesTest, public ::testing::WithParamInterface<Row> {};

std::string Repeated(char c, size_t count) { return std::string(count, c); }

std::vector<std::string> ListedNames() {
  std::vector<std::string> names;
  for (const Profile& profile : ReadProfiles()) names.push_back(profile.name);
  return names;
}

// Names at the rules' edges: saved and listed as given, or refused with
// ERROR_INVALID_NAME and nothing made.
struct NameRow {
  const char* name;
  std::string profile;
  control::NameFault fault;
};
void PrintTo(const NameRow& row, std::ostream* out) { *out << row.name; }

const NameRow kNames[] = {
    {"one character", "q", control::NameFault::None},
    {"32 characters", Repeated('x', 32), control::NameFault::None},
    {"spaces and punctuation inside", "fan quiet: 30% & more", control::NameFault::None},
    {"a character of the code page",
     "L\xFC"
     "fter leise",
     control::NameFault::None},
    {"empty", "", control::NameFault::Length},
    {"33 characters", Repeated('x', 33), control::NameFault::Length},
    {"a backslash", "fan\\quiet", control::NameFault::Backslash},
    {"a leading space", " fan", control::NameFault::EdgeSpace},
    {"a trailing space", "fan ", control::NameFault::EdgeSpace},
    {"only a space", " ", control::NameFault::EdgeSpace},
    {"a tab", "fan\tquiet", control::NameFault::ControlCharacter},
    {"a line break", "fan\nquiet", control::NameFault::ControlCharacter},
    {"DEL", "fan\x7F", control::NameFault::ControlCharacter},
};

using NameTest = ProfilesTableTest<NameRow>;

TEST_P(NameTest, ASaveKeepsTheRules) {
  const NameRow& row = GetParam();
  EXPECT_EQ(row.fault, control::ProfileNameFault(row.profile));
  if (row.fault == control::NameFault::None) {
    EXPECT_EQ(ERROR_SUCCESS, WriteProfile(row.profile.c_str(), kQuiet));
    EXPECT_EQ(std::vector<std::string>{row.profile}, ListedNames());
    EXPECT_EQ(kQuiet, ReadProfileDwords(row.profile));
  } else {
    EXPECT_EQ(ERROR_INVALID_NAME, WriteProfile(row.profile.c_str(), kQuiet));
    EXPECT_FALSE(winsim::RegistryKeyExists(kProfilesKey));
    EXPECT_EQ(ERROR_INVALID_NAME, DeleteProfile(row.profile.c_str()));
  }
}

INSTANTIATE_TEST_SUITE_P(Names, NameTest, ::testing::ValuesIn(kNames), RowName<NameRow>);

// A save looks for the profile it may replace, then makes (or opens) one key
// under the settings key, which is opened only to make keys in, and writes
// four REG_DWORDs. (The set-up's writing of the settings used handle #1.)
TEST_F(ProfilesTest, ASaveWritesTheFourValues) {
  winsim::GetJournal().Clear();
  ASSERT_EQ(ERROR_SUCCESS, WriteProfile("fan quiet", kQuiet));
  auto set = [](const char* name, int value) {
    return Entry{Kind::Registry, "RegSetValueExA", {"#3", name, "REG_DWORD", std::to_string(value)}, "0"};
  };
  EXPECT_SEQUENCE((std::vector<Entry>{
                      {Kind::Registry, "RegOpenKeyExA", {"HKCU\\Software\\PWM\\Profiles", "0x20019", "-"}, "2"},
                      {Kind::Registry, "RegOpenKeyExA", {"HKCU\\Software\\PWM", "0x4", "#2"}, "0"},
                      {Kind::Registry, "RegCreateKeyExA", {"#2\\Profiles\\fan quiet", "0x2", "#3"}, "0"},
                      set("PortNumber", 14),
                      set("Frequency", 25000),
                      set("Duty", 30),
                      set("Enable", 1),
                      {Kind::Registry, "RegCloseKey", {"#3"}, "0"},
                      {Kind::Registry, "RegCloseKey", {"#2"}, "0"},
                  }),
                  winsim::GetJournal().Only({Kind::Registry}));
}

// One profile per name regardless of case: a save of another case gives the
// profile its values and keeps its name.
TEST_F(ProfilesTest, ASaveInAnotherCaseReplacesTheProfile) {
  ASSERT_EQ(ERROR_SUCCESS, WriteProfile("Fan Quiet", kQuiet));
  EXPECT_TRUE(ProfileExists("FAN QUIET"));
  ASSERT_EQ(ERROR_SUCCESS, WriteProfile("FAN QUIET", kFull));
  EXPECT_EQ(std::vector<std::string>{"Fan Quiet"}, ListedNames());
  Profile profile;
  ASSERT_EQ(ERROR_SUCCESS, ReadProfile("fan quiet", profile));
  EXPECT_STREQ("fan quiet", profile.name);
  EXPECT_EQ(kFull, profile.values);
}

// A write refused part-way leaves no profile of old and new values, which
// nobody saved: a new profile is not made, a replaced one keeps its values.
TEST_F(ProfilesTest, ARefusedWriteLeavesNoHalfWrittenProfile) {
  winsim::FailNextRegistryWrite();
  EXPECT_EQ(ERROR_ACCESS_DENIED, WriteProfile("fan quiet", kQuiet));
  EXPECT_EQ(std::vector<std::string>{}, ListedNames());
  ASSERT_EQ(ERROR_SUCCESS, WriteProfile("full", kFull));
  winsim::FailNextRegistryWrite();
  EXPECT_EQ(ERROR_ACCESS_DENIED, WriteProfile("Full", kQuiet));
  EXPECT_EQ(kFull, ReadProfileDwords("full"));
}

// A profile never brings back a settings key that was deleted or may not be
// written: the next start must see what a first start sees.
TEST_F(ProfilesTest, NoSaveWithoutTheSettingsKey) {
  testing_support::RemoveSettingsKey();
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, WriteProfile("fan quiet", kQuiet));
  EXPECT_FALSE(testing_support::SettingsKeyExists());
  ASSERT_TRUE(testing_support::WriteSettings(kDefaultSettings));
  winsim::DenyRegistryWrite(kSettingsKey);
  EXPECT_EQ(ERROR_ACCESS_DENIED, WriteProfile("fan quiet", kQuiet));
  EXPECT_FALSE(winsim::RegistryKeyExists(kProfilesKey));
}

// The most there may be: a new name finds no room beside 20 profiles; an
// existing one, in any case, does.
struct RoomRow {
  const char* name;
  int stored;  // profiles "profile 01" ...
  std::string asked;
  bool room;
};
void PrintTo(const RoomRow& row, std::ostream* out) { *out << row.name; }

const RoomRow kRooms[] = {
    {"none yet", 0, "new", true},
    {"19 of them", 19, "new", true},
    {"20 of them, a new name", 20, "new", false},
    {"20 of them, an existing name", 20, "profile 07", true},
    {"20 of them, an existing name in another case", 20, "PROFILE 20", true},
    {"25 made by hand, a new name", 25, "new", false},
};

using RoomTest = ProfilesTableTest<RoomRow>;

TEST_P(RoomTest, TwentyProfilesAtMost) {
  const RoomRow& row = GetParam();
  for (int i = 1; i <= row.stored; ++i) {
    ASSERT_TRUE(WriteProfileDwords("profile " + std::string(i < 10 ? "0" : "") + std::to_string(i), kQuiet));
  }
  EXPECT_EQ(row.room, RoomForProfile(row.asked.c_str()));
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomTest, ::testing::ValuesIn(kRooms), RowName<RoomRow>);

// More keys than there may be profiles: the first 20 by name, and word that
// there are more.
TEST_F(ProfilesTest, OnlyTheFirstTwentyAreRead) {
  for (int i = 30; i >= 1; --i) ASSERT_TRUE(WriteProfileDwords("p" + std::to_string(100 + i), kQuiet));
  winsim::GetJournal().Clear();
  ProfileList list = ReadProfiles();
  ASSERT_EQ(20u, list.count);
  EXPECT_STREQ("p101", list.profiles[0].name);
  EXPECT_STREQ("p120", list.profiles[19].name);
  EXPECT_TRUE(list.more);
  // The key is read no further than the first key past the twentieth.
  std::vector<Entry> listed;
  for (const Entry& entry : winsim::GetJournal().Only({Kind::Registry})) {
    if (entry.call == "RegEnumKeyExA") listed.push_back(entry);
  }
  EXPECT_EQ(21u, listed.size());
}

TEST_F(ProfilesTest, ListedInNameOrderRegardlessOfCase) {
  for (const char* name : {"full", "Fan quiet", "_test", "off", "fan", "B"})
    ASSERT_TRUE(WriteProfileDwords(name, kQuiet));
  EXPECT_EQ((std::vector<std::string>{"_test", "B", "fan", "Fan quiet", "full", "off"}), ListedNames());
  EXPECT_FALSE(ReadProfiles().more);
}

// Profiles made by hand: each is read with its first fault, and the values
// read before it; one whose name breaks the rules is not opened at all.
struct StoredRow {
  const char* name;
  std::string profile;
  std::vector<StoredValue> values;
  ProfileFault fault;
  int faultyValue;
  ProfileValues read;
  const char* listedAs = nullptr;  // the name as listed, when not the name itself
};
void PrintTo(const StoredRow& row, std::ostream* out) { *out << row.name; }

StoredValue Text(const char* name, const char* text) {
  std::string bytes = text;
  return {name, REG_SZ, std::vector<BYTE>(bytes.begin(), bytes.end() + 1)};
}
StoredValue Bytes(const char* name, DWORD type, std::vector<BYTE> data) { return {name, type, std::move(data)}; }

const StoredRow kStored[] = {
    {"as the program writes it", "fan quiet", ProfileDwords(kQuiet), ProfileFault::None, 0, kQuiet},
    {"other values beside the four",
     "fan quiet",
     {DwordValue("PortNumber", 14), DwordValue("Frequency", 25000), DwordValue("Duty", 30), DwordValue("Enable", 1),
      Text("Note", "by hand")},
     ProfileFault::None,
     0,
     kQuiet},
    {"Duty missing",
     "fan quiet",
     {DwordValue("PortNumber", 14), DwordValue("Frequency", 25000), DwordValue("Enable", 1)},
     ProfileFault::Missing,
     2,
     {14, 25000, 0, 0}},
    {"no values", "fan quiet", {}, ProfileFault::Missing, 0, {0, 0, 0, 0}},
    {"Duty as text",
     "fan quiet",
     {DwordValue("PortNumber", 14), DwordValue("Frequency", 25000), Text("Duty", "30"), DwordValue("Enable", 1)},
     ProfileFault::NotANumber,
     2,
     {14, 25000, 0, 0}},
    {"Duty of 8 bytes",
     "fan quiet",
     {DwordValue("PortNumber", 14), DwordValue("Frequency", 25000), Bytes("Duty", REG_QWORD, {30, 0, 0, 0, 0, 0, 0, 0}),
      DwordValue("Enable", 1)},
     ProfileFault::NotANumber,
     2,
     {14, 25000, 0, 0}},
    {"Frequency as 4 bytes of REG_BINARY",
     "fan quiet",
     {DwordValue("PortNumber", 14), Bytes("Frequency", REG_BINARY, {0xA8, 0x61, 0, 0}), DwordValue("Duty", 30),
      DwordValue("Enable", 1)},
     ProfileFault::NotANumber,
     1,
     {14, 0, 0, 0}},
    {"PortNumber of 2 bytes",
     "fan quiet",
     {Bytes("PortNumber", REG_DWORD, {14, 0}), DwordValue("Frequency", 25000), DwordValue("Duty", 30),
      DwordValue("Enable", 1)},
     ProfileFault::NotANumber,
     0,
     {0, 0, 0, 0}},
    {"Duty of 150", "fan quiet", ProfileDwords({14, 25000, 150, 1}), ProfileFault::OutOfRange, 2, {14, 25000, 150, 0}},
    {"Duty of -1", "fan quiet", ProfileDwords({14, 25000, -1, 1}), ProfileFault::OutOfRange, 2, {14, 25000, -1, 0}},
    {"PortNumber 4, which the board has not",
     "fan quiet",
     ProfileDwords({4, 25000, 30, 1}),
     ProfileFault::OutOfRange,
     0,
     {4, 0, 0, 0}},
    {"Frequency of six digits",
     "fan quiet",
     ProfileDwords({14, 100000, 30, 1}),
     ProfileFault::OutOfRange,
     1,
     {14, 100000, 0, 0}},
    {"Enable 2", "fan quiet", ProfileDwords({14, 25000, 30, 2}), ProfileFault::OutOfRange, 3, {14, 25000, 30, 2}},
    {"the edges of every range",
     "edges",
     ProfileDwords({15, 99999, 100, 0}),
     ProfileFault::None,
     0,
     {15, 99999, 100, 0}},
    {"the other edges", "edges", ProfileDwords({0, 0, 0, 1}), ProfileFault::None, 0, {0, 0, 0, 1}},
    {"a name of 33 characters",
     Repeated('n', 33),
     ProfileDwords(kQuiet),
     ProfileFault::Name,
     0,
     {0, 0, 0, 0},
     "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn..."},
    {"a name of 255 characters",
     Repeated('n', 255),
     ProfileDwords(kQuiet),
     ProfileFault::Name,
     0,
     {0, 0, 0, 0},
     "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn..."},
    {"a name with a line break", "fan\nquiet", ProfileDwords(kQuiet), ProfileFault::Name, 0, {0, 0, 0, 0}},
    {"a name with a leading space", " fan quiet", ProfileDwords(kQuiet), ProfileFault::Name, 0, {0, 0, 0, 0}},
};

using StoredTest = ProfilesTableTest<StoredRow>;

TEST_P(StoredTest, EveryValueIsChecked) {
  const StoredRow& row = GetParam();
  ASSERT_TRUE(WriteProfileValues(row.profile, row.values));
  ProfileList list = ReadProfiles();
  ASSERT_EQ(1u, list.count);
  const Profile& profile = list.profiles[0];
  EXPECT_EQ(row.listedAs ? std::string(row.listedAs) : row.profile, profile.name);
  EXPECT_EQ(row.fault, profile.fault);
  EXPECT_EQ(row.faultyValue, profile.faultyValue);
  EXPECT_EQ(row.read, profile.values);
  EXPECT_EQ(row.fault == ProfileFault::None, profile.Usable());
  // By name, the same; a name that breaks the rules is not looked up.
  Profile byName;
  EXPECT_EQ(ERROR_SUCCESS, ReadProfile(row.profile.c_str(), byName));
  EXPECT_EQ(row.fault, byName.fault);
  EXPECT_EQ(row.read, byName.values);
}

INSTANTIATE_TEST_SUITE_P(Stored, StoredTest, ::testing::ValuesIn(kStored), RowName<StoredRow>);

TEST_F(ProfilesTest, AMissingProfileIsNotFound) {
  Profile profile;
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, ReadProfile("fan quiet", profile));
  ASSERT_TRUE(WriteProfileDwords("full", kFull));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, ReadProfile("fan quiet", profile));
  EXPECT_FALSE(ProfileExists("fan quiet"));
}

// A delete takes the profile's key away, in any case of its name; the
// profiles' key stays.
TEST_F(ProfilesTest, ADeleteTakesTheKeyAway) {
  ASSERT_TRUE(WriteProfileDwords("Fan Quiet", kQuiet));
  ASSERT_TRUE(WriteProfileDwords("full", kFull));
  EXPECT_EQ(ERROR_SUCCESS, DeleteProfile("fan quiet"));
  EXPECT_EQ(std::vector<std::string>{"full"}, StoredProfileNames());
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, DeleteProfile("fan quiet"));
  EXPECT_EQ(ERROR_SUCCESS, DeleteProfile("full"));
  EXPECT_TRUE(winsim::RegistryKeyExists(kProfilesKey));
  EXPECT_TRUE(ListedNames().empty());
}

// A profile's key with keys of its own, made by hand, stays: Windows deletes
// no key that has subkeys.
TEST_F(ProfilesTest, AKeyWithSubkeysIsNotDeleted) {
  ASSERT_TRUE(WriteProfileDwords("fan quiet", kQuiet));
  ASSERT_TRUE(WriteProfileDwords("fan quiet\\inner", kFull));
  EXPECT_EQ(ERROR_ACCESS_DENIED, DeleteProfile("fan quiet"));
  EXPECT_EQ(std::vector<std::string>{"fan quiet"}, ListedNames());
}

}  // namespace
