// The Task Scheduler as the program uses it: folders of tasks by path ("\",
// "\R412 PWM Control"), tasks by name, each registered from an XML definition
// and reported as the scheduler reads it. On Windows this is the Task
// Scheduler's COM service (windows/task_scheduler_com.cpp); on the host,
// winsim's task scheduler (host/task_scheduler_winsim.cpp). Texts are UTF-8;
// a failure comes back as the scheduler's HRESULT.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// What the scheduler reports of a registered task.
struct ScheduledTask {
  std::string name;
  // The program its first action starts, as the definition gives it (maybe
  // quoted); empty when the system reports none.
  std::string command;
  // The account it runs as (the principal's user): a security identifier
  // ("S-1-5-21-...") or an account name, as the system reports it; empty
  // when it reports none.
  std::string user;
  bool enabled = false;
};

// S_OK with the task; HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) when the
// folder has no such task, HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND) when there
// is no such folder; another error when the scheduler cannot be asked.
HRESULT FindScheduledTask(const std::string& folder, const std::string& name, ScheduledTask& task);
// Every task of the folder (hidden ones too).
HRESULT ListScheduledTasks(const std::string& folder, std::vector<ScheduledTask>& tasks);
// Makes the task, or replaces the one of that name, from the definition; a
// folder that is missing is made first. The task runs as the definition's
// principal, with that user's interactive token.
HRESULT RegisterScheduledTask(const std::string& folder, const std::string& name, const std::string& xml);
HRESULT DeleteScheduledTask(const std::string& folder, const std::string& name);
// Removes an empty folder; HRESULT_FROM_WIN32(ERROR_DIR_NOT_EMPTY) while it
// holds tasks, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) when it is missing.
HRESULT DeleteTaskFolder(const std::string& folder);

// The running program's full path.
std::string RunningProgramPath();
