#include "exchange.h"

#include <control_pipe.h>
#include <program_names.h>

#include <optional>
#include <string>
#include <vector>

namespace pwmctl {

namespace {

using control::Identity;

// How often a program that is still starting is asked again.
constexpr DWORD kRetryMilliseconds = 50;

constexpr char kAdministrators[] = "S-1-5-32-544";

DWORD Left(DWORD deadline) {
  LONG left = static_cast<LONG>(deadline - GetTickCount());
  return left > 0 ? static_cast<DWORD>(left) : 0;
}

// A copy of the program holds the named event from its start to its end, and
// makes its pipe right after it takes the event: one without a pipe is still
// starting, or a version that serves none (its panel is there). A refused
// open finds the event too (a program with administrator rights may keep its
// objects from this process).
bool RunningCopyHeld() {
  HANDLE event = OpenEventA(SYNCHRONIZE, FALSE, R412_RUNNING_COPY_EVENT);
  if (event) {
    CloseHandle(event);
    return true;
  }
  return GetLastError() == ERROR_ACCESS_DENIED;
}

bool OlderProgramRuns() { return FindWindowA(R412_PANEL_CLASS, R412_PANEL_TITLE) != nullptr; }

std::optional<std::string> OwnerOf(HANDLE pipe) {
  DWORD size = 0;
  GetKernelObjectSecurity(pipe, OWNER_SECURITY_INFORMATION, nullptr, 0, &size);
  if (!size) return std::nullopt;
  std::vector<unsigned char> descriptor(size);
  PSID owner = nullptr;
  BOOL defaulted = FALSE;
  if (!GetKernelObjectSecurity(pipe, OWNER_SECURITY_INFORMATION, descriptor.data(), size, &size) ||
      !GetSecurityDescriptorOwner(descriptor.data(), &owner, &defaulted) || !owner) {
    return std::nullopt;
  }
  return control::SidText(owner);
}

// The program makes its pipe for this session, owned by the administrators
// (it runs with their rights). Another program that took the name first
// (another user's, another session's) is not asked anything. Under Wine,
// which has one session, ProcessIdToSessionId leaves the session as it was:
// this one's.
bool ServedByTheProgram(HANDLE pipe, const Identity& me) {
  ULONG server = 0;
  if (!GetNamedPipeServerProcessId(pipe, &server)) return false;
  DWORD session = me.session;
  if (!ProcessIdToSessionId(server, &session) || session != me.session) return false;
  std::optional<std::string> owner = OwnerOf(pipe);
  return owner && (*owner == kAdministrators || *owner == me.user);
}

// An overlapped operation on the pipe, finished, failed or given up (and
// then cancelled) by the deadline.
bool Finish(HANDLE pipe, BOOL started, OVERLAPPED& overlapped, DWORD deadline, DWORD* bytes) {
  DWORD error = started ? ERROR_SUCCESS : GetLastError();
  if (!started && error != ERROR_IO_PENDING && error != ERROR_MORE_DATA) return false;
  if (WaitForSingleObject(overlapped.hEvent, Left(deadline)) != WAIT_OBJECT_0) CancelIo(pipe);
  return GetOverlappedResult(pipe, &overlapped, bytes, TRUE) != FALSE;
}

enum class Asked { Answered, NoAnswer, NoReply };

// One request and its reply over an open pipe.
Asked Ask(HANDLE pipe, const control::Request& request, DWORD deadline, control::Reply& reply) {
  DWORD mode = PIPE_READMODE_MESSAGE;
  if (!SetNamedPipeHandleState(pipe, &mode, nullptr, nullptr)) return Asked::NoAnswer;
  OVERLAPPED overlapped{};
  overlapped.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (!overlapped.hEvent) return Asked::NoAnswer;
  DWORD bytes = 0;
  const DWORD size = request.size < sizeof request ? request.size : sizeof request;
  bool sent = Finish(pipe, WriteFile(pipe, &request, size, nullptr, &overlapped), overlapped, deadline, &bytes) &&
              bytes == size;
  control::Reply received;
  bool got = sent && Finish(pipe, ReadFile(pipe, &received, sizeof received, nullptr, &overlapped), overlapped,
                            deadline, &bytes);
  bool longer = sent && !got && GetLastError() == ERROR_MORE_DATA;
  CloseHandle(overlapped.hEvent);
  if (!got && !longer) return Asked::NoAnswer;
  // Something came back, but no reply: a reply has the request's version's
  // size, or the first version's for a version refused.
  bool whole = got && bytes >= control::ReplySize(control::kFirstVersion) && received.size == bytes &&
               (bytes == control::ReplySize(request.version) ||
                (received.answer == control::kVersionUnknown && bytes == control::ReplySize(control::kFirstVersion)));
  if (!whole) return Asked::NoReply;
  reply = received;
  return Asked::Answered;
}

// A program that answers an unknown version with an older one of its own
// is an older version; one that names a newer one is another.
Outcome::Result ResultOf(const control::Request& request, const control::Reply& reply) {
  switch (reply.answer) {
    case control::kDone: return Outcome::Result::Done;
    case control::kBusy: return Outcome::Result::Busy;
    case control::kEnding: return Outcome::Result::Ending;
    case control::kVersionUnknown:
      return reply.version < request.version ? Outcome::Result::OlderProgram : Outcome::Result::OtherVersion;
    case control::kNoProfile: return Outcome::Result::NoProfile;
    case control::kProfileUnusable: return Outcome::Result::ProfileUnusable;
    case control::kNoRoom: return Outcome::Result::NoRoom;
    case control::kStoreRefused: return Outcome::Result::StoreRefused;
    default: return Outcome::Result::Refused;
  }
}

}  // namespace

Outcome Exchange(const control::Request& request, DWORD deadlineMs) {
  const DWORD deadline = GetTickCount() + deadlineMs;
  // Waits a little before asking again; false once the time is up.
  auto waitToAskAgain = [&] {
    DWORD wait = Left(deadline) < kRetryMilliseconds ? Left(deadline) : kRetryMilliseconds;
    if (!wait) return false;
    Sleep(wait);
    return true;
  };

  Outcome outcome;
  std::optional<Identity> me = control::IdentityOf(GetCurrentProcess());
  if (!me) {
    outcome.result = Outcome::Result::NotAllowed;
    return outcome;
  }
  const std::string name = control::PipeName(*me);
  for (;;) {
    HANDLE pipe = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
    if (pipe == INVALID_HANDLE_VALUE) {
      DWORD error = GetLastError();
      if (error == ERROR_PIPE_BUSY) {
        // Another client is being served.
        if (Left(deadline) && WaitNamedPipeA(name.c_str(), Left(deadline))) continue;
        if (Left(deadline) && waitToAskAgain()) continue;
        outcome.result = Outcome::Result::NoAnswer;
      } else if (error == ERROR_ACCESS_DENIED) {
        outcome.result = Outcome::Result::NotAllowed;
      } else if (OlderProgramRuns()) {
        outcome.result = Outcome::Result::Unreachable;
      } else if (!RunningCopyHeld()) {
        outcome.result = Outcome::Result::NotRunning;
      } else if (waitToAskAgain()) {
        continue;
      } else {
        outcome.result = Outcome::Result::NoAnswer;
      }
      return outcome;
    }
    if (!ServedByTheProgram(pipe, *me)) {
      CloseHandle(pipe);
      outcome.result = Outcome::Result::NotTheProgram;
      return outcome;
    }
    ULONG server = 0;
    GetNamedPipeServerProcessId(pipe, &server);
    // The panel comes to the front only when this process, which the user
    // started just now, lets the program take the foreground.
    if (request.command == static_cast<uint32_t>(control::Command::Show)) AllowSetForegroundWindow(server);
    control::Reply reply;
    Asked asked = Ask(pipe, request, deadline, reply);
    CloseHandle(pipe);
    if (asked != Asked::Answered) {
      outcome.result = asked == Asked::NoAnswer ? Outcome::Result::NoAnswer : Outcome::Result::Refused;
      return outcome;
    }
    if (reply.answer == control::kStarting) {
      if (waitToAskAgain()) continue;
      outcome.result = Outcome::Result::NoAnswer;
      return outcome;
    }
    outcome.result = ResultOf(request, reply);
    outcome.reply = reply;
    outcome.processId = server;
    return outcome;
  }
}

// The program's process may refuse to be opened; then the running copy's
// event going, as the process ends, is the sign.
void WaitForEnd(Outcome& outcome, DWORD deadline) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, outcome.processId);
  if (process) {
    bool ended = WaitForSingleObject(process, Left(deadline)) == WAIT_OBJECT_0;
    CloseHandle(process);
    if (!ended) outcome.result = Outcome::Result::NotEnded;
    return;
  }
  while (RunningCopyHeld()) {
    if (!Left(deadline)) {
      outcome.result = Outcome::Result::NotEnded;
      return;
    }
    Sleep(20);
  }
}

}  // namespace pwmctl
