/*
 * Turns the single command word into one action and its result into an exit code. `close` may also
 * return a process ID, and WinMain then waits for that process before it exits. The PATH commands
 * work on the folder of the running executable.
 */
#include "setup_commands.h"

#include <logon_task.h>

#include "running_copy.h"
#include "system_path.h"

namespace {

// The folder this program lies in: the install folder.
WideText OwnFolder() {
  std::vector<WCHAR> path(32768);
  DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  // A length equal to the buffer's size means the path was cut off. The empty result makes the
  // PATH commands end with kSetupPathFailed.
  if (length == 0 || length >= path.size()) return {};
  WideText folder(path.data(), length);
  size_t end = folder.find_last_of('\\');
  return end == WideText::npos ? WideText() : folder.substr(0, end);
}

SetupRun Close() {
  Closing closing = CloseRunningCopy();
  switch (closing.result) {
    case Closing::Result::NoneRunning: return {kSetupDone, 0};
    case Closing::Result::Closed: return {kSetupClosedCopy, closing.process};
    // The process is still waited for, but the code is not kSetupClosedCopy, since this call did
    // not end the copy.
    case Closing::Result::Ending: return {kSetupDone, closing.process};
    case Closing::Result::Busy: return {kSetupCopyBusy, 0};
    case Closing::Result::NoAnswer: return {kSetupCopyNoAnswer, 0};
    case Closing::Result::Refused: return {kSetupCopyRefused, 0};
  }
  return {kSetupCopyRefused, 0};
}

SetupRun PathExit(PathEdit edit) {
  switch (edit) {
    case PathEdit::Changed:
    // An entry already there, or already gone, counts as done, so a repeated run succeeds.
    case PathEdit::Unchanged: return {kSetupDone, 0};
    case PathEdit::NotAllowed: return {kSetupPathNotAllowed, 0};
    case PathEdit::NotAString: return {kSetupPathNotAString, 0};
    case PathEdit::Failed: return {kSetupPathFailed, 0};
  }
  return {kSetupPathFailed, 0};
}

}  // namespace

SetupRun RunSetupCommand(const std::vector<std::string>& arguments) {
  if (arguments.size() != 1) return {kSetupUsage, 0};
  const std::string& command = arguments[0];
  if (command == "close") return Close();
  if (command == "tasks-remove") return {SUCCEEDED(RemoveEveryLogonTask()) ? kSetupDone : kSetupTasksFailed, 0};
  // Looked up only after the commands that do not need it, so they cannot fail over it.
  WideText folder = OwnFolder();
  if (folder.empty()) return {kSetupPathFailed, 0};
  if (command == "path-add") return PathExit(AddToSystemPath(folder));
  if (command == "path-remove") return PathExit(RemoveFromSystemPath(folder));
  return {kSetupUsage, 0};
}
