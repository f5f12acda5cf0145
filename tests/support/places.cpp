#include "places.h"

#include "winsim/environment.h"

namespace testing_support {

namespace {

// Texts are made when asked for, since tables in other files hold places
// from the start.
std::string Ti() { return winsim::files::kTrustedInstaller; }
std::string User() { return kAlice; }

// What an installer running elevated makes under C:\Program Files: owned by
// Administrators, the permissions of C:\Program Files inherited.
std::string InstalledFolder() {
  return "O:BAD:AI(A;ID;FA;;;" + Ti() + ")(A;CIIOID;GA;;;" + Ti() +
         ")(A;ID;FA;;;SY)(A;OICIIOID;GA;;;SY)(A;ID;FA;;;BA)(A;OICIIOID;GA;;;BA)(A;ID;0x1200a9;;;BU)"
         "(A;OICIIOID;GXGR;;;BU)(A;OICIIOID;GA;;;CO)(A;ID;0x1200a9;;;AC)(A;OICIIOID;GXGR;;;AC)"
         "(A;ID;0x1200a9;;;S-1-15-2-2)(A;OICIIOID;GXGR;;;S-1-15-2-2)";
}
std::string InstalledFile() {
  return "O:BAD:AI(A;ID;FA;;;SY)(A;ID;FA;;;BA)(A;ID;0x1200a9;;;BU)(A;ID;0x1200a9;;;AC)(A;ID;0x1200a9;;;S-1-15-2-2)";
}

// What the user makes under C:\: theirs, and every signed-in user may
// change it (the root's entry for Authenticated Users passes on "modify").
std::string UsersFolderUnderRoot() {
  return "O:" + User() +
         "D:AI(A;OICIID;FA;;;BA)(A;OICIID;FA;;;SY)(A;OICIID;0x1200a9;;;BU)"
         "(A;ID;0x1301bf;;;AU)(A;OICIIOID;SDGXGWGR;;;AU)";
}
std::string UsersFileUnderRoot() {
  return "O:" + User() + "D:AI(A;ID;FA;;;BA)(A;ID;FA;;;SY)(A;ID;0x1200a9;;;BU)(A;ID;0x1301bf;;;AU)";
}

// The user's profile and what is in it: SYSTEM, Administrators and the user.
std::string UsersFolder() {
  return "O:SYD:PAI(A;OICIIO;GA;;;SY)(A;;FA;;;SY)(A;OICIIO;GA;;;BA)(A;;FA;;;BA)(A;;0x1200a9;;;BU)(A;OICIIO;GXGR;;;BU)"
         "(A;;0x1200a9;;;WD)(A;OICIIO;GXGR;;;WD)";
}
std::string Profile() { return "O:" + User() + "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;" + User() + ")"; }
std::string InProfileFolder() {
  return "O:" + User() + "D:AI(A;OICIID;FA;;;SY)(A;OICIID;FA;;;BA)(A;OICIID;FA;;;" + User() + ")";
}
std::string InProfileFile() { return "O:" + User() + "D:AI(A;ID;FA;;;SY)(A;ID;FA;;;BA)(A;ID;FA;;;" + User() + ")"; }

// A folder an administrator made with permissions of its own (protected).
std::string ProtectedFolder() { return "O:BAD:PAI(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)"; }
std::string InProtectedFile() { return "O:BAD:AI(A;ID;FA;;;SY)(A;ID;FA;;;BA)(A;ID;0x1200a9;;;BU)"; }

// The program and the library in `folder`, each with `fileSddl`.
std::vector<PlaceEntry> ProgramFiles(const std::string& folder, const std::string& fileSddl) {
  return {{folder + "\\R412_PWM_Utility.exe", false, fileSddl}, {folder + "\\R412_PWM_SDK.dll", false, fileSddl, true}};
}

Place Made(const char* name, const std::string& folder, std::vector<PlaceEntry> folders, const std::string& fileSddl,
           std::vector<winsim::files::Drive> drives = {}) {
  for (PlaceEntry& file : ProgramFiles(folder, fileSddl)) folders.push_back(file);
  return {name, folder + "\\R412_PWM_Utility.exe", folders, drives};
}

}  // namespace

Place ProgramFilesPlace(const std::string& folderName) {
  const std::string folder = "C:\\Program Files\\" + folderName;
  return Made("under Program Files", folder, {{folder, true, InstalledFolder()}}, InstalledFile());
}

Place DriveRootFolderPlace() {
  return Made("C:\\R412, made by the user", "C:\\R412", {{"C:\\R412", true, UsersFolderUnderRoot()}},
              UsersFileUnderRoot());
}

Place DownloadsPlace() {
  const std::string downloads = "C:\\Users\\alice\\Downloads";
  return Made("the user's Downloads", downloads + "\\R412",
              {{"C:\\Users", true, UsersFolder()},
               {"C:\\Users\\alice", true, Profile()},
               {downloads, true, InProfileFolder()},
               {downloads + "\\R412", true, InProfileFolder()}},
              InProfileFile());
}

Place RenamableParentPlace() {
  return Made("C:\\Tools\\R412, protected, in the user's C:\\Tools", "C:\\Tools\\R412",
              {{"C:\\Tools", true, UsersFolderUnderRoot()}, {"C:\\Tools\\R412", true, ProtectedFolder()}},
              InProtectedFile());
}

Place FatPlace() {
  return Made("a USB stick (FAT32)", "E:\\R412", {{"E:\\", true, ""}, {"E:\\R412", true, ""}}, "",
              {{"E:\\", "FAT32", false, DRIVE_REMOVABLE}});
}

Place NetworkPlace() {
  return Made("a network drive", "N:\\R412", {{"N:\\", true, ProtectedFolder()}, {"N:\\R412", true, ProtectedFolder()}},
              InProtectedFile(), {{"N:\\", "NTFS", true, DRIVE_REMOTE}});
}

void Put(const Place& place) {
  for (const winsim::files::Drive& drive : place.drives) winsim::files::SetDrive(drive);
  for (const PlaceEntry& entry : place.entries) {
    if (entry.folder) {
      winsim::files::SetFolder(entry.path, entry.sddl);
    } else {
      winsim::files::SetFile(entry.path, entry.sddl);
    }
    if (entry.boardLibrary) winsim::PlaceLibrary(entry.path, {"ZETPWMInit", "ZETPWM"});
  }
}

}  // namespace testing_support
