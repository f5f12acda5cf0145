// The Task Scheduler as the program uses it: tasks of the root folder, by
// name, each with its XML definition. On Windows this is the Task Scheduler's
// COM service (windows/task_scheduler_com.cpp); on the host, winsim's task
// folder (host/task_scheduler_winsim.cpp). Texts are UTF-8; a failure comes
// back as the scheduler's HRESULT.
#pragma once

#include <windows.h>

#include <string>

// S_OK when the task exists, with `command` the program its first action
// starts (empty when the system reports none); HRESULT_FROM_WIN32
// (ERROR_FILE_NOT_FOUND) when there is no such task; another error when the
// scheduler cannot be asked.
HRESULT FindScheduledTask(const std::string& name, std::string& command);
// Makes the task, or replaces the one of that name, from the definition; it
// runs as the user who registers it, with that user's interactive token.
HRESULT RegisterScheduledTask(const std::string& name, const std::string& xml);
HRESULT DeleteScheduledTask(const std::string& name);

// The running program's full path, and the user it runs as, by the security
// identifier that stays with the account when it is renamed ("S-1-5-21-...").
std::string RunningProgramPath();
std::string CurrentUserName();
