// "Start with Windows": a task of the Task Scheduler that starts the program
// when the user logs on. A task rather than a Run key entry: Windows skips a
// Run key entry of a program that asks for administrator rights, while a task
// with the highest run level starts it without a prompt.
#pragma once

#include <windows.h>

#include <string>

constexpr char kLogonTaskName[] = "R412 PWM Control";

// What the definition names: the user whose logon starts the program (by the
// account's security identifier), the program and its folder.
struct LogonTaskTarget {
  std::string user;
  std::string program;
  std::string folder;
};

// The task's definition in the Task Scheduler's XML: a logon trigger for the
// user with a delay that lets the shell come up, the interactive token at the
// highest run level, no time limit, batteries no reason to wait or stop,
// a second start ignored, and the program with its folder as the action.
std::string LogonTaskXml(const LogonTaskTarget& target);
// The target of this program: the user it runs as, its path and folder.
LogonTaskTarget ThisProgram();

// Text for XML, and back.
std::string XmlEscaped(const std::string& text);
std::string XmlUnescaped(const std::string& text);
// Two paths name the same file: case and surrounding quotes do not count.
bool SamePath(const std::string& a, const std::string& b);

// Whether the task exists; false also when the scheduler cannot be asked.
bool LogonTaskExists();
// Registers the task for this program (S_OK), or says why not.
HRESULT AddLogonTask();
// Removes the task; one that is already gone counts as removed.
HRESULT RemoveLogonTask();
// A task that starts another path (the program was moved) is registered
// again with this program's path; nothing else changes, and nothing is said.
void RepairLogonTask();
// What went wrong, for a message: "the Task Scheduler service is not running
// (error 0x80041315)".
std::string TaskErrorText(HRESULT result);
