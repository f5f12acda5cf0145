// The Task Scheduler's root folder as winsim keeps it: tasks by name (case
// does not count) with their XML definition, and a service that may be
// stopped or refuse changes. The program reaches the scheduler through a small
// interface of its own, whose host side calls GetTask, RegisterTask and
// DeleteTask; each call is journalled (Kind::Task) with the task's name and
// its HRESULT in hex. The results are those seen under Wine.
#pragma once

#include <optional>
#include <string>

#include <windows.h>

namespace winsim::tasks {

// The user the programs of the simulated desktop run as, by the account's
// security identifier.
constexpr char kUser[] = "S-1-5-21-2177319407-3581561834-2146710553-1001";

// Results.
constexpr HRESULT kNotFound = static_cast<HRESULT>(0x80070002);           // no task of that name
constexpr HRESULT kServiceNotRunning = static_cast<HRESULT>(0x80041315);  // SCHED_E_SERVICE_NOT_RUNNING
constexpr HRESULT kAccessDenied = static_cast<HRESULT>(0x80070005);       // E_ACCESSDENIED

HRESULT GetTask(const std::string& name, std::string& xml);
// Makes the task or replaces the one of that name.
HRESULT RegisterTask(const std::string& name, const std::string& xml);
HRESULT DeleteTask(const std::string& name);

// Knobs: the service stops (every call fails as when it was never started)
// or runs again; changes (register, delete) are refused to this user.
void SetServiceRunning(bool running);
void DenyChanges(bool denied);

// The folder behind the program's back, as the Task Scheduler's window shows
// it: nothing is journalled.
std::optional<std::string> StoredTask(const std::string& name);
void ReplaceTask(const std::string& name, const std::optional<std::string>& xml);

}  // namespace winsim::tasks
