// The Task Scheduler as winsim keeps it: folders of tasks, each task with its
// XML definition, the user it runs as and whether it is enabled, and a
// service that may be stopped or refuse changes. It answers as the real
// scheduler does: it reads a definition when it is registered and reports
// the program of its first Exec action, the principal's user (the
// registering user when the definition names none) and the enabled state.
// Folders are paths from the root, "\" or "\R412 PWM Control"; folder and
// task names do not depend on case. The program reaches the scheduler
// through a small interface of its own, whose host side calls the functions
// below; each call is journalled (Kind::Task) with the task's path (or the
// folder's) and its HRESULT in hex. The results are those seen under Wine.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "winsim/environment.h"

namespace winsim::tasks {

constexpr char kRoot[] = "\\";

// What the scheduler reports of a registered task.
struct RegisteredTask {
  std::string name;     // as registered
  std::string command;  // the first Exec action's program; empty when there is none
  std::string user;     // the account it runs as, as the definition or the registering process named it
  bool enabled = true;
};

// S_OK; HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) when the folder has no such
// task, HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND) when there is no folder.
HRESULT GetTask(const std::string& folder, const std::string& name, RegisteredTask& task);
// Every task of the folder, in the order of their names.
HRESULT GetTasks(const std::string& folder, std::vector<RegisteredTask>& tasks);
// Makes the task, or replaces the one of that name; a missing folder is made.
// A folder cannot be made where its folder holds a task of its name
// (HRESULT_FROM_WIN32(ERROR_INVALID_NAME)), nor a task of a folder's name
// (E_ACCESSDENIED).
HRESULT RegisterTask(const std::string& folder, const std::string& name, const std::string& xml);
HRESULT DeleteTask(const std::string& folder, const std::string& name);
// An empty folder goes; one with tasks stays (HRESULT_FROM_WIN32
// (ERROR_DIR_NOT_EMPTY)); the root is not removed (E_ACCESSDENIED).
HRESULT DeleteFolder(const std::string& folder);

// Knobs: the service stops (every call fails as when it was never started)
// or runs again; changes (register, delete) are refused to this user.
void SetServiceRunning(bool running);
void DenyChanges(bool denied);

// The scheduler behind the program's back, as the Task Scheduler's window or
// another user's program sees it: nothing is journalled and no knob counts.
struct StoredTask {
  std::string folder;  // the folder's path as made
  std::string name;
  std::string xml;
  std::string command;  // as reported
  std::string user;     // as reported
  bool enabled = true;
};
// The definition of the task, none when there is no such task.
std::optional<std::string> StoredDefinition(const std::string& folder, const std::string& name);
// Every task of every folder, by folder and name.
std::vector<StoredTask> AllTasks();
bool FolderExists(const std::string& folder);
// The task holds `xml` from now on, registered by `user` (who counts when the
// definition names no principal); none deletes it.
void ReplaceTask(const std::string& folder, const std::string& name, const std::optional<std::string>& xml,
                 const std::string& user = kDesktopUser);
// As the Task Scheduler's window enables or disables a task.
void SetTaskEnabled(const std::string& folder, const std::string& name, bool enabled);

}  // namespace winsim::tasks
