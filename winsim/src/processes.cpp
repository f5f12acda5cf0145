// Processes of one session, each with one user-interface thread; named events
// and mutexes in the session namespace, their handles and waits; and what one
// process allows another. Every call is journalled with the process that
// made it as its first argument.
#include "processes.h"

#include "pipes.h"

#include "message_queue.h"
#include "system.h"
#include "text.h"
#include "threads.h"
#include "winsim/environment.h"
#include "winsim/threads.h"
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
// result journalled is the last error the call leaves. An object without a
// name is the process's own business: nothing done with it is journalled.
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
  if (name) Record(call, {shown, Ordinal(handle)}, "0");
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
  if (!handle->object->name.empty()) Record(call, {Ordinal(hEvent)}, "1");
  return TRUE;
}

bool Signalled(const KernelObject& object) {
  if (object.type == KernelObject::Type::Process) return TheProcesses().ended.count(object.process) != 0;
  if (object.type != KernelObject::Type::Thread) return object.signalled;
  const SimThread* thread = FindThread(object.thread);
  return !thread || thread->state == SimThread::State::Finished;
}

// Nothing else runs while a thread waits here but the other threads of the
// session; when none of them can go on, the wait lasts its whole time and
// ends unsatisfied. A wait on a named event is journalled with its handle.
DWORD WaitForObjects(const char* call, DWORD count, const HANDLE* handles, BOOL all, DWORD milliseconds,
                     bool messages) {
  if (all) Fatal(std::string(call) + ": waiting for all objects is not simulated");
  std::vector<std::shared_ptr<KernelObject>> objects;
  for (DWORD i = 0; i < count; ++i) {
    KernelHandle* handle = HandleOf(handles[i]);
    if (!handle) {
      TheSystem().lastError = ERROR_INVALID_HANDLE;
      return WAIT_FAILED;
    }
    if (handle->object->type == KernelObject::Type::Mutex)
      Fatal(std::string(call) + ": waits on mutexes are not simulated");
    objects.push_back(handle->object);
  }
  auto firstSignalled = [objects]() -> int {
    for (size_t i = 0; i < objects.size(); ++i) {
      if (Signalled(*objects[i])) return static_cast<int>(i);
    }
    return -1;
  };
  auto ready = [=] { return firstSignalled() >= 0 || (messages && MessageWaiting()); };
  bool journalled =
      count == 1 && objects[0]->type == KernelObject::Type::Event && !objects[0]->name.empty() && !messages;
  std::vector<std::string> arguments;
  if (journalled) {
    arguments = {Ordinal(handles[0]), milliseconds == INFINITE ? "INFINITE" : std::to_string(milliseconds)};
  }
  std::optional<DWORD> limit;
  if (milliseconds != INFINITE) limit = milliseconds;
  WaitEnd end = WaitHere({ready, limit, messages, false, call});
  int signalled = firstSignalled();
  DWORD result = WAIT_TIMEOUT;
  if (signalled >= 0) {
    KernelObject& object = *objects[static_cast<size_t>(signalled)];
    if (object.type == KernelObject::Type::Event && !object.manualReset) object.signalled = false;
    result = WAIT_OBJECT_0 + static_cast<DWORD>(signalled);
  } else if (end == WaitEnd::Ready) {
    result = WAIT_OBJECT_0 + count;
  }
  if (journalled) Record("WaitForSingleObject", arguments, result == WAIT_OBJECT_0 ? "WAIT_OBJECT_0" : "WAIT_TIMEOUT");
  return result;
}

}  // namespace

// Only handles the journal shows are numbered in it.
HANDLE OpenHandle(const std::shared_ptr<KernelObject>& object) {
  ProcessTable& table = TheProcesses();
  auto handle = reinterpret_cast<HANDLE>(table.nextHandle);
  table.nextHandle += 4;
  ++object->handles;
  bool journalled =
      (object->type == KernelObject::Type::Event || object->type == KernelObject::Type::Mutex) && !object->name.empty();
  table.handles[handle] = KernelHandle{object, table.current, journalled ? table.nextOrdinal++ : 0};
  return handle;
}

KernelHandle* HandleOf(HANDLE handle) {
  ProcessTable& table = TheProcesses();
  auto it = table.handles.find(handle);
  return it == table.handles.end() || it->second.process != table.current ? nullptr : &it->second;
}

HANDLE ThreadHandle(const SimThread& thread) {
  auto object = std::make_shared<KernelObject>();
  object->type = KernelObject::Type::Thread;
  object->thread = thread.id;
  return OpenHandle(object);
}

// The process ends with its thread: its handles close.
HANDLE StartProcess(DWORD process, std::function<DWORD()> main) {
  SimThread& thread = StartSimThread(process, [main, process] {
    CurrentThread().exitCode = main();
    CloseHandlesOf(process);
    TheProcesses().ended.insert(process);
  });
  return ThreadHandle(thread);
}

void CloseHandlesOf(DWORD process) {
  ProcessScope scope(process);
  std::vector<HANDLE> held;
  for (const auto& entry : TheProcesses().handles) {
    if (entry.second.process == process) held.push_back(entry.first);
  }
  for (HANDLE handle : held) CloseHandle(handle);
}

bool WaitUntil(const std::function<bool()>& condition, DWORD milliseconds) {
  std::optional<DWORD> limit;
  if (milliseconds != INFINITE) limit = milliseconds;
  return WaitHere({condition, limit, false, false, "a condition of the test"}) == WaitEnd::Ready;
}

void WaitInMessageLoop(const std::function<bool()>& condition) {
  WaitHere({condition, std::nullopt, true, false, "the test, in a message loop"});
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
// A process's first thread is numbered as its process; a thread it starts has
// a number of its own.
DWORD WINAPI GetCurrentThreadId(void) {
  DWORD thread = CurrentThread().id;
  return thread ? thread : TheProcesses().current;
}

// The thread first runs when the current one waits.
HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter,
                           DWORD dwCreationFlags, LPDWORD lpThreadId) {
  if (dwCreationFlags) Fatal("CreateThread: creation flags are not simulated");
  SimThread& thread = StartSimThread(TheProcesses().current, [lpStartAddress, lpParameter] {
    CurrentThread().exitCode = lpStartAddress(lpParameter);
  });
  if (lpThreadId) *lpThreadId = thread.id;
  return ThreadHandle(thread);
}

BOOL WINAPI GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode) {
  KernelHandle* handle = HandleOf(hThread);
  if (!handle || handle->object->type != KernelObject::Type::Thread || !lpExitCode) {
    TheSystem().lastError = ERROR_INVALID_HANDLE;
    return FALSE;
  }
  const SimThread* thread = FindThread(handle->object->thread);
  *lpExitCode = thread ? thread->exitCode : 0;
  return TRUE;
}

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

DWORD WINAPI WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
  return WaitForMultipleObjects(1, &hHandle, FALSE, dwMilliseconds);
}

DWORD WINAPI WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds) {
  return WaitForObjects("WaitForMultipleObjects", nCount, lpHandles, bWaitAll, dwMilliseconds, false);
}

// A message waiting in the queue ends the wait too (MWMO_INPUTAVAILABLE: also
// one that was there before the call); messages sent from other threads are
// delivered meanwhile.
DWORD WINAPI MsgWaitForMultipleObjectsEx(DWORD nCount, const HANDLE* pHandles, DWORD dwMilliseconds, DWORD dwWakeMask,
                                         DWORD dwFlags) {
  if (dwWakeMask != QS_ALLINPUT || dwFlags != MWMO_INPUTAVAILABLE) {
    Fatal("MsgWaitForMultipleObjectsEx: only QS_ALLINPUT with MWMO_INPUTAVAILABLE is simulated");
  }
  return WaitForObjects("MsgWaitForMultipleObjectsEx", nCount, pHandles, FALSE, dwMilliseconds, true);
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
  // Process, token, thread and pipe handles are the program's own business;
  // the journal keeps what it does with objects another process can see.
  bool shared =
      (object->type == KernelObject::Type::Event || object->type == KernelObject::Type::Mutex) && !object->name.empty();
  if (shared) Record("CloseHandle", {Ordinal(hObject)}, "1");
  table.handles.erase(hObject);
  if (object->handles == 1 && object->pipe) CloseEnd(*object->pipe);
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
