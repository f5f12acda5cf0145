// The records of files, folders and drives.
#pragma once

#include <map>
#include <string>

#include "desktop.h"
#include "security.h"
#include "winsim/files.h"

namespace winsim {

struct FileRecord {
  bool folder = false;
  security::Descriptor descriptor;  // empty (no owner, no DACL) on a drive that keeps no permissions
};

struct FileSystem {
  FileSystem();
  std::map<std::string, files::Drive> drives;  // by upper-case root
  std::map<std::string, FileRecord> entries;   // by upper-case full path, without a trailing backslash but a root's
};

}  // namespace winsim
