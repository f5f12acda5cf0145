// WM_COPYDATA between two processes of a session, as pwmctl and the program
// use it: the bytes arrive whole in the receiver, a reply sent back while the
// sender still waits in its SendMessageTimeoutA reaches the sender's
// message-only window, the message cannot be posted, the message filter lets
// it through, and a thread that takes no message makes the sender's wait run
// out.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform.h"
#include "probe.h"
#include "probe_window.h"

namespace {

constexpr ULONG_PTR kTag = 0x52343132;
constexpr char kAnswererTitle[] = "R412 probe: answers";
constexpr char kDeafTitle[] = "R412 probe: takes no message";
constexpr char kReplyClass[] = "R412 probe: reply";
constexpr int kBytes = 300;

unsigned char PatternByte(int i) { return static_cast<unsigned char>((i * 7 + 3) & 0xFF); }

std::string Describe(const COPYDATASTRUCT& data) {
  std::string text = "tag " + std::to_string(data.dwData) + ", " + std::to_string(data.cbData) + " bytes";
  if (!data.lpData) return text + ", no pointer";
  const auto* bytes = static_cast<const unsigned char*>(data.lpData);
  for (DWORD i = 0; i < data.cbData; ++i) {
    if (bytes[i] != PatternByte(static_cast<int>(i))) return text + ", byte " + std::to_string(i) + " differs";
  }
  return text + ", as sent";
}

HWND WindowOf(const std::string& decimal) {
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(std::strtoull(decimal.c_str(), nullptr, 10)));
}

std::vector<unsigned char> Pattern(int count) {
  std::vector<unsigned char> bytes(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) bytes[static_cast<size_t>(i)] = PatternByte(i);
  return bytes;
}

// Sends the window given 300 bytes of the pattern, then none with a pointer,
// then none without one; the exit code is the sum of the answers.
int SendPattern(const std::string& argument) {
  HWND receiver = WindowOf(argument);
  std::vector<unsigned char> bytes = Pattern(kBytes);
  COPYDATASTRUCT sent[] = {{kTag, kBytes, bytes.data()}, {kTag + 1, 0, bytes.data()}, {kTag + 2, 0, nullptr}};
  int sum = 0;
  for (COPYDATASTRUCT& data : sent) {
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutA(receiver, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, 5000, &answer)) {
      return -1;
    }
    sum += static_cast<int>(answer);
  }
  return sum;
}

// The answerer: on WM_COPYDATA it sends the bytes back, as WM_COPYDATA to
// the window that wParam names, and answers with 100 plus what that window
// answered.
INT_PTR CALLBACK AnswererProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return FALSE;
  if (message == WM_CLOSE) {
    DestroyWindow(dialog);
    return TRUE;
  }
  if (message != WM_COPYDATA) return FALSE;
  const auto* request = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  std::vector<unsigned char> copy(static_cast<const unsigned char*>(request->lpData),
                                  static_cast<const unsigned char*>(request->lpData) + request->cbData);
  COPYDATASTRUCT reply{request->dwData + 1, request->cbData, copy.data()};
  DWORD_PTR answered = 0;
  LRESULT result = 0;
  if (SendMessageTimeoutA(reinterpret_cast<HWND>(wParam), WM_COPYDATA, reinterpret_cast<WPARAM>(dialog),
                          reinterpret_cast<LPARAM>(&reply), SMTO_BLOCK | SMTO_ABORTIFHUNG, 5000, &answered)) {
    result = 100 + static_cast<LRESULT>(answered);
  }
  SetWindowLongPtrA(dialog, DWLP_MSGRESULT, result);
  return TRUE;
}

HWND HiddenDialog(const char* title, DLGPROC procedure) {
  std::vector<WORD> words = probe::BuildTemplate(probe::kDialogStyle & ~WS_VISIBLE, title, {});
  return CreateDialogIndirectParamA(GetModuleHandleA(nullptr), probe::AsTemplate(words), nullptr, procedure, 0);
}

INT_PTR CALLBACK DeafProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_CLOSE) {
    DestroyWindow(dialog);
    return TRUE;
  }
  return FALSE;
}

// The reply window's procedure: records what arrives, and answers 42.
LRESULT CALLBACK ReplyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_COPYDATA) return DefWindowProcA(window, message, wParam, lParam);
  probe::Record("reply: " + Describe(*reinterpret_cast<const COPYDATASTRUCT*>(lParam)));
  return 42;
}

HWND MessageOnlyWindow() {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = ReplyProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = kReplyClass;
  RegisterClassA(&windowClass);
  return CreateWindowExA(0, kReplyClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleA(nullptr), nullptr);
}

std::string Hwnd(HWND window) { return std::to_string(reinterpret_cast<uintptr_t>(window)); }

// A dialog of the probe that records WM_COPYDATA and answers with cbData.
class Receiver {
 public:
  Receiver() : dialog_(probe::BuildTemplate(probe::kDialogStyle & ~WS_VISIBLE, "copydata probe", {})) {
    probe::SetDialogHandler([](HWND dialog, UINT message, WPARAM, LPARAM lParam) -> INT_PTR {
      if (message != WM_COPYDATA) return FALSE;
      const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      probe::Record(Describe(*data));
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, static_cast<LONG_PTR>(data->cbData));
      return TRUE;
    });
    probe::StartRecording();
  }
  ~Receiver() { probe::SetDialogHandler(nullptr); }
  HWND hwnd() const { return dialog_.hwnd(); }

 private:
  probe::ProbeDialog dialog_;
};

// The helper sends the pattern to the receiver; the receiver's thread takes
// it while it waits for the helper.
void ReceiveFromHelper(const Receiver& receiver) {
  platform::Helper helper;
  CHECK(platform::StartHelper("copydata_send", Hwnd(receiver.hwnd()), helper));
  CHECK(platform::WaitFor([] {
    probe::Pump();
    return probe::Recorded().size() >= 3;
  }));
  CHECK_EQ(kBytes + 0 + 0, platform::FinishHelper(helper));
  CHECK_SEQUENCE((std::vector<std::string>{"tag " + std::to_string(kTag) + ", 300 bytes, as sent",
                                           "tag " + std::to_string(kTag + 1) + ", 0 bytes, as sent",
                                           "tag " + std::to_string(kTag + 2) + ", 0 bytes, no pointer"}),
                 probe::Recorded());
}

}  // namespace

PROBE_HELPER(copydata_send) { return SendPattern(argument); }

// Runs the answerer, with the title given, until it is closed.
PROBE_HELPER(copydata_answer) {
  HWND dialog = HiddenDialog(argument.c_str(), AnswererProc);
  if (!dialog) return 1;
  platform::RunHelperLoop(dialog);
  return 0;
}

// A window with the title given whose thread takes no message for a few
// seconds, then runs until it is closed.
PROBE_HELPER(copydata_deaf) {
  HWND dialog = HiddenDialog(argument.c_str(), DeafProc);
  if (!dialog) return 1;
  platform::HoldThread(3000);
  platform::RunHelperLoop(dialog);
  return 0;
}

// The receiver gets the bytes whole, in its own memory; for no bytes it gets
// a pointer when the sender gave one (to nothing it may read), else none.
// The sender gets the receiver's answer.
PROBE(copydata, DataArrivesWholeInAnotherProcess) {
  Receiver receiver;
  ReceiveFromHelper(receiver);
}

// The program runs with administrator rights and lets WM_COPYDATA through
// its message filter; under Wine the filter is a no-op that succeeds.
PROBE(copydata, FilterLetsCopyDataThrough) {
  Receiver receiver;
  CHANGEFILTERSTRUCT status{sizeof(CHANGEFILTERSTRUCT), 0};
  CHECK(ChangeWindowMessageFilterEx(receiver.hwnd(), WM_COPYDATA, MSGFLT_ALLOW, &status));
  ReceiveFromHelper(receiver);
}

// The answerer replies to the probe's message-only window from inside its
// handling of the probe's message: the reply arrives before the probe's
// SendMessageTimeoutA returns, and that returns the answerer's answer.
PROBE(copydata, ReplyComesBackWhileTheSenderWaits) {
  HWND reply = MessageOnlyWindow();
  CHECK(reply != nullptr);
  platform::Helper helper;
  CHECK(platform::StartHelper("copydata_answer", kAnswererTitle, helper));
  HWND answerer = nullptr;
  CHECK(platform::WaitFor([&] { return (answerer = FindWindowA("#32770", kAnswererTitle)) != nullptr; }));

  probe::StartRecording();
  std::vector<unsigned char> bytes = Pattern(32);
  COPYDATASTRUCT request{kTag, 32, bytes.data()};
  DWORD_PTR answer = 0;
  CHECK(SendMessageTimeoutA(answerer, WM_COPYDATA, reinterpret_cast<WPARAM>(reply), reinterpret_cast<LPARAM>(&request),
                            SMTO_NORMAL | SMTO_ABORTIFHUNG, 5000, &answer) != 0);
  probe::Record("answer " + std::to_string(answer));
  CHECK_SEQUENCE(
      (std::vector<std::string>{"reply: tag " + std::to_string(kTag + 1) + ", 32 bytes, as sent", "answer 142"}),
      probe::Recorded());

  PostMessageA(answerer, WM_CLOSE, 0, 0);
  CHECK_EQ(0, platform::FinishHelper(helper));
  DestroyWindow(reply);
}

// The bytes a WM_COPYDATA points to must be read while the sender waits: the
// message cannot wait in a queue.
PROBE(copydata, CopyDataCannotBePosted) {
  Receiver receiver;
  std::vector<unsigned char> bytes = Pattern(8);
  COPYDATASTRUCT data{kTag, 8, bytes.data()};
  SetLastError(0);
  CHECK(!PostMessageA(receiver.hwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)));
  CHECK_EQ(static_cast<DWORD>(ERROR_MESSAGE_SYNC_ONLY), GetLastError());
  probe::Pump();
  CHECK_SEQUENCE(std::vector<std::string>{}, probe::Recorded());
}

// A program that takes no message lets pwmctl's wait run out, and says so.
PROBE(copydata, SendToAThreadThatTakesNoMessageTimesOut) {
  platform::Helper helper;
  CHECK(platform::StartHelper("copydata_deaf", kDeafTitle, helper));
  HWND deaf = nullptr;
  CHECK(platform::WaitFor([&] { return (deaf = FindWindowA("#32770", kDeafTitle)) != nullptr; }));
  std::vector<unsigned char> bytes = Pattern(8);
  COPYDATASTRUCT data{kTag, 8, bytes.data()};
  DWORD_PTR answer = 0;
  SetLastError(0);
  const DWORD start = GetTickCount();
  CHECK(!SendMessageTimeoutA(deaf, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, 500, &answer));
  const DWORD spent = GetTickCount() - start;
  CHECK_EQ(static_cast<DWORD>(ERROR_TIMEOUT), GetLastError());
  CHECK(spent >= 450);
  CHECK(spent < 2500);
  PostMessageA(deaf, WM_CLOSE, 0, 0);
  CHECK_EQ(0, platform::FinishHelper(helper));
}
