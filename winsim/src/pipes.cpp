// Named pipes, as the program and pwmctl use them and as measured under Wine
// (tests/conformance/probes_pipe.cpp): a name with its instances; an
// instance listens for a client from its creation on and after each
// ConnectNamedPipe, holds one client at a time, and carries messages (or, in
// byte mode, bytes) each way. Writes finish at once; a read waits for a
// message, and a handle opened for overlapped I/O gets ERROR_IO_PENDING and
// its event set when the read, or the server's wait for a client, finishes.
// Every call that makes or opens a pipe, and each disconnection, is
// journalled with the process that made it as its first argument.
#include "pipes.h"

#include <algorithm>
#include <cstring>

#include "processes.h"
#include "system.h"
#include "text.h"
#include "threads.h"
#include "winsim/environment.h"
#include "winsim/journal.h"

namespace winsim {

namespace {

constexpr char kPipePrefix[] = "\\\\.\\PIPE\\";

// The NTSTATUS an overlapped operation's Internal holds, for each outcome.
struct StatusOf {
  DWORD error;
  ULONG_PTR status;
};
constexpr StatusOf kStatuses[] = {
    {ERROR_SUCCESS, 0},
    {ERROR_MORE_DATA, 0x80000005},           // STATUS_BUFFER_OVERFLOW
    {ERROR_BROKEN_PIPE, 0xC000014B},         // STATUS_PIPE_BROKEN
    {ERROR_PIPE_NOT_CONNECTED, 0xC00000B0},  // STATUS_PIPE_DISCONNECTED
    {ERROR_NO_DATA, 0xC00000B1},             // STATUS_PIPE_CLOSING
    {ERROR_OPERATION_ABORTED, 0xC0000120},   // STATUS_CANCELLED
};

ULONG_PTR StatusOfError(DWORD error) {
  for (const StatusOf& entry : kStatuses) {
    if (entry.error == error) return entry.status;
  }
  Fatal("pipes: no status for error " + std::to_string(error));
}

DWORD ErrorOfStatus(ULONG_PTR status) {
  for (const StatusOf& entry : kStatuses) {
    if (entry.status == status) return entry.error;
  }
  Fatal("pipes: no error for status " + std::to_string(status));
}

// What the generic rights stand for on a pipe, as on any file.
constexpr GENERIC_MAPPING kPipeRights = {FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE, FILE_ALL_ACCESS};

std::string Caller() { return "process " + std::to_string(TheProcesses().current); }

void Record(const char* call, std::vector<std::string> arguments, const std::string& result) {
  arguments.insert(arguments.begin(), Caller());
  TheJournal().Record({Kind::Pipe, call, std::move(arguments), result});
}

// The name after "\\.\pipe\", when `path` names a pipe of this computer.
std::optional<std::string> PipeName(LPCSTR path) {
  if (!path) return std::nullopt;
  std::string text = path;
  size_t prefix = sizeof kPipePrefix - 1;
  if (text.size() <= prefix || Upper(text.substr(0, prefix)) != kPipePrefix) return std::nullopt;
  std::string name = text.substr(prefix);
  if (name.find('\\') != std::string::npos) return std::nullopt;
  return name;
}

std::shared_ptr<NamedPipe> FindPipe(const std::string& name) {
  auto& pipes = ThePipes().pipes;
  auto found = pipes.find(Upper(name));
  return found == pipes.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<PipeInstance>> LiveInstances(const NamedPipe& pipe) {
  std::vector<std::shared_ptr<PipeInstance>> live;
  for (const auto& weak : pipe.instances) {
    if (auto instance = weak.lock()) {
      if (instance->serverOpen) live.push_back(instance);
    }
  }
  return live;
}

std::shared_ptr<PipeInstance> Listening(const NamedPipe& pipe) {
  for (const auto& instance : LiveInstances(pipe)) {
    if (instance->state == PipeInstance::State::Listening) return instance;
  }
  return nullptr;
}

HANDLE Fail(DWORD error) {
  SetLastError(error);
  return INVALID_HANDLE_VALUE;
}

BOOL FailWith(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// The pipe end a handle of the current process holds, or null.
PipeEnd* EndOf(HANDLE handle) {
  KernelHandle* held = HandleOf(handle);
  if (!held || held->object->type != KernelObject::Type::Pipe) return nullptr;
  return held->object->pipe.get();
}

HANDLE NewEnd(const PipeEnd& end) {
  auto object = std::make_shared<KernelObject>();
  object->type = KernelObject::Type::Pipe;
  object->pipe = std::make_shared<PipeEnd>(end);
  return OpenHandle(object);
}

// A client end still belongs to the connection it made, until the server
// disconnects it.
bool StillConnected(const PipeEnd& end) {
  const PipeInstance& instance = *end.instance;
  return end.server || (end.connection == instance.connection && instance.state != PipeInstance::State::Disconnected &&
                        instance.state != PipeInstance::State::Listening);
}

void Finish(PendingIo& io, DWORD error, DWORD bytes) {
  io.finished = true;
  io.error = error;
  io.bytes = bytes;
  if (io.overlapped) {
    io.overlapped->Internal = StatusOfError(error);
    io.overlapped->InternalHigh = bytes;
  }
  if (io.event) io.event->signalled = true;
}

void FinishPending(std::shared_ptr<PendingIo>& pending, DWORD error) {
  if (!pending) return;
  std::shared_ptr<PendingIo> io = std::move(pending);
  pending = nullptr;
  Finish(*io, error, 0);
}

// What a read of `size` bytes takes from `queue`, which holds something: in
// message mode one message, or its first `size` bytes with the rest left for
// the next read (ERROR_MORE_DATA); in byte mode bytes across messages.
DWORD TakeBytes(std::deque<std::vector<unsigned char>>& queue, unsigned char* buffer, DWORD size, bool messageMode,
                DWORD* taken) {
  *taken = 0;
  if (messageMode) {
    std::vector<unsigned char>& message = queue.front();
    DWORD count = std::min<DWORD>(size, static_cast<DWORD>(message.size()));
    if (count) std::memcpy(buffer, message.data(), count);
    *taken = count;
    if (count < message.size()) {
      message.erase(message.begin(), message.begin() + count);
      return ERROR_MORE_DATA;
    }
    queue.pop_front();
    return ERROR_SUCCESS;
  }
  while (*taken < size && !queue.empty()) {
    std::vector<unsigned char>& message = queue.front();
    DWORD count = std::min<DWORD>(size - *taken, static_cast<DWORD>(message.size()));
    if (count) std::memcpy(buffer + *taken, message.data(), count);
    *taken += count;
    message.erase(message.begin(), message.begin() + count);
    if (message.empty()) queue.pop_front();
  }
  return ERROR_SUCCESS;
}

// A read that waits gets what has arrived.
void ServeRead(std::deque<std::vector<unsigned char>>& queue, std::shared_ptr<PendingIo>& pending) {
  if (!pending || pending->kind != PendingIo::Kind::Read || queue.empty()) return;
  std::shared_ptr<PendingIo> io = std::move(pending);
  pending = nullptr;
  DWORD taken = 0;
  DWORD error = TakeBytes(queue, io->buffer, io->size, io->messageMode, &taken);
  Finish(*io, error, taken);
}

// An operation that cannot finish at once: on an overlapped handle it runs
// on (FALSE, ERROR_IO_PENDING); otherwise the caller waits for it here.
BOOL Pend(const PipeEnd& end, std::shared_ptr<PendingIo> io, std::shared_ptr<PendingIo>& slot, LPOVERLAPPED overlapped,
          LPDWORD bytes) {
  if (slot) Fatal("pipes: a second operation of the same kind while one waits is not simulated");
  io->process = TheProcesses().current;
  if (end.overlapped) {
    if (!overlapped) Fatal("pipes: an overlapped handle used without an OVERLAPPED");
    KernelHandle* event = overlapped->hEvent ? HandleOf(overlapped->hEvent) : nullptr;
    if (!event || event->object->type != KernelObject::Type::Event) {
      Fatal("pipes: overlapped I/O without an event is not simulated");
    }
    io->overlapped = overlapped;
    io->event = event->object;
    io->event->signalled = false;
    overlapped->Internal = STATUS_PENDING;
    overlapped->InternalHigh = 0;
    slot = io;
    return FailWith(ERROR_IO_PENDING);
  }
  slot = io;
  WaitHere({[io] { return io->finished; }, std::nullopt, false, false, "a pipe"});
  if (bytes) *bytes = io->bytes;
  return io->error == ERROR_SUCCESS ? TRUE : FailWith(io->error);
}

// An operation that finished at once; on an overlapped handle its event is
// set and its OVERLAPPED filled in too.
BOOL Done(const PipeEnd& end, LPOVERLAPPED overlapped, DWORD error, DWORD count, LPDWORD bytes) {
  if (bytes) *bytes = count;
  if (end.overlapped && overlapped) {
    overlapped->Internal = StatusOfError(error);
    overlapped->InternalHigh = count;
    if (KernelHandle* event = overlapped->hEvent ? HandleOf(overlapped->hEvent) : nullptr) {
      event->object->signalled = true;
    }
  }
  return error == ERROR_SUCCESS ? TRUE : FailWith(error);
}

// Why the current process may not open the pipe with `access`: a remote
// client meets PIPE_REJECT_REMOTE_CLIENTS (Windows' error for it is taken to
// be ERROR_ACCESS_DENIED: Wine has no remote clients to measure), and every
// client the pipe's security descriptor.
DWORD OpenRefusal(const NamedPipe& pipe, DWORD access) {
  DWORD process = TheProcesses().current;
  if (ThePipes().remote.count(process) && (pipe.pipeMode & PIPE_REJECT_REMOTE_CLIENTS)) return ERROR_ACCESS_DENIED;
  if (!security::AccessAllowed(pipe.descriptor, process, access, kPipeRights)) return ERROR_ACCESS_DENIED;
  return ERROR_SUCCESS;
}

// The descriptor a new pipe gets: the one given, or one like Windows' default
// for a pipe (full control for the system, the administrators and the
// creator, reading for everyone and anonymous clients). Its owner, when it
// names one, is the creator or one of its groups (the administrators while it
// is elevated); otherwise the owner is the administrators for an elevated
// creator, the creator's user else.
std::optional<security::Descriptor> NewDescriptor(LPSECURITY_ATTRIBUTES attributes, DWORD* error) {
  DWORD creator = TheProcesses().current;
  std::vector<std::string> sids = security::TokenSids(creator);
  security::Descriptor descriptor;
  if (attributes && attributes->lpSecurityDescriptor) {
    std::optional<security::Descriptor> given = security::ReadDescriptor(attributes->lpSecurityDescriptor);
    if (!given) {
      *error = ERROR_INVALID_SECURITY_DESCR;
      return std::nullopt;
    }
    descriptor = *given;
  }
  if (!descriptor.owner.empty() && std::find(sids.begin(), sids.end(), descriptor.owner) == sids.end()) {
    *error = ERROR_INVALID_OWNER;
    return std::nullopt;
  }
  const std::string user = IdentityOf(creator).user;
  if (descriptor.owner.empty()) descriptor.owner = IsElevated(creator) ? security::kAdministrators : user;
  if (!descriptor.daclPresent) {
    descriptor.daclPresent = true;
    descriptor.dacl =
        std::vector<security::Ace>{{ACCESS_ALLOWED_ACE_TYPE, 0, FILE_ALL_ACCESS, security::kLocalSystem},
                                   {ACCESS_ALLOWED_ACE_TYPE, 0, FILE_ALL_ACCESS, security::kAdministrators},
                                   {ACCESS_ALLOWED_ACE_TYPE, 0, FILE_ALL_ACCESS, user},
                                   {ACCESS_ALLOWED_ACE_TYPE, 0, FILE_GENERIC_READ, security::kEveryone},
                                   {ACCESS_ALLOWED_ACE_TYPE, 0, FILE_GENERIC_READ, "S-1-5-7"}};
  }
  return security::MappedGeneric(descriptor, kPipeRights);
}

}  // namespace

void CloseEnd(PipeEnd& end) {
  PipeInstance& instance = *end.instance;
  if (end.server) {
    instance.serverOpen = false;
    FinishPending(instance.serverPending, ERROR_OPERATION_ABORTED);
    if (instance.clientOpen) FinishPending(instance.clientPending, ERROR_BROKEN_PIPE);
    NamedPipe& pipe = *instance.pipe;
    if (LiveInstances(pipe).empty()) ThePipes().pipes.erase(Upper(pipe.name));
    return;
  }
  if (!StillConnected(end)) return;
  FinishPending(instance.clientPending, ERROR_OPERATION_ABORTED);
  instance.clientOpen = false;
  instance.state = PipeInstance::State::ClientGone;
  FinishPending(instance.serverPending, ERROR_BROKEN_PIPE);
}

void OpenPipesFromAnotherComputer(DWORD process) { ThePipes().remote.insert(process); }

}  // namespace winsim

using namespace winsim;

extern "C" {

HANDLE WINAPI CreateNamedPipeA(LPCSTR lpName, DWORD dwOpenMode, DWORD dwPipeMode, DWORD nMaxInstances, DWORD, DWORD,
                               DWORD nDefaultTimeOut, LPSECURITY_ATTRIBUTES lpSecurityAttributes) {
  std::optional<std::string> name = PipeName(lpName);
  auto refuse = [&](DWORD error) {
    Record("CreateNamedPipeA", {lpName ? lpName : ""}, std::to_string(error));
    return Fail(error);
  };
  if (!name) return refuse(ERROR_INVALID_NAME);
  if (nMaxInstances < 1 || nMaxInstances > PIPE_UNLIMITED_INSTANCES || !(dwOpenMode & PIPE_ACCESS_DUPLEX) ||
      ((dwPipeMode & PIPE_READMODE_MESSAGE) && !(dwPipeMode & PIPE_TYPE_MESSAGE))) {
    return refuse(ERROR_INVALID_PARAMETER);
  }
  if (dwPipeMode & PIPE_NOWAIT) Fatal("CreateNamedPipeA: PIPE_NOWAIT is not simulated");
  std::shared_ptr<NamedPipe> pipe = FindPipe(*name);
  if (pipe) {
    // The first instance's creator decides what the name is; a later
    // instance needs its descriptor's leave and fits within its number of
    // instances.
    if (dwOpenMode & FILE_FLAG_FIRST_PIPE_INSTANCE) return refuse(ERROR_ACCESS_DENIED);
    if (!security::AccessAllowed(pipe->descriptor, TheProcesses().current, FILE_CREATE_PIPE_INSTANCE, kPipeRights)) {
      return refuse(ERROR_ACCESS_DENIED);
    }
    if (LiveInstances(*pipe).size() >= pipe->maxInstances) return refuse(ERROR_PIPE_BUSY);
  } else {
    DWORD error = ERROR_SUCCESS;
    std::optional<security::Descriptor> descriptor = NewDescriptor(lpSecurityAttributes, &error);
    if (!descriptor) return refuse(error);
    pipe = std::make_shared<NamedPipe>();
    pipe->name = *name;
    pipe->openMode = dwOpenMode;
    pipe->pipeMode = dwPipeMode;
    pipe->maxInstances = nMaxInstances;
    pipe->defaultTimeout = nDefaultTimeOut ? nDefaultTimeOut : 50;
    pipe->creator = TheProcesses().current;
    pipe->descriptor = *descriptor;
    ThePipes().pipes[Upper(*name)] = pipe;
  }
  auto instance = std::make_shared<PipeInstance>();
  instance->pipe = pipe;
  instance->serverProcess = TheProcesses().current;
  instance->serverMessageRead = (dwPipeMode & PIPE_READMODE_MESSAGE) != 0;
  pipe->instances.push_back(instance);
  PipeEnd end;
  end.instance = instance;
  end.server = true;
  end.overlapped = (dwOpenMode & FILE_FLAG_OVERLAPPED) != 0;
  HANDLE handle = NewEnd(end);
  Record("CreateNamedPipeA", {lpName}, "0");
  SetLastError(ERROR_SUCCESS);
  return handle;
}

BOOL WINAPI ConnectNamedPipe(HANDLE hNamedPipe, LPOVERLAPPED lpOverlapped) {
  PipeEnd* end = EndOf(hNamedPipe);
  if (!end || !end->server) return FailWith(ERROR_INVALID_HANDLE);
  PipeInstance& instance = *end->instance;
  switch (instance.state) {
    case PipeInstance::State::Connected: return FailWith(ERROR_PIPE_CONNECTED);
    case PipeInstance::State::ClientGone: return FailWith(ERROR_NO_DATA);
    case PipeInstance::State::Disconnected: instance.state = PipeInstance::State::Listening; break;
    case PipeInstance::State::Listening: break;
  }
  auto io = std::make_shared<PendingIo>();
  io->kind = PendingIo::Kind::Connect;
  return Pend(*end, io, instance.serverPending, lpOverlapped, nullptr);
}

// The client, if any, is cut off: what it has not read is gone, and its
// handle no longer reaches the instance, which waits for ConnectNamedPipe.
BOOL WINAPI DisconnectNamedPipe(HANDLE hNamedPipe) {
  PipeEnd* end = EndOf(hNamedPipe);
  if (!end || !end->server) return FailWith(ERROR_INVALID_HANDLE);
  PipeInstance& instance = *end->instance;
  FinishPending(instance.serverPending, ERROR_PIPE_NOT_CONNECTED);
  FinishPending(instance.clientPending, ERROR_PIPE_NOT_CONNECTED);
  instance.toServer.clear();
  instance.toClient.clear();
  instance.clientOpen = false;
  instance.state = PipeInstance::State::Disconnected;
  ++instance.connection;
  Record("DisconnectNamedPipe", {instance.pipe->name}, "1");
  return TRUE;
}

BOOL WINAPI WaitNamedPipeA(LPCSTR lpNamedPipeName, DWORD nTimeOut) {
  std::optional<std::string> name = PipeName(lpNamedPipeName);
  if (!name) return FailWith(ERROR_INVALID_NAME);
  std::shared_ptr<NamedPipe> pipe = FindPipe(*name);
  if (!pipe) return FailWith(ERROR_FILE_NOT_FOUND);
  std::optional<DWORD> limit;
  if (nTimeOut == NMPWAIT_USE_DEFAULT_WAIT) {
    limit = pipe->defaultTimeout;
  } else if (nTimeOut != NMPWAIT_WAIT_FOREVER) {
    limit = nTimeOut;
  }
  std::string key = *name;
  auto ready = [key] {
    std::shared_ptr<NamedPipe> found = FindPipe(key);
    return !found || Listening(*found) != nullptr;
  };
  WaitEnd end = WaitHere({ready, limit, false, false, "a pipe instance to listen"});
  if (!FindPipe(key)) return FailWith(ERROR_FILE_NOT_FOUND);
  return end == WaitEnd::Ready ? TRUE : FailWith(ERROR_SEM_TIMEOUT);
}

BOOL WINAPI SetNamedPipeHandleState(HANDLE hNamedPipe, LPDWORD lpMode, LPDWORD lpMaxCollectionCount,
                                    LPDWORD lpCollectDataTimeout) {
  PipeEnd* end = EndOf(hNamedPipe);
  if (!end) return FailWith(ERROR_INVALID_HANDLE);
  if (lpMaxCollectionCount || lpCollectDataTimeout) Fatal("SetNamedPipeHandleState: only the mode is simulated");
  if (!lpMode) return TRUE;
  if (*lpMode & ~PIPE_READMODE_MESSAGE) Fatal("SetNamedPipeHandleState: only the read mode is simulated");
  bool message = (*lpMode & PIPE_READMODE_MESSAGE) != 0;
  if (message && !(end->instance->pipe->pipeMode & PIPE_TYPE_MESSAGE)) return FailWith(ERROR_INVALID_PARAMETER);
  (end->server ? end->instance->serverMessageRead : end->instance->clientMessageRead) = message;
  return TRUE;
}

BOOL WINAPI GetNamedPipeClientProcessId(HANDLE Pipe, PULONG ClientProcessId) {
  PipeEnd* end = EndOf(Pipe);
  if (!end || !ClientProcessId) return FailWith(ERROR_INVALID_HANDLE);
  *ClientProcessId = end->instance->clientProcess;
  return TRUE;
}

BOOL WINAPI GetNamedPipeServerProcessId(HANDLE Pipe, PULONG ServerProcessId) {
  PipeEnd* end = EndOf(Pipe);
  if (!end || !ServerProcessId) return FailWith(ERROR_INVALID_HANDLE);
  *ServerProcessId = end->instance->serverProcess;
  return TRUE;
}

HANDLE WINAPI CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD, LPSECURITY_ATTRIBUTES,
                          DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes, HANDLE) {
  std::optional<std::string> name = PipeName(lpFileName);
  if (!name) Fatal(std::string("CreateFileA: only named pipes are simulated: ") + (lpFileName ? lpFileName : ""));
  if (dwCreationDisposition != OPEN_EXISTING) Fatal("CreateFileA: a pipe is only opened (OPEN_EXISTING)");
  auto refuse = [&](DWORD error) {
    Record("CreateFileA", {lpFileName}, std::to_string(error));
    return Fail(error);
  };
  std::shared_ptr<NamedPipe> pipe = FindPipe(*name);
  if (!pipe) return refuse(ERROR_FILE_NOT_FOUND);
  if (DWORD error = OpenRefusal(*pipe, dwDesiredAccess)) return refuse(error);
  std::shared_ptr<PipeInstance> instance = Listening(*pipe);
  if (!instance) return refuse(ERROR_PIPE_BUSY);
  instance->state = PipeInstance::State::Connected;
  instance->clientProcess = TheProcesses().current;
  instance->clientOpen = true;
  instance->clientMessageRead = false;
  if (instance->serverPending && instance->serverPending->kind == PendingIo::Kind::Connect) {
    FinishPending(instance->serverPending, ERROR_SUCCESS);
  }
  PipeEnd end;
  end.instance = instance;
  end.server = false;
  end.overlapped = (dwFlagsAndAttributes & FILE_FLAG_OVERLAPPED) != 0;
  end.access = dwDesiredAccess;
  end.connection = instance->connection;
  HANDLE handle = NewEnd(end);
  Record("CreateFileA", {lpFileName}, "0");
  SetLastError(ERROR_SUCCESS);
  return handle;
}

BOOL WINAPI ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
                     LPOVERLAPPED lpOverlapped) {
  PipeEnd* end = EndOf(hFile);
  if (!end) return FailWith(ERROR_INVALID_HANDLE);
  if (lpNumberOfBytesRead) *lpNumberOfBytesRead = 0;
  PipeInstance& instance = *end->instance;
  if (!end->server && !(end->access & (GENERIC_READ | 0x0001 /* FILE_READ_DATA */))) {
    return FailWith(ERROR_ACCESS_DENIED);
  }
  std::deque<std::vector<unsigned char>>& queue = end->server ? instance.toServer : instance.toClient;
  bool messageMode = end->server ? instance.serverMessageRead : instance.clientMessageRead;
  if (end->server) {
    if (instance.state == PipeInstance::State::Listening) return FailWith(ERROR_PIPE_LISTENING);
    if (instance.state == PipeInstance::State::Disconnected) return FailWith(ERROR_PIPE_NOT_CONNECTED);
    if (queue.empty() && instance.state == PipeInstance::State::ClientGone) {
      return Done(*end, lpOverlapped, ERROR_BROKEN_PIPE, 0, lpNumberOfBytesRead);
    }
  } else {
    if (!StillConnected(*end)) return FailWith(ERROR_PIPE_NOT_CONNECTED);
    if (queue.empty() && !instance.serverOpen)
      return Done(*end, lpOverlapped, ERROR_BROKEN_PIPE, 0, lpNumberOfBytesRead);
  }
  auto* buffer = static_cast<unsigned char*>(lpBuffer);
  if (!queue.empty()) {
    DWORD taken = 0;
    DWORD error = TakeBytes(queue, buffer, nNumberOfBytesToRead, messageMode, &taken);
    return Done(*end, lpOverlapped, error, taken, lpNumberOfBytesRead);
  }
  auto io = std::make_shared<PendingIo>();
  io->kind = PendingIo::Kind::Read;
  io->buffer = buffer;
  io->size = nNumberOfBytesToRead;
  io->messageMode = messageMode;
  return Pend(*end, io, end->server ? instance.serverPending : instance.clientPending, lpOverlapped,
              lpNumberOfBytesRead);
}

// A write is one message on a message pipe; it finishes at once.
BOOL WINAPI WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
                      LPOVERLAPPED lpOverlapped) {
  PipeEnd* end = EndOf(hFile);
  if (!end) return FailWith(ERROR_INVALID_HANDLE);
  if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = 0;
  PipeInstance& instance = *end->instance;
  if (!end->server && !(end->access & (GENERIC_WRITE | 0x0002 /* FILE_WRITE_DATA */))) {
    return FailWith(ERROR_ACCESS_DENIED);
  }
  if (end->server) {
    switch (instance.state) {
      case PipeInstance::State::Listening: return FailWith(ERROR_PIPE_LISTENING);
      case PipeInstance::State::Disconnected: return FailWith(ERROR_PIPE_NOT_CONNECTED);
      case PipeInstance::State::ClientGone: return FailWith(ERROR_NO_DATA);
      case PipeInstance::State::Connected: break;
    }
  } else {
    if (!StillConnected(*end)) return FailWith(ERROR_PIPE_NOT_CONNECTED);
    if (!instance.serverOpen) return FailWith(ERROR_NO_DATA);
  }
  const auto* bytes = static_cast<const unsigned char*>(lpBuffer);
  std::vector<unsigned char> message(bytes, bytes + nNumberOfBytesToWrite);
  if (end->server) {
    instance.toClient.push_back(std::move(message));
    ServeRead(instance.toClient, instance.clientPending);
  } else {
    instance.toServer.push_back(std::move(message));
    ServeRead(instance.toServer, instance.serverPending);
  }
  return Done(*end, lpOverlapped, ERROR_SUCCESS, nNumberOfBytesToWrite, lpNumberOfBytesWritten);
}

BOOL WINAPI GetOverlappedResult(HANDLE hFile, LPOVERLAPPED lpOverlapped, LPDWORD lpNumberOfBytesTransferred,
                                BOOL bWait) {
  if (!EndOf(hFile) || !lpOverlapped) return FailWith(ERROR_INVALID_HANDLE);
  if (lpOverlapped->Internal == STATUS_PENDING) {
    if (!bWait) return FailWith(ERROR_IO_INCOMPLETE);
    WaitHere({[lpOverlapped] { return lpOverlapped->Internal != STATUS_PENDING; }, std::nullopt, false, false,
              "an overlapped operation"});
  }
  if (lpNumberOfBytesTransferred) *lpNumberOfBytesTransferred = static_cast<DWORD>(lpOverlapped->InternalHigh);
  DWORD error = ErrorOfStatus(lpOverlapped->Internal);
  return error == ERROR_SUCCESS ? TRUE : FailWith(error);
}

// The descriptor of a pipe, with the parts asked for; the handle must have
// been opened with READ_CONTROL (a server's has every right).
BOOL WINAPI GetKernelObjectSecurity(HANDLE Handle, SECURITY_INFORMATION RequestedInformation,
                                    PSECURITY_DESCRIPTOR pSecurityDescriptor, DWORD nLength, LPDWORD lpnLengthNeeded) {
  PipeEnd* end = EndOf(Handle);
  if (!end && HandleOf(Handle)) Fatal("GetKernelObjectSecurity: only pipes are simulated");
  if (!end) return FailWith(ERROR_INVALID_HANDLE);
  if (!end->server && !(security::MapGeneric(end->access, kPipeRights) & READ_CONTROL)) {
    return FailWith(ERROR_ACCESS_DENIED);
  }
  security::Descriptor parts = end->instance->pipe->descriptor;
  if (!(RequestedInformation & OWNER_SECURITY_INFORMATION)) parts.owner.clear();
  if (!(RequestedInformation & GROUP_SECURITY_INFORMATION)) parts.group.clear();
  if (!(RequestedInformation & DACL_SECURITY_INFORMATION)) {
    parts.daclPresent = false;
    parts.dacl.reset();
  }
  if (!(RequestedInformation & (SACL_SECURITY_INFORMATION | LABEL_SECURITY_INFORMATION))) {
    parts.saclPresent = false;
    parts.sacl.clear();
  }
  std::vector<BYTE> bytes = security::SelfRelative(parts);
  if (lpnLengthNeeded) *lpnLengthNeeded = static_cast<DWORD>(bytes.size());
  if (!pSecurityDescriptor || nLength < bytes.size()) return FailWith(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(pSecurityDescriptor, bytes.data(), bytes.size());
  return TRUE;
}

BOOL WINAPI CancelIo(HANDLE hFile) {
  PipeEnd* end = EndOf(hFile);
  if (!end) return FailWith(ERROR_INVALID_HANDLE);
  std::shared_ptr<PendingIo>& pending = end->server ? end->instance->serverPending : end->instance->clientPending;
  if (pending && pending->process == TheProcesses().current) FinishPending(pending, ERROR_OPERATION_ABORTED);
  return TRUE;
}

}  // extern "C"
