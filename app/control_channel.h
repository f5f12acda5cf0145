// The program's end of pwmctl's pipe. The pipe is made as soon as this copy
// of the program is the session's, so that pwmctl finds it from then on; a
// thread of its own then serves one client at a time: it checks the client
// before reading anything, reads one request, hands it to the panel's thread
// as WM_CONTROLREQUEST, waits for the answer and writes it back. The panel's
// thread never waits on a client.
#pragma once

#include <windows.h>

#include <control_pipe.h>
#include <control_protocol.h>

#include <optional>
#include <string>

// The pipe thread's message to the panel: a request waits for its answer.
constexpr UINT WM_CONTROLREQUEST = WM_APP + 2;

class ControlChannel {
 public:
  // Makes the pipe, the first instance of the session's and user's name,
  // for the user alone. When the name is taken (by another program that got
  // there first) or the pipe cannot be made, this copy of the program takes
  // no requests: Open() then reports false and Serve() does nothing.
  ControlChannel();
  ~ControlChannel();
  ControlChannel(const ControlChannel&) = delete;
  ControlChannel& operator=(const ControlChannel&) = delete;

  bool Open() const { return m_hPipe != INVALID_HANDLE_VALUE; }
  // Starts the thread: requests go to `panel` from now on.
  void Serve(HWND panel);

  // For the panel's thread, inside WM_CONTROLREQUEST: the request waiting
  // for its answer (none for a message that brings none), and the answer.
  std::optional<control::Request> Waiting() const;
  void Answer(const control::Reply& reply);

  // The pipe's security descriptor: read and write for the user alone, owned
  // by the administrators (only a process with their rights can make them
  // the owner, which pwmctl checks), labelled medium integrity with
  // no-write-up and no-read-up, so that no low-integrity or AppContainer
  // process can open it, not even to hold it.
  static std::string DescriptorFor(const std::string& user);
  // Whether a client of this identity may ask: the program's own user in its
  // own session, at medium integrity or higher, not in an AppContainer.
  static bool MayAsk(const control::Identity& client, const control::Identity& program);

 private:
  static DWORD WINAPI ThreadMain(LPVOID self);
  void Run();
  bool WaitForClient();
  void ServeClient();
  bool ClientMayAsk();
  bool ReadMessage(std::string& message);
  control::Reply AnswerFor(const std::string& message);
  control::Reply HandToPanel(const control::Request& request);
  void WriteReply(const control::Reply& reply);
  void WaitForClientToGo();

  std::optional<control::Identity> m_program;  // this process, as its token says
  HANDLE m_hPipe = INVALID_HANDLE_VALUE;
  HANDLE m_hThread = nullptr;
  HANDLE m_hStop = nullptr;      // set when the program ends
  HANDLE m_hIo = nullptr;        // the pipe's overlapped operations
  HANDLE m_hAnswered = nullptr;  // the panel has answered
  HWND m_hPanel = nullptr;
  // Handed between the two threads: written by the pipe thread before it
  // posts WM_CONTROLREQUEST, answered by the panel's thread before it sets
  // m_hAnswered; the other thread does not touch them meanwhile.
  control::Request m_request;
  bool m_bWaiting = false;
  control::Reply m_reply;
};
