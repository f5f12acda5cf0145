/*
 * Starts the control panel inside winsim, plays its clients and reads back what it did. Clients
 * run as simulated processes of their own; code that waits for one pumps the caller's loop first,
 * because the panel answers from that loop, and waits on the thread handle afterwards. What a
 * client thread finds out travels through shared objects that both sides hold. Journal entries
 * pass through Condense, whose output has the same form as the expected entries built further
 * down, so a test can compare the two lists directly.
 */
#include "program.h"

#include <commctrl.h>

#include <functional>
#include <map>
#include <memory>
#include <set>

#include "command_line.h"
#include "control_pipe.h"
#include "places.h"
#include "profiles.h"
#include "program_names.h"
#include "pwm_app.h"
#include "resource.h"
#include "winsim/environment.h"
#include "winsim/threads.h"
#include "winsim/user.h"

namespace program_test {

namespace {

const std::string kKeyPath = std::string("HKCU\\") + kSettingsKey;

// The access the settings store asks for.
const std::string kAccess = winsim::Hex(KEY_READ | KEY_WRITE);

// The profiles' key and the keys below it, which the tray menu reads as it
// opens.
const std::string kProfilesPath = std::string("HKCU\\") + kProfilesKey;
// The character after the prefix must be a backslash or the end, so a sibling key whose name
// merely begins the same way does not match. A path shorter than the prefix already fails the
// compare, so the index stays in range.
bool IsProfilesPath(const std::string& path) {
  return path.compare(0, kProfilesPath.size(), kProfilesPath) == 0 &&
         (path.size() == kProfilesPath.size() || path[kProfilesPath.size()] == '\\');
}

// Folds one registry entry into the condensed view; false for an entry the
// view does not know, which then appears as it is. `writes` holds, for each
// handle the settings store holds open, the writes made through it.
// `reading` holds the handles open for reading the profiles.
bool Condense(const Entry& entry, std::map<std::string, std::vector<std::string>>& writes,
              std::set<std::string>& reading, std::vector<Entry>& condensed) {
  const std::vector<std::string>& a = entry.arguments;
  // A handle counts as held from a successful open or creation of the settings key until its
  // successful close, even while its list of writes is still empty.
  bool held = !a.empty() && writes.count(a[0]);
  // A subkey opened through a handle goes by "<handle>\<subkey>".
  bool belowRead = !a.empty() && reading.count(a[0].substr(0, a[0].find('\\'))) && a[0].find('\\') != std::string::npos;
  // Arguments here are path, access and the handle received. An open that failed is swallowed too,
  // but adds no handle to follow.
  if (entry.call == "RegOpenKeyExA" && a.size() == 3 && (IsProfilesPath(a[0]) || belowRead) &&
      a[1] == winsim::Hex(KEY_READ)) {
    if (entry.result == "0") reading.insert(a[2]);
    return true;
  }
  // Calls through a reading handle vanish from the view, except a write: returning false leaves it
  // visible, so a comparison fails on it. The close forgets the handle, so a later entry with the
  // same handle text is not mistaken for a profile read.
  if (!a.empty() && reading.count(a[0])) {
    if (entry.call == "RegCloseKey") reading.erase(a[0]);
    return entry.call != "RegSetValueExA";
  }
  // Path and access must both match the settings store's. An open of the same key with other
  // rights falls through and shows up unchanged.
  if ((entry.call == "RegOpenKeyExA" || entry.call == "RegCreateKeyExA") && a.size() == 3 && a[0] == kKeyPath &&
      a[1] == kAccess) {
    if (entry.result == "0") {
      // The creation is reported at once, so it stands before the save made through the new
      // handle.
      if (entry.call == "RegCreateKeyExA") condensed.push_back(KeyCreated());
      // Indexing the map inserts an empty list, and that alone marks the handle as held.
      writes[a[2]];
      return true;
    }
    // Every save opens the key; when the key is gone or refuses writing, the
    // open fails and nothing is written.
    bool refused =
        entry.result == std::to_string(ERROR_FILE_NOT_FOUND) || entry.result == std::to_string(ERROR_ACCESS_DENIED);
    // A refused creation returns false and stays in the view as the entry KeyNotCreated describes.
    // An open that failed with another error stays visible as well.
    return entry.call == "RegOpenKeyExA" && refused;
  }
  if (entry.call == "RegQueryValueExA" && held) return true;
  // Arguments are handle, value name, type and data. A failed write or another type falls to the
  // end and appears as it is.
  if (entry.call == "RegSetValueExA" && held && a.size() == 4 && a[2] == "REG_DWORD" && entry.result == "0") {
    writes[a[0]].push_back(a[1] + " " + a[3]);
    return true;
  }
  if (entry.call == "RegCloseKey" && held && entry.result == "0") {
    // The save takes its place in the list at the close, not at the first write, so a device call
    // made between the two comes before it. A handle that wrote nothing leaves no entry.
    if (!writes[a[0]].empty()) condensed.push_back({Kind::Registry, "save", writes[a[0]], {}});
    // Without the erase, DeviceAndSettings would report the handle as never closed.
    writes.erase(a[0]);
    return true;
  }
  return false;
}

}  // namespace

ProgramTest::ProgramTest() : FrameworkDesktopTest(R412_PROGRAM_RES_PATH, kProgramPath) {}

void ProgramTest::SetUp() {
  FrameworkDesktopTest::SetUp();
  winsim::SetElevated(GetCurrentProcessId(), true);
  testing_support::Put(testing_support::ProgramFilesPlace());
}

// ASSERT_EQ returns from the function on a mismatch, so the framework is not entered with another
// application object. The call to AfxWinMain blocks while the program's loop runs, which is why
// the test's actions come from steps.
void RunProgram() {
  // The program's own application object is the one the entry point runs;
  // naming it here also links it in from the library.
  ASSERT_EQ(AfxGetApp(), &theApp);
  AfxWinMain(GetModuleHandleA(nullptr), nullptr, const_cast<char*>(""), SW_SHOW);
}

void StoreSettings(const StoredSettings& settings) {
  // A failed write returns here and leaves the journal uncleared.
  ASSERT_TRUE(testing_support::WriteSettings(settings));
  winsim::GetJournal().Clear();
}

void ShowPanel() { winsim::user::DoubleClickTrayIcon(); }
void ClearJournal() { winsim::GetJournal().Clear(); }

// InitInstance runs on the same theApp object as the first start; what differs is the process
// winsim attributes the calls to.
BOOL SecondStart(DWORD* process) {
  DWORD second = winsim::NewProcess();
  if (process) *process = second;
  BOOL result = TRUE;
  winsim::AsProcess(second, [&] { result = theApp.InitInstance(); });
  return result;
}

namespace {

// A process of the session with the client's identity, rights and place.
DWORD NewClientProcess(const Client& client) {
  DWORD process = winsim::NewProcess();
  winsim::SetElevated(process, client.elevated);
  winsim::SetIdentity(process, client.identity);
  if (client.remote) winsim::OpenPipesFromAnotherComputer(process);
  return process;
}

// Runs `main` as the process's thread, lets the loop the step runs in go on
// until it has ended.
void RunToItsEnd(DWORD process, std::function<void()> main) {
  // The flag is shared by value with both lambdas, so it lives as long as either the thread or the
  // pump condition needs it.
  auto ended = std::make_shared<bool>(false);
  HANDLE thread = winsim::StartProcess(process, [main, ended] {
    main();
    *ended = true;
    return DWORD{0};
  });
  winsim::LetOthersRun();
  // Pumping comes before the blocking wait: the client may need an answer from the loop of this
  // very thread, and waiting on the handle first would stop that loop. The flag is set just before
  // the thread returns, so the wait covers the short rest.
  winsim::PumpUntil([ended] { return *ended; });
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
}

}  // namespace

// Shared by the object and the client's thread, which holds its own reference.
struct PwmctlProcess::State {
  bool ended = false;
  PwmctlRun run{};
};

// pwmctl's kind runs without administrator rights, whatever the test's own
// process has.
PwmctlProcess::PwmctlProcess(const std::vector<std::string>& arguments, const Client& client, bool toTheEnd)
    : state_(std::make_shared<State>()) {
  process_ = NewClientProcess(client);
  std::shared_ptr<State> state = state_;
  thread_ = winsim::StartProcess(process_, [arguments, state, toTheEnd] {
    pwmctl::Invocation invocation;
    pwmctl::Outcome outcome;
    // The shorter run also fills an invocation and an outcome, which are dropped here; both ways
    // give the same kind of ending.
    pwmctl::Ending ending = toTheEnd ? pwmctl::RunToTheEnd(arguments) : pwmctl::Run(arguments, invocation, outcome);
    state->run = {ending.exitCode, ending.out, ending.err};
    // Set after the result is stored, so whoever sees the flag finds the run complete.
    state->ended = true;
    return static_cast<DWORD>(ending.exitCode);
  });
  winsim::LetOthersRun();
}

// Keeps a failed assertion in a step from leaving the client's thread running behind it. After an
// explicit Wait there is nothing left to do.
PwmctlProcess::~PwmctlProcess() { Wait(); }

bool PwmctlProcess::Ended() const { return state_->ended; }

// The first call pumps, joins and closes the thread. Clearing the handle makes later calls return
// the stored result straight away.
PwmctlRun PwmctlProcess::Wait() {
  if (thread_) {
    std::shared_ptr<State> state = state_;
    winsim::PumpUntil([state] { return state->ended; });
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    thread_ = nullptr;
  }
  return state_->run;
}

PwmctlRun Pwmctl(const std::vector<std::string>& arguments) { return PwmctlProcess(arguments).Wait(); }

PwmctlRun PwmctlToTheEnd(const std::vector<std::string>& arguments) {
  return PwmctlProcess(arguments, {}, true).Wait();
}

std::string ProgramPipeName() {
  // Process 1 is the program. The name is built from its identity, not the client's, so a client
  // of another user or session still aims at the same pipe.
  winsim::ProcessIdentity program = winsim::IdentityOf(1);
  return control::PipeName({program.user, program.session, program.integrity, program.appContainer});
}

// Without overlapped I/O: the program answers or cuts the client off within
// its time, so the read ends.
RawExchange SendRawBytes(const std::vector<unsigned char>& bytes, const Client& client) {
  auto exchange = std::make_shared<RawExchange>();
  std::string name = ProgramPipeName();
  RunToItsEnd(NewClientProcess(client), [exchange, name, bytes] {
    HANDLE pipe = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // When the open fails, the other two errors keep ERROR_SUCCESS and the reply stays empty, so
    // openError must be looked at first.
    if (pipe == INVALID_HANDLE_VALUE) {
      exchange->openError = GetLastError();
      return;
    }
    DWORD written = 0;
    // A failed write does not end the exchange; the read still runs and its own result is recorded
    // beside the write's.
    if (!WriteFile(pipe, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
      exchange->writeError = GetLastError();
    }
    unsigned char buffer[4096];  // more than any reply
    DWORD read = 0;
    if (ReadFile(pipe, buffer, sizeof buffer, &read, nullptr)) {
      exchange->reply.assign(buffer, buffer + read);
    } else {
      // Taken before the assignment below, which could change the thread's last error.
      exchange->readError = GetLastError();
      exchange->reply.assign(buffer, buffer + read);
    }
    CloseHandle(pipe);
  });
  return *exchange;
}

namespace {

// What pwmctl 1.0 and the program said to each other by window message.
constexpr ULONG_PTR kOldRequestTag = 0x52343132;  // "R412"
constexpr char kOldReplyClass[] = "R412 pwmctl reply";

// A window procedure of this plain kind gets no context, so the count lives here and
// SendOldStyleRequest resets it before each request.
int repliesSeen = 0;

LRESULT CALLBACK CountReplies(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COPYDATA) ++repliesSeen;
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

OldStyleAnswer SendOldStyleRequest(const std::vector<unsigned char>& bytes, bool elevated) {
  DWORD process = winsim::NewProcess();
  winsim::SetElevated(process, elevated);
  OldStyleAnswer old{-1, 0, 0};
  repliesSeen = 0;
  winsim::AsProcess(process, [&] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = CountReplies;
    windowClass.lpszClassName = kOldReplyClass;
    RegisterClassA(&windowClass);
    // A message-only window can receive WM_COPYDATA without ever appearing on the desktop.
    HWND reply = CreateWindowExA(0, kOldReplyClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    // COPYDATASTRUCT wants a non-const pointer, hence a copy of the caller's bytes.
    std::vector<unsigned char> copy = bytes;
    COPYDATASTRUCT data{kOldRequestTag, static_cast<DWORD>(copy.size()), copy.empty() ? nullptr : copy.data()};
    // Cleared so that the error read after the send is not left over from creating the window.
    SetLastError(ERROR_SUCCESS);
    old.answer = SendMessageA(FindWindowA(R412_PANEL_CLASS, R412_PANEL_TITLE), WM_COPYDATA,
                              reinterpret_cast<WPARAM>(reply), reinterpret_cast<LPARAM>(&data));
    // Read before DestroyWindow, which may set an error of its own.
    old.error = GetLastError();
    DestroyWindow(reply);
  });
  old.replies = repliesSeen;
  return old;
}

std::vector<Entry> DeviceAndSettings() {
  std::vector<Entry> condensed;
  std::map<std::string, std::vector<std::string>> writes;
  std::set<std::string> reading;
  for (const Entry& entry : winsim::GetJournal().Entries()) {
    // Device calls are kept as they are, registry entries only when Condense does not absorb them,
    // and other kinds are left out.
    if (entry.kind == Kind::Sdk || (entry.kind == Kind::Registry && !Condense(entry, writes, reading, condensed))) {
      condensed.push_back(entry);
    }
  }
  // Handles still in the map were opened and not closed; each adds an entry at the end, so a leak
  // breaks the comparison.
  for (const auto& [handle, pending] : writes) condensed.push_back({Kind::Registry, "never closed", {handle}, {}});
  return condensed;
}

Entry Init() { return {Kind::Sdk, "ZETPWMInit", {}, {}}; }

Entry Call(int port, int enable, int freq, int duty) {
  return {Kind::Sdk,
          "ZETPWM",
          {std::to_string(port), std::to_string(enable), std::to_string(freq), std::to_string(duty)},
          {}};
}

// Each text is value name, space, number, just as Condense joins them. The order counts: the same
// four values written in another order do not compare equal.
Entry Save(int portIndex, int freqIndex, int freq, int duty) {
  return {Kind::Registry,
          "save",
          {std::string(kPortValue) + " " + std::to_string(portIndex),
           std::string(kFreqIdValue) + " " + std::to_string(freqIndex),
           std::string(kFreqValue) + " " + std::to_string(freq), std::string(kDutyValue) + " " + std::to_string(duty)},
          {}};
}

Entry Save(const StoredSettings& s) { return Save(s.portIndex, s.freqIndex, s.freq, s.duty); }

Entry PanelWindow(const char* what) { return {Kind::Window, what, {R412_PANEL_TITLE}, {}}; }

Entry TrayCall(const char* command, bool ok) {
  return {Kind::Shell, "Shell_NotifyIconA", {command, "1"}, ok ? "1" : "0"};
}

std::vector<Entry> WindowsAndShell() { return winsim::GetJournal().Only({Kind::Window, Kind::Shell}); }

Entry KeyCreated() { return {Kind::Registry, "key created", {}, {}}; }

Entry KeyNotCreated(LSTATUS error) {
  // The "-" stands where a successful creation has its handle.
  return {Kind::Registry, "RegCreateKeyExA", {kKeyPath, kAccess, "-"}, std::to_string(error)};
}

Entry KeyDeleted() { return {Kind::Registry, "RegDeleteKeyA", {kKeyPath}, "0"}; }

Entry ProcessCall(DWORD process, const char* call, std::vector<std::string> arguments, const std::string& result) {
  // Process 1 with argument "x" gives "process 1", "x". The list is taken by value, so the
  // caller's own stays unchanged.
  arguments.insert(arguments.begin(), "process " + std::to_string(process));
  return {Kind::Process, call, std::move(arguments), result};
}

std::vector<Entry> MenuMarks(int checked) {
  std::vector<Entry> marks;
  // Relies on the five menu ids being consecutive. With checked 2, the third entry is MF_CHECKED
  // and the other four MF_UNCHECKED; a number outside 0..4 marks none.
  for (int i = 0; i < 5; ++i) {
    marks.push_back({Kind::Menu,
                     "CheckMenuItem",
                     {std::to_string(ID_TRAY_DUTYCYCLE0 + i), i == checked ? "MF_CHECKED" : "MF_UNCHECKED"},
                     {}});
  }
  return marks;
}

std::vector<Entry> PopupMenusClosed() {
  std::vector<Entry> closed;
  for (const Entry& entry : winsim::GetJournal().Only({Kind::Menu})) {
    if (entry.call == "popup menu closed") closed.push_back(entry);
  }
  return closed;
}

// Looked up anew at each call, so it gives null once the panel is destroyed rather than a stale
// handle.
HWND Panel() { return FindWindowA(R412_PANEL_CLASS, R412_PANEL_TITLE); }
HWND Item(int id) { return GetDlgItem(Panel(), id); }

PanelSnapshot ReadPanel() {
  return testing_support::ReadPanel(Panel(),
                                    [](HWND control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
                                      // False tells the reader that the control is gone, which a
                                      // result of 0 could not.
                                      if (!IsWindow(control)) return false;
                                      result = SendMessageA(control, message, wParam, lParam);
                                      return true;
                                    });
}

bool Checked(int id) { return SendMessageA(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
bool Enabled(int id) { return IsWindowEnabled(Item(id)) != FALSE; }
// CB_ERR, -1, when nothing is selected.
int Selection(int id) { return static_cast<int>(SendMessageA(Item(id), CB_GETCURSEL, 0, 0)); }
int SliderPosition() { return static_cast<int>(SendMessageA(Item(IDC_DUTY_SLIDER), TBM_GETPOS, 0, 0)); }
HWND ComboEdit(int id) { return GetWindow(Item(id), GW_CHILD); }

std::string Text(int id) {
  // Longer texts are cut to 255 characters, and a missing control gives an empty string.
  char text[256] = "";
  GetWindowTextA(Item(id), text, sizeof text);
  return text;
}

}  // namespace program_test
