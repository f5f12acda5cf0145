// The records of files, folders and drives.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "desktop.h"
#include "security.h"
#include "winsim/files.h"

namespace winsim {

// What a DLL file holds, as far as the loader sees it.
struct LibraryImage {
  std::vector<std::string> exports;
  DWORD loadError = ERROR_SUCCESS;  // the loader's error for it, or ERROR_SUCCESS
};

struct FileRecord {
  bool folder = false;
  security::Descriptor descriptor;      // empty (no owner, no DACL) on a drive that keeps no permissions
  std::optional<LibraryImage> library;  // a DLL's contents; none for any other file
};

struct FileSystem {
  FileSystem();
  std::map<std::string, files::Drive> drives;  // by upper-case root
  std::map<std::string, FileRecord> entries;   // by upper-case full path, without a trailing backslash but a root's
};

// The key of a path in `entries`.
std::string FileKey(const std::string& path);

}  // namespace winsim
