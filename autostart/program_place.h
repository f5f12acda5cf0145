// Whether a program sits in a place that only administrators can change: the
// place a logon task may start it from with administrator rights and without
// a prompt. Anyone else who could change the program, the board's library
// beside it or their folder, or delete or rename a folder above, could make
// that task start a program of their own.
//
// Trusted are Administrators (S-1-5-32-544), SYSTEM (S-1-5-18) and
// TrustedInstaller. For the program file, R412_PWM_SDK.dll beside it and
// their folder, no one else may write, delete, or change the owner or the
// permissions; the owner, who may always change the permissions, must be
// trusted too. For every folder above, up to the drive's root, no one else
// may delete or rename it (DELETE on it, FILE_DELETE_CHILD on the folder
// above), nor change its owner or permissions, and its owner must be trusted.
// Deny entries are not counted (leaving them out can only make the check
// stricter); entries that only pass to what is made inside do not apply to
// the object itself; a missing permission list and a drive that keeps no
// permissions (FAT) let everyone do anything; a network drive's permissions
// are decided on another computer.
#pragma once

#include <windows.h>

#include <string>

enum class PlaceIssue {
  None,
  Changeable,     // `path` can be changed by `account`
  Owned,          // `path` belongs to `account`
  Removable,      // `path`, a folder above, can be deleted or renamed by `account`
  NoPermissions,  // `path`, a drive's root, keeps no permissions (`detail`: its file system)
  Network,        // `path` is on a network drive
  Missing,        // `path` does not exist
  Unreadable,     // the permissions of `path` could not be read (`detail`: the error)
  NotAFullPath,   // `path` is not a full path
};

struct PlaceProblem {
  PlaceIssue issue = PlaceIssue::None;
  std::string path;
  std::string account;  // the security identifier of whoever may do it
  std::string detail;
};

// None when `program` (a full path, maybe quoted) is safe; else the first
// problem found: the drive, then the program, the library and their folder,
// then each folder above from the nearest up.
PlaceProblem CheckProgramPlace(const std::string& program);
