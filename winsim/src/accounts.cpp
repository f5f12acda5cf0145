// Accounts' names, as LookupAccountSid reports them.
#include "accounts.h"

#include <cstring>

#include "code_pages.h"
#include "processes.h"
#include "security.h"
#include "system.h"
#include "winsim/environment.h"

namespace winsim {

// Names accounts from one shared table, keyed by the identifier's text. A lookup turns the binary
// SID into that text, finds its entry, and passes name and domain through one helper that copies
// them or reports the size needed. The table starts with the well-known accounts and the desktop's
// user; further names are added at run time. Changing the session's user touches only the explorer
// process's identity, so a new SID needs its own table entry before a lookup can name it.
AccountTable::AccountTable()
    : names{
          {security::kEveryone, {"", "Everyone", SidTypeWellKnownGroup}},
          {security::kCreatorOwner, {"", "CREATOR OWNER", SidTypeWellKnownGroup}},
          {security::kInteractive, {"NT AUTHORITY", "INTERACTIVE", SidTypeWellKnownGroup}},
          {security::kAuthenticatedUsers, {"NT AUTHORITY", "Authenticated Users", SidTypeWellKnownGroup}},
          {security::kLocalSystem, {"NT AUTHORITY", "SYSTEM", SidTypeWellKnownGroup}},
          {security::kAdministrators, {"BUILTIN", "Administrators", SidTypeAlias}},
          {security::kUsers, {"BUILTIN", "Users", SidTypeAlias}},
          {security::kAllApplicationPackages,
           {"APPLICATION PACKAGE AUTHORITY", "ALL APPLICATION PACKAGES", SidTypeWellKnownGroup}},
          {security::kTrustedInstaller, {"NT SERVICE", "TrustedInstaller", SidTypeWellKnownGroup}},
          {kDesktopUser, {"DESK", "alice", SidTypeUser}},
      } {}

// An entry already under this SID is replaced, and its kind becomes a user even if it was a group.
void SetAccountName(const std::string& sid, const std::string& domain, const std::string& name) {
  TheAccounts().names[sid] = {domain, name, SidTypeUser};
}

void SetSessionUser(const std::string& sid) {
  // The identity is read, changed and written back whole, so its other fields, such as integrity,
  // survive.
  ProcessIdentity explorer = IdentityOf(kExplorerProcess);
  explorer.user = sid;
  SetIdentity(kExplorerProcess, explorer);
}

namespace {

// Copies the text with its zero when it fits; the size it needs goes back.
bool HandOut(const std::string& text, LPWSTR buffer, LPDWORD size) {
  std::u16string wide = Utf16FromUtf8(text);
  // The strict comparison leaves room for the zero: "Users" needs a size of 6, and then 5 is
  // reported; given 5, nothing is copied and 6 is reported.
  bool fits = buffer && *size > wide.size();
  if (fits) std::memcpy(buffer, wide.c_str(), (wide.size() + 1) * sizeof(char16_t));
  *size = static_cast<DWORD>(fits ? wide.size() : wide.size() + 1);
  return fits;
}

}  // namespace

}  // namespace winsim

using namespace winsim;

extern "C" {

BOOL WINAPI LookupAccountSidW(LPCWSTR lpSystemName, PSID Sid, LPWSTR Name, LPDWORD cchName, LPWSTR ReferencedDomainName,
                              LPDWORD cchReferencedDomainName, PSID_NAME_USE peUse) {
  if (lpSystemName) Fatal("LookupAccountSidW: only this computer's accounts are simulated");
  std::optional<std::string> sid = Sid ? security::SidText(Sid) : std::nullopt;
  if (!sid || !cchName || !cchReferencedDomainName) {
    TheSystem().lastError = ERROR_INVALID_PARAMETER;
    return FALSE;
  }
  auto found = TheAccounts().names.find(*sid);
  if (found == TheAccounts().names.end()) {
    TheSystem().lastError = ERROR_NONE_MAPPED;
    return FALSE;
  }
  // Both texts are handed out before either result is tested, so one failing call reports both
  // sizes. One buffer may be filled although the call fails.
  bool nameFits = HandOut(found->second.name, Name, cchName);
  bool domainFits = HandOut(found->second.domain, ReferencedDomainName, cchReferencedDomainName);
  if (!nameFits || !domainFits) {
    TheSystem().lastError = ERROR_INSUFFICIENT_BUFFER;
    return FALSE;
  }
  if (peUse) *peUse = found->second.use;
  return TRUE;
}

}  // extern "C"
