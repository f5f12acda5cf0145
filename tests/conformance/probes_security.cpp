// Identities and permissions as programs read them: a security descriptor
// written in SDDL comes back entry by entry in Windows' layout, identifiers
// convert to text and back, and a process's token tells its user, session,
// integrity level and AppContainer state, also when another process opens it.
// Wine formats SDDL differently from Windows and has ProcessIdToSessionId
// return TRUE without setting the session, so neither is relied on here: the
// entries themselves are, and the token's TokenSessionId.
#include <windows.h>
#include <sddl.h>

#include <string>
#include <vector>

#include "probe.h"

namespace {

struct Entry {
  BYTE type;
  BYTE flags;
  ACCESS_MASK mask;
  std::string sid;
  bool operator==(const Entry& other) const {
    return type == other.type && flags == other.flags && mask == other.mask && sid == other.sid;
  }
};

std::ostream& operator<<(std::ostream& out, const Entry& entry) {
  return out << "(" << int(entry.type) << " " << int(entry.flags) << " 0x" << std::hex << entry.mask << std::dec << " "
             << entry.sid << ")";
}

std::ostream& operator<<(std::ostream& out, const std::vector<Entry>& entries) {
  for (const Entry& entry : entries) out << entry;
  return out;
}

std::string SidText(PSID sid) {
  LPSTR text = nullptr;
  if (!sid || !ConvertSidToStringSidA(sid, &text)) return "?";
  std::string result = text;
  LocalFree(text);
  return result;
}

std::vector<Entry> Entries(PACL acl) {
  std::vector<Entry> entries;
  ACL_SIZE_INFORMATION size{};
  if (!acl || !GetAclInformation(acl, &size, sizeof size, AclSizeInformation)) return entries;
  for (DWORD i = 0; i < size.AceCount; ++i) {
    void* raw = nullptr;
    if (!GetAce(acl, i, &raw)) break;
    auto* ace = static_cast<ACCESS_ALLOWED_ACE*>(raw);
    entries.push_back({ace->Header.AceType, ace->Header.AceFlags, ace->Mask, SidText(&ace->SidStart)});
  }
  return entries;
}

constexpr char kTrustedInstaller[] = "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";

}  // namespace

// The descriptor of a pipe for one user: a protected DACL with one entry and
// a medium mandatory label that keeps lower integrity levels from writing.
PROBE(security, PipeDescriptorComesBackEntryByEntry) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ULONG size = 0;
  CHECK(ConvertStringSecurityDescriptorToSecurityDescriptorA("D:P(A;;GRGW;;;S-1-5-21-1-2-3-1000)S:(ML;;NW;;;ME)",
                                                             SDDL_REVISION_1, &descriptor, &size));
  CHECK_EQ(92u, static_cast<unsigned>(size));
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  CHECK(GetSecurityDescriptorControl(descriptor, &control, &revision));
  CHECK_EQ(SE_SELF_RELATIVE | SE_DACL_PROTECTED | SE_DACL_PRESENT | SE_SACL_PRESENT, static_cast<int>(control));
  PSID owner = nullptr;
  BOOL defaulted = FALSE, present = FALSE;
  CHECK(GetSecurityDescriptorOwner(descriptor, &owner, &defaulted));
  CHECK(owner == nullptr);
  PACL dacl = nullptr, sacl = nullptr;
  CHECK(GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted) && present);
  CHECK_EQ((std::vector<Entry>{{ACCESS_ALLOWED_ACE_TYPE, 0, GENERIC_READ | GENERIC_WRITE, "S-1-5-21-1-2-3-1000"}}),
           Entries(dacl));
  CHECK(GetSecurityDescriptorSacl(descriptor, &present, &sacl, &defaulted) && present);
  CHECK_EQ(
      (std::vector<Entry>{{SYSTEM_MANDATORY_LABEL_ACE_TYPE, 0, SYSTEM_MANDATORY_LABEL_NO_WRITE_UP, "S-1-16-8192"}}),
      Entries(sacl));
  void* beyond = nullptr;
  CHECK(!GetAce(dacl, 1, &beyond));
  LocalFree(descriptor);
}

// A folder's descriptor as Windows gives Program Files: an owner, entries
// that apply to the folder itself, and inherit-only ones for what is made in
// it; file rights written in SDDL's letters come back as their masks.
PROBE(security, FolderDescriptorKeepsOwnerFlagsAndMasks) {
  const std::string sddl = std::string("O:") + kTrustedInstaller + "D:PAI(A;;FA;;;" + kTrustedInstaller +
                           ")(A;;0x1301bf;;;SY)(A;OICIIO;GA;;;SY)(A;;FRFX;;;BU)(A;OICIIO;GA;;;CO)(A;ID;0x1200a9;;;AC)";
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  CHECK(ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr));
  PSID owner = nullptr;
  BOOL defaulted = FALSE, present = FALSE;
  CHECK(GetSecurityDescriptorOwner(descriptor, &owner, &defaulted));
  CHECK_EQ(std::string(kTrustedInstaller), SidText(owner));
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  CHECK(GetSecurityDescriptorControl(descriptor, &control, &revision));
  CHECK_EQ(SE_DACL_PROTECTED | SE_DACL_AUTO_INHERITED, control & (SE_DACL_PROTECTED | SE_DACL_AUTO_INHERITED));
  PACL dacl = nullptr;
  CHECK(GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted) && present);
  const BYTE inheritOnly = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE | INHERIT_ONLY_ACE;
  CHECK_EQ((std::vector<Entry>{{0, 0, FILE_ALL_ACCESS, kTrustedInstaller},
                               {0, 0, 0x1301bf, "S-1-5-18"},
                               {0, inheritOnly, GENERIC_ALL, "S-1-5-18"},
                               {0, 0, FILE_GENERIC_READ | FILE_GENERIC_EXECUTE, "S-1-5-32-545"},
                               {0, inheritOnly, GENERIC_ALL, "S-1-3-0"},
                               {0, INHERITED_ACE, 0x1200a9, "S-1-15-2-1"}}),
           Entries(dacl));
  LocalFree(descriptor);
}

PROBE(security, MalformedSddlIsRefused) {
  const char* texts[] = {"garbage", "D:(A;;GA;;;S-1-5-bad)", "D:(A;;GA;;;SY"};
  for (const char* text : texts) {
    probe::CaseScope scope(text);
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    CHECK(!ConvertStringSecurityDescriptorToSecurityDescriptorA(text, SDDL_REVISION_1, &descriptor, nullptr));
  }
}

PROBE(security, IdentifiersConvertToTextAndBack) {
  PSID administrators = nullptr, alias = nullptr, bad = nullptr;
  CHECK(ConvertStringSidToSidA("S-1-5-32-544", &administrators));
  CHECK_EQ(16u, static_cast<unsigned>(GetLengthSid(administrators)));
  CHECK_EQ(std::string("S-1-5-32-544"), SidText(administrators));
  CHECK(ConvertStringSidToSidA("BA", &alias));
  CHECK(EqualSid(administrators, alias));
  CHECK(!ConvertStringSidToSidA("S-1-x", &bad));
  BYTE known[SECURITY_MAX_SID_SIZE];
  DWORD knownSize = sizeof known;
  CHECK(CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, known, &knownSize));
  CHECK(EqualSid(known, administrators));
  CHECK(IsWellKnownSid(administrators, WinBuiltinAdministratorsSid));
  CHECK(!IsWellKnownSid(administrators, WinLocalSystemSid));
  LocalFree(administrators);
  LocalFree(alias);
}

// What a server asks of a client it finds by process id: the same answers as
// the process gets from its own token.
PROBE(security, TokenTellsUserSessionIntegrityAndAppContainer) {
  HANDLE own = nullptr;
  CHECK(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &own));
  DWORD needed = 0;
  CHECK(!GetTokenInformation(own, TokenUser, nullptr, 0, &needed));
  CHECK_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
  std::vector<BYTE> user(needed);
  CHECK(GetTokenInformation(own, TokenUser, user.data(), needed, &needed));
  PSID userSid = reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;
  CHECK_EQ(static_cast<DWORD>(sizeof(TOKEN_USER) + GetLengthSid(userSid)), needed);
  CHECK(SidText(userSid).compare(0, 9, "S-1-5-21-") == 0);

  BYTE label[64];
  CHECK(GetTokenInformation(own, TokenIntegrityLevel, label, sizeof label, &needed));
  auto* mandatory = reinterpret_cast<TOKEN_MANDATORY_LABEL*>(label);
  CHECK_EQ(static_cast<DWORD>(SE_GROUP_INTEGRITY | SE_GROUP_INTEGRITY_ENABLED), mandatory->Label.Attributes);
  DWORD integrity = *GetSidSubAuthority(mandatory->Label.Sid, *GetSidSubAuthorityCount(mandatory->Label.Sid) - 1u);
  CHECK(integrity >= static_cast<DWORD>(SECURITY_MANDATORY_MEDIUM_RID));
  DWORD appContainer = 7;
  CHECK(GetTokenInformation(own, TokenIsAppContainer, &appContainer, sizeof appContainer, &needed));
  CHECK_EQ(0u, static_cast<unsigned>(appContainer));
  DWORD session = 0;
  CHECK(GetTokenInformation(own, TokenSessionId, &session, sizeof session, &needed));

  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, GetCurrentProcessId());
  HANDLE seen = nullptr;
  CHECK(process && OpenProcessToken(process, TOKEN_QUERY, &seen));
  std::vector<BYTE> seenUser(user.size());
  CHECK(GetTokenInformation(seen, TokenUser, seenUser.data(), static_cast<DWORD>(seenUser.size()), &needed));
  CHECK(EqualSid(userSid, reinterpret_cast<TOKEN_USER*>(seenUser.data())->User.Sid));
  DWORD seenSession = 99;
  CHECK(GetTokenInformation(seen, TokenSessionId, &seenSession, sizeof seenSession, &needed));
  CHECK_EQ(session, seenSession);
  CloseHandle(seen);
  CloseHandle(process);
  CloseHandle(own);
}

PROBE(security, ProcessThatDoesNotExistIsNotOpened) {
  CHECK(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, 0x7FFFF0) == nullptr);
  CHECK_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
}
