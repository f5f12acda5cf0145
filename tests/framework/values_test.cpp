// The framework's value classes: CString, CRegKey and CMenu.
#include <climits>
#include <string>
#include <vector>

#include "fixture.h"
#include "test_resource.h"

namespace {

using winsim::Kind;
using ValuesTest = FrameworkTest;

// Builds the journal entry that one registry call is expected to leave; the arguments and the
// result are compared as text.
winsim::Entry Registry(const char* call, std::vector<std::string> arguments, const char* result) {
  return {Kind::Registry, call, std::move(arguments), result};
}

// ---- CString

struct FormatRow {
  const char* name;
  const char* format;
  int value;
  const char* text;
};
void PrintTo(const FormatRow& row, std::ostream* out) { *out << row.name; }

const FormatRow kFormats[] = {
    {"zero", "%d", 0, "0"},
    {"75", "%d", 75, "75"},
    {"minus 20", "%d", -20, "-20"},
    {"the largest int", "%d", INT_MAX, "2147483647"},
    {"the smallest int", "%d", INT_MIN, "-2147483648"},
    {"a percent sign", "%d%%", 50, "50%"},
};

// Plain CString work needs no simulated desktop, so this fixture does not derive from
// FrameworkTest.
class CStringFormatTest : public ::testing::TestWithParam<FormatRow> {};

TEST_P(CStringFormatTest, FormatMakesDecimalText) {
  const FormatRow& row = GetParam();
  // Starting with a text shows that Format replaces the content and does not append to it.
  CString text = "old";
  text.Format(row.format, row.value);
  EXPECT_EQ(row.text, text.str());
  EXPECT_EQ(static_cast<int>(std::string(row.text).size()), text.GetLength());
}

INSTANTIATE_TEST_SUITE_P(Numbers, CStringFormatTest, ::testing::ValuesIn(kFormats), RowName<FormatRow>);

// Long text, and text cut at the formatter's limit of 1023 characters.
TEST(CStringTest, FormatMakesLongTextAndCutsAtTheLimit) {
  // 500 letters, a dash and a digit make 502 characters, which fit.
  CString longText;
  longText.Format("%s-%d", std::string(500, 'x').c_str(), 7);
  EXPECT_EQ(std::string(500, 'x') + "-7", longText.str());
  CString cutText = "old";
  // 2002 characters are asked for and the first 1023 kept. They are all x, so the "-7" at the end
  // is lost, and nothing of "old" remains.
  cutText.Format("%s-%d", std::string(2000, 'x').c_str(), 7);
  EXPECT_EQ(std::string(1023, 'x'), cutText.str());
  EXPECT_EQ(1023, cutText.GetLength());
}

struct CompareRow {
  const char* name;
  const char* a;
  const char* b;
  // Only the sign of Compare's result is tested, not its size.
  int sign;
};
void PrintTo(const CompareRow& row, std::ostream* out) { *out << row.name; }

const CompareRow kCompares[] = {{"equal", "50", "50", 0},          {"both empty", "", "", 0},
                                {"last letter", "abc", "abd", -1}, {"greater", "b", "a", 1},
                                {"a prefix", "ab", "abc", -1},     {"empty first", "", "x", -1}};

class CStringCompareTest : public ::testing::TestWithParam<CompareRow> {};

TEST_P(CStringCompareTest, CompareOrdersAndEqualityMatches) {
  const CompareRow& row = GetParam();
  CString a = row.a;
  int compared = a.Compare(row.b);
  // Reduces any result to -1, 0 or 1: for 5 it gives 1 - 0 = 1, for -5 it gives 0 - 1 = -1.
  EXPECT_EQ(row.sign, (compared > 0) - (compared < 0));
  EXPECT_EQ(row.sign == 0, a == row.b);
  // Equality is tested against a plain C string and inequality against another CString, so both
  // kinds of right-hand side are covered.
  EXPECT_EQ(row.sign != 0, a != CString(row.b));
}

INSTANTIATE_TEST_SUITE_P(Pairs, CStringCompareTest, ::testing::ValuesIn(kCompares), RowName<CompareRow>);

TEST(CStringTest, NullIsTheEmptyString) {
  // The casts give the null the type const char*, so the comparison and the constructor that take
  // a C string are the ones chosen.
  EXPECT_TRUE(CString() == static_cast<const char*>(nullptr));
  EXPECT_TRUE(CString(static_cast<const char*>(nullptr)).IsEmpty());
}

TEST(CStringTest, ConcatenationJoinsInOrder) {
  CString duty;
  duty.Format("%d", 75);
  EXPECT_EQ("75%", (duty + "%").str());
  EXPECT_EQ("7575", (duty + duty).str());
  EXPECT_EQ("75", duty.str()) << "operands unchanged";
  duty += "%";
  duty += CString(" on");
  EXPECT_EQ("75% on", duty.str());
  duty.Empty();
  EXPECT_TRUE(duty.IsEmpty());
  EXPECT_EQ(0, duty.GetLength());
}

TEST_F(ValuesTest, StringsLoadFromTheResources) {
  CString text = "old";
  EXPECT_TRUE(text.LoadString(AFX_IDP_PARSE_STRING_SIZE));
  EXPECT_EQ("Enter no more than %1 characters.", text.str());
  // A load that fails empties the string; the text loaded just before must not remain.
  EXPECT_FALSE(text.LoadString(12345));
  EXPECT_TRUE(text.IsEmpty());

  CString message;
  AfxFormatString1(message, AFX_IDP_PARSE_STRING_SIZE, "5");
  EXPECT_EQ("Enter no more than 5 characters.", message.str());
}

// ---- CRegKey

const char kKey[] = "Software\\FrameworkTest";

// Each inner block ends the life of its CRegKey, and the count of open handles shows that the
// destructor closed it. The second block creates the same key again and must find the existing
// one, which the disposition tells apart.
TEST_F(ValuesTest, RegKeyCreatesWritesAndClosesWhenItGoesOutOfScope) {
  DWORD disposition = 0;
  {
    CRegKey key;
    EXPECT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, kKey, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                                        nullptr, &disposition));
    EXPECT_EQ(static_cast<DWORD>(REG_CREATED_NEW_KEY), disposition);
    EXPECT_EQ(ERROR_SUCCESS, key.SetDWORDValue("Value", 75));
    EXPECT_EQ(1u, winsim::OpenRegistryHandles());
  }
  EXPECT_EQ(0u, winsim::OpenRegistryHandles());
  {
    CRegKey key;
    EXPECT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, kKey, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                                        nullptr, &disposition));
    EXPECT_EQ(static_cast<DWORD>(REG_OPENED_EXISTING_KEY), disposition);
  }
  // 0x2001F is KEY_READ (0x20019) combined with KEY_WRITE (0x20006). The second Create gets a
  // handle of its own, #2, and each handle is closed once. The extra parentheses keep the commas
  // inside the braces from splitting the macro's arguments.
  EXPECT_SEQUENCE((std::vector<winsim::Entry>{
                      Registry("RegCreateKeyExA", {"HKCU\\Software\\FrameworkTest", "0x2001F", "#1"}, "0"),
                      Registry("RegSetValueExA", {"#1", "Value", "REG_DWORD", "75"}, "0"),
                      Registry("RegCloseKey", {"#1"}, "0"),
                      Registry("RegCreateKeyExA", {"HKCU\\Software\\FrameworkTest", "0x2001F", "#2"}, "0"),
                      Registry("RegCloseKey", {"#2"}, "0"),
                  }),
                  Journal({Kind::Registry}));
  EXPECT_EQ(0u, winsim::OpenRegistryHandles());
}

// What a query must return and what it must leave in the three output variables. The name serves
// both as the row's label and as the name of the registry value.
struct QueryRow {
  const char* name;
  LONG result;
  DWORD type;
  ULONG bytes;
  DWORD data;
};
void PrintTo(const QueryRow& row, std::ostream* out) { *out << row.name; }

// Fills the data buffer before the query, so a row can show that a failed query wrote nothing
// there. For "Wide" the call still reports the type and the 8 bytes needed, while the 4-byte
// buffer keeps this pattern.
const DWORD kUntouched = 0xCDCDCDCD;
const QueryRow kQueries[] = {
    {"Port", ERROR_SUCCESS, REG_DWORD, 4, 0xFFFFFFFF},
    {"Wide", ERROR_MORE_DATA, REG_QWORD, 8, kUntouched},
    {"Missing", ERROR_FILE_NOT_FOUND, REG_NONE, 4, kUntouched},
};

using RegKeyQueryTest = FrameworkTableTest<QueryRow>;

// A 4-byte REG_DWORD "Port" and an 8-byte REG_QWORD "Wide", queried into 4 bytes.
TEST_P(RegKeyQueryTest, RegKeyQueriesRawBytes) {
  const QueryRow& row = GetParam();
  {
    CRegKey key;
    ASSERT_EQ(ERROR_SUCCESS, key.Create(HKEY_CURRENT_USER, kKey));
    // -1 converted to a DWORD is 0xFFFFFFFF, the data expected for "Port"; all 32 bits have to
    // survive.
    key.SetDWORDValue("Port", static_cast<DWORD>(-1));
    const unsigned char eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    ::RegSetValueExA(key, "Wide", 0, REG_QWORD, eight, sizeof eight);
  }
  CRegKey key;
  // Opened afresh for reading only, after the block above has closed the handle that wrote the
  // values.
  ASSERT_EQ(ERROR_SUCCESS, key.Open(HKEY_CURRENT_USER, kKey, KEY_READ));
  // 99 is in none of the rows, so a matching type proves that the query set it, even to REG_NONE
  // for the missing value.
  DWORD type = 99;
  DWORD data = kUntouched;
  ULONG bytes = sizeof data;
  EXPECT_EQ(row.result, key.QueryValue(row.name, &type, &data, &bytes));
  EXPECT_EQ(row.type, type);
  EXPECT_EQ(row.bytes, bytes);
  EXPECT_EQ(row.data, data);
}

INSTANTIATE_TEST_SUITE_P(Values, RegKeyQueryTest, ::testing::ValuesIn(kQueries), RowName<QueryRow>);

struct FailedOpenRow {
  const char* name;
  void (*arrange)();
  LONG result;
};
void PrintTo(const FailedOpenRow& row, std::ostream* out) { *out << row.name; }

const FailedOpenRow kFailedOpens[] = {
    {"missing key", [] {}, ERROR_FILE_NOT_FOUND},
    {"access denied", [] { winsim::FailNextRegistryOpen(ERROR_ACCESS_DENIED); }, ERROR_ACCESS_DENIED},
};

using RegKeyFailedOpenTest = FrameworkTableTest<FailedOpenRow>;

TEST_P(RegKeyFailedOpenTest, RegKeyThatFailsToOpenHoldsNoHandle) {
  const FailedOpenRow& row = GetParam();
  // Runs just before the Open it is meant for, since the simulated failure applies to the next
  // open. The missing key needs no preparation: the registry starts empty for each test.
  row.arrange();
  CRegKey key;
  EXPECT_EQ(row.result, key.Open(HKEY_CURRENT_USER, kKey));
  EXPECT_EQ(nullptr, key.m_hKey);
  EXPECT_EQ(0u, winsim::OpenRegistryHandles());
  // Close on an object without a key counts as success, so a caller may close without asking
  // first.
  EXPECT_EQ(ERROR_SUCCESS, key.Close()) << "nothing to close";
}

INSTANTIATE_TEST_SUITE_P(Failures, RegKeyFailedOpenTest, ::testing::ValuesIn(kFailedOpens), RowName<FailedOpenRow>);

TEST_F(ValuesTest, RegKeyReplacesItsKeyOnlyOnceTheNewOneIsOpen) {
  {
    CRegKey create;
    create.Create(HKEY_CURRENT_USER, kKey);
  }
  CRegKey key;
  ASSERT_EQ(ERROR_SUCCESS, key.Open(HKEY_CURRENT_USER, kKey));
  HKEY first = key.m_hKey;

  // A failed Open must leave the object with the key it already held, still open and still the
  // only handle.
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, key.Open(HKEY_CURRENT_USER, "Software\\Missing"));
  EXPECT_EQ(first, key.m_hKey);
  EXPECT_EQ(1u, winsim::OpenRegistryHandles());

  // The count stays at 1 and does not rise to 2, because the object gives up its old handle when
  // it takes the new one.
  EXPECT_EQ(ERROR_SUCCESS, key.Open(HKEY_CURRENT_USER, kKey));
  EXPECT_EQ(1u, winsim::OpenRegistryHandles()) << "the first handle closed";
  EXPECT_EQ(ERROR_SUCCESS, key.Close());
  EXPECT_EQ(0u, winsim::OpenRegistryHandles());
}

// ---- CMenu

TEST_F(ValuesTest, MenuLoadsChecksItemsAndIsDestroyedWithTheObject) {
  // Both handles are kept outside the block, so they can still be tested once the menu object is
  // gone.
  HMENU handle = nullptr;
  HMENU popup = nullptr;
  {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_TEST_MENU));
    handle = menu.GetSafeHmenu();
    CMenu* sub = menu.GetSubMenu(0);
    ASSERT_NE(nullptr, sub);
    popup = sub->GetSafeHmenu();
    EXPECT_EQ(4, ::GetMenuItemCount(popup));

    // CheckMenuItem returns the item's previous state, so each call confirms what came before it:
    // unchecked at first, then checked by the first call.
    EXPECT_EQ(static_cast<UINT>(MF_UNCHECKED), sub->CheckMenuItem(ID_TEST_SECOND, MF_CHECKED));
    EXPECT_EQ(static_cast<UINT>(MF_CHECKED), sub->CheckMenuItem(ID_TEST_SECOND, MF_UNCHECKED));
    // By command, from the top menu, reaching into its popup.
    EXPECT_EQ(static_cast<UINT>(MF_UNCHECKED), menu.CheckMenuItem(ID_TEST_FIRST, MF_CHECKED));
    EXPECT_TRUE(::GetMenuState(popup, ID_TEST_FIRST, MF_BYCOMMAND) & MF_CHECKED);

    // The submenu's object is temporary; freeing it leaves the menu alone.
    AfxDeleteTempMap();
    EXPECT_TRUE(::IsMenu(popup));
  }
  EXPECT_FALSE(::IsMenu(handle));
  // Destroying a menu also destroys its submenus, so the popup goes although no object of its own
  // destroyed it.
  EXPECT_FALSE(::IsMenu(popup));
  EXPECT_SEQUENCE((std::vector<winsim::Entry>{
                      {Kind::Menu, "CheckMenuItem", {std::to_string(ID_TEST_SECOND), "MF_CHECKED"}, {}},
                      {Kind::Menu, "CheckMenuItem", {std::to_string(ID_TEST_SECOND), "MF_UNCHECKED"}, {}},
                      {Kind::Menu, "CheckMenuItem", {std::to_string(ID_TEST_FIRST), "MF_CHECKED"}, {}},
                  }),
                  Journal({Kind::Menu}));
}

// Follows the ownership of a menu handle: a failed load owns nothing, Detach hands the handle to
// the caller, and Attach gives it to another object.
TEST_F(ValuesTest, MenuDetachedOrMissingIsNotDestroyed) {
  CMenu missing;
  EXPECT_FALSE(missing.LoadMenu(999));
  EXPECT_EQ(nullptr, missing.GetSafeHmenu());

  HMENU handle = nullptr;
  {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_TEST_MENU));
    // From here the test owns the menu, and the destructor at the end of the block finds nothing
    // to destroy.
    handle = menu.Detach();
  }
  EXPECT_TRUE(::IsMenu(handle));
  CMenu owner;
  EXPECT_TRUE(owner.Attach(handle));
  EXPECT_TRUE(owner.DestroyMenu());
  EXPECT_FALSE(::IsMenu(handle));
  // DestroyMenu also clears the handle, so the destructor will not destroy the same menu a second
  // time.
  EXPECT_EQ(nullptr, owner.GetSafeHmenu());
}

}  // namespace
