// Named pipes: each name with its instances, each instance with its two ends
// and the messages under way in each direction, and the overlapped
// operations waiting on them.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <windows.h>

#include "desktop.h"
#include "security.h"

namespace winsim {

struct KernelObject;
struct NamedPipe;

// An operation that could not finish at once: a read that waits for a
// message, or a server's wait for a client.
struct PendingIo {
  enum class Kind { Connect, Read };
  Kind kind = Kind::Read;
  LPOVERLAPPED overlapped = nullptr;    // null for a caller that waits in the call
  std::shared_ptr<KernelObject> event;  // the overlapped's event, set when it finishes
  unsigned char* buffer = nullptr;      // for a read
  DWORD size = 0;
  bool messageMode = false;  // the reading end reads whole messages
  DWORD process = 0;         // who started it (CancelIo)
  // Filled in when it finishes.
  bool finished = false;
  DWORD error = ERROR_SUCCESS;
  DWORD bytes = 0;
};

struct PipeInstance {
  enum class State { Listening, Connected, ClientGone, Disconnected };
  std::shared_ptr<NamedPipe> pipe;
  State state = State::Listening;
  DWORD serverProcess = 0;
  DWORD clientProcess = 0;
  bool serverMessageRead = false;  // the server end reads whole messages
  bool clientMessageRead = false;
  bool serverOpen = true;
  bool clientOpen = false;
  // Messages under way, oldest first; in byte mode only their bytes count.
  std::deque<std::vector<unsigned char>> toServer;
  std::deque<std::vector<unsigned char>> toClient;
  std::shared_ptr<PendingIo> serverPending;  // a connect or a read
  std::shared_ptr<PendingIo> clientPending;  // a read
  unsigned connection = 0;                   // counts the disconnections
};

struct NamedPipe {
  std::string name;  // as created, without "\\.\pipe\"
  DWORD openMode = 0;
  DWORD pipeMode = 0;
  DWORD maxInstances = 1;
  DWORD defaultTimeout = 50;
  DWORD creator = 0;
  std::vector<std::weak_ptr<PipeInstance>> instances;
  // As the first instance's creator gave it (its generic rights mapped), with
  // the owner and the DACL Windows gives a pipe when it gave none.
  security::Descriptor descriptor;
};

// One end of an instance, as a handle holds it.
struct PipeEnd {
  std::shared_ptr<PipeInstance> instance;
  bool server = true;
  bool overlapped = false;
  DWORD access = 0;         // a client's desired access
  unsigned connection = 0;  // a client's: the instance's connection it made
};

struct PipeTable {
  std::map<std::string, std::shared_ptr<NamedPipe>> pipes;  // by upper-case name
  std::set<DWORD> remote;                                   // processes that open pipes from another computer
};

// The last handle on an end has gone: its peer sees the pipe broken.
void CloseEnd(PipeEnd& end);

}  // namespace winsim
