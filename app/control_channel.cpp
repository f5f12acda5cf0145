#include "control_channel.h"

#include <sddl.h>

#include "pwm_dlg.h"

namespace {

// A client gets this long to write its request, and again to take the
// answer; one that takes longer is cut off, so that it cannot hold the pipe.
constexpr DWORD kClientMilliseconds = 1000;
// A request is one short message; anything longer is none.
constexpr DWORD kLongestMessage = 256;

// An overlapped operation on the pipe, waited for with the program's end.
// It is always over (done, failed or cancelled) when Wait returns, so the
// OVERLAPPED can go.
class PipeIo {
 public:
  PipeIo(HANDLE pipe, HANDLE event) : m_pipe(pipe) { m_overlapped.hEvent = event; }
  OVERLAPPED* Overlapped() { return &m_overlapped; }
  // The operation's call returned `started`; waits up to `milliseconds`
  // (and, when `stop` is given, until it is set) for its end. True when it
  // finished well; `bytes` is what it moved, `error` why not.
  bool Wait(BOOL started, DWORD milliseconds, HANDLE stop, DWORD* bytes = nullptr, DWORD* error = nullptr) {
    DWORD moved = 0;
    DWORD why = started ? ERROR_SUCCESS : ::GetLastError();
    bool ok = started != FALSE;
    if (started || why == ERROR_IO_PENDING || why == ERROR_MORE_DATA) {
      HANDLE events[] = {m_overlapped.hEvent, stop};
      DWORD waited = ::WaitForMultipleObjects(stop ? 2 : 1, events, FALSE, milliseconds);
      if (waited != WAIT_OBJECT_0) ::CancelIo(m_pipe);
      ok = ::GetOverlappedResult(m_pipe, &m_overlapped, &moved, TRUE) != FALSE;
      why = ok ? ERROR_SUCCESS : ::GetLastError();
    }
    if (bytes) *bytes = moved;
    if (error) *error = why;
    return ok;
  }

 private:
  HANDLE m_pipe;
  OVERLAPPED m_overlapped{};
};

}  // namespace

std::string ControlChannel::DescriptorFor(const std::string& user) {
  return "O:BAD:P(A;;GRGW;;;" + user + ")S:(ML;;NWNR;;;ME)";
}

bool ControlChannel::MayAsk(const control::Identity& client, const control::Identity& program) {
  return client.user == program.user && client.session == program.session &&
         client.integrity >= SECURITY_MANDATORY_MEDIUM_RID && !client.appContainer;
}

ControlChannel::ControlChannel() : m_program(control::IdentityOf(::GetCurrentProcess())) {
  if (!m_program) return;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!::ConvertStringSecurityDescriptorToSecurityDescriptorA(DescriptorFor(m_program->user).c_str(), SDDL_REVISION_1,
                                                              &descriptor, nullptr)) {
    return;
  }
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
  // One instance: the name serves one client at a time, and no other
  // program can add an instance of its own to it.
  m_hPipe = ::CreateNamedPipeA(control::PipeName(*m_program).c_str(),
                               PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE | FILE_FLAG_OVERLAPPED,
                               PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1,
                               sizeof(control::Reply), kLongestMessage, 0, &attributes);
  ::LocalFree(descriptor);
  if (m_hPipe == INVALID_HANDLE_VALUE) return;
  m_hStop = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
  m_hIo = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
  m_hAnswered = ::CreateEventA(nullptr, FALSE, FALSE, nullptr);
}

ControlChannel::~ControlChannel() {
  if (m_hThread) {
    ::SetEvent(m_hStop);
    ::WaitForSingleObject(m_hThread, INFINITE);
    ::CloseHandle(m_hThread);
  }
  if (m_hPipe != INVALID_HANDLE_VALUE) ::CloseHandle(m_hPipe);
  for (HANDLE event : {m_hStop, m_hIo, m_hAnswered}) {
    if (event) ::CloseHandle(event);
  }
}

void ControlChannel::Serve(HWND panel) {
  if (!Open() || m_hThread) return;
  m_hPanel = panel;
  m_hThread = ::CreateThread(nullptr, 0, ThreadMain, this, 0, nullptr);
}

std::optional<control::Request> ControlChannel::Waiting() const {
  if (!m_bWaiting) return std::nullopt;
  return m_request;
}

void ControlChannel::Answer(const control::Reply& reply) {
  if (!m_bWaiting) return;
  m_reply = reply;
  m_bWaiting = false;
  ::SetEvent(m_hAnswered);
}

DWORD WINAPI ControlChannel::ThreadMain(LPVOID self) {
  static_cast<ControlChannel*>(self)->Run();
  return 0;
}

void ControlChannel::Run() {
  while (WaitForClient()) {
    ServeClient();
    ::DisconnectNamedPipe(m_hPipe);
  }
}

// A client may have come before the wait began (ERROR_PIPE_CONNECTED), or
// come and gone (ERROR_NO_DATA: it is served as one that sends nothing).
bool ControlChannel::WaitForClient() {
  PipeIo io(m_hPipe, m_hIo);
  BOOL started = ::ConnectNamedPipe(m_hPipe, io.Overlapped());
  DWORD error = started ? ERROR_SUCCESS : ::GetLastError();
  if (error == ERROR_PIPE_CONNECTED || error == ERROR_NO_DATA)
    return ::WaitForSingleObject(m_hStop, 0) != WAIT_OBJECT_0;
  return io.Wait(started, INFINITE, m_hStop);
}

// Nothing is read from a client that may not ask: it is let go at once.
void ControlChannel::ServeClient() {
  if (!ClientMayAsk()) return;
  std::string message;
  if (!ReadMessage(message)) return;
  WriteReply(AnswerFor(message));
  WaitForClientToGo();
}

bool ControlChannel::ClientMayAsk() {
  ULONG processId = 0;
  if (!::GetNamedPipeClientProcessId(m_hPipe, &processId)) return false;
  HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
  if (!process) return false;
  std::optional<control::Identity> client = control::IdentityOf(process);
  ::CloseHandle(process);
  return client && MayAsk(*client, *m_program);
}

// One message, within the client's time; a longer one than any request is
// read only as far as the buffer goes, which is enough to refuse it.
bool ControlChannel::ReadMessage(std::string& message) {
  char buffer[kLongestMessage + 1];
  PipeIo io(m_hPipe, m_hIo);
  BOOL started = ::ReadFile(m_hPipe, buffer, sizeof buffer, nullptr, io.Overlapped());
  DWORD bytes = 0, error = ERROR_SUCCESS;
  if (!io.Wait(started, kClientMilliseconds, m_hStop, &bytes, &error) && error != ERROR_MORE_DATA) return false;
  message.assign(buffer, bytes);
  return true;
}

control::Reply ControlChannel::AnswerFor(const std::string& message) {
  control::Reply refusal;
  std::optional<control::Request> request = C_PWM_SampleDlg::ReadRequest(message, &refusal);
  return request ? HandToPanel(*request) : refusal;
}

// The panel's thread answers once it is between its handlers. A program
// that ends meanwhile answers that it is ending.
control::Reply ControlChannel::HandToPanel(const control::Request& request) {
  m_request = request;
  m_bWaiting = true;
  control::Reply ending = control::ReplyOf(request.version, control::kEnding);
  if (!::PostMessageA(m_hPanel, WM_CONTROLREQUEST, 0, 0)) {
    m_bWaiting = false;
    return ending;
  }
  HANDLE events[] = {m_hAnswered, m_hStop};
  if (::WaitForMultipleObjects(2, events, FALSE, INFINITE) != WAIT_OBJECT_0) {
    m_bWaiting = false;
    return ending;
  }
  return m_reply;
}

// The answer goes out also while the program ends: an exit's answer is
// written after the panel has ended.
void ControlChannel::WriteReply(const control::Reply& reply) {
  PipeIo io(m_hPipe, m_hIo);
  DWORD size = reply.size <= sizeof reply ? reply.size : sizeof reply;
  BOOL started = ::WriteFile(m_hPipe, &reply, size, nullptr, io.Overlapped());
  io.Wait(started, kClientMilliseconds, nullptr);
}

// Disconnecting throws away what the client has not read yet: the client
// closes its end once it has the answer, which ends this read.
void ControlChannel::WaitForClientToGo() {
  char ignored[16];
  PipeIo io(m_hPipe, m_hIo);
  BOOL started = ::ReadFile(m_hPipe, ignored, sizeof ignored, nullptr, io.Overlapped());
  io.Wait(started, kClientMilliseconds, nullptr);
}
