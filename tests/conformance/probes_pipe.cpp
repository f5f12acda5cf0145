// Named pipes, as the program serves pwmctl over one: the first instance
// claims the name, a client finds an instance listening from its creation on
// and is told which process serves it, the server learns which process is
// its client, messages keep their bounds (a short read leaves the rest),
// overlapped operations finish with their event, a client that goes is seen,
// and a disconnected client cannot read what follows.
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>
#include <sddl.h>

#include "platform.h"
#include "probe.h"

namespace {

constexpr char kPipe[] = "\\\\.\\pipe\\R412 probe pipe";
constexpr char kMissing[] = "\\\\.\\pipe\\R412 probe pipe that is not there";
constexpr DWORD kWait = 10000;
constexpr DWORD kServerMode = PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS;

// The server end, as the program makes it: the name's first instance, the
// only one, for overlapped I/O.
HANDLE MakeServer(DWORD instances = 1) {
  return CreateNamedPipeA(kPipe, PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE | FILE_FLAG_OVERLAPPED, kServerMode,
                          instances, 512, 512, 0, nullptr);
}

HANDLE OpenClient(DWORD flags = FILE_FLAG_OVERLAPPED) {
  return CreateFileA(kPipe, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                     flags | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
}

// An overlapped operation with its own event.
struct Overlapped {
  Overlapped() { overlapped.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr); }
  ~Overlapped() { CloseHandle(overlapped.hEvent); }
  Overlapped(const Overlapped&) = delete;
  Overlapped& operator=(const Overlapped&) = delete;
  bool Done(DWORD milliseconds = kWait) {
    return WaitForSingleObject(overlapped.hEvent, milliseconds) == WAIT_OBJECT_0;
  }
  OVERLAPPED overlapped{};
};

// "ok 12" for a call that succeeded moving 12 bytes, else its error.
std::string Outcome(BOOL ok, DWORD bytes) {
  if (ok) return "ok " + std::to_string(bytes);
  DWORD error = GetLastError();
  return "error " + std::to_string(error);
}

// With an OVERLAPPED the count comes from GetOverlappedResult, also for a
// read that finishes at once with the start of a longer message.
std::string Read(HANDLE handle, DWORD size, std::string* text = nullptr) {
  std::vector<char> buffer(size + 1, 0);
  Overlapped io;
  DWORD bytes = 0;
  BOOL ok = ReadFile(handle, buffer.data(), size, nullptr, &io.overlapped);
  DWORD error = ok ? ERROR_SUCCESS : GetLastError();
  if (ok || error == ERROR_IO_PENDING || error == ERROR_MORE_DATA) {
    if (!io.Done()) return "still pending";
    ok = GetOverlappedResult(handle, &io.overlapped, &bytes, FALSE);
  }
  if (text) *text = std::string(buffer.data(), bytes);
  return Outcome(ok, bytes);
}

std::string Write(HANDLE handle, const std::string& text) {
  Overlapped io;
  DWORD bytes = 0;
  BOOL ok = WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), nullptr, &io.overlapped);
  if (ok || GetLastError() == ERROR_IO_PENDING) {
    if (!io.Done()) return "still pending";
    ok = GetOverlappedResult(handle, &io.overlapped, &bytes, FALSE);
  }
  return Outcome(ok, bytes);
}

std::string Error(HANDLE handle) {
  return handle == INVALID_HANDLE_VALUE ? "error " + std::to_string(GetLastError()) : "opened";
}

}  // namespace

// The client the probes start as a process of their own: opens the pipe,
// checks that its server is the process named in the argument, sends
// "status", reads the answer and ends; its exit code says how far it got
// (0: it read "state" back).
PROBE_HELPER(pipe_client) {
  HANDLE pipe = OpenClient();
  if (pipe == INVALID_HANDLE_VALUE) return 10;
  ULONG server = 0;
  if (!GetNamedPipeServerProcessId(pipe, &server) || std::to_string(server) != argument) return 11;
  DWORD mode = PIPE_READMODE_MESSAGE;
  if (!SetNamedPipeHandleState(pipe, &mode, nullptr, nullptr)) return 12;
  if (Write(pipe, "status") != "ok 6") return 13;
  std::string answer;
  if (Read(pipe, 64, &answer) != "ok 5" || answer != "state") return 14;
  CloseHandle(pipe);
  return 0;
}

// One name, one first instance: a second instance is refused while the
// first creator's number of instances (one) is taken, and the name is free
// again once the last instance is closed. Windows also refuses a second
// FILE_FLAG_FIRST_PIPE_INSTANCE with ERROR_ACCESS_DENIED whatever the number;
// Wine ignores the flag (measured: a name made for two instances took a
// second "first" one) and answers ERROR_PIPE_BUSY here, so only the refusal
// is checked. winsim refuses as Windows documents.
PROBE(pipe, FirstInstanceClaimsTheName) {
  HANDLE first = MakeServer();
  CHECK(first != INVALID_HANDLE_VALUE);
  CHECK(MakeServer() == INVALID_HANDLE_VALUE);
  HANDLE further =
      CreateNamedPipeA(kPipe, PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED, kServerMode, 1, 512, 512, 0, nullptr);
  CHECK_EQ(std::string("error 231"), Error(further));
  CloseHandle(first);
  HANDLE again = MakeServer();
  CHECK(again != INVALID_HANDLE_VALUE);
  CloseHandle(again);
}

// A client that finds no pipe, or only an instance that serves another
// client, is told so; WaitNamedPipe runs out while the instance stays busy.
PROBE(pipe, MissingAndBusyPipes) {
  CHECK_EQ(std::string("error 2"), Error(CreateFileA(kMissing, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                                     FILE_FLAG_OVERLAPPED, nullptr)));
  SetLastError(0);
  CHECK(!WaitNamedPipeA(kMissing, 100));
  CHECK_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());

  HANDLE server = MakeServer();
  HANDLE client = OpenClient();
  CHECK(client != INVALID_HANDLE_VALUE);
  CHECK_EQ(std::string("error 231"), Error(OpenClient()));
  SetLastError(0);
  const DWORD start = GetTickCount();
  CHECK(!WaitNamedPipeA(kPipe, 200));
  CHECK_EQ(static_cast<DWORD>(ERROR_SEM_TIMEOUT), GetLastError());
  CHECK(GetTickCount() - start >= 150);
  CloseHandle(client);
  CloseHandle(server);
}

// The server waits for a client with an overlapped ConnectNamedPipe; a
// client of another process connects, the server learns its process,
// reads its message, answers, and sees it go. GetNamedPipeServerProcessId
// gives the client the server's process.
PROBE(pipe, ServerAndClientOfTwoProcesses) {
  HANDLE server = MakeServer();
  CHECK(server != INVALID_HANDLE_VALUE);
  Overlapped connect;
  SetLastError(0);
  CHECK(!ConnectNamedPipe(server, &connect.overlapped));
  CHECK_EQ(static_cast<DWORD>(ERROR_IO_PENDING), GetLastError());
  CHECK(!HasOverlappedIoCompleted(&connect.overlapped));

  platform::Helper helper;
  CHECK(platform::StartHelper("pipe_client", std::to_string(GetCurrentProcessId()), helper));
  CHECK(connect.Done());
  DWORD ignored = 0;
  CHECK(GetOverlappedResult(server, &connect.overlapped, &ignored, FALSE));
  ULONG client = 0;
  CHECK(GetNamedPipeClientProcessId(server, &client));
  CHECK_EQ(helper.processId, static_cast<DWORD>(client));

  std::string request;
  CHECK_EQ(std::string("ok 6"), Read(server, 64, &request));
  CHECK_EQ(std::string("status"), request);
  CHECK_EQ(std::string("ok 5"), Write(server, "state"));
  CHECK_EQ(0, platform::FinishHelper(helper));
  // The client has read the answer and closed its end.
  CHECK_EQ(std::string("error 109"), Read(server, 64));
  CHECK_EQ(std::string("error 232"), Write(server, "more"));
  SetLastError(0);
  CHECK(!ConnectNamedPipe(server, &connect.overlapped));
  CHECK_EQ(static_cast<DWORD>(ERROR_NO_DATA), GetLastError());
  CHECK(DisconnectNamedPipe(server));
  CloseHandle(server);
}

// An instance listens from its creation on: a client may connect before
// the server's ConnectNamedPipe, which then reports ERROR_PIPE_CONNECTED and
// leaves its event alone. After DisconnectNamedPipe the client's handle
// reaches nothing, and the instance takes no client until it listens again.
PROBE(pipe, ConnectionsBeforeAndAfterTheServerWaits) {
  HANDLE server = MakeServer();
  HANDLE client = OpenClient();
  CHECK(client != INVALID_HANDLE_VALUE);
  Overlapped connect;
  SetLastError(0);
  CHECK(!ConnectNamedPipe(server, &connect.overlapped));
  CHECK_EQ(static_cast<DWORD>(ERROR_PIPE_CONNECTED), GetLastError());
  CHECK(!connect.Done(0));

  CHECK(DisconnectNamedPipe(server));
  CHECK_EQ(std::string("error 233"), Read(client, 16));
  CHECK_EQ(std::string("error 233"), Write(client, "late"));
  CHECK_EQ(std::string("error 231"), Error(OpenClient()));
  CloseHandle(client);

  SetLastError(0);
  CHECK(!ConnectNamedPipe(server, &connect.overlapped));
  CHECK_EQ(static_cast<DWORD>(ERROR_IO_PENDING), GetLastError());
  HANDLE next = OpenClient();
  CHECK(next != INVALID_HANDLE_VALUE);
  CHECK(connect.Done());
  CHECK_EQ(std::string("ok 4"), Write(next, "next"));
  CHECK_EQ(std::string("ok 4"), Read(server, 16));
  CloseHandle(next);
  CloseHandle(server);
}

// A message pipe keeps each write's bounds: a read shorter than the message
// gets its start and ERROR_MORE_DATA, the next read the rest; an empty
// write is a message of its own. A client in byte mode reads across bounds.
PROBE(pipe, MessagesKeepTheirBounds) {
  HANDLE server = MakeServer();
  HANDLE client = OpenClient();
  DWORD mode = PIPE_READMODE_MESSAGE;
  CHECK(SetNamedPipeHandleState(client, &mode, nullptr, nullptr));
  CHECK_EQ(std::string("ok 10"), Write(client, "0123456789"));
  CHECK_EQ(std::string("ok 0"), Write(client, ""));
  CHECK_EQ(std::string("ok 3"), Write(client, "abc"));
  std::string text;
  CHECK_EQ(std::string("error 234"), Read(server, 4, &text));
  CHECK_EQ(std::string("0123"), text);
  CHECK_EQ(std::string("ok 6"), Read(server, 64, &text));
  CHECK_EQ(std::string("456789"), text);
  CHECK_EQ(std::string("ok 0"), Read(server, 64, &text));
  CHECK_EQ(std::string("ok 3"), Read(server, 64, &text));
  CHECK_EQ(std::string("abc"), text);

  mode = PIPE_READMODE_BYTE;
  CHECK(SetNamedPipeHandleState(client, &mode, nullptr, nullptr));
  CHECK_EQ(std::string("ok 2"), Write(server, "xy"));
  CHECK_EQ(std::string("ok 2"), Write(server, "zw"));
  // The second message may not have been taken in the same read.
  std::string part;
  text.clear();
  while (text.size() < 4 && Read(client, 4, &part).rfind("ok", 0) == 0) text += part;
  CHECK_EQ(std::string("xyzw"), text);
  CloseHandle(client);
  CloseHandle(server);
}

// A read that waits finishes with its event once a message comes; one that
// is cancelled finishes with ERROR_OPERATION_ABORTED; a read waiting when
// the other end closes finishes with ERROR_BROKEN_PIPE.
PROBE(pipe, WaitingReadsFinishWithTheirEvent) {
  HANDLE server = MakeServer();
  HANDLE client = OpenClient();
  char buffer[16] = "";
  Overlapped read;
  DWORD bytes = 0;
  SetLastError(0);
  CHECK(!ReadFile(server, buffer, sizeof buffer, &bytes, &read.overlapped));
  CHECK_EQ(static_cast<DWORD>(ERROR_IO_PENDING), GetLastError());
  SetLastError(0);
  CHECK(!GetOverlappedResult(server, &read.overlapped, &bytes, FALSE));
  CHECK_EQ(static_cast<DWORD>(ERROR_IO_INCOMPLETE), GetLastError());
  CHECK_EQ(std::string("ok 5"), Write(client, "hello"));
  CHECK(read.Done());
  CHECK(GetOverlappedResult(server, &read.overlapped, &bytes, FALSE));
  CHECK_EQ(5u, static_cast<unsigned>(bytes));
  CHECK_EQ(std::string("hello"), std::string(buffer, 5));

  Overlapped cancelled;
  CHECK(!ReadFile(client, buffer, sizeof buffer, &bytes, &cancelled.overlapped));
  CHECK(CancelIo(client));
  CHECK(cancelled.Done());
  SetLastError(0);
  CHECK(!GetOverlappedResult(client, &cancelled.overlapped, &bytes, TRUE));
  CHECK_EQ(static_cast<DWORD>(ERROR_OPERATION_ABORTED), GetLastError());

  Overlapped broken;
  CHECK(!ReadFile(server, buffer, sizeof buffer, &bytes, &broken.overlapped));
  CloseHandle(client);
  CHECK(broken.Done());
  SetLastError(0);
  CHECK(!GetOverlappedResult(server, &broken.overlapped, &bytes, TRUE));
  CHECK_EQ(static_cast<DWORD>(ERROR_BROKEN_PIPE), GetLastError());
  CloseHandle(server);
}

// A client whose server has gone reads ERROR_BROKEN_PIPE.
PROBE(pipe, ServerGoneBreaksTheClient) {
  HANDLE server = MakeServer();
  HANDLE client = OpenClient();
  CloseHandle(server);
  CHECK_EQ(std::string("error 109"), Read(client, 16));
  CloseHandle(client);
  CHECK_EQ(std::string("error 2"), Error(OpenClient()));
}

namespace {

// The identity a process's token tells: user, session, integrity level,
// AppContainer.
struct TokenFacts {
  std::string user;
  DWORD session = 0;
  DWORD integrity = 0;
  DWORD appContainer = 1;
};

std::string SidString(PSID sid) {
  LPSTR text = nullptr;
  if (!sid || !ConvertSidToStringSidA(sid, &text)) return "?";
  std::string result = text;
  LocalFree(text);
  return result;
}

bool ReadToken(HANDLE process, TokenFacts& facts) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(process, TOKEN_QUERY, &token)) return false;
  unsigned char user[256], label[256];
  DWORD size = 0;
  bool ok = GetTokenInformation(token, TokenUser, user, sizeof user, &size) &&
            GetTokenInformation(token, TokenIntegrityLevel, label, sizeof label, &size) &&
            GetTokenInformation(token, TokenSessionId, &facts.session, sizeof facts.session, &size) &&
            GetTokenInformation(token, TokenIsAppContainer, &facts.appContainer, sizeof facts.appContainer, &size);
  CloseHandle(token);
  if (!ok) return false;
  facts.user = SidString(reinterpret_cast<TOKEN_USER*>(user)->User.Sid);
  PSID integrity = reinterpret_cast<TOKEN_MANDATORY_LABEL*>(label)->Label.Sid;
  facts.integrity = *GetSidSubAuthority(integrity, *GetSidSubAuthorityCount(integrity) - 1U);
  return true;
}

}  // namespace

// The pipe as the program makes it: the user alone may read and write it,
// the administrators own it, its label is medium with no-write-up and
// no-read-up. A client of the same user opens it; the server reads the
// client's token through its process (same user, same session, not an
// AppContainer, medium or higher), and the client reads the pipe's owner.
// Under Wine the token is High for every process; the owner reads back as
// set.
PROBE(pipe, ProgramsDescriptorAndTheClientsToken) {
  platform::RunElevated();
  TokenFacts own;
  CHECK(ReadToken(GetCurrentProcess(), own));
  std::string sddl = "O:BAD:P(A;;GRGW;;;" + own.user + ")S:(ML;;NWNR;;;ME)";
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  CHECK(ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr));
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
  HANDLE server = CreateNamedPipeA(kPipe, PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE | FILE_FLAG_OVERLAPPED,
                                   kServerMode, 1, 512, 512, 0, &attributes);
  LocalFree(descriptor);
  CHECK(server != INVALID_HANDLE_VALUE);
  Overlapped connect;
  CHECK(!ConnectNamedPipe(server, &connect.overlapped));

  platform::Helper helper;
  CHECK(platform::StartHelper("pipe_client", std::to_string(GetCurrentProcessId()), helper));
  CHECK(connect.Done());
  ULONG clientId = 0;
  CHECK(GetNamedPipeClientProcessId(server, &clientId));
  HANDLE client = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, clientId);
  CHECK(client != nullptr);
  TokenFacts facts;
  CHECK(ReadToken(client, facts));
  CloseHandle(client);
  CHECK_EQ(own.user, facts.user);
  CHECK_EQ(own.session, facts.session);
  CHECK(facts.integrity >= static_cast<DWORD>(SECURITY_MANDATORY_MEDIUM_RID));
  CHECK_EQ(0u, static_cast<unsigned>(facts.appContainer));
  CHECK_EQ(std::string("ok 6"), Read(server, 64));
  CHECK_EQ(std::string("ok 5"), Write(server, "state"));
  CHECK_EQ(0, platform::FinishHelper(helper));

  // The owner, as a client reads it.
  HANDLE again = INVALID_HANDLE_VALUE;
  CHECK(DisconnectNamedPipe(server));
  CHECK(!ConnectNamedPipe(server, &connect.overlapped));
  again = OpenClient();
  CHECK(again != INVALID_HANDLE_VALUE);
  DWORD size = 0;
  GetKernelObjectSecurity(again, OWNER_SECURITY_INFORMATION, nullptr, 0, &size);
  std::vector<unsigned char> read(size ? size : 1);
  PSID owner = nullptr;
  BOOL defaulted = FALSE;
  CHECK(GetKernelObjectSecurity(again, OWNER_SECURITY_INFORMATION, read.data(), size, &size));
  CHECK(GetSecurityDescriptorOwner(read.data(), &owner, &defaulted));
  CHECK_EQ(std::string("S-1-5-32-544"), SidString(owner));
  CloseHandle(again);
  CloseHandle(server);
}
