// The Task Scheduler's root folder.
#include "task_folder.h"

#include "text.h"
#include "winsim/journal.h"
#include "winsim/tasks.h"

namespace winsim::tasks {

namespace {

// Journals the call and hands the result back, so every exit of the calls below can record itself
// in its return statement. The cast gives Hex the unsigned 32 bits of a failure code, which is
// negative as an HRESULT.
HRESULT Record(const char* call, const std::string& name, HRESULT result) {
  TheJournal().Record({Kind::Task, call, {name}, Hex(static_cast<std::uint32_t>(result))});
  return result;
}

}  // namespace

// On failure xml is left as the caller had it. The service is checked first, so a stopped service
// hides whether the task exists.
HRESULT GetTask(const std::string& name, std::string& xml) {
  TaskFolder& folder = TheTaskFolder();
  if (!folder.serviceRunning) return Record("GetTask", name, kServiceNotRunning);
  auto it = folder.tasks.find(Upper(name));
  if (it == folder.tasks.end()) return Record("GetTask", name, kNotFound);
  xml = it->second.second;
  return Record("GetTask", name, S_OK);
}

HRESULT RegisterTask(const std::string& name, const std::string& xml) {
  TaskFolder& folder = TheTaskFolder();
  if (!folder.serviceRunning) return Record("RegisterTask", name, kServiceNotRunning);
  if (folder.changesDenied) return Record("RegisterTask", name, kAccessDenied);
  // The upper-case key makes names differing only in case one task: registering "Backup" and then
  // "BACKUP" leaves one entry, with the later spelling and definition.
  folder.tasks[Upper(name)] = {name, xml};
  return Record("RegisterTask", name, S_OK);
}

HRESULT DeleteTask(const std::string& name) {
  TaskFolder& folder = TheTaskFolder();
  if (!folder.serviceRunning) return Record("DeleteTask", name, kServiceNotRunning);
  // Denial comes before the lookup, so deleting an absent task while changes are denied reports
  // kAccessDenied, not kNotFound.
  if (folder.changesDenied) return Record("DeleteTask", name, kAccessDenied);
  if (folder.tasks.erase(Upper(name)) == 0) return Record("DeleteTask", name, kNotFound);
  return Record("DeleteTask", name, S_OK);
}

void SetServiceRunning(bool running) { TheTaskFolder().serviceRunning = running; }
void DenyChanges(bool denied) { TheTaskFolder().changesDenied = denied; }

// Looks straight into the records: it works with the service stopped and leaves no journal entry.
std::optional<std::string> StoredTask(const std::string& name) {
  const TaskFolder& folder = TheTaskFolder();
  auto it = folder.tasks.find(Upper(name));
  if (it == folder.tasks.end()) return std::nullopt;
  return it->second.second;
}

// Changes the records whatever the service state or denial, without a journal entry. No xml means
// remove, and removing an absent task does nothing.
void ReplaceTask(const std::string& name, const std::optional<std::string>& xml) {
  TaskFolder& folder = TheTaskFolder();
  if (xml) {
    folder.tasks[Upper(name)] = {name, *xml};
  } else {
    folder.tasks.erase(Upper(name));
  }
}

}  // namespace winsim::tasks
