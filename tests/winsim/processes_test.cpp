// Processes of the session: code run as another process owns what it makes,
// window procedures run as their window's process, hooks see their own
// process's windows only, and named events are journalled and counted per
// process.
#include <string>
#include <vector>

#include "fixture.h"

namespace winsim_tests {
namespace {

using winsim::Entry;
using winsim::Kind;

// Runs pieces of code as a second process through AsProcess and checks which process the resulting
// windows, classes, hooks and event handles belong to. The test body itself runs as process 1, so
// what is done outside AsProcess counts as that process's. The window procedure and the hook are
// plain callbacks and report through two globals, which the first test reads. Call builds an
// expected journal entry, with the calling process as its first argument.
Entry Call(DWORD process, const char* call, std::vector<std::string> arguments, const std::string& result) {
  // Call(1, "SetEvent", {"#1"}, "1") thus expects the arguments "process 1" and "#1".
  arguments.insert(arguments.begin(), "process " + std::to_string(process));
  return {Kind::Process, call, std::move(arguments), result};
}

DWORD processSeenByProc = 0;

// Only WM_APP is noted. The messages of window creation arrive while the test is already inside
// AsProcess and would prove nothing about the switch of process.
LRESULT CALLBACK NoteProcess(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP) processSeenByProc = GetCurrentProcessId();
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The test sets this back to 0 before it installs the hook.
int creationsSeen = 0;

LRESULT CALLBACK CountCreations(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) ++creationsSeen;
  // Passing the call on matters: a nonzero result for HCBT_CREATEWND would stop the window from
  // being created.
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

using ProcessesTest = WinsimTest;

TEST_F(ProcessesTest, AnotherProcessOwnsItsWindowsAndTheirProcedureRunsAsIt) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = NoteProcess;
  windowClass.lpszClassName = "winsim test: note process";
  creationsSeen = 0;
  // The hook must be in place before the other process creates its window, or a count of 0 would
  // mean nothing.
  HHOOK hook = SetWindowsHookExA(WH_CBT, CountCreations, nullptr, GetCurrentThreadId());

  DWORD other = winsim::NewProcess();
  ASSERT_NE(1u, other);
  HWND window = nullptr;
  DWORD inside = 0;
  winsim::AsProcess(other, [&] {
    EXPECT_NE(0, RegisterClassA(&windowClass));
    inside = GetCurrentProcessId();
    window = CreateWindowExA(0, windowClass.lpszClassName, "other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                             nullptr);
  });
  EXPECT_EQ(other, inside);
  EXPECT_EQ(1u, GetCurrentProcessId());
  EXPECT_EQ(0, creationsSeen) << "process 1's hook saw another process's window created";

  DWORD owner = 0;
  // The return value is the thread's id, and the simulation gives it the same number as the
  // process.
  EXPECT_EQ(other, GetWindowThreadProcessId(window, &owner));
  EXPECT_EQ(other, owner);
  // Sent as process 1, so the procedure can see the other id only if winsim switches process for
  // the call.
  SendMessageA(window, WM_APP, 0, 0);
  EXPECT_EQ(other, processSeenByProc);

  UnhookWindowsHookEx(hook);
  DestroyWindow(window);
}

TEST_F(ProcessesTest, NamedEventsAreJournalledAndCountedPerProcess) {
  const char* name = "Local\\winsim test";
  DWORD other = winsim::NewProcess();
  // Manual reset and not set: once SetEvent has run, the event stays set for later waits.
  HANDLE mine = CreateEventA(nullptr, TRUE, FALSE, name);
  HANDLE theirs = nullptr;
  winsim::AsProcess(other, [&] {
    // The same name opens the same event through a second handle. The journal gives this call the
    // result 183, ERROR_ALREADY_EXISTS, where the first creation has 0.
    theirs = CreateEventA(nullptr, TRUE, FALSE, name);
    EXPECT_EQ(DWORD(WAIT_TIMEOUT), WaitForSingleObject(theirs, 500));
  });
  EXPECT_EQ(1u, winsim::OpenKernelHandles(1));
  EXPECT_EQ(1u, winsim::OpenKernelHandles(other));
  // Without an argument the count covers both processes, 1 + 1.
  EXPECT_EQ(2u, winsim::OpenKernelHandles());

  // A handle is its process's own.
  EXPECT_FALSE(CloseHandle(theirs));
  EXPECT_EQ(DWORD(ERROR_INVALID_HANDLE), GetLastError());

  // Set through one process's handle and waited for through the other's. It has to come before the
  // INFINITE wait, which stops the test on an unset event.
  SetEvent(mine);
  winsim::AsProcess(other, [&] {
    EXPECT_EQ(DWORD(WAIT_OBJECT_0), WaitForSingleObject(theirs, INFINITE));
    AllowSetForegroundWindow(1);
    CloseHandle(theirs);
  });
  CloseHandle(mine);
  EXPECT_EQ(0u, winsim::OpenKernelHandles());

  // The refused close is recorded too, with "?" for a handle that process 1 does not own and 0 as
  // its result.
  EXPECT_SEQUENCE((std::vector<Entry>{
                      Call(1, "CreateEventA", {name, "#1"}, "0"),
                      Call(other, "CreateEventA", {name, "#2"}, "183"),
                      Call(other, "WaitForSingleObject", {"#2", "500"}, "WAIT_TIMEOUT"),
                      Call(1, "CloseHandle", {"?"}, "0"),
                      Call(1, "SetEvent", {"#1"}, "1"),
                      Call(other, "WaitForSingleObject", {"#2", "INFINITE"}, "WAIT_OBJECT_0"),
                      Call(other, "AllowSetForegroundWindow", {"process 1"}, "1"),
                      Call(other, "CloseHandle", {"#2"}, "1"),
                      Call(1, "CloseHandle", {"#1"}, "1"),
                  }),
                  winsim::GetJournal().Only({Kind::Process}));
}

// A class is its process's own: another process does not find it, and may
// register one of the same name; the system's classes serve every process.
TEST_F(ProcessesTest, WindowClassesAreTheirProcessesOwn) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = NoteProcess;
  windowClass.lpszClassName = "winsim test: own class";
  ASSERT_NE(0, RegisterClassA(&windowClass));
  EXPECT_EQ(0, RegisterClassA(&windowClass));
  EXPECT_EQ(DWORD(ERROR_CLASS_ALREADY_EXISTS), GetLastError());
  DWORD other = winsim::NewProcess();
  winsim::AsProcess(other, [&] {
    // This has to run before the registration below, while the name is still unknown in this
    // process.
    EXPECT_EQ(nullptr, CreateWindowExA(0, windowClass.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                       nullptr, nullptr));
    EXPECT_NE(0, RegisterClassA(&windowClass));
    HWND button = CreateWindowExA(0, "Button", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(nullptr, button);
    DestroyWindow(button);
  });
}

using ProcessesDeathTest = ProcessesTest;

// In the simulation nothing could ever set it.
TEST_F(ProcessesDeathTest, WaitingForEverOnAnUnsetEventStopsTheTest) {
  // In this style the child process runs the test again from its start, so it creates an event of
  // its own.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  EXPECT_DEATH(WaitForSingleObject(event, INFINITE), "would wait for ever");
  // The wait ended only the child; here the event is still open.
  CloseHandle(event);
}

}  // namespace
}  // namespace winsim_tests
