// The Task Scheduler's folders and tasks.
#include "task_scheduler.h"

#include "processes.h"
#include "task_definition.h"
#include "text.h"
#include "winsim/journal.h"
#include "winsim/tasks.h"

namespace winsim::tasks {

namespace {

// Two codes let a caller tell a missing task (0x80070002) from a missing folder (0x80070003).
const HRESULT kNoTask = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
const HRESULT kNoFolder = HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);

// "\R412 PWM Control" from "R412 PWM Control\" or "\R412 PWM Control".
std::string FolderPath(const std::string& folder) {
  // Brings every spelling of a folder to one form, which the map keys and the comparisons with
  // kRoot rely on. Trailing backslashes go, but a lone one stays, as it is the root; an empty
  // string becomes "\" too.
  std::string path = folder;
  while (path.size() > 1 && path.back() == '\\') path.pop_back();
  if (path.empty() || path.front() != '\\') path.insert(path.begin(), '\\');
  return path;
}

std::string TaskPath(const std::string& folder, const std::string& name) {
  std::string path = FolderPath(folder);
  // The root already ends in a backslash, so a task T there is "\T", while in "\A" it is "\A\T".
  if (path.back() != '\\') path += '\\';
  return path + name;
}

// Journals the normalized path with the result and returns that result, so each exit of a public
// call can record itself as it returns.
HRESULT Record(const char* call, const std::string& path, HRESULT result) {
  TheJournal().Record({Kind::Task, call, {path}, Hex(static_cast<std::uint32_t>(result))});
  return result;
}

// A folder and a task of one name cannot be in the same folder: the
// scheduler keeps both under that name.
bool NameTakenByATask(const std::string& folder) {
  std::string path = FolderPath(folder);
  size_t slash = path.find_last_of('\\');
  if (path == kRoot) return false;
  // Splits the path at its last backslash: for "\A\B" it looks in folder "\A" for a task B. For
  // "\A" the backslash is at 0 and the parent is the root, which substr would give as an empty
  // string. A parent that does not exist holds no task, so the answer is false.
  auto parent = TheTaskScheduler().folders.find(Upper(slash == 0 ? std::string(kRoot) : path.substr(0, slash)));
  return parent != TheTaskScheduler().folders.end() && parent->second.tasks.count(Upper(path.substr(slash + 1))) != 0;
}

// Folders are keyed by their full upper-case path, so the path the task would have is simply
// looked up among them.
bool NameTakenByAFolder(const std::string& folder, const std::string& name) {
  return TheTaskScheduler().folders.count(Upper(TaskPath(folder, name))) != 0;
}

// Returns the scheduler's own record, not a copy, so changes made through it last. The pointer
// must not be used once the folder is erased.
TaskFolderRecord* FindFolder(const std::string& folder) {
  auto found = TheTaskScheduler().folders.find(Upper(FolderPath(folder)));
  return found == TheTaskScheduler().folders.end() ? nullptr : &found->second;
}

// Finds the folder or adds it. A new record keeps the path as spelled this time; later calls with
// other capitals get the same record and do not respell it. Only the named folder is added, not
// the ones above it.
TaskFolderRecord& MadeFolder(const std::string& folder) {
  std::string path = FolderPath(folder);
  auto& folders = TheTaskScheduler().folders;
  auto found = folders.find(Upper(path));
  if (found != folders.end()) return found->second;
  return folders.emplace(Upper(path), TaskFolderRecord{path, {}}).first->second;
}

// Command and user are read from the XML at each report. The user falls back to whoever registered
// the task when the principal names none. The enabled state comes from the record instead, since
// SetTaskEnabled changes it there and leaves the XML alone.
RegisteredTask Reported(const ScheduledTaskRecord& record) {
  TaskDefinition definition = ReadTaskDefinition(record.xml);
  return {record.name, definition.command, definition.user.empty() ? record.registeredBy : definition.user,
          record.enabled};
}

// The XML decides the enabled state only at this point; afterwards the record's flag is the one
// that counts.
ScheduledTaskRecord MadeTask(const std::string& name, const std::string& xml, const std::string& user) {
  return {name, xml, user, ReadTaskDefinition(xml).enabled};
}

}  // namespace

// The checks run from service to folder to task, and the first that fails decides the code. The
// task argument is written only on success.
HRESULT GetTask(const std::string& folder, const std::string& name, RegisteredTask& task) {
  const std::string path = TaskPath(folder, name);
  if (!TheTaskScheduler().serviceRunning) return Record("GetTask", path, SCHED_E_SERVICE_NOT_RUNNING);
  TaskFolderRecord* record = FindFolder(folder);
  if (!record) return Record("GetTask", path, kNoFolder);
  auto found = record->tasks.find(Upper(name));
  if (found == record->tasks.end()) return Record("GetTask", path, kNoTask);
  task = Reported(found->second);
  return Record("GetTask", path, S_OK);
}

HRESULT GetTasks(const std::string& folder, std::vector<RegisteredTask>& tasks) {
  const std::string path = FolderPath(folder);
  // Cleared before any check, so a failed call leaves an empty list and not the caller's earlier
  // entries.
  tasks.clear();
  if (!TheTaskScheduler().serviceRunning) return Record("GetTasks", path, SCHED_E_SERVICE_NOT_RUNNING);
  TaskFolderRecord* record = FindFolder(folder);
  if (!record) return Record("GetTasks", path, kNoFolder);
  for (const auto& entry : record->tasks) tasks.push_back(Reported(entry.second));
  return Record("GetTasks", path, S_OK);
}

HRESULT RegisterTask(const std::string& folder, const std::string& name, const std::string& xml) {
  const std::string path = TaskPath(folder, name);
  TaskScheduler& scheduler = TheTaskScheduler();
  if (!scheduler.serviceRunning) return Record("RegisterTask", path, SCHED_E_SERVICE_NOT_RUNNING);
  // A task may not take the path of a folder: with "\A\B" present, registering B in "\A" is
  // refused with the same code as denied changes.
  if (scheduler.changesDenied || NameTakenByAFolder(folder, name)) {
    return Record("RegisterTask", path, E_ACCESSDENIED);
  }
  // Registration creates a missing folder, so this must be ruled out before MadeFolder runs;
  // otherwise a folder would appear under the name of an existing task. A folder that already
  // exists needs no such check.
  if (!FindFolder(folder) && NameTakenByATask(folder)) {
    return Record("RegisterTask", path, HRESULT_FROM_WIN32(ERROR_INVALID_NAME));
  }
  // Replaces a task of the same name in any capitals, which also resets its enabled state to what
  // the new XML says. The user of the current process is stored as the one who registered it.
  MadeFolder(folder).tasks[Upper(name)] = MadeTask(name, xml, IdentityOf(TheProcesses().current).user);
  return Record("RegisterTask", path, S_OK);
}

HRESULT DeleteTask(const std::string& folder, const std::string& name) {
  const std::string path = TaskPath(folder, name);
  TaskScheduler& scheduler = TheTaskScheduler();
  if (!scheduler.serviceRunning) return Record("DeleteTask", path, SCHED_E_SERVICE_NOT_RUNNING);
  if (scheduler.changesDenied) return Record("DeleteTask", path, E_ACCESSDENIED);
  TaskFolderRecord* record = FindFolder(folder);
  if (!record) return Record("DeleteTask", path, kNoFolder);
  // Erasing the last task leaves the folder in place; removing that takes DeleteFolder.
  if (record->tasks.erase(Upper(name)) == 0) return Record("DeleteTask", path, kNoTask);
  return Record("DeleteTask", path, S_OK);
}

HRESULT DeleteFolder(const std::string& folder) {
  const std::string path = FolderPath(folder);
  TaskScheduler& scheduler = TheTaskScheduler();
  if (!scheduler.serviceRunning) return Record("DeleteFolder", path, SCHED_E_SERVICE_NOT_RUNNING);
  // The root is refused even when changes are allowed. The comparison holds for each spelling of
  // it because path has been through FolderPath.
  if (scheduler.changesDenied || path == kRoot) return Record("DeleteFolder", path, E_ACCESSDENIED);
  TaskFolderRecord* record = FindFolder(folder);
  // A missing folder is reported as kNoTask here, while GetTasks and DeleteTask report kNoFolder.
  if (!record) return Record("DeleteFolder", path, kNoTask);
  // A folder that still holds tasks is kept; they have to be deleted first.
  if (!record->tasks.empty()) return Record("DeleteFolder", path, HRESULT_FROM_WIN32(ERROR_DIR_NOT_EMPTY));
  scheduler.folders.erase(Upper(path));
  return Record("DeleteFolder", path, S_OK);
}

void SetServiceRunning(bool running) { TheTaskScheduler().serviceRunning = running; }
void DenyChanges(bool denied) { TheTaskScheduler().changesDenied = denied; }

// Gives the XML exactly as registered, with the service running or not and without a journal
// entry. A missing folder and a missing task both give nullopt.
std::optional<std::string> StoredDefinition(const std::string& folder, const std::string& name) {
  TaskFolderRecord* record = FindFolder(folder);
  if (!record) return std::nullopt;
  auto found = record->tasks.find(Upper(name));
  if (found == record->tasks.end()) return std::nullopt;
  return found->second.xml;
}

std::vector<StoredTask> AllTasks() {
  std::vector<StoredTask> all;
  for (const auto& folder : TheTaskScheduler().folders) {
    for (const auto& entry : folder.second.tasks) {
      // Goes through Reported so that command, user and enabled state agree with what GetTask and
      // GetTasks return.
      RegisteredTask reported = Reported(entry.second);
      all.push_back(
          {folder.second.path, entry.second.name, entry.second.xml, reported.command, reported.user, reported.enabled});
    }
  }
  return all;
}

bool FolderExists(const std::string& folder) { return FindFolder(folder) != nullptr; }

void ReplaceTask(const std::string& folder, const std::string& name, const std::optional<std::string>& xml,
                 const std::string& user) {
  // Sets the records directly, past the service state, the denial and the name checks of
  // RegisterTask, and journals nothing. With xml a missing folder is created; without it the task
  // is removed and no folder is made.
  if (xml) {
    MadeFolder(folder).tasks[Upper(name)] = MadeTask(name, *xml, user);
  } else if (TaskFolderRecord* record = FindFolder(folder)) {
    record->tasks.erase(Upper(name));
  }
}

void SetTaskEnabled(const std::string& folder, const std::string& name, bool enabled) {
  TaskFolderRecord* record = FindFolder(folder);
  if (!record) return;
  auto found = record->tasks.find(Upper(name));
  // Changes the record's flag only, so StoredDefinition still returns the XML as it was. The flag
  // lasts until the task is registered or replaced again; an unknown folder or task is ignored.
  if (found != record->tasks.end()) found->second.enabled = enabled;
}

}  // namespace winsim::tasks
