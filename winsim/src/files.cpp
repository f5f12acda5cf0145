// Files, folders and drives: their owner and permissions by path, and what a
// drive keeps.
#include "files.h"

#include <aclapi.h>
#include <fileapi.h>

#include <cstring>
#include <vector>

#include "code_pages.h"
#include "processes.h"
#include "security.h"
#include "system.h"
#include "text.h"

namespace winsim {

namespace {

// What each generic right means for a file. FILE_GENERIC_READ includes READ_CONTROL, the right
// GetNamedSecurityInfoW checks for.
const GENERIC_MAPPING kFileMapping = {FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE, FILE_ALL_ACCESS};

// The folder a path is in ("C:\" for "C:\a"); empty for a root.
std::string KeyAbove(const std::string& key) {
  size_t slash = key.find_last_of('\\');
  if (slash == std::string::npos || slash + 1 == key.size()) return {};
  // A slash at index 2 belongs to the drive's root and is kept: "C:\A" gives "C:\", while
  // "C:\A\B", with its last slash at 4, gives "C:\A".
  return key.substr(0, slash <= 2 ? 3 : slash);
}

// Replaces the whole record at the path, so library contents placed there earlier are dropped.
// Empty SDDL means an empty descriptor; text that does not parse is fatal.
void Set(const std::string& path, bool folder, const std::string& sddl) {
  std::optional<security::Descriptor> descriptor = sddl.empty() ? security::Descriptor{} : security::ParseSddl(sddl);
  if (!descriptor) Fatal("files: not a security descriptor: " + sddl);
  TheFileSystem().entries[FileKey(path)] = FileRecord{folder, *descriptor, std::nullopt};
}

// The root of the drive a path is on: a drive's that it begins with, else
// its own ("X:\", "\\server\share\").
std::string RootOf(const std::string& path) {
  std::string upper = Upper(path);
  std::string best;
  for (const auto& drive : TheFileSystem().drives) {
    // The longest matching root wins: with "C:\" and "C:\MOUNT\" both set, "c:\mount\x" is on the
    // second, whatever the map's order.
    if (upper.compare(0, drive.first.size(), drive.first) == 0 && drive.first.size() > best.size()) {
      best = drive.second.root;
    }
  }
  if (!best.empty()) return best;
  // Reached by drives that are not recorded, and by a bare "C:", which is too short to match the
  // key "C:\".
  if (path.size() >= 2 && path[1] == ':') return path.substr(0, 2) + "\\";
  if (path.compare(0, 2, "\\\\") == 0) {
    // In "\\server\share\x" the search from 2 finds the slash at 8, and the next one, at 14, ends
    // the share. Without a further slash, substr keeps the whole path.
    size_t share = path.find('\\', path.find('\\', 2) + 1);
    return path.substr(0, share) + "\\";
  }
  return {};
}

// Apart from case, the text must equal a recorded root; a path inside the drive finds nothing.
const files::Drive* DriveAt(const std::string& root) {
  auto found = TheFileSystem().drives.find(Upper(root));
  return found == TheFileSystem().drives.end() ? nullptr : &found->second;
}

// Copies the text with its zero into a W function's buffer.
BOOL HandOut(const std::string& text, LPWSTR buffer, DWORD size) {
  std::u16string wide = Utf16FromUtf8(text);
  // The size counts UTF-16 units with the zero, so "C:\" needs 4. On failure nothing is written to
  // the buffer.
  if (!buffer || wide.size() + 1 > size) {
    TheSystem().lastError = ERROR_INSUFFICIENT_BUFFER;
    return FALSE;
  }
  std::memcpy(buffer, wide.c_str(), (wide.size() + 1) * sizeof(char16_t));
  return TRUE;
}

}  // namespace

// "C:\A\B" for "c:\a\b\"; a drive's root keeps its backslash.
std::string FileKey(const std::string& path) {
  std::string key = Upper(path);
  while (key.size() > 3 && key.back() == '\\') key.pop_back();
  return key;
}

// Every file system starts with drive C: and these two folders. The keys are written straight into
// the map, so they must already have the form FileKey gives.
FileSystem::FileSystem() {
  drives[Upper("C:\\")] = files::Drive{};
  entries["C:\\"] = FileRecord{true, *security::ParseSddl(files::kDriveRootSddl), std::nullopt};
  entries["C:\\PROGRAM FILES"] = FileRecord{true, *security::ParseSddl(files::kProgramFilesSddl), std::nullopt};
}

namespace files {

// Setting a drive again under the same root replaces its record and leaves the entries on it
// alone.
void SetDrive(const Drive& drive) { TheFileSystem().drives[Upper(drive.root)] = drive; }
void SetFolder(const std::string& path, const std::string& sddl) { Set(path, true, sddl); }
void SetFile(const std::string& path, const std::string& sddl) { Set(path, false, sddl); }

void Remove(const std::string& path) {
  std::string key = FileKey(path);
  auto& entries = TheFileSystem().entries;
  for (auto it = entries.begin(); it != entries.end();) {
    // The added backslash limits the match to whole path components: removing "C:\A" also takes
    // "C:\A\B" but leaves "C:\AB".
    bool inside = it->first == key || it->first.compare(0, key.size() + 1, key + "\\") == 0;
    it = inside ? entries.erase(it) : std::next(it);
  }
}

}  // namespace files

}  // namespace winsim

using namespace winsim;

extern "C" {

// Looks the path up, checks access, then builds a new descriptor with only the requested parts.
// The owner, group and DACL pointers handed out point into that one descriptor, so they are valid
// only as long as it is. Errors are the return value, and no output is written before the last of
// these checks has passed.
DWORD WINAPI GetNamedSecurityInfoW(LPCWSTR pObjectName, SE_OBJECT_TYPE ObjectType, SECURITY_INFORMATION SecurityInfo,
                                   PSID* ppsidOwner, PSID* ppsidGroup, PACL* ppDacl, PACL* ppSacl,
                                   PSECURITY_DESCRIPTOR* ppSecurityDescriptor) {
  if (ObjectType != SE_FILE_OBJECT) Fatal("GetNamedSecurityInfoW: only files and folders are simulated");
  if (!pObjectName || !ppSecurityDescriptor) return ERROR_INVALID_PARAMETER;
  const std::string key = FileKey(Utf8FromUtf16(reinterpret_cast<const char16_t*>(pObjectName)));
  const auto& entries = TheFileSystem().entries;
  auto found = entries.find(key);
  if (found == entries.end()) {
    auto above = entries.find(KeyAbove(key));
    // With only the initial folders, "C:\NEW.TXT" is a missing file because "C:\" is recorded, but
    // "C:\NO\NEW.TXT" is a missing path because "C:\NO" is not.
    return above != entries.end() && above->second.folder ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
  }
  const security::Descriptor& whole = found->second.descriptor;
  if (!security::AccessAllowed(whole, TheProcesses().current, READ_CONTROL, kFileMapping)) return ERROR_ACCESS_DENIED;

  // The parts asked for.
  security::Descriptor asked;
  // The flags are copied whole, even when the parts they describe were not asked for.
  asked.flags = whole.flags;
  if (SecurityInfo & OWNER_SECURITY_INFORMATION) asked.owner = whole.owner;
  if (SecurityInfo & GROUP_SECURITY_INFORMATION) asked.group = whole.group;
  if (SecurityInfo & DACL_SECURITY_INFORMATION) {
    asked.daclPresent = whole.daclPresent;
    asked.dacl = whole.dacl;
  }
  std::vector<BYTE> bytes = security::SelfRelative(asked);
  PSECURITY_DESCRIPTOR descriptor = security::LocalCopy(bytes.data(), bytes.size());
  BOOL present = FALSE, defaulted = FALSE;
  if (ppsidOwner) GetSecurityDescriptorOwner(descriptor, ppsidOwner, &defaulted);
  if (ppsidGroup) GetSecurityDescriptorGroup(descriptor, ppsidGroup, &defaulted);
  // GetSecurityDescriptorDacl leaves the pointer untouched when there is no DACL, so it is cleared
  // here; otherwise the caller would keep a stale value.
  if (ppDacl && (!GetSecurityDescriptorDacl(descriptor, &present, ppDacl, &defaulted) || !present)) *ppDacl = nullptr;
  if (ppSacl) *ppSacl = nullptr;
  *ppSecurityDescriptor = descriptor;
  return ERROR_SUCCESS;
}

// Works on the text and the recorded drives alone, so the file need not exist. A relative name
// such as "notes.txt" has no root and fails.
BOOL WINAPI GetVolumePathNameW(LPCWSTR lpszFileName, LPWSTR lpszVolumePathName, DWORD cchBufferLength) {
  std::string root = RootOf(Utf8FromUtf16(reinterpret_cast<const char16_t*>(lpszFileName)));
  if (root.empty()) {
    TheSystem().lastError = ERROR_INVALID_NAME;
    return FALSE;
  }
  return HandOut(root, lpszVolumePathName, cchBufferLength);
}

UINT WINAPI GetDriveTypeW(LPCWSTR lpRootPathName) {
  const files::Drive* drive = DriveAt(Utf8FromUtf16(reinterpret_cast<const char16_t*>(lpRootPathName)));
  return drive ? drive->type : DRIVE_NO_ROOT_DIR;
}

// Each output is optional and they are filled in order, so a file system name buffer that is too
// small fails the call after the earlier outputs have been written.
BOOL WINAPI GetVolumeInformationW(LPCWSTR lpRootPathName, LPWSTR lpVolumeNameBuffer, DWORD nVolumeNameSize,
                                  LPDWORD lpVolumeSerialNumber, LPDWORD lpMaximumComponentLength,
                                  LPDWORD lpFileSystemFlags, LPWSTR lpFileSystemNameBuffer, DWORD nFileSystemNameSize) {
  const files::Drive* drive = DriveAt(Utf8FromUtf16(reinterpret_cast<const char16_t*>(lpRootPathName)));
  if (!drive) {
    TheSystem().lastError = ERROR_PATH_NOT_FOUND;
    return FALSE;
  }
  // The label is empty on every drive, yet its zero still needs room for one character.
  if (lpVolumeNameBuffer && !HandOut("", lpVolumeNameBuffer, nVolumeNameSize)) return FALSE;
  if (lpVolumeSerialNumber) *lpVolumeSerialNumber = 0x4A12C3D4;
  if (lpMaximumComponentLength) *lpMaximumComponentLength = 255;
  if (lpFileSystemFlags) {
    *lpFileSystemFlags = FILE_CASE_PRESERVED_NAMES | FILE_UNICODE_ON_DISK;
    // This flag tells a caller whether the drive keeps permissions; the other two are the same for
    // every drive.
    if (drive->keepsPermissions) *lpFileSystemFlags |= FILE_PERSISTENT_ACLS;
  }
  if (lpFileSystemNameBuffer && !HandOut(drive->fileSystem, lpFileSystemNameBuffer, nFileSystemNameSize)) return FALSE;
  return TRUE;
}

}  // extern "C"
