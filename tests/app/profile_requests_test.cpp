// pwmctl's profile commands against the running program: apply is one call
// with the profile's values and one save, hidden or shown, and prints the
// state; an unknown or spoiled profile changes nothing (exit 2); save keeps
// the board's last call, over a name in another case too, and not as the
// 21st; delete; list; and a change refused while a box of the program is
// open.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "profiles.h"
#include "profiles_key.h"
#include "program.h"
#include "resource.h"
#include "winsim/environment.h"
#include "winsim/user.h"

namespace program_test {
namespace {

using testing_support::ProfileDwords;
using testing_support::ReadProfileDwords;
using testing_support::RowName;
using testing_support::StoredProfileNames;
using testing_support::StoredValue;
using testing_support::WriteProfileDwords;
using testing_support::WriteProfileValues;
using winsim::Entry;
namespace user = winsim::user;

// Start-up from the stored Port 14, 200 Hz, 37 % leaves the board here.
constexpr ProfileValues kBoard = {14, 200, 37, 1};
constexpr ProfileValues kQuiet = {14, 25000, 30, 1};

class ProfileRequestTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    StoreSettings({6, 7, 200, 37});
  }
};

template <typename Row>
class ProfileRequestTableTest : public ProfileRequestTest, public ::testing::WithParamInterface<Row> {};

std::vector<StoredValue> Spoiled(const char* name, int value) {
  std::vector<StoredValue> values = ProfileDwords(kQuiet);
  for (StoredValue& stored : values) {
    if (stored.name == name) stored = testing_support::DwordValue(name, value);
  }
  return values;
}

struct ApplyRow {
  const char* name;
  std::vector<std::string> arguments;
  bool shown;
  int exitCode;
  const char* out;
  const char* err;
  std::vector<Entry> happened;
};
void PrintTo(const ApplyRow& row, std::ostream* out) { *out << row.name; }

const ApplyRow kApplies[] = {
    {"hidden",
     {"profile", "apply", "fan quiet"},
     false,
     0,
     "Port 14, 25000 Hz, 30%, on\n",
     "",
     {Call(14, 1, 25000, 30), Save(6, 0, 25000, 30)}},
    {"shown, by the name in capitals, as JSON",
     {"profile", "apply", "FAN QUIET", "--json"},
     true,
     0,
     "{\"port\":14,\"frequency\":25000,\"duty\":30,\"enabled\":true}\n",
     "",
     {Call(14, 1, 25000, 30), Save(6, 0, 25000, 30)}},
    {"unknown",
     {"profile", "apply", "fan"},
     false,
     2,
     "",
     "pwmctl: there is no profile \"fan\"; pwmctl profile list shows them.\n",
     {}},
    {"a duty spoiled by hand",
     {"profile", "apply", "spoiled"},
     false,
     2,
     "",
     "pwmctl: profile \"spoiled\" cannot be applied: its Duty is 150; the duty is 0 to 100 %.\n",
     {}},
    {"a name the rules refuse, as a path",
     {"profile", "apply", "..\\Run"},
     false,
     2,
     "",
     "pwmctl: profile name \"..\\Run\": a profile name has no backslash (\\)\n",
     {}},
};

using ApplyTest = ProfileRequestTableTest<ApplyRow>;

TEST_P(ApplyTest, ApplyIsOneCallAndOneSaveOrNothing) {
  const ApplyRow& row = GetParam();
  ASSERT_TRUE(WriteProfileDwords("fan quiet", kQuiet));
  ASSERT_TRUE(WriteProfileValues("spoiled", Spoiled("Duty", 150)));
  PwmctlRun run{};
  std::vector<Step> steps;
  if (row.shown) steps.push_back(ShowPanel);
  steps.push_back(ClearJournal);
  steps.push_back([&] { run = Pwmctl(row.arguments); });
  steps.push_back([&] { EXPECT_EQ(row.shown, IsWindowVisible(Panel()) != FALSE); });
  RunWithSteps(RunProgram, steps);
  EXPECT_EQ(run.exitCode, row.exitCode);
  EXPECT_EQ(run.out, row.out);
  EXPECT_EQ(run.err, row.err);
  EXPECT_SEQUENCE(row.happened, DeviceAndSettings());
}

INSTANTIATE_TEST_SUITE_P(Applies, ApplyTest, ::testing::ValuesIn(kApplies), RowName<ApplyRow>);

// A save holds the board's last call and changes nothing else; a name in
// another case saves over the profile, under its old spelling.
TEST_F(ProfileRequestTest, SaveKeepsTheLastCallUnderTheName) {
  ASSERT_TRUE(WriteProfileDwords("Fan Quiet", kQuiet));
  std::vector<PwmctlRun> runs;
  RunWithSteps(RunProgram, {ClearJournal, [&] {
                              runs.push_back(Pwmctl({"profile", "save", "board"}));
                              runs.push_back(Pwmctl({"profile", "save", "fan quiet"}));
                            }});
  for (const PwmctlRun& run : runs) {
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
  }
  EXPECT_SEQUENCE(std::vector<Entry>{}, winsim::GetJournal().Only({winsim::Kind::Sdk}));
  EXPECT_EQ((std::vector<std::string>{"board", "Fan Quiet"}), StoredProfileNames());
  EXPECT_EQ(ReadProfileDwords("board"), std::optional<ProfileValues>(kBoard));
  EXPECT_EQ(ReadProfileDwords("Fan Quiet"), std::optional<ProfileValues>(kBoard));
}

// With 20 profiles a 21st is refused, and saving over one of them is not.
TEST_F(ProfileRequestTest, TheTwentyFirstIsRefused) {
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(WriteProfileDwords("p" + std::to_string(10 + i), kQuiet));
  PwmctlRun refused{}, replaced{};
  RunWithSteps(RunProgram, {[&] {
                 refused = Pwmctl({"profile", "save", "one more"});
                 replaced = Pwmctl({"profile", "save", "P15"});
               }});
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_EQ(refused.err,
            "pwmctl: there are already 20 profiles, the most there can be: delete one, or save over one.\n");
  EXPECT_EQ(replaced.exitCode, 0) << replaced.err;
  EXPECT_EQ(StoredProfileNames().size(), 20u);
  EXPECT_EQ(ReadProfileDwords("p15"), std::optional<ProfileValues>(kBoard));
}

// Delete takes the one profile; a second delete finds none.
TEST_F(ProfileRequestTest, DeleteTakesTheProfile) {
  ASSERT_TRUE(WriteProfileDwords("fan quiet", kQuiet));
  ASSERT_TRUE(WriteProfileDwords("full", {14, 200, 100, 1}));
  PwmctlRun first{}, second{};
  RunWithSteps(RunProgram, {[&] {
                 first = Pwmctl({"profile", "delete", "fan quiet"});
                 second = Pwmctl({"profile", "delete", "fan quiet"});
               }});
  EXPECT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(second.exitCode, 2);
  EXPECT_EQ(second.err, "pwmctl: there is no profile \"fan quiet\"; pwmctl profile list shows them.\n");
  EXPECT_EQ((std::vector<std::string>{"full"}), StoredProfileNames());
}

// The list in name order, the one the board runs marked, a spoiled one with
// its reason.
TEST_F(ProfileRequestTest, ListShowsTheProfilesInNameOrder) {
  ASSERT_TRUE(WriteProfileDwords("zz board", kBoard));
  ASSERT_TRUE(WriteProfileDwords("Fan quiet", kQuiet));
  ASSERT_TRUE(WriteProfileValues("off", Spoiled("Enable", 2)));
  PwmctlRun text{}, json{};
  RunWithSteps(RunProgram, {ClearJournal, [&] {
                              text = Pwmctl({"profile", "list"});
                              json = Pwmctl({"profile", "list", "--json"});
                            }});
  EXPECT_EQ(text.exitCode, 0);
  EXPECT_EQ(text.out,
            "  Fan quiet  Port 14, 25000 Hz, 30%, on\n"
            "  off        cannot be applied: its Enable is 2; it is 0 (off) or 1 (on)\n"
            "* zz board   Port 14, 200 Hz, 37%, on\n");
  EXPECT_EQ(json.out,
            "[{\"name\":\"Fan quiet\",\"usable\":true,\"port\":14,\"frequency\":25000,\"duty\":30,\"enabled\":true,"
            "\"current\":false},"
            "{\"name\":\"off\",\"usable\":false,\"reason\":\"its Enable is 2; it is 0 (off) or 1 (on)\"},"
            "{\"name\":\"zz board\",\"usable\":true,\"port\":14,\"frequency\":200,\"duty\":37,\"enabled\":true,"
            "\"current\":true}]\n");
  EXPECT_SEQUENCE(std::vector<Entry>{}, DeviceAndSettings());
}

// While the About box is open a save, an apply and a delete are refused and
// change nothing; the list is still read.
TEST_F(ProfileRequestTest, AnOpenBoxRefusesTheChanges) {
  ASSERT_TRUE(WriteProfileDwords("fan quiet", kQuiet));
  std::vector<PwmctlRun> refused;
  PwmctlRun list{};
  RunWithSteps(RunProgram, {ShowPanel, [] { PostMessageA(Panel(), WM_SYSCOMMAND, IDM_ABOUTBOX, 0); }, ClearJournal,
                            [&] {
                              for (const char* verb : {"save", "apply", "delete"}) {
                                refused.push_back(Pwmctl({"profile", verb, "fan quiet"}));
                              }
                              list = Pwmctl({"profile", "list"});
                              user::PressEscape(FindWindowA(nullptr, "About R412 PWM Control"));
                            }});
  for (const PwmctlRun& run : refused) {
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_EQ(run.err,
              "pwmctl: R412 PWM Control refused: a message box, the About box or the profile dialog of the program "
              "is open. Close it, then try again.\n");
  }
  EXPECT_EQ(list.out, "  fan quiet  Port 14, 25000 Hz, 30%, on\n");
  EXPECT_SEQUENCE(std::vector<Entry>{}, DeviceAndSettings());
  EXPECT_EQ(ReadProfileDwords("fan quiet"), std::optional<ProfileValues>(kQuiet));
}

}  // namespace
}  // namespace program_test
