// Processes of one session, each with one user-interface thread; named events
// and mutexes in the session namespace, their handles and waits; and what one
// process allows another. Every call is journalled with the process that
// made it as its first argument.
#include "processes.h"

#include "message_queue.h"
#include "system.h"
#include "text.h"
#include "winsim/environment.h"
#include "winsim/journal.h"

namespace winsim {

namespace {

std::string ProcessName(DWORD process) { return "process " + std::to_string(process); }
std::string Caller() { return ProcessName(TheProcesses().current); }

void Record(const char* call, std::vector<std::string> arguments, const std::string& result) {
  arguments.insert(arguments.begin(), Caller());
  TheJournal().Record({Kind::Process, call, std::move(arguments), result});
}

std::string Ordinal(HANDLE handle) { return "#" + std::to_string(TheProcesses().handles.at(handle).ordinal); }

HANDLE Failed(const char* call, const std::string& name, DWORD error) {
  TheSystem().lastError = error;
  Record(call, {name, "-"}, std::to_string(error));
  return nullptr;
}

// CreateEventA and CreateMutexA: the object of that name, or a new one. The
// result journalled is the last error the call leaves.
HANDLE CreateNamed(const char* call, KernelObject::Type type, const char* name, bool manualReset, bool signalled) {
  ProcessTable& table = TheProcesses();
  std::string shown = name ? name : "(no name)";
  if (name) {
    auto found = table.namedObjects.find(Upper(name));
    if (found != table.namedObjects.end()) {
      if (found->second->type != type) return Failed(call, shown, ERROR_INVALID_HANDLE);
      HANDLE handle = OpenHandle(found->second);
      TheSystem().lastError = ERROR_ALREADY_EXISTS;
      Record(call, {shown, Ordinal(handle)}, std::to_string(ERROR_ALREADY_EXISTS));
      return handle;
    }
  }
  auto object = std::make_shared<KernelObject>();
  object->type = type;
  object->name = name ? name : "";
  object->manualReset = manualReset;
  object->signalled = signalled;
  if (name) table.namedObjects[Upper(name)] = object;
  HANDLE handle = OpenHandle(object);
  TheSystem().lastError = ERROR_SUCCESS;
  Record(call, {shown, Ordinal(handle)}, "0");
  return handle;
}

// SetEvent and ResetEvent.
BOOL SetState(const char* call, HANDLE hEvent, bool signalled) {
  KernelHandle* handle = HandleOf(hEvent);
  if (!handle || handle->object->type != KernelObject::Type::Event) {
    TheSystem().lastError = ERROR_INVALID_HANDLE;
    Record(call, {"?"}, "0");
    return FALSE;
  }
  handle->object->signalled = signalled;
  Record(call, {Ordinal(hEvent)}, "1");
  return TRUE;
}

}  // namespace

HANDLE OpenHandle(const std::shared_ptr<KernelObject>& object) {
  ProcessTable& table = TheProcesses();
  auto handle = reinterpret_cast<HANDLE>(table.nextHandle);
  table.nextHandle += 4;
  ++object->handles;
  table.handles[handle] = KernelHandle{object, table.current, table.nextOrdinal++};
  return handle;
}

KernelHandle* HandleOf(HANDLE handle) {
  ProcessTable& table = TheProcesses();
  auto it = table.handles.find(handle);
  return it == table.handles.end() || it->second.process != table.current ? nullptr : &it->second;
}

ProcessScope::ProcessScope(DWORD process) : saved_(TheProcesses().current) { TheProcesses().current = process; }
ProcessScope::~ProcessScope() { TheProcesses().current = saved_; }

// A process runs with the rights and as the user of the process that starts it.
DWORD NewProcess() {
  ProcessTable& table = TheProcesses();
  DWORD process = table.next++;
  if (IsElevated(table.current)) table.elevated.insert(process);
  table.identities[process] = IdentityOf(table.current);
  return process;
}

void SetElevated(DWORD process, bool elevated) {
  ProcessTable& table = TheProcesses();
  if (elevated) {
    table.elevated.insert(process);
  } else {
    table.elevated.erase(process);
  }
  ProcessIdentity identity = IdentityOf(process);
  if (identity.integrity == (elevated ? SECURITY_MANDATORY_MEDIUM_RID : SECURITY_MANDATORY_HIGH_RID)) {
    identity.integrity = elevated ? SECURITY_MANDATORY_HIGH_RID : SECURITY_MANDATORY_MEDIUM_RID;
    table.identities[process] = identity;
  }
}

ProcessIdentity IdentityOf(DWORD process) {
  const ProcessTable& table = TheProcesses();
  auto found = table.identities.find(process);
  return found == table.identities.end() ? ProcessIdentity{} : found->second;
}

void SetIdentity(DWORD process, const ProcessIdentity& identity) { TheProcesses().identities[process] = identity; }

bool ProcessExists(DWORD process) {
  return (process >= 1 && process < TheProcesses().next) || process == kExplorerProcess;
}

bool IsElevated(DWORD process) { return TheProcesses().elevated.count(process) != 0; }

void StopAnswering(DWORD process) { TheProcesses().notAnswering.insert(process); }

bool Answers(DWORD process) { return TheProcesses().notAnswering.count(process) == 0; }

void AsProcess(DWORD process, const std::function<void()>& code) {
  ProcessScope scope(process);
  code();
}

size_t OpenKernelHandles(DWORD process) {
  size_t count = 0;
  for (const auto& entry : TheProcesses().handles) count += !process || entry.second.process == process ? 1 : 0;
  return count;
}

}  // namespace winsim

using namespace winsim;

extern "C" {

DWORD WINAPI GetCurrentProcessId(void) { return TheProcesses().current; }
// One user-interface thread per process, numbered as its process.
DWORD WINAPI GetCurrentThreadId(void) { return TheProcesses().current; }

HANDLE WINAPI CreateEventA(LPSECURITY_ATTRIBUTES, BOOL bManualReset, BOOL bInitialState, LPCSTR lpName) {
  return CreateNamed("CreateEventA", KernelObject::Type::Event, lpName, bManualReset != FALSE, bInitialState != FALSE);
}

HANDLE WINAPI CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL bInitialOwner, LPCSTR lpName) {
  if (bInitialOwner) Fatal("CreateMutexA: owned mutexes are not simulated");
  return CreateNamed("CreateMutexA", KernelObject::Type::Mutex, lpName, false, true);
}

HANDLE WINAPI OpenEventA(DWORD, BOOL, LPCSTR lpName) {
  ProcessTable& table = TheProcesses();
  std::string name = lpName ? lpName : "";
  auto found = table.namedObjects.find(Upper(name));
  if (found == table.namedObjects.end()) return Failed("OpenEventA", name, ERROR_FILE_NOT_FOUND);
  if (found->second->type != KernelObject::Type::Event) return Failed("OpenEventA", name, ERROR_INVALID_HANDLE);
  HANDLE handle = OpenHandle(found->second);
  Record("OpenEventA", {name, Ordinal(handle)}, "0");
  return handle;
}

BOOL WINAPI SetEvent(HANDLE hEvent) { return SetState("SetEvent", hEvent, true); }
BOOL WINAPI ResetEvent(HANDLE hEvent) { return SetState("ResetEvent", hEvent, false); }

// Nothing else runs while a process waits here, so a wait on an object that
// is not signalled lasts its whole time and ends unsatisfied.
DWORD WINAPI WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
  KernelHandle* handle = HandleOf(hHandle);
  if (!handle) {
    TheSystem().lastError = ERROR_INVALID_HANDLE;
    return WAIT_FAILED;
  }
  KernelObject& object = *handle->object;
  if (object.type != KernelObject::Type::Event) Fatal("WaitForSingleObject: only events are simulated");
  std::vector<std::string> arguments = {Ordinal(hHandle),
                                        dwMilliseconds == INFINITE ? "INFINITE" : std::to_string(dwMilliseconds)};
  if (object.signalled) {
    if (!object.manualReset) object.signalled = false;
    Record("WaitForSingleObject", arguments, "WAIT_OBJECT_0");
    return WAIT_OBJECT_0;
  }
  if (dwMilliseconds == INFINITE) Fatal("WaitForSingleObject: the event is never set; the process would wait for ever");
  TheMessageQueue().time += dwMilliseconds;
  Record("WaitForSingleObject", arguments, "WAIT_TIMEOUT");
  return WAIT_TIMEOUT;
}

BOOL WINAPI CloseHandle(HANDLE hObject) {
  ProcessTable& table = TheProcesses();
  if (hObject == GetCurrentProcess()) return TRUE;
  KernelHandle* handle = HandleOf(hObject);
  if (!handle) {
    TheSystem().lastError = ERROR_INVALID_HANDLE;
    Record("CloseHandle", {"?"}, "0");
    return FALSE;
  }
  std::shared_ptr<KernelObject> object = handle->object;
  // Process and token handles are the program's own business; the journal
  // keeps what it does with objects another process can see.
  bool shared = object->type == KernelObject::Type::Event || object->type == KernelObject::Type::Mutex;
  if (shared) Record("CloseHandle", {Ordinal(hObject)}, "1");
  table.handles.erase(hObject);
  if (--object->handles == 0 && !object->name.empty()) table.namedObjects.erase(Upper(object->name));
  return TRUE;
}

// As under Wine, the permission is granted to any process; the foreground
// itself is not locked in the simulation.
BOOL WINAPI AllowSetForegroundWindow(DWORD dwProcessId) {
  Record("AllowSetForegroundWindow", {dwProcessId == ASFW_ANY ? "ASFW_ANY" : ProcessName(dwProcessId)}, "1");
  return TRUE;
}

}  // extern "C"
