#include "places.h"

namespace testing_support {

namespace {

const std::string kTi = winsim::files::kTrustedInstaller;
const std::string kUser = kAlice;

// What an installer running elevated makes under C:\Program Files: owned by
// Administrators, the permissions of C:\Program Files inherited.
const std::string kInstalledFolder =
    "O:BAD:AI(A;ID;FA;;;" + kTi + ")(A;CIIOID;GA;;;" + kTi +
    ")(A;ID;FA;;;SY)(A;OICIIOID;GA;;;SY)(A;ID;FA;;;BA)(A;OICIIOID;GA;;;BA)(A;ID;0x1200a9;;;BU)"
    "(A;OICIIOID;GXGR;;;BU)(A;OICIIOID;GA;;;CO)(A;ID;0x1200a9;;;AC)(A;OICIIOID;GXGR;;;AC)"
    "(A;ID;0x1200a9;;;S-1-15-2-2)(A;OICIIOID;GXGR;;;S-1-15-2-2)";
const std::string kInstalledFile =
    "O:BAD:AI(A;ID;FA;;;SY)(A;ID;FA;;;BA)(A;ID;0x1200a9;;;BU)(A;ID;0x1200a9;;;AC)(A;ID;0x1200a9;;;S-1-15-2-2)";

// What the user makes under C:\: theirs, and every signed-in user may
// change it (the root's entry for Authenticated Users passes on "modify").
const std::string kUsersFolderUnderRoot = "O:" + kUser +
                                          "D:AI(A;OICIID;FA;;;BA)(A;OICIID;FA;;;SY)(A;OICIID;0x1200a9;;;BU)"
                                          "(A;ID;0x1301bf;;;AU)(A;OICIIOID;SDGXGWGR;;;AU)";
const std::string kUsersFileUnderRoot =
    "O:" + kUser + "D:AI(A;ID;FA;;;BA)(A;ID;FA;;;SY)(A;ID;0x1200a9;;;BU)(A;ID;0x1301bf;;;AU)";

// The user's profile and what is in it: SYSTEM, Administrators and the user.
const std::string kUsersFolder =
    "O:SYD:PAI(A;OICIIO;GA;;;SY)(A;;FA;;;SY)(A;OICIIO;GA;;;BA)(A;;FA;;;BA)(A;;0x1200a9;;;BU)(A;OICIIO;GXGR;;;BU)"
    "(A;;0x1200a9;;;WD)(A;OICIIO;GXGR;;;WD)";
const std::string kProfile = "O:" + kUser + "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;" + kUser + ")";
const std::string kInProfileFolder =
    "O:" + kUser + "D:AI(A;OICIID;FA;;;SY)(A;OICIID;FA;;;BA)(A;OICIID;FA;;;" + kUser + ")";
const std::string kInProfileFile = "O:" + kUser + "D:AI(A;ID;FA;;;SY)(A;ID;FA;;;BA)(A;ID;FA;;;" + kUser + ")";

// A folder an administrator made with permissions of its own (protected).
const std::string kProtectedFolder = "O:BAD:PAI(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)";
const std::string kInProtectedFile = "O:BAD:AI(A;ID;FA;;;SY)(A;ID;FA;;;BA)(A;ID;0x1200a9;;;BU)";

// The program and the library in `folder`, each with `fileSddl`.
std::vector<PlaceEntry> ProgramFiles(const std::string& folder, const std::string& fileSddl) {
  return {{folder + "\\R412_PWM_Utility.exe", false, fileSddl}, {folder + "\\R412_PWM_SDK.dll", false, fileSddl}};
}

Place Made(const char* name, const std::string& folder, std::vector<PlaceEntry> folders, const std::string& fileSddl,
           std::vector<winsim::files::Drive> drives = {}) {
  for (PlaceEntry& file : ProgramFiles(folder, fileSddl)) folders.push_back(file);
  return {name, folder + "\\R412_PWM_Utility.exe", folders, drives};
}

}  // namespace

Place ProgramFilesPlace(const std::string& folderName) {
  const std::string folder = "C:\\Program Files\\" + folderName;
  return Made("under Program Files", folder, {{folder, true, kInstalledFolder}}, kInstalledFile);
}

Place DriveRootFolderPlace() {
  return Made("C:\\R412, made by the user", "C:\\R412", {{"C:\\R412", true, kUsersFolderUnderRoot}},
              kUsersFileUnderRoot);
}

Place DownloadsPlace() {
  const std::string downloads = "C:\\Users\\alice\\Downloads";
  return Made("the user's Downloads", downloads + "\\R412",
              {{"C:\\Users", true, kUsersFolder},
               {"C:\\Users\\alice", true, kProfile},
               {downloads, true, kInProfileFolder},
               {downloads + "\\R412", true, kInProfileFolder}},
              kInProfileFile);
}

Place RenamableParentPlace() {
  return Made("C:\\Tools\\R412, protected, in the user's C:\\Tools", "C:\\Tools\\R412",
              {{"C:\\Tools", true, kUsersFolderUnderRoot}, {"C:\\Tools\\R412", true, kProtectedFolder}},
              kInProtectedFile);
}

Place FatPlace() {
  return Made("a USB stick (FAT32)", "E:\\R412", {{"E:\\", true, ""}, {"E:\\R412", true, ""}}, "",
              {{"E:\\", "FAT32", false, DRIVE_REMOVABLE}});
}

Place NetworkPlace() {
  return Made("a network drive", "N:\\R412", {{"N:\\", true, kProtectedFolder}, {"N:\\R412", true, kProtectedFolder}},
              kInProtectedFile, {{"N:\\", "NTFS", true, DRIVE_REMOTE}});
}

void Put(const Place& place) {
  for (const winsim::files::Drive& drive : place.drives) winsim::files::SetDrive(drive);
  for (const PlaceEntry& entry : place.entries) {
    if (entry.folder) {
      winsim::files::SetFolder(entry.path, entry.sddl);
    } else {
      winsim::files::SetFile(entry.path, entry.sddl);
    }
  }
}

}  // namespace testing_support
