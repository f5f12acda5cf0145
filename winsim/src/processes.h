// The processes of the session, each with one user-interface thread, and the
// kernel objects they share: named events and mutexes, and their handles.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <windows.h>

#include "desktop.h"
#include "winsim/environment.h"

namespace winsim {

struct PipeEnd;

// An event or a mutex; a named one is found by its name while a handle is
// open on it. A process or a process's token, and a thread, opened by a
// handle, name the process or the thread; a pipe's handle holds one end of
// an instance.
struct KernelObject {
  enum class Type { Event, Mutex, Process, Token, Thread, Pipe };
  Type type = Type::Event;
  DWORD process = 0;              // for Process and Token
  DWORD thread = 0;               // for Thread
  std::shared_ptr<PipeEnd> pipe;  // for Pipe
  std::string name;               // as created, for the journal; empty when unnamed
  bool manualReset = true;
  bool signalled = false;
  int handles = 0;
};

struct KernelHandle {
  std::shared_ptr<KernelObject> object;
  DWORD process = 1;
  int ordinal = 0;  // in order of opening, for the journal
};

struct ProcessTable {
  // The program is process 1; code run through AsProcess, and the window
  // procedures of that code's windows, run as another.
  DWORD current = 1;
  DWORD next = 2;
  std::map<std::string, std::shared_ptr<KernelObject>> namedObjects;  // by upper-case name
  std::map<HANDLE, KernelHandle> handles;
  uintptr_t nextHandle = 0x70010;
  int nextOrdinal = 1;
  std::set<DWORD> elevated;                     // processes that run with administrator rights
  std::set<DWORD> notAnswering;                 // processes whose thread takes no sent message
  std::map<DWORD, ProcessIdentity> identities;  // every process made so far
  std::set<DWORD> ended;                        // processes whose thread has ended
};

// Whether the process has been made (and so may be opened).
bool ProcessExists(DWORD process);
// Closes every handle the process holds, as its end does.
void CloseHandlesOf(DWORD process);

// A new handle on `object` for the current process.
HANDLE OpenHandle(const std::shared_ptr<KernelObject>& object);
// The current process's handle, or null.
KernelHandle* HandleOf(HANDLE handle);

bool IsElevated(DWORD process);
bool Answers(DWORD process);

// Runs the rest of the scope as `process`.
class ProcessScope {
 public:
  explicit ProcessScope(DWORD process);
  ~ProcessScope();
  ProcessScope(const ProcessScope&) = delete;
  ProcessScope& operator=(const ProcessScope&) = delete;

 private:
  DWORD saved_;
};

}  // namespace winsim
