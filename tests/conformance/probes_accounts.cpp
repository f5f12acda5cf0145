// What the logon task's checks ask the system: the account of the taskbar's
// process (the user logged on to the session), accounts' names, and the owner
// and permissions of files and folders with the drive they are on.
//
// Under Wine 8 every file and folder reads back with one descriptor: owner
// the user, full control for SYSTEM and the user, read and execute for
// Everyone, C:\ and C:\Program Files included; setting one returns 0 and
// changes nothing. So no place is one that only administrators can change
// there; the check's table runs on winsim, where folders carry the
// permissions a test gives them. Wine does not know TrustedInstaller
// (LookupAccountSid fails with ERROR_NONE_MAPPED), which the check compares
// by its identifier.
#include <windows.h>
#include <aclapi.h>

#include <string>
#include <vector>

#include "accounts.h"
#include "platform.h"
#include "probe.h"
#include "wide_text.h"

namespace {

DWORD ReadSecurity(const std::string& path, bool& hasOwner, bool& hasDacl) {
  PSID owner = nullptr;
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  DWORD error = GetNamedSecurityInfoW(WideText(path).data(), SE_FILE_OBJECT,
                                      OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner, nullptr, &dacl,
                                      nullptr, &descriptor);
  hasOwner = owner != nullptr;
  hasDacl = dacl != nullptr;
  if (descriptor) LocalFree(descriptor);
  return error;
}

}  // namespace

// The taskbar belongs to Explorer, which runs as the user logged on to the
// session: here the user the probes run as.
PROBE(accounts, SessionsUserIsTheTaskbarsAccount) {
  std::string self = ProcessUser();
  CHECK(self.compare(0, 9, "S-1-5-21-") == 0);
  CHECK(FindWindowA("Shell_TrayWnd", nullptr) != nullptr);
  CHECK_EQ(self, SessionUser());
}

PROBE(accounts, AccountsAreNamedAndFoundByName) {
  CHECK_EQ(std::string("BUILTIN\\Administrators"), AccountName("S-1-5-32-544"));
  CHECK_EQ(std::string("NT AUTHORITY\\SYSTEM"), AccountName("S-1-5-18"));
  CHECK_EQ(std::string("NT AUTHORITY\\Authenticated Users"), AccountName("S-1-5-11"));
  CHECK_EQ(std::string("Everyone"), AccountName("S-1-1-0"));
  CHECK_EQ(std::string("Everyone"), ShortAccountName("S-1-1-0"));
  // An account the system does not know keeps its identifier.
  CHECK_EQ(std::string("S-1-5-21-1-2-3-4242"), AccountName("S-1-5-21-1-2-3-4242"));
  CHECK_EQ(std::string("S-1-5-21-1-2-3-4242"), ShortAccountName("S-1-5-21-1-2-3-4242"));

  std::string self = ProcessUser();
  std::string name = AccountName(self);
  CHECK(name.find('\\') != std::string::npos);
  CHECK_EQ(name.substr(name.find('\\') + 1), ShortAccountName(self));
}

PROBE(accounts, FilesHaveAnOwnerAndPermissionsOnADriveThatKeepsThem) {
  bool hasOwner = false, hasDacl = false;
  for (const char* path : {"C:\\", "C:\\Program Files"}) {
    probe::CaseScope scope(path);
    CHECK_EQ(static_cast<DWORD>(ERROR_SUCCESS), ReadSecurity(path, hasOwner, hasDacl));
    CHECK(hasOwner);
    CHECK(hasDacl);
  }
  CHECK_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND),
           ReadSecurity("C:\\Program Files\\R412 no such file.dll", hasOwner, hasDacl));
  CHECK_EQ(static_cast<DWORD>(ERROR_PATH_NOT_FOUND),
           ReadSecurity("C:\\R412 no such folder\\R412_PWM_SDK.dll", hasOwner, hasDacl));

  std::vector<WCHAR> root(MAX_PATH + 1);
  CHECK(
      GetVolumePathNameW(WideText("C:\\R412 no such folder\\R412_PWM_Utility.exe").data(), root.data(), MAX_PATH + 1));
  CHECK_EQ(std::string("C:\\"), Utf8(root.data()));
  CHECK_EQ(static_cast<UINT>(DRIVE_FIXED), GetDriveTypeW(root.data()));
  DWORD flags = 0;
  std::vector<WCHAR> fileSystem(MAX_PATH + 1);
  CHECK(GetVolumeInformationW(root.data(), nullptr, 0, nullptr, nullptr, &flags, fileSystem.data(), MAX_PATH + 1));
  CHECK((flags & FILE_PERSISTENT_ACLS) != 0);
  CHECK_EQ(std::string("NTFS"), Utf8(fileSystem.data()));
}
