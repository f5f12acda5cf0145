// The check of the program's place, entry by entry: which rights of whom,
// on which object, make a place one that others may change. The places of
// real Windows, with the messages the program gives, are the table in
// tests/app/start_with_windows_test.cpp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop_test.h"
#include "places.h"
#include "program_place.h"
#include "winsim/environment.h"
#include "winsim/files.h"

namespace {

using testing_support::kAlice;
using testing_support::PlaceEntry;
using testing_support::RowName;

// The folder, program and library serve both as the entries a row changes and as the path it
// expects back, and they are compared as text. The check therefore has to name the object at fault
// spelled as it is here.
constexpr char kFolder[] = "C:\\Program Files\\R412 PWM Control";
constexpr char kProgram[] = "C:\\Program Files\\R412 PWM Control\\R412_PWM_Utility.exe";
constexpr char kLibrary[] = "C:\\Program Files\\R412 PWM Control\\R412_PWM_SDK.dll";
// The check names an account by its SID string, while the rows grant rights by SDDL abbreviation:
// BU is this SID, AU the next and WD the last. A row that grants to BU thus expects S-1-5-32-545.
constexpr char kUsers[] = "S-1-5-32-545";
constexpr char kAuthenticatedUsers[] = "S-1-5-11";
constexpr char kEveryone[] = "S-1-1-0";

// An installed program's permissions, with one entry more or other.
const std::string kFile = "O:BAD:AI(A;ID;FA;;;SY)(A;ID;FA;;;BA)(A;ID;0x1200a9;;;BU)";
// Only the entries, without owner or "D:", so that a row can set another owner in front; "O:BAD:"
// reads as owner BA, then the list. The rows append to these strings while the table is built, so
// both must stay defined above it. The mask 0x1200a9 given to BU holds none of the bits 0x2, 0x40,
// 0x40000 and 0x80000 that rows add, so each added entry alone turns the result.
const std::string kFolderAces = "(A;OICIID;FA;;;SY)(A;OICIID;FA;;;BA)(A;OICIID;0x1200a9;;;BU)";

struct PlaceRow {
  const char* name;
  std::string program;
  std::vector<PlaceEntry> changed;  // over an installation under Program Files; no SDDL: the entry goes
  // Written as {} where the place passes: the check must then return a default-built problem.
  PlaceProblem expected;
};
// GoogleTest finds this through the row's namespace and shows the row's name when a case fails, in
// place of the struct's raw bytes.
void PrintTo(const PlaceRow& row, std::ostream* out) { *out << row.name; }

// The same right counts differently by depth. On the program's own folder 0x40 gives Changeable,
// on Program Files it gives Removable. The drive's root passes unchanged in the first row, but a
// program lying directly in it gets Changeable for C:\, because there the root is the program's
// own folder.
const PlaceRow kRows[] = {
    {"installed under Program Files", kProgram, {}, {}},
    {"the library is not there", kProgram, {{kLibrary, false, "-"}}, {}},
    {"the program is not there", kProgram, {{kProgram, false, "-"}}, {PlaceIssue::Missing, kProgram, "", ""}},
    {"Users may write the library",
     kProgram,
     {{kLibrary, false, kFile + "(A;;0x12019f;;;BU)"}},
     {PlaceIssue::Changeable, kLibrary, kUsers, ""}},
    {"Users may add files to the folder",
     kProgram,
     {{kFolder, true, "O:BAD:" + kFolderAces + "(A;;0x2;;;BU)"}},
     {PlaceIssue::Changeable, kFolder, kUsers, ""}},
    {"Users may delete what the folder holds",
     kProgram,
     {{kFolder, true, "O:BAD:" + kFolderAces + "(A;;0x40;;;BU)"}},
     {PlaceIssue::Changeable, kFolder, kUsers, ""}},
    {"Authenticated Users may take the folder's ownership",
     kProgram,
     {{kFolder, true, "O:BAD:" + kFolderAces + "(A;;0x80000;;;AU)"}},
     {PlaceIssue::Changeable, kFolder, kAuthenticatedUsers, ""}},
    {"an entry for what is made inside only does not count",
     kProgram,
     {{kFolder, true, "O:BAD:" + kFolderAces + "(A;OICIIO;GA;;;WD)"}},
     {}},
    {"generic write for Everyone on the program",
     kProgram,
     {{kProgram, false, kFile + "(A;;GW;;;WD)"}},
     {PlaceIssue::Changeable, kProgram, kEveryone, ""}},
    {"a denial before a grant does not make it safe",
     kProgram,
     {{kProgram, false, "O:BAD:(D;;FA;;;BU)(A;;FA;;;SY)(A;;FA;;;BA)(A;;FA;;;BU)"}},
     {PlaceIssue::Changeable, kProgram, kUsers, ""}},
    {"no permission list (everyone may do anything)",
     kProgram,
     {{kProgram, false, "O:BAD:NO_ACCESS_CONTROL"}},
     {PlaceIssue::Changeable, kProgram, kEveryone, ""}},
    {"the folder belongs to the user",
     kProgram,
     {{kFolder, true, std::string("O:") + kAlice + "D:" + kFolderAces}},
     {PlaceIssue::Owned, kFolder, kAlice, ""}},
    {"the program belongs to TrustedInstaller",
     kProgram,
     {{kProgram, false, std::string("O:") + winsim::files::kTrustedInstaller + "D:(A;;FA;;;SY)(A;;0x1200a9;;;BU)"}},
     {}},
    {"Users may delete what Program Files holds",
     kProgram,
     {{"C:\\Program Files", true, std::string(winsim::files::kProgramFilesSddl) + "(A;;0x40;;;BU)"}},
     {PlaceIssue::Removable, "C:\\Program Files", kUsers, ""}},
    {"Users may change the permissions of C:\\",
     kProgram,
     {{"C:\\", true, std::string(winsim::files::kDriveRootSddl) + "(A;;0x40000;;;BU)"}},
     {PlaceIssue::Removable, "C:\\", kUsers, ""}},
    {"the program's permissions cannot be read",
     kProgram,
     {{kProgram, false, "O:SYD:P(A;;FA;;;SY)"}},
     {PlaceIssue::Unreadable, kProgram, "", "error 0x80070005"}},
    {"at the drive's root, where users may add folders",
     "C:\\R412_PWM_Utility.exe",
     {{"C:\\R412_PWM_Utility.exe", false, kFile}},
     {PlaceIssue::Changeable, "C:\\", kAuthenticatedUsers, ""}},
    {"written with the long-path prefix", "\\\\?\\C:\\Program Files\\R412 PWM Control\\R412_PWM_Utility.exe", {}, {}},
    {"a share of another computer",
     "\\\\server\\tools\\R412\\R412_PWM_Utility.exe",
     {},
     {PlaceIssue::Network, "\\\\server\\tools\\R412\\R412_PWM_Utility.exe", "", ""}},
    {"not a full path", "R412_PWM_Utility.exe", {}, {PlaceIssue::NotAFullPath, "R412_PWM_Utility.exe", "", ""}},
    {"a way up in the path",
     "C:\\Program Files\\..\\R412\\R412_PWM_Utility.exe",
     {},
     {PlaceIssue::NotAFullPath, "C:\\Program Files\\..\\R412\\R412_PWM_Utility.exe", "", ""}},
};

// WithParamInterface adds only GetParam; the test base itself comes through DesktopTest.
class PlaceTest : public testing_support::DesktopTest, public ::testing::WithParamInterface<PlaceRow> {
 protected:
  // The program runs with administrator rights.
  void SetUp() override {
    DesktopTest::SetUp();
    // The check is called in the test's own process, so that is the one raised. Elevation does not
    // open everything: a list with SYSTEM alone still expects access denied, 0x80070005.
    winsim::SetElevated(GetCurrentProcessId(), true);
  }
};

TEST_P(PlaceTest, OnlyAdministratorsSystemAndTrustedInstallerMayChangeIt) {
  const PlaceRow& row = GetParam();
  // The sound installation goes in first, since the row's entries are changes laid over it.
  testing_support::Put(testing_support::ProgramFilesPlace());
  for (const PlaceEntry& entry : row.changed) {
    // Tested before the folder flag, because "-" is a mark for removal and not SDDL that could be
    // set.
    if (entry.sddl == "-") {
      winsim::files::Remove(entry.path);
    } else if (entry.folder) {
      winsim::files::SetFolder(entry.path, entry.sddl);
    } else {
      winsim::files::SetFile(entry.path, entry.sddl);
    }
  }
  PlaceProblem problem = CheckProgramPlace(row.program);
  // EXPECT rather than ASSERT, so that a wrong issue still shows the path, account and detail that
  // came with it.
  EXPECT_EQ(row.expected.issue, problem.issue);
  EXPECT_EQ(row.expected.path, problem.path);
  EXPECT_EQ(row.expected.account, problem.account);
  EXPECT_EQ(row.expected.detail, problem.detail);
}

// GoogleTest needs a distinct name for each case, made of letters, digits and underscores; RowName
// supplies it.
INSTANTIATE_TEST_SUITE_P(Places, PlaceTest, ::testing::ValuesIn(kRows), RowName<PlaceRow>);

}  // namespace
