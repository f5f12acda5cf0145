// Two processes of one session: a named object in the session namespace that
// a second process finds, one process letting another bring its window to
// the front, and one waiting for another's end.
#include "platform.h"
#include "probe.h"
#include "probe_window.h"

namespace {

constexpr char kObjectName[] = "Local\\R412 probe: one copy";
constexpr char kFrontTitle[] = "R412 probe: the running copy";
constexpr char kFrontMessage[] = "R412 probe: come to the front";
constexpr char kGoName[] = "Local\\R412 probe: go";

// What the helper "event" found, as its exit code.
enum Found { kFresh = 0, kExisted = 1, kSignalled = 2, kNoHandle = 8 };

// A hidden dialog that, asked with kFrontMessage, shows itself and makes
// itself the foreground window, and answers 1.
INT_PTR CALLBACK FrontDialogProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  static const UINT comeToFront = RegisterWindowMessageA(kFrontMessage);
  if (message == WM_INITDIALOG) return FALSE;
  if (message == comeToFront) {
    ShowWindow(dialog, SW_SHOW);
    SetForegroundWindow(dialog);
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 1);
    return TRUE;
  }
  if (message == WM_CLOSE) {
    DestroyWindow(dialog);
    return TRUE;
  }
  return FALSE;
}

std::string Name(HWND hwnd) {
  if (!hwnd) return "none";
  return "\"" + probe::TextOf(hwnd) + "\"";
}

}  // namespace

// Opens or creates the named event and reports what it found.
PROBE_HELPER(event) {
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, argument.c_str());
  if (!event) return kNoHandle;
  int found = GetLastError() == ERROR_ALREADY_EXISTS ? kExisted : kFresh;
  if (WaitForSingleObject(event, 0) == WAIT_OBJECT_0) found |= kSignalled;
  CloseHandle(event);
  return found;
}

// Runs until the named event is set (20 s at most).
PROBE_HELPER(until_set) {
  HANDLE event = OpenEventA(SYNCHRONIZE, FALSE, argument.c_str());
  if (!event) return kNoHandle;
  DWORD waited = WaitForSingleObject(event, 20000);
  CloseHandle(event);
  return waited == WAIT_OBJECT_0 ? 0 : 1;
}

// Runs a hidden FrontDialogProc window with the title given until it is
// closed.
PROBE_HELPER(front) {
  std::vector<WORD> words = probe::BuildTemplate(probe::kDialogStyle & ~WS_VISIBLE, argument.c_str(), {});
  HWND dialog =
      CreateDialogIndirectParamA(GetModuleHandleA(nullptr), probe::AsTemplate(words), nullptr, FrontDialogProc, 0);
  if (!dialog) return 1;
  platform::RunHelperLoop(dialog);
  return 0;
}

PROBE(process, NamedEventTellsASecondProcessItIsNotAlone) {
  // A new object resets the last error; one that exists reports it.
  SetLastError(ERROR_INVALID_PARAMETER);
  HANDLE first = CreateEventA(nullptr, TRUE, FALSE, kObjectName);
  CHECK(first != nullptr);
  CHECK_EQ(0u, GetLastError());
  HANDLE again = CreateEventA(nullptr, TRUE, FALSE, kObjectName);
  CHECK(again != nullptr && again != first);
  CHECK_EQ(static_cast<DWORD>(ERROR_ALREADY_EXISTS), GetLastError());
  CHECK_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(again, 0));

  platform::Helper helper;
  CHECK(platform::StartHelper("event", kObjectName, helper));
  CHECK_EQ(static_cast<int>(kExisted), platform::FinishHelper(helper));

  // Setting it through one handle sets it for every process that opens it.
  CHECK(SetEvent(first));
  CHECK_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(again, 0));
  CHECK(platform::StartHelper("event", kObjectName, helper));
  CHECK_EQ(kExisted | kSignalled, platform::FinishHelper(helper));

  // The name is taken: an object of another kind cannot have it.
  SetLastError(0);
  CHECK(CreateMutexA(nullptr, FALSE, kObjectName) == nullptr);
  CHECK_EQ(static_cast<DWORD>(ERROR_INVALID_HANDLE), GetLastError());

  // The object goes with its last handle; the name is free again.
  CHECK(CloseHandle(again));
  CHECK(CloseHandle(first));
  CHECK(OpenEventA(SYNCHRONIZE, FALSE, kObjectName) == nullptr);
  CHECK_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), GetLastError());
  CHECK(platform::StartHelper("event", kObjectName, helper));
  CHECK_EQ(static_cast<int>(kFresh), platform::FinishHelper(helper));
}

PROBE(process, AnotherProcessWindowComesToTheFrontWhenAsked) {
  const UINT comeToFront = RegisterWindowMessageA(kFrontMessage);
  platform::Helper helper;
  CHECK(platform::StartHelper("front", kFrontTitle, helper));
  HWND window = nullptr;
  CHECK(platform::WaitFor([&] { return (window = FindWindowA("#32770", kFrontTitle)) != nullptr; }));
  DWORD processId = 0;
  DWORD threadId = GetWindowThreadProcessId(window, &processId);
  CHECK(threadId != 0);
  CHECK_EQ(helper.processId, processId);
  CHECK(processId != GetCurrentProcessId());
  CHECK(!IsWindowVisible(window));

  CHECK(AllowSetForegroundWindow(processId));
  DWORD_PTR answer = 0;
  CHECK(SendMessageTimeoutA(window, comeToFront, 0, 0, SMTO_NORMAL, 5000, &answer) != 0);
  CHECK_EQ(static_cast<DWORD_PTR>(1), answer);
  CHECK(IsWindowVisible(window));
  CHECK(platform::WaitFor([&] { return GetForegroundWindow() == window; }));
  CHECK_EQ(Name(window), Name(GetForegroundWindow()));

  PostMessageA(window, WM_CLOSE, 0, 0);
  CHECK_EQ(0, platform::FinishHelper(helper));
  CHECK(!IsWindow(window));
}

// The window to bring forward for an owner: the owned popup last active, as
// a modal box is, else the owner itself.
PROBE(process, LastActivePopupIsTheOpenBox) {
  probe::ProbeDialog owner(probe::BuildTemplate(probe::kDialogStyle, "owner probe", {}));
  SetForegroundWindow(owner.hwnd());
  CHECK_EQ(Name(owner.hwnd()), Name(GetLastActivePopup(owner.hwnd())));

  std::vector<WORD> words = probe::BuildTemplate(probe::kDialogStyle, "box probe", {});
  HWND box = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), probe::AsTemplate(words), owner.hwnd(),
                                        probe::RecordingDialogProc, 0);
  // Under Wine the window manager focuses a new window a little after it
  // appears, which may activate the owner again after the box: the box is
  // activated until it stays so.
  CHECK(platform::WaitFor([&] {
    SetActiveWindow(box);
    probe::Pump();
    return GetActiveWindow() == box && GetLastActivePopup(owner.hwnd()) == box;
  }));
  CHECK_EQ(Name(box), Name(GetActiveWindow()));
  CHECK_EQ(Name(box), Name(GetLastActivePopup(owner.hwnd())));

  DestroyWindow(box);
  probe::Pump();
  CHECK_EQ(Name(owner.hwnd()), Name(GetLastActivePopup(owner.hwnd())));
}

// A process opened for SYNCHRONIZE is signalled once it has ended, as pwmctl
// waits for the program's end after an exit.
PROBE(process, ProcessIsSignalledAtItsEnd) {
  HANDLE self = OpenProcess(SYNCHRONIZE, FALSE, GetCurrentProcessId());
  CHECK(self != nullptr);
  CHECK_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(self, 0));
  CloseHandle(self);

  HANDLE go = CreateEventA(nullptr, TRUE, FALSE, kGoName);
  CHECK(go != nullptr);
  platform::Helper helper;
  CHECK(platform::StartHelper("until_set", kGoName, helper));
  HANDLE other = OpenProcess(SYNCHRONIZE, FALSE, helper.processId);
  CHECK(other != nullptr);
  CHECK_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(other, 100));
  CHECK(SetEvent(go));
  CHECK_EQ(0, platform::FinishHelper(helper));
  CHECK_EQ(static_cast<DWORD>(WAIT_OBJECT_0), WaitForSingleObject(other, 5000));
  CloseHandle(other);
  CloseHandle(go);
}
