#include "exchange.h"

#include <cstring>

namespace pwmctl {

namespace {

// How often a program that is still starting is asked again.
constexpr DWORD kRetryMilliseconds = 50;

struct ReplyBox {
  bool received = false;
  Reply reply;
};

// The reply arrives while this thread waits in SendMessageTimeoutA, which
// hands sent messages to their window procedures meanwhile.
LRESULT CALLBACK ReplyWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_COPYDATA) return DefWindowProcA(window, message, wParam, lParam);
  auto* box = reinterpret_cast<ReplyBox*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  if (!box || !data || data->dwData != kReplyTag || data->cbData != sizeof(Reply) || !data->lpData) return FALSE;
  Reply reply;
  std::memcpy(&reply, data->lpData, sizeof reply);
  if (reply.size != sizeof reply || reply.version != kVersion) return FALSE;
  box->reply = reply;
  box->received = true;
  return TRUE;
}

// A message-only window: never shown, and no broadcast reaches it.
HWND MakeReplyWindow(ReplyBox& box) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = ReplyWindowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = kReplyClass;
  if (!RegisterClassA(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return nullptr;
  HWND window = CreateWindowExA(0, kReplyClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
  if (window) SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&box));
  return window;
}

// A copy of the program holds the named event from its start on: one whose
// panel is not there yet is still starting. A refused open finds the event
// too (a program with administrator rights may keep its objects from this
// process).
bool ProgramStarting() {
  HANDLE event = OpenEventA(SYNCHRONIZE, FALSE, kRunningCopyName);
  if (event) {
    CloseHandle(event);
    return true;
  }
  return GetLastError() == ERROR_ACCESS_DENIED;
}

Outcome::Result ResultOf(LRESULT answer, Command command, bool replied) {
  switch (answer) {
    case kDone:
      // Showing and ending need no state; the state the others print must
      // have come back.
      return replied || command == Command::Show || command == Command::Exit ? Outcome::Result::Done
                                                                             : Outcome::Result::Refused;
    case kBusy: return Outcome::Result::Busy;
    case kEnding: return Outcome::Result::Ending;
    default: return Outcome::Result::Refused;
  }
}

}  // namespace

Outcome Exchange(const Request& request, DWORD deadlineMs) {
  const DWORD start = GetTickCount();
  auto left = [&]() -> DWORD {
    DWORD spent = GetTickCount() - start;
    return spent >= deadlineMs ? 0 : deadlineMs - spent;
  };
  // Waits a little before asking again; false once the time is up.
  auto waitToAskAgain = [&] {
    DWORD wait = left() < kRetryMilliseconds ? left() : kRetryMilliseconds;
    if (!wait) return false;
    Sleep(wait);
    return true;
  };

  ReplyBox box;
  HWND replyWindow = MakeReplyWindow(box);
  Outcome outcome;
  for (;;) {
    HWND panel = FindWindowA(kPanelClass, kPanelTitle);
    if (!panel) {
      if (!ProgramStarting()) {
        outcome.result = Outcome::Result::NotRunning;
        break;
      }
      if (!waitToAskAgain()) {
        outcome.result = Outcome::Result::NoAnswer;
        break;
      }
      continue;
    }
    DWORD processId = 0;
    GetWindowThreadProcessId(panel, &processId);
    // The panel comes to the front only when this process, which the user
    // started just now, lets the program take the foreground.
    if (request.command == static_cast<uint32_t>(Command::Show)) AllowSetForegroundWindow(processId);
    Request sent = request;
    COPYDATASTRUCT data{kRequestTag, sizeof sent, &sent};
    DWORD_PTR answer = 0;
    SetLastError(ERROR_SUCCESS);
    if (!left() ||
        !SendMessageTimeoutA(panel, WM_COPYDATA, reinterpret_cast<WPARAM>(replyWindow), reinterpret_cast<LPARAM>(&data),
                             SMTO_NORMAL | SMTO_ABORTIFHUNG, left(), &answer)) {
      DWORD error = GetLastError();
      if (left() && !IsWindow(panel)) continue;  // it ended meanwhile
      outcome.result = error == ERROR_ACCESS_DENIED ? Outcome::Result::Refused : Outcome::Result::NoAnswer;
      break;
    }
    if (static_cast<LRESULT>(answer) == kStarting) {
      if (waitToAskAgain()) continue;
      outcome.result = Outcome::Result::NoAnswer;
      break;
    }
    outcome.result = ResultOf(static_cast<LRESULT>(answer), static_cast<Command>(request.command), box.received);
    outcome.panel = panel;
    outcome.processId = processId;
    break;
  }
  if (replyWindow) DestroyWindow(replyWindow);
  outcome.reply = box.reply;
  return outcome;
}

}  // namespace pwmctl
