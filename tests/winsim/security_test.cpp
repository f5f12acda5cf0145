// Identities and permissions: security descriptors written in SDDL and read
// back entry by entry, identifiers as text, what a process's token tells, and
// the access check an open meets for each kind of process.
#include <sddl.h>

#include <string>
#include <vector>

#include "fixture.h"

namespace winsim_tests {
namespace {

// A second account, with an identifier that differs from the desktop user's. A DACL that names
// only the desktop's user therefore grants it nothing, and identity tests can tell it from the
// default.
constexpr char kOtherUser[] = "S-1-5-21-1111111111-2222222222-3333333333-1002";
// What a pipe or file maps its generic rights to.
constexpr GENERIC_MAPPING kFileMapping = {FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE, FILE_ALL_ACCESS};

// An entry as read back with GetAce: "A OICI 0x1f01ff S-1-5-18".
std::string AceText(const ACE_HEADER* header) {
  // Allow, deny, audit and label entries share one layout: header, mask, then the identifier
  // starting at SidStart. One cast can therefore read them all.
  const auto* ace = reinterpret_cast<const ACCESS_ALLOWED_ACE*>(header);
  // Indexed by AceType: allowed is 0, denied 1, audit 2. The mandatory label type is 17, far past
  // the end, so it is tested before the lookup. Only these four types may be passed in.
  const char* types[] = {"A", "D", "AU"};
  std::string text = header->AceType == SYSTEM_MANDATORY_LABEL_ACE_TYPE ? "ML" : types[header->AceType];
  text += " ";
  // Codes are joined in this order with no separator, so an entry with three flags reads "A OICIIO
  // 0x10000000 ...". With no flags the two surrounding spaces meet, which is why the expected
  // texts have a double space in "A  0x1f01ff".
  const std::pair<BYTE, const char*> flags[] = {
      {OBJECT_INHERIT_ACE, "OI"}, {CONTAINER_INHERIT_ACE, "CI"}, {INHERIT_ONLY_ACE, "IO"}, {INHERITED_ACE, "ID"}};
  for (auto [bit, code] : flags) {
    if (header->AceFlags & bit) text += code;
  }
  // The longest result is " 0xffffffff " with its terminator, 13 bytes.
  char mask[16];
  std::snprintf(mask, sizeof mask, " 0x%x ", static_cast<unsigned>(ace->Mask));
  LPSTR sid = nullptr;
  // SidStart is the first word of the identifier stored inside the entry, so its address serves as
  // the PSID. The text is allocated by the call and must be copied before LocalFree; a failed
  // conversion shows as "?".
  ConvertSidToStringSidA(const_cast<DWORD*>(&ace->SidStart), &sid);
  text += mask + std::string(sid ? sid : "?");
  LocalFree(sid);
  return text;
}

// Keeps the order of the ACL, since the order of allow and deny entries decides access. A null ACL
// and one without entries both give an empty list.
std::vector<std::string> Entries(PACL acl) {
  std::vector<std::string> entries;
  ACL_SIZE_INFORMATION size{};
  if (!acl || !GetAclInformation(acl, &size, sizeof size, AclSizeInformation)) return entries;
  for (DWORD i = 0; i < size.AceCount; ++i) {
    void* ace = nullptr;
    // An entry that cannot be fetched is left out, so the list comes out shorter and the
    // comparison with the expected entries fails.
    if (GetAce(acl, i, &ace)) entries.push_back(AceText(static_cast<ACE_HEADER*>(ace)));
  }
  return entries;
}

std::string OwnerText(PSECURITY_DESCRIPTOR descriptor) {
  PSID owner = nullptr;
  BOOL defaulted = FALSE;
  LPSTR text = nullptr;
  // The call also succeeds for a descriptor without an owner and then hands back a null pointer,
  // so both the result and the pointer are checked before "-" is returned.
  if (!GetSecurityDescriptorOwner(descriptor, &owner, &defaulted) || !owner) return "-";
  ConvertSidToStringSidA(owner, &text);
  std::string result = text;
  LocalFree(text);
  return result;
}

struct SddlCase {
  const char* name;
  std::string sddl;
  std::string owner;  // "-": none
  // Compared whole, so an unexpected bit fails as well as a missing one. P in the text becomes
  // SE_DACL_PROTECTED, AI becomes SE_DACL_AUTO_INHERITED, and the converter's output is always
  // self-relative.
  SECURITY_DESCRIPTOR_CONTROL control;
  // Entries as AceText writes them, in order. Generic rights stay unmapped: GRGW is 0x80000000 |
  // 0x40000000 = 0xc0000000. File rights are combined: FRFX is 0x120089 | 0x1200a0 = 0x1200a9.
  std::vector<std::string> dacl;
  std::vector<std::string> sacl;
};

// Descriptors as the program and the folders of real Windows carry them.
const SddlCase kDescriptors[] = {
    {"a pipe for one user, medium label",
     std::string("D:P(A;;GRGW;;;") + winsim::kDesktopUser + ")S:(ML;;NW;;;ME)",
     "-",
     SE_SELF_RELATIVE | SE_DACL_PROTECTED | SE_DACL_PRESENT | SE_SACL_PRESENT,
     {std::string("A  0xc0000000 ") + winsim::kDesktopUser},
     {"ML  0x1 S-1-16-8192"}},
    {"Program Files",
     "O:S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464D:PAI"
     "(A;;FA;;;S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464)(A;;0x1301bf;;;SY)"
     "(A;OICIIO;GA;;;SY)(A;;0x1200a9;;;BU)(A;OICIIO;GA;;;CO)(A;;0x1200a9;;;AC)",
     "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464",
     SE_SELF_RELATIVE | SE_DACL_PROTECTED | SE_DACL_AUTO_INHERITED | SE_DACL_PRESENT,
     {"A  0x1f01ff S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464", "A  0x1301bf S-1-5-18",
      "A OICIIO 0x10000000 S-1-5-18", "A  0x1200a9 S-1-5-32-545", "A OICIIO 0x10000000 S-1-3-0",
      "A  0x1200a9 S-1-15-2-1"},
     {}},
    {"inherited and denied entries",
     "O:BAD:(D;;FA;;;AU)(A;ID;FRFX;;;AU)(A;;0x1f01ff;;;WD)",
     "S-1-5-32-544",
     SE_SELF_RELATIVE | SE_DACL_PRESENT,
     {"D  0x1f01ff S-1-5-11", "A ID 0x1200a9 S-1-5-11", "A  0x1f01ff S-1-1-0"},
     {}},
    {"a NULL DACL", "D:NO_ACCESS_CONTROL", "-", SE_SELF_RELATIVE | SE_DACL_PRESENT, {}, {}},
};

TEST(SecurityDescriptors, SddlIsReadBackEntryByEntry) {
  for (const SddlCase& row : kDescriptors) {
    SCOPED_TRACE(row.name);
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ULONG size = 0;
    ASSERT_TRUE(
        ConvertStringSecurityDescriptorToSecurityDescriptorA(row.sddl.c_str(), SDDL_REVISION_1, &descriptor, &size));
    EXPECT_TRUE(IsValidSecurityDescriptor(descriptor));
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ASSERT_TRUE(GetSecurityDescriptorControl(descriptor, &control, &revision));
    EXPECT_EQ(row.control, control);
    EXPECT_EQ(row.owner, OwnerText(descriptor));
    BOOL present = FALSE, defaulted = FALSE;
    // Both start as null because a descriptor without a SACL is reported through `present`, and
    // the pointer may then be left as it was. Entries turns that null into the empty list the row
    // expects.
    PACL dacl = nullptr, sacl = nullptr;
    ASSERT_TRUE(GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted));
    // Holds for the NULL DACL row too: such a DACL counts as present, with a null pointer, which
    // is different from having no DACL.
    EXPECT_TRUE(present);
    EXPECT_EQ(row.dacl, Entries(dacl));
    ASSERT_TRUE(GetSecurityDescriptorSacl(descriptor, &present, &sacl, &defaulted));
    EXPECT_EQ(row.sacl, Entries(sacl));
    LocalFree(descriptor);
  }
}

// The size Windows gives the self-relative form of the pipe's descriptor
// (measured under Wine): header, SACL, DACL, no owner.
TEST(SecurityDescriptors, SelfRelativeFormHasWindowsSize) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ULONG size = 0;
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA("D:P(A;;GRGW;;;S-1-5-21-1-2-3-1000)S:(ML;;NW;;;ME)",
                                                                   SDDL_REVISION_1, &descriptor, &size));
  // The header takes 20 bytes. The SACL takes 8 + 8 + 12 = 28: ACL header, entry header with mask,
  // and an identifier with one sub-authority. The DACL takes 8 + 8 + 28 = 44, its identifier
  // having five. 20 + 28 + 44 = 92.
  EXPECT_EQ(92u, size);
  LocalFree(descriptor);
}

TEST(SecurityDescriptors, TextThatIsNoDescriptorIsRefused) {
  // Each text breaks one rule: no component prefix, a malformed identifier, a missing parenthesis,
  // an unknown entry type, flag or right, a seventh field, an owner left blank, and an unknown
  // component letter.
  const char* bad[] = {"garbage",
                       "D:(A;;GA;;;S-1-5-bad)",
                       "D:(A;;GA;;;SY",
                       "D:(X;;GA;;;SY)",
                       "D:(A;ZZ;GA;;;SY)",
                       "D:(A;;QQ;;;SY)",
                       "D:(A;;GA;;;SY;extra)",
                       "O:",
                       "X:BA"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    EXPECT_FALSE(ConvertStringSecurityDescriptorToSecurityDescriptorA(text, SDDL_REVISION_1, &descriptor, nullptr));
    // A refusal must leave the pointer null, so there is nothing to free on this path.
    EXPECT_EQ(nullptr, descriptor);
  }
}

TEST(SecurityDescriptors, DescriptorIsWrittenBackAsSddl) {
  // A text comes back unchanged only if it is spelled as the writer spells it: well-known
  // identifiers by alias, such as SY, and a mask by its code where one is used, such as FA, or
  // else in hex, such as 0x1200a9.
  const char* texts[] = {"O:BAD:PAI(A;OICI;FA;;;SY)(A;OICIIO;GA;;;CO)(A;;0x1200a9;;;BU)",
                         "D:P(A;;GRGW;;;WD)S:(ML;;NW;;;ME)", "D:NO_ACCESS_CONTROL"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(text, SDDL_REVISION_1, &descriptor, nullptr));
    LPSTR back = nullptr;
    // Only the parts asked for are written. The label is stored in the SACL but has its own flag,
    // without which the ML entry would be missing from the text; an owner that is asked for but
    // absent adds nothing.
    ASSERT_TRUE(ConvertSecurityDescriptorToStringSecurityDescriptorA(
        descriptor, SDDL_REVISION_1,
        OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION | LABEL_SECURITY_INFORMATION, &back, nullptr));
    EXPECT_STREQ(text, back);
    LocalFree(back);
    LocalFree(descriptor);
  }
}

TEST(SecurityIdentifiers, TextAndBytesRoundTrip) {
  struct Row {
    const char* text;
    const char* back;  // null: refused
    // Eight bytes plus four for each sub-authority: S-1-5-32-544 has two, giving 16, and the user
    // identifier has five, giving 28. Refused rows hold 0, which is not compared.
    DWORD length;
  };
  // An alias comes back in numeric form, so BA returns as S-1-5-32-544. Among the refused rows are
  // a revision other than 1, an authority with no sub-authority, and sixteen sub-authorities where
  // fifteen is the limit.
  const Row rows[] = {
      {"S-1-5-32-544", "S-1-5-32-544", 16},
      {"BA", "S-1-5-32-544", 16},
      {"S-1-16-8192", "S-1-16-8192", 12},
      {"S-1-5-21-2177319407-3581561834-2146710553-1001", "S-1-5-21-2177319407-3581561834-2146710553-1001", 28},
      {"S-1-5-21-4294967296", nullptr, 0},  // a sub-authority beyond 32 bits
      {"S-1-x", nullptr, 0},
      {"S-2-5-18", nullptr, 0},
      {"S-1-5", nullptr, 0},
      {"S-1-5-1-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16", nullptr, 0},
      {"", nullptr, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    PSID sid = nullptr;
    BOOL converted = ConvertStringSidToSidA(row.text, &sid);
    ASSERT_EQ(row.back != nullptr, converted != FALSE);
    if (!converted) {
      // Read before any other Windows call can replace the error code.
      EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_SID), GetLastError());
      continue;
    }
    EXPECT_EQ(row.length, GetLengthSid(sid));
    LPSTR text = nullptr;
    ASSERT_TRUE(ConvertSidToStringSidA(sid, &text));
    EXPECT_STREQ(row.back, text);
    LocalFree(text);
    LocalFree(sid);
  }
}

class TokenTest : public WinsimTest {
 protected:
  // The token of `process` as GetTokenInformation tells it, opened from
  // another process as a server opens its client's.
  struct Told {
    std::string user;
    DWORD session = 0;
    DWORD integrity = 0;
    DWORD integrityAttributes = 0;
    DWORD appContainer = 0;
    DWORD elevated = 0;
  };
  // Opens the process and its token, copies each answer into Told, and closes both handles before
  // returning, so a caller may use it repeatedly without leaving handles open.
  static Told Tell(DWORD process) {
    Told told;
    HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
    HANDLE token = nullptr;
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(handle && OpenProcessToken(handle, TOKEN_QUERY, &token));
    // Holds a structure followed by the identifier it points to, so it must be larger than the
    // structure alone. The label query reuses it, so the user's text has to be copied out first.
    BYTE buffer[256];
    DWORD size = 0;
    EXPECT_TRUE(GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size));
    LPSTR text = nullptr;
    ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &text);
    told.user = text;
    LocalFree(text);
    EXPECT_TRUE(GetTokenInformation(token, TokenIntegrityLevel, buffer, sizeof buffer, &size));
    auto* label = reinterpret_cast<TOKEN_MANDATORY_LABEL*>(buffer);
    // The level is the last sub-authority. S-1-16-8192 has a count of 1, so index 0 gives 8192,
    // the medium level.
    told.integrity = *GetSidSubAuthority(label->Label.Sid, *GetSidSubAuthorityCount(label->Label.Sid) - 1u);
    told.integrityAttributes = label->Label.Attributes;
    EXPECT_TRUE(GetTokenInformation(token, TokenSessionId, &told.session, sizeof told.session, &size));
    EXPECT_TRUE(GetTokenInformation(token, TokenIsAppContainer, &told.appContainer, sizeof told.appContainer, &size));
    TOKEN_ELEVATION elevation{};
    EXPECT_TRUE(GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size));
    told.elevated = elevation.TokenIsElevated;
    CloseHandle(token);
    CloseHandle(handle);
    return told;
  }
};

TEST_F(TokenTest, TokenTellsTheProcessIdentity) {
  DWORD plain = winsim::NewProcess();
  DWORD elevated = winsim::NewProcess();
  // Elevation alone is expected to raise the reported integrity to high, with user and session
  // unchanged.
  winsim::SetElevated(elevated, true);
  DWORD sandboxed = winsim::NewProcess();
  winsim::SetIdentity(sandboxed, {kOtherUser, 2, SECURITY_MANDATORY_LOW_RID, true});
  struct Row {
    const char* name;
    DWORD process;
    std::string user;
    DWORD session, integrity, appContainer, elevated;
  };
  const Row rows[] = {
      {"a process of the desktop's user", plain, winsim::kDesktopUser, 1, SECURITY_MANDATORY_MEDIUM_RID, 0, 0},
      {"the same, elevated", elevated, winsim::kDesktopUser, 1, SECURITY_MANDATORY_HIGH_RID, 0, 1},
      {"another user's sandboxed one", sandboxed, kOtherUser, 2, SECURITY_MANDATORY_LOW_RID, 1, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Told told = Tell(row.process);
    EXPECT_EQ(row.user, told.user);
    EXPECT_EQ(row.session, told.session);
    EXPECT_EQ(row.integrity, told.integrity);
    EXPECT_EQ(static_cast<DWORD>(SE_GROUP_INTEGRITY | SE_GROUP_INTEGRITY_ENABLED), told.integrityAttributes);
    EXPECT_EQ(row.appContainer, told.appContainer);
    EXPECT_EQ(row.elevated, told.elevated);
    DWORD session = 0;
    EXPECT_TRUE(ProcessIdToSessionId(row.process, &session));
    EXPECT_EQ(row.session, session);
  }
  // Shows that Tell closed every process and token handle it opened for the rows.
  EXPECT_EQ(0u, winsim::OpenKernelHandles());
}

TEST_F(TokenTest, NewProcessTakesItsMakersIdentity) {
  DWORD maker = winsim::NewProcess();
  winsim::SetIdentity(maker, {kOtherUser, 3, SECURITY_MANDATORY_LOW_RID, false});
  DWORD made = 0;
  // Runs the lambda with the maker as the current process, so the new process takes its user and
  // session from there instead of from the default identity.
  winsim::AsProcess(maker, [&] { made = winsim::NewProcess(); });
  EXPECT_EQ(kOtherUser, Tell(made).user);
  EXPECT_EQ(3u, Tell(made).session);
}

TEST_F(TokenTest, SmallBufferIsToldTheSizeItNeeds) {
  HANDLE token = nullptr;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
  DWORD needed = 0;
  BYTE small[8];
  EXPECT_FALSE(GetTokenInformation(token, TokenUser, small, sizeof small, &needed));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
  // An identifier with five sub-authorities takes 8 + 5 * 4 = 28 bytes, stored behind the
  // structure.
  EXPECT_EQ(sizeof(TOKEN_USER) + 28, needed);  // the desktop user's identifier has five sub-authorities
  // The usual sizing call: no buffer and length zero still fail, but report the same size.
  EXPECT_FALSE(GetTokenInformation(token, TokenUser, nullptr, 0, &needed));
  EXPECT_EQ(sizeof(TOKEN_USER) + 28, needed);
  CloseHandle(token);
}

TEST_F(TokenTest, ProcessThatDoesNotExistCannotBeOpened) {
  // A failed OpenProcess returns null, not INVALID_HANDLE_VALUE.
  EXPECT_EQ(nullptr, OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, 4242));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
  DWORD session = 0;
  EXPECT_FALSE(ProcessIdToSessionId(4242, &session));
}

using AccessCheckTest = WinsimTest;

// Who may open an object, by its descriptor and the opener's token.
TEST_F(AccessCheckTest, OpenIsGrantedByLabelAndDacl) {
  // The DACL names only the desktop's user, and the label keeps processes below medium integrity
  // from writing while leaving reading to the DACL.
  const std::string pipe = std::string("D:P(A;;GRGW;;;") + winsim::kDesktopUser + ")S:(ML;;NW;;;ME)";
  struct Row {
    const char* name;
    std::string sddl;
    winsim::ProcessIdentity identity;
    bool elevated;
    ACCESS_MASK desired;
    bool allowed;
  };
  // Relies on the defaults of ProcessIdentity, which stand for the desktop's user at medium
  // integrity.
  const winsim::ProcessIdentity medium{};
  const winsim::ProcessIdentity high{winsim::kDesktopUser, 1, SECURITY_MANDATORY_HIGH_RID, false};
  const winsim::ProcessIdentity low{winsim::kDesktopUser, 1, SECURITY_MANDATORY_LOW_RID, false};
  const winsim::ProcessIdentity container{winsim::kDesktopUser, 1, SECURITY_MANDATORY_LOW_RID, true};
  // Medium integrity rules out the label as the cause of a refusal: what the pipe's DACL lacks is
  // an entry for packages. An AppContainer needs a grant both to its user and to its package side.
  const winsim::ProcessIdentity containerMedium{winsim::kDesktopUser, 1, SECURITY_MANDATORY_MEDIUM_RID, true};
  const winsim::ProcessIdentity other{kOtherUser, 1, SECURITY_MANDATORY_MEDIUM_RID, false};
  // Entries are walked in order, and the first one that names a right settles it. FW contains
  // FILE_WRITE_DATA, so a deny of FW placed first refuses it, while a deny of SD does not touch
  // it. Every desired right must be granted, so one blocked right refuses the whole request: the
  // low process fails with read and write but passes with read alone.
  const Row rows[] = {
      {"the user at medium integrity", pipe, medium, false, GENERIC_READ | GENERIC_WRITE, true},
      {"the user elevated", pipe, high, true, GENERIC_READ | GENERIC_WRITE, true},
      {"the user at low integrity: no write up", pipe, low, false, GENERIC_READ | GENERIC_WRITE, false},
      {"the user at low integrity, reading only", pipe, low, false, GENERIC_READ, true},
      {"an AppContainer of the user", pipe, containerMedium, false, GENERIC_READ, false},
      {"an AppContainer where packages may read", "D:(A;;GR;;;WD)(A;;GR;;;AC)", container, false, GENERIC_READ, true},
      {"another user", pipe, other, false, GENERIC_READ, false},
      {"another user, elevated", pipe, other, true, GENERIC_READ, false},
      {"a NULL DACL lets everyone in", "D:NO_ACCESS_CONTROL", other, false, FILE_ALL_ACCESS, true},
      {"an empty DACL lets no one in", "D:", medium, true, FILE_GENERIC_READ, false},
      {"a deny before an allow wins", "D:(D;;FW;;;AU)(A;;FA;;;WD)", medium, false, FILE_WRITE_DATA, false},
      {"an allow before a deny wins", "D:(A;;FA;;;WD)(D;;FW;;;AU)", medium, false, FILE_WRITE_DATA, true},
      {"a deny of other rights leaves these", "D:(D;;SD;;;AU)(A;;FA;;;WD)", medium, false, FILE_WRITE_DATA, true},
      {"inherit-only entries do not count", "D:(A;OICIIO;GA;;;WD)", medium, false, FILE_READ_DATA, false},
      {"administrators only while elevated", "D:(A;;FA;;;BA)", medium, false, FILE_READ_DATA, false},
      {"administrators, elevated", "D:(A;;FA;;;BA)", high, true, FILE_ALL_ACCESS, true},
      {"rights granted by two entries add up", "D:(A;;FR;;;WD)(A;;FW;;;BU)", medium, false,
       FILE_GENERIC_READ | FILE_GENERIC_WRITE, true},
      {"the owner may read and change permissions", std::string("O:") + winsim::kDesktopUser + "D:", medium, false,
       READ_CONTROL | WRITE_DAC, true},
      {"the owner may not write without an entry", std::string("O:") + winsim::kDesktopUser + "D:", medium, false,
       FILE_WRITE_DATA, false},
      {"OWNER RIGHTS takes the owner's implicit rights", std::string("O:") + winsim::kDesktopUser + "D:(A;;FR;;;OW)",
       medium, false, WRITE_DAC, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DWORD process = winsim::NewProcess();
    winsim::SetElevated(process, row.elevated);
    // Set after the elevation, so that the row's own integrity level is the last one given. The
    // elevated other user, for example, is meant to be at medium.
    winsim::SetIdentity(process, row.identity);
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(
        ConvertStringSecurityDescriptorToSecurityDescriptorA(row.sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr));
    // The mapping turns generic rights into file rights so that request and entries can be
    // compared: GENERIC_READ | GENERIC_WRITE becomes 0x120089 | 0x120116 = 0x12019f.
    EXPECT_EQ(row.allowed, winsim::AccessCheckAllows(descriptor, process, row.desired, kFileMapping));
    LocalFree(descriptor);
  }
}

}  // namespace
}  // namespace winsim_tests
