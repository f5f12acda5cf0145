// Files, folders and drives as the place check of the logon task sees them:
// each file and folder by its full path (case does not count) with the
// owner and permissions a test gives it, each drive with its file system.
// Nothing else of a file is simulated: no contents, no handles.
//
// A fresh desktop has the drive C: (NTFS, fixed) with C:\ and
// C:\Program Files as a fresh Windows 10 or 11 has them (kDriveRootSddl,
// kProgramFilesSddl). The program's own files are what a test puts there.
#pragma once

#include <string>

#include <windows.h>

namespace winsim::files {

// TrustedInstaller, which owns the system's files.
constexpr char kTrustedInstaller[] = "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";

// C:\ as icacls shows it: Administrators and SYSTEM full control, Users
// read and execute, and Authenticated Users may add folders to it and
// change what they make there; owned by TrustedInstaller.
constexpr char kDriveRootSddl[] =
    "O:S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464"
    "D:PAI(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)(A;OICIIO;SDGXGWGR;;;AU)(A;;0x4;;;AU)";
// C:\Program Files: TrustedInstaller full control, SYSTEM and Administrators
// modify, Users and the application packages read and execute, and full
// control for what each makes there; owned by TrustedInstaller.
constexpr char kProgramFilesSddl[] =
    "O:S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464"
    "D:PAI(A;;FA;;;S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464)"
    "(A;CIIO;GA;;;S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464)"
    "(A;;0x1301bf;;;SY)(A;OICIIO;GA;;;SY)(A;;0x1301bf;;;BA)(A;OICIIO;GA;;;BA)(A;;0x1200a9;;;BU)(A;OICIIO;GXGR;;;BU)"
    "(A;OICIIO;GA;;;CO)(A;;0x1200a9;;;AC)(A;OICIIO;GXGR;;;AC)(A;;0x1200a9;;;S-1-15-2-2)"
    "(A;OICIIO;GXGR;;;S-1-15-2-2)";

struct Drive {
  std::string root = "C:\\";
  std::string fileSystem = "NTFS";
  bool keepsPermissions = true;  // FILE_PERSISTENT_ACLS; FAT and exFAT keep none
  UINT type = DRIVE_FIXED;       // DRIVE_REMOTE for a network drive
};
// The drive is there from now on, replacing one of that root.
void SetDrive(const Drive& drive);

// The folder or file is there from now on with the security descriptor
// (SDDL; empty for one without owner and permissions, as on a drive that
// keeps none), replacing what was at that path. The folders above are not
// made: a test makes each.
void SetFolder(const std::string& path, const std::string& sddl);
void SetFile(const std::string& path, const std::string& sddl);
// The file or folder is gone, with what it holds.
void Remove(const std::string& path);

}  // namespace winsim::files
