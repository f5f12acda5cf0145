// Messages from one process to another: WM_COPYDATA's bytes copied into the
// receiver, the message filter of an elevated process, a process that takes
// no sent message, message-only windows, and the simulated clock. The same
// behaviours run on Wine in the conformance probes (group "copydata"), except
// the filter, which Wine does not have.
#include <cstring>
#include <string>
#include <vector>

#include "fixture.h"

namespace winsim_tests {
namespace {

struct Received {
  int calls = 0;
  DWORD process = 0;
  ULONG_PTR tag = 0;
  DWORD bytes = 0;
  const void* pointer = nullptr;
  std::vector<unsigned char> data;
};
Received received;

LRESULT CALLBACK Receiver(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    ++received.calls;
    received.process = GetCurrentProcessId();
    received.tag = data->dwData;
    received.bytes = data->cbData;
    received.pointer = data->lpData;
    const auto* bytes = static_cast<const unsigned char*>(data->lpData);
    received.data.assign(bytes, bytes + data->cbData);
    return 7;
  }
  if (message >= WM_USER || message == WM_GETTEXTLENGTH) {
    ++received.calls;
    return 8;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

class BetweenProcessesTest : public WinsimTest {
 protected:
  void SetUp() override {
    WinsimTest::SetUp();
    received = Received{};
  }
  // A top-level window of `process` that records what it receives, of a
  // class the process registers (once).
  HWND ReceiverOf(DWORD process, HWND parent = nullptr) {
    HWND window = nullptr;
    winsim::AsProcess(process, [&] {
      WNDCLASSA windowClass{};
      windowClass.lpfnWndProc = Receiver;
      windowClass.lpszClassName = "winsim test: receiver";
      RegisterClassA(&windowClass);
      window = CreateWindowExA(0, "winsim test: receiver", "receiver", WS_POPUP, 0, 0, 10, 10, parent, nullptr, nullptr,
                               nullptr);
    });
    windows_.push_back({process, window});
    return window;
  }
  void TearDown() override {
    for (auto [process, window] : windows_) winsim::AsProcess(process, [&] { DestroyWindow(window); });
    WinsimTest::TearDown();
  }
  std::vector<std::pair<DWORD, HWND>> windows_;
};

// The receiver reads a copy of exactly cbData bytes in its own process; for
// none, a pointer to nothing when the sender gave one. Within a process the
// pointer is passed on.
TEST_F(BetweenProcessesTest, CopyDataArrivesAsACopyOfItsBytes) {
  DWORD other = winsim::NewProcess();
  HWND window = ReceiverOf(other);
  unsigned char bytes[300];
  for (size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<unsigned char>(i * 7);
  COPYDATASTRUCT data{0x5241, sizeof bytes, bytes};
  EXPECT_EQ(7, SendMessageA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)));
  EXPECT_EQ(other, received.process);
  EXPECT_EQ(0x5241u, received.tag);
  EXPECT_EQ(sizeof bytes, received.bytes);
  EXPECT_NE(static_cast<const void*>(bytes), received.pointer);
  EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + sizeof bytes), received.data);

  COPYDATASTRUCT none{1, 0, bytes};
  EXPECT_EQ(7, SendMessageA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&none)));
  EXPECT_EQ(0u, received.bytes);
  EXPECT_NE(nullptr, received.pointer);
  EXPECT_NE(static_cast<const void*>(bytes), received.pointer);
  COPYDATASTRUCT nothing{1, 0, nullptr};
  EXPECT_EQ(7, SendMessageA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&nothing)));
  EXPECT_EQ(nullptr, received.pointer);

  HWND mine = ReceiverOf(GetCurrentProcessId());
  EXPECT_EQ(7, SendMessageA(mine, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)));
  EXPECT_EQ(static_cast<const void*>(bytes), received.pointer);
}

TEST_F(BetweenProcessesTest, CopyDataCannotBePosted) {
  HWND window = ReceiverOf(winsim::NewProcess());
  COPYDATASTRUCT data{1, 0, nullptr};
  SetLastError(0);
  EXPECT_FALSE(PostMessageA(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)));
  EXPECT_EQ(DWORD(ERROR_MESSAGE_SYNC_ONLY), GetLastError());
}

struct FilterRow {
  const char* name;
  UINT message;
  bool heldBack;  // from a process that is not elevated, until let through
};
void PrintTo(const FilterRow& row, std::ostream* out) { *out << row.name; }

const FilterRow kFiltered[] = {
    {"WM_COPYDATA", WM_COPYDATA, true},
    {"WM_USER", WM_USER, true},
    {"WM_APP", WM_APP, true},
    {"a registered message", 0xC123, true},
    {"WM_GETTEXTLENGTH", WM_GETTEXTLENGTH, false},
};

class MessageFilterTest : public BetweenProcessesTest, public ::testing::WithParamInterface<FilterRow> {};

// An elevated process's window takes the message from a process that is not
// elevated only once it lets it through; from another elevated process, or
// its own, it always does.
TEST_P(MessageFilterTest, ElevatedWindowHoldsMessagesBackUntilLetThrough) {
  const FilterRow& row = GetParam();
  DWORD program = winsim::NewProcess();
  winsim::SetElevated(program, true);
  HWND window = ReceiverOf(program);
  DWORD plain = winsim::NewProcess();
  COPYDATASTRUCT data{1, 0, nullptr};
  LPARAM lParam = row.message == WM_COPYDATA ? reinterpret_cast<LPARAM>(&data) : 0;

  auto sendFrom = [&](DWORD sender) {
    received.calls = 0;
    SetLastError(0);
    LRESULT result = -1;
    winsim::AsProcess(sender, [&] { result = SendMessageA(window, row.message, 0, lParam); });
    return result;
  };
  LRESULT fromPlain = sendFrom(plain);
  EXPECT_EQ(row.heldBack ? 0 : 1, received.calls);
  if (row.heldBack) {
    EXPECT_EQ(0, fromPlain);
    EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED), GetLastError());
    DWORD_PTR answer = 9;
    winsim::AsProcess(plain, [&] {
      EXPECT_FALSE(SendMessageTimeoutA(window, row.message, 0, lParam, SMTO_NORMAL, 100, &answer));
      EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED), GetLastError());
      if (row.message != WM_COPYDATA) {
        EXPECT_FALSE(PostMessageA(window, row.message, 0, 0));
        EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED), GetLastError());
      }
    });
  }
  DWORD elevatedSender = 0;
  winsim::AsProcess(program, [&] { elevatedSender = winsim::NewProcess(); });
  sendFrom(elevatedSender);
  EXPECT_EQ(1, received.calls) << "another elevated process";

  winsim::AsProcess(program,
                    [&] { EXPECT_TRUE(ChangeWindowMessageFilterEx(window, row.message, MSGFLT_ALLOW, nullptr)); });
  EXPECT_TRUE(winsim::LetsThrough(window, row.message));
  sendFrom(plain);
  EXPECT_EQ(1, received.calls) << "let through";
}

INSTANTIATE_TEST_SUITE_P(Messages, MessageFilterTest, ::testing::ValuesIn(kFiltered), RowName<FilterRow>);

TEST_F(BetweenProcessesTest, BroadcastPassesOverAWindowThatHoldsItBack) {
  DWORD program = winsim::NewProcess();
  winsim::SetElevated(program, true);
  HWND elevated = ReceiverOf(program);
  HWND plain = ReceiverOf(winsim::NewProcess());
  const UINT message = RegisterWindowMessageA("winsim test: broadcast");
  winsim::AsProcess(winsim::NewProcess(), [&] { EXPECT_TRUE(PostMessageA(HWND_BROADCAST, message, 0, 0)); });
  std::vector<HWND> told;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, message, message, PM_REMOVE)) told.push_back(msg.hwnd);
  EXPECT_EQ((std::vector<HWND>{plain}), told);
  EXPECT_NE(elevated, nullptr);
}

// A process that takes no sent message lets a sender with a timeout wait it
// out; a sender without one would wait for ever.
TEST_F(BetweenProcessesTest, ProcessThatTakesNoSentMessageRunsOutTheTimeout) {
  DWORD stuck = winsim::NewProcess();
  HWND window = ReceiverOf(stuck);
  winsim::StopAnswering(stuck);
  const DWORD start = GetTickCount();
  DWORD_PTR answer = 9;
  SetLastError(0);
  EXPECT_FALSE(SendMessageTimeoutA(window, WM_USER, 0, 0, SMTO_ABORTIFHUNG, 700, &answer));
  EXPECT_EQ(DWORD(ERROR_TIMEOUT), GetLastError());
  EXPECT_EQ(700u, GetTickCount() - start);
  EXPECT_EQ(0, received.calls);
  // Its own windows still work for itself.
  winsim::AsProcess(stuck, [&] { EXPECT_EQ(8, SendMessageA(window, WM_USER, 0, 0)); });
}

using BetweenProcessesDeathTest = BetweenProcessesTest;

TEST_F(BetweenProcessesDeathTest, SendingWithoutTimeoutToAProcessThatTakesNoneStopsTheTest) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  DWORD stuck = winsim::NewProcess();
  HWND window = ReceiverOf(stuck);
  winsim::StopAnswering(stuck);
  EXPECT_DEATH(SendMessageA(window, WM_USER, 0, 0), "would wait for ever");
}

// A message-only window is never shown, and takes sent messages.
TEST_F(BetweenProcessesTest, MessageOnlyWindowTakesSentMessages) {
  HWND window = ReceiverOf(winsim::NewProcess(), HWND_MESSAGE);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_EQ(8, SendMessageA(window, WM_USER, 0, 0));
}

TEST_F(BetweenProcessesTest, SleepLetsTheClockRun) {
  const DWORD start = GetTickCount();
  Sleep(50);
  EXPECT_EQ(50u, GetTickCount() - start);
}

}  // namespace
}  // namespace winsim_tests
