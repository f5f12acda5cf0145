// Processes of one session, each with one user-interface thread; named events
// and mutexes in the session namespace, their handles and waits; and what one
// process allows another.
#include "state.h"

using namespace winsim;

namespace winsim {

namespace {

const char* TypeName(KernelObject::Type type) { return type == KernelObject::Type::Event ? "event" : "mutex"; }

std::string By() { return " by process " + std::to_string(S().currentProcess); }

// A new handle on `object` for the current process.
HANDLE OpenHandle(const std::shared_ptr<KernelObject>& object) {
  Sim& sim = S();
  auto handle = reinterpret_cast<HANDLE>(sim.nextKernelHandle);
  sim.nextKernelHandle += 4;
  ++object->handles;
  sim.kernelHandles[handle] = KernelHandle{object, sim.currentProcess, sim.nextKernelOrdinal++};
  return handle;
}

std::string Ordinal(HANDLE handle) { return "#" + std::to_string(S().kernelHandles.at(handle).ordinal); }

KernelHandle* HandleOf(HANDLE handle) {
  auto it = S().kernelHandles.find(handle);
  return it == S().kernelHandles.end() || it->second.process != S().currentProcess ? nullptr : &it->second;
}

// CreateEventA and CreateMutexA: the object of that name, or a new one.
HANDLE CreateNamed(const char* call, KernelObject::Type type, const char* name, bool manualReset, bool signalled) {
  Sim& sim = S();
  std::string what = std::string(call) + " " + (name ? Quoted(name) : std::string("(no name)")) + By();
  if (name) {
    auto found = sim.namedObjects.find(Upper(name));
    if (found != sim.namedObjects.end()) {
      if (found->second->type != type) {
        sim.lastError = ERROR_INVALID_HANDLE;
        sim.journal.Record(Kind::Process, what + " -> 0, the name is taken by a " + TypeName(found->second->type));
        return nullptr;
      }
      HANDLE handle = OpenHandle(found->second);
      sim.lastError = ERROR_ALREADY_EXISTS;
      sim.journal.Record(Kind::Process, what + " -> " + Ordinal(handle) + ", already exists");
      return handle;
    }
  }
  auto object = std::make_shared<KernelObject>();
  object->type = type;
  object->name = name ? name : "";
  object->manualReset = manualReset;
  object->signalled = signalled;
  if (name) sim.namedObjects[Upper(name)] = object;
  HANDLE handle = OpenHandle(object);
  sim.lastError = ERROR_SUCCESS;
  sim.journal.Record(Kind::Process, what + " -> " + Ordinal(handle));
  return handle;
}

}  // namespace

ProcessScope::ProcessScope(DWORD process) : saved_(S().currentProcess) { S().currentProcess = process; }
ProcessScope::~ProcessScope() { S().currentProcess = saved_; }

DWORD NewProcess() { return S().nextProcess++; }

void AsProcess(DWORD process, const std::function<void()>& code) {
  ProcessScope scope(process);
  code();
}

size_t OpenKernelHandles(DWORD process) {
  size_t count = 0;
  for (const auto& entry : S().kernelHandles) count += entry.second.process == process ? 1 : 0;
  return count;
}

}  // namespace winsim

extern "C" {

DWORD WINAPI GetCurrentProcessId(void) { return S().currentProcess; }
// One user-interface thread per process, numbered as its process.
DWORD WINAPI GetCurrentThreadId(void) { return S().currentProcess; }

HANDLE WINAPI CreateEventA(LPSECURITY_ATTRIBUTES, BOOL bManualReset, BOOL bInitialState, LPCSTR lpName) {
  return CreateNamed("CreateEventA", KernelObject::Type::Event, lpName, bManualReset != FALSE, bInitialState != FALSE);
}

HANDLE WINAPI CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL bInitialOwner, LPCSTR lpName) {
  if (bInitialOwner) Fatal("CreateMutexA: owned mutexes are not simulated");
  return CreateNamed("CreateMutexA", KernelObject::Type::Mutex, lpName, false, true);
}

HANDLE WINAPI OpenEventA(DWORD, BOOL, LPCSTR lpName) {
  Sim& sim = S();
  std::string what = "OpenEventA " + Quoted(lpName ? lpName : "") + By();
  auto found = lpName ? sim.namedObjects.find(Upper(lpName)) : sim.namedObjects.end();
  if (found == sim.namedObjects.end() || found->second->type != KernelObject::Type::Event) {
    sim.lastError = found == sim.namedObjects.end() ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_HANDLE;
    sim.journal.Record(Kind::Process, what + " -> 0, error " + std::to_string(sim.lastError));
    return nullptr;
  }
  HANDLE handle = OpenHandle(found->second);
  sim.journal.Record(Kind::Process, what + " -> " + Ordinal(handle));
  return handle;
}

BOOL WINAPI SetEvent(HANDLE hEvent) {
  KernelHandle* handle = HandleOf(hEvent);
  if (!handle || handle->object->type != KernelObject::Type::Event) {
    S().lastError = ERROR_INVALID_HANDLE;
    return FALSE;
  }
  handle->object->signalled = true;
  S().journal.Record(Kind::Process, "SetEvent " + Ordinal(hEvent));
  return TRUE;
}

BOOL WINAPI ResetEvent(HANDLE hEvent) {
  KernelHandle* handle = HandleOf(hEvent);
  if (!handle || handle->object->type != KernelObject::Type::Event) {
    S().lastError = ERROR_INVALID_HANDLE;
    return FALSE;
  }
  handle->object->signalled = false;
  S().journal.Record(Kind::Process, "ResetEvent " + Ordinal(hEvent));
  return TRUE;
}

// Nothing else runs while a process waits here, so a wait on an object that
// is not signalled lasts its whole time and ends unsatisfied.
DWORD WINAPI WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
  Sim& sim = S();
  KernelHandle* handle = HandleOf(hHandle);
  if (!handle) {
    sim.lastError = ERROR_INVALID_HANDLE;
    return WAIT_FAILED;
  }
  KernelObject& object = *handle->object;
  if (object.type != KernelObject::Type::Event) Fatal("WaitForSingleObject: only events are simulated");
  std::string what = "WaitForSingleObject " + Ordinal(hHandle) + " " +
                     (dwMilliseconds == INFINITE ? std::string("INFINITE") : std::to_string(dwMilliseconds) + " ms");
  if (object.signalled) {
    if (!object.manualReset) object.signalled = false;
    sim.journal.Record(Kind::Process, what + " -> WAIT_OBJECT_0");
    return WAIT_OBJECT_0;
  }
  if (dwMilliseconds == INFINITE) Fatal(what + ": the event is never set; the process would wait for ever");
  sim.time += dwMilliseconds;
  sim.journal.Record(Kind::Process, what + " -> WAIT_TIMEOUT");
  return WAIT_TIMEOUT;
}

BOOL WINAPI CloseHandle(HANDLE hObject) {
  Sim& sim = S();
  KernelHandle* handle = HandleOf(hObject);
  if (!handle) {
    sim.lastError = ERROR_INVALID_HANDLE;
    return FALSE;
  }
  std::shared_ptr<KernelObject> object = handle->object;
  sim.journal.Record(Kind::Process, "CloseHandle " + Ordinal(hObject));
  sim.kernelHandles.erase(hObject);
  if (--object->handles == 0 && !object->name.empty()) sim.namedObjects.erase(Upper(object->name));
  return TRUE;
}

// As under Wine, the permission is granted to any process; the foreground
// itself is not locked in the simulation.
BOOL WINAPI AllowSetForegroundWindow(DWORD dwProcessId) {
  S().journal.Record(
      Kind::Process,
      "AllowSetForegroundWindow " +
          (dwProcessId == ASFW_ANY ? std::string("any process") : "process " + std::to_string(dwProcessId)) + By());
  return TRUE;
}

}  // extern "C"
