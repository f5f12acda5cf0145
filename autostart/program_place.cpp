#include "program_place.h"

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <cctype>
#include <optional>
#include <vector>

#include "accounts.h"
#include "logon_task.h"
#include "wide_text.h"

namespace {

constexpr char kLibraryName[] = "R412_PWM_SDK.dll";

// Administrators, SYSTEM and TrustedInstaller.
constexpr const char* kTrusted[] = {"S-1-5-32-544", "S-1-5-18",
                                    "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464"};
constexpr char kEveryone[] = "S-1-1-0";

// What no one else may do to the program, the library or their folder:
// write (for a folder: add files and folders), change attributes, delete
// it or what it holds, change its permissions or owner.
constexpr DWORD kChangeRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA | FILE_WRITE_ATTRIBUTES |
                                FILE_DELETE_CHILD | DELETE | WRITE_DAC | WRITE_OWNER;
// What no one else may do to a folder above: delete or rename it or what it
// holds, or give themselves that right.
constexpr DWORD kRemoveRights = DELETE | FILE_DELETE_CHILD | WRITE_DAC | WRITE_OWNER;

struct GenericRight {
  DWORD generic;
  DWORD specific;
};
constexpr GenericRight kFileGenericRights[] = {{GENERIC_READ, FILE_GENERIC_READ},
                                               {GENERIC_WRITE, FILE_GENERIC_WRITE},
                                               {GENERIC_EXECUTE, FILE_GENERIC_EXECUTE},
                                               {GENERIC_ALL, FILE_ALL_ACCESS}};

// Generic rights as the file system grants them.
DWORD FileRights(DWORD mask) {
  for (const GenericRight& right : kFileGenericRights) {
    if (mask & right.generic) mask = (mask & ~right.generic) | right.specific;
  }
  return mask;
}

bool Trusted(const std::string& sid) {
  for (const char* trusted : kTrusted) {
    if (sid == trusted) return true;
  }
  return false;
}

bool IsDenial(BYTE type) {
  return type == ACCESS_DENIED_ACE_TYPE || type == ACCESS_DENIED_OBJECT_ACE_TYPE ||
         type == ACCESS_DENIED_CALLBACK_ACE_TYPE || type == ACCESS_DENIED_CALLBACK_OBJECT_ACE_TYPE;
}

// The first account other than the trusted ones that the permissions let
// do any of `rights`: "" for an entry of a kind this check does not read,
// which counts as anyone's.
std::optional<std::string> UntrustedHolder(PACL dacl, DWORD rights) {
  if (!dacl) return std::string(kEveryone);
  for (DWORD index = 0; index < dacl->AceCount; ++index) {
    LPVOID ace = nullptr;
    if (!GetAce(dacl, index, &ace)) return std::string();
    const ACE_HEADER* header = static_cast<const ACE_HEADER*>(ace);
    if ((header->AceFlags & INHERIT_ONLY_ACE) || IsDenial(header->AceType)) continue;
    // Every kind of entry that grants keeps its mask right after the header.
    const ACCESS_ALLOWED_ACE* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(ace);
    if (!(FileRights(allowed->Mask) & rights)) continue;
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) return std::string();
    std::string holder = SidText(const_cast<DWORD*>(&allowed->SidStart));
    if (!Trusted(holder)) return holder;
  }
  return std::nullopt;
}

// The object's owner and permissions against `rights`; `issue` names what
// another account may do.
PlaceProblem CheckObject(const std::string& path, DWORD rights, PlaceIssue issue, bool mayBeMissing) {
  PSID owner = nullptr;
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  DWORD error = GetNamedSecurityInfoW(WideText(path).data(), SE_FILE_OBJECT,
                                      OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner, nullptr, &dacl,
                                      nullptr, &descriptor);
  PlaceProblem problem{PlaceIssue::None, path, {}, {}};
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
    if (!mayBeMissing) problem.issue = PlaceIssue::Missing;
  } else if (error != ERROR_SUCCESS) {
    problem.issue = PlaceIssue::Unreadable;
    problem.detail = ErrorNumber(HRESULT_FROM_WIN32(error));
  } else if (std::optional<std::string> holder = UntrustedHolder(dacl, rights)) {
    problem.issue = issue;
    problem.account = *holder;
  } else if (std::string ownerSid = SidText(owner); !Trusted(ownerSid)) {
    problem.issue = PlaceIssue::Owned;
    problem.account = ownerSid;
  }
  LocalFree(descriptor);
  return problem;
}

// The drive the program is on: one that keeps permissions, on this computer.
PlaceProblem CheckDrive(const std::string& path) {
  WCHAR root[MAX_PATH + 1];
  WCHAR fileSystem[MAX_PATH + 1];
  DWORD flags = 0;
  PlaceProblem problem{PlaceIssue::None, path, {}, {}};
  if (!GetVolumePathNameW(WideText(path).data(), root, MAX_PATH + 1)) {
    problem.issue = PlaceIssue::Unreadable;
  } else if (problem.path = Utf8(root); GetDriveTypeW(root) == DRIVE_REMOTE) {
    problem.issue = PlaceIssue::Network;
  } else if (!GetVolumeInformationW(root, nullptr, 0, nullptr, nullptr, &flags, fileSystem, MAX_PATH + 1)) {
    problem.issue = PlaceIssue::Unreadable;
  } else if (!(flags & FILE_PERSISTENT_ACLS)) {
    problem.issue = PlaceIssue::NoPermissions;
    problem.detail = Utf8(fileSystem);
  }
  if (problem.issue == PlaceIssue::Unreadable) problem.detail = ErrorNumber(HRESULT_FROM_WIN32(GetLastError()));
  return problem;
}

// "C:\a\b" from "C:\a\b\c"; "C:\" from "C:\a"; empty from "C:\".
std::string FolderAbove(const std::string& path) {
  if (path.size() <= 3) return {};
  size_t slash = path.find_last_of('\\');
  return path.substr(0, slash <= 2 ? 3 : slash);
}

// A plain full path on a drive: "C:\\...", each part a name (no "." or "..").
bool PlainDrivePath(const std::string& path) {
  if (path.size() < 4 || !isalpha(static_cast<unsigned char>(path[0])) || path[1] != ':' || path[2] != '\\' ||
      path.back() == '\\' || path.find_first_of("/") != std::string::npos) {
    return false;
  }
  const std::string parts = path.substr(2) + "\\";
  return parts.find("\\\\") == std::string::npos && parts.find("\\.\\") == std::string::npos &&
         parts.find("\\..\\") == std::string::npos;
}

}  // namespace

PlaceProblem CheckProgramPlace(const std::string& program) {
  std::string path = program;
  if (path.compare(0, 8, "\\\\?\\UNC\\") == 0) path = "\\" + path.substr(7);
  if (path.compare(0, 4, "\\\\?\\") == 0) path = path.substr(4);
  if (path.compare(0, 2, "\\\\") == 0) return {PlaceIssue::Network, path, {}, {}};
  if (!PlainDrivePath(path)) return {PlaceIssue::NotAFullPath, program, {}, {}};
  PlaceProblem problem = CheckDrive(path);

  // The program, the library beside it, their folder, then each folder
  // above. A library that is not there cannot be replaced: only who may add
  // files to the folder could put one there, and the folder is checked next.
  const std::string folder = FolderAbove(path);
  std::string object = path;
  DWORD rights = kChangeRights;
  PlaceIssue issue = PlaceIssue::Changeable;
  for (int step = 0; problem.issue == PlaceIssue::None && !object.empty(); ++step) {
    problem = CheckObject(object, rights, issue, step == 1);
    if (step == 0) {
      object = folder + (folder.size() == 3 ? "" : "\\") + kLibraryName;
    } else if (step == 1) {
      object = folder;
    } else {
      object = FolderAbove(object);
      rights = kRemoveRights;
      issue = PlaceIssue::Removable;
    }
  }
  return problem.issue == PlaceIssue::None ? PlaceProblem{} : problem;
}
