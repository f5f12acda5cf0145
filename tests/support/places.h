// Places a program can be in, with the owner and permissions real Windows 10
// and 11 give their files and folders (as icacls shows them), for winsim's
// file system: the table of places, and the places the property suite
// draws from.
#pragma once

#include <string>
#include <vector>

#include "winsim/files.h"

namespace testing_support {

// The desktop's user, who made the folders that are theirs.
constexpr char kAlice[] = "S-1-5-21-2177319407-3581561834-2146710553-1001";

struct PlaceEntry {
  std::string path;
  bool folder;
  std::string sddl;
  bool boardLibrary = false;  // the file holds the board's library, with both its functions
};

struct Place {
  const char* name;
  std::string program;              // the program's full path
  std::vector<PlaceEntry> entries;  // the folders and files C: does not have yet, from the top
  std::vector<winsim::files::Drive> drives;
};

// Under C:\Program Files, made by an elevated installer: safe.
Place ProgramFilesPlace(const std::string& folderName = "R412 PWM Control");
// C:\R412, a folder the user made under C:\: every signed-in user may change it.
Place DriveRootFolderPlace();
// The user's Downloads: the user's own programs may change it.
Place DownloadsPlace();
// C:\Tools\R412: an administrator protected the folder, but C:\Tools is the
// user's, who may rename it.
Place RenamableParentPlace();
// A USB stick (FAT32): no permissions.
Place FatPlace();
// A network drive.
Place NetworkPlace();

// Puts the place's drives, folders and files (the program and the library
// beside it, which loads) into winsim's file system.
void Put(const Place& place);

}  // namespace testing_support
