// The installer under Wine, row by row on one machine (a fresh prefix): each
// row runs the installer, the uninstaller or the installed program as a user
// or a script would, then checks its exit code and what the machine holds
// afterwards: the install folder's files, the "Installed apps" entry, the
// system PATH (the folder once at its end, everything else byte for byte),
// the Start-menu shortcut, the logon task, the running copy and the settings
// key.
//
//   r412_installer_e2e --setup <setup.exe> --sdk <R412_PWM_SDK.dll> --program <exe> --pwmctl <exe> --work <folder>
#include <windows.h>

#include <shlobj.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "installer_world.h"
#include "other_programs.h"
#include "program.h"
#include "sdk_log.h"
#include "task_service.h"

namespace {

using e2e::PathValue;

// An installer's run under the emulator takes seconds; every wait ends here.
constexpr DWORD kInstallerDeadlineMs = 120000;

// Main fills these from the command line, with slashes turned into backslashes, and refuses to run
// if one is empty.
struct Options {
  std::string setup, sdk, program, pwmctl, work;
};

// What the machine holds after a row.
struct State {
  // The rows fill this struct by position with five plain bools, so a reordered or inserted field
  // would change their meaning without a compile error.
  bool installed;  // the files, the "Installed apps" entry, the shortcut
  bool library;    // R412_PWM_SDK.dll among the files
  bool onPath;     // the folder once at the PATH's end; otherwise the PATH as it was
  bool settings;   // HKEY_CURRENT_USER\Software\PWM
  bool task;       // the earlier version's logon task, which the uninstaller removes with the program's
};

// The installed program's copy after a row.
enum class Copy {
  None,       // none runs
  Same,       // the one that ran before still runs
  Restarted,  // that one ended, and a new one of the installed program runs
};

struct Machine {
  // A reference, so the Options object in main has to outlive the machine.
  const Options& options;
  std::string folder;      // where the installer installs
  // CheckPath derives the wanted PATH from this value in each row, not from the row before, so a
  // folder added twice by a reinstall shows up.
  PathValue originalPath;  // the system PATH before the first install
  // Carried from row to row: CheckCopy compares against it, and after a restart puts the new
  // process in its place.
  e2e::Program copy;       // the installed program, once started
  std::string log;         // its SDK log
};

struct Row {
  const char* what;
  // Returns false with `error` set when the step itself could not be carried out; the row then
  // fails without its exit code or the machine being checked.
  std::function<bool(Machine&, DWORD& exitCode, std::string& error)> act;
  DWORD exitCode;
  State after;
  Copy copy;
};

// Embedded quotes are not escaped, which is enough for paths, since Windows file names cannot
// contain them.
std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

// The arguments are appended directly behind /S, so a non-empty string must begin with a space, as
// in " /SDK=...".
bool Setup(Machine& machine, const std::string& arguments, DWORD& exitCode, std::string& error) {
  return e2e::RunToExit(Quoted(machine.options.setup) + " /S" + arguments, kInstallerDeadlineMs, exitCode, error);
}

bool Uninstall(DWORD& exitCode, std::string& error) {
  // The command comes from the registry, as the system would take it, so this also exercises what
  // the installer wrote there. A missing value reads as an empty string.
  std::string command = e2e::InstalledAppsEntry()["QuietUninstallString"];
  if (command.empty()) {
    error = "no QuietUninstallString in the \"Installed apps\" entry";
    return false;
  }
  return e2e::RunUninstaller(command, kInstallerDeadlineMs, exitCode, error);
}

bool SettingsKeyExists() {
  HKEY key = nullptr;
  // Any failure to open counts as absence, not only a missing key.
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\PWM", 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

bool SetDisplayVersion(const char* version) {
  HKEY key = nullptr;
  // Opens the existing entry and creates none, so this fails when the program is not installed.
  // The size passed below includes the terminating null, as REG_SZ data requires.
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, e2e::kUninstallKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return false;
  bool set = RegSetValueExA(key, "DisplayVersion", 0, REG_SZ, reinterpret_cast<const BYTE*>(version),
                            static_cast<DWORD>(strlen(version) + 1)) == ERROR_SUCCESS;
  RegCloseKey(key);
  return set;
}

// Finds a panel of any process, so callers that care whose it is must compare the process id.
HWND Panel() { return FindWindowA(R412_PANEL_CLASS, e2e::kPanelTitle); }

// The earlier version's logon task, in the Task Scheduler's root folder: the
// uninstaller removes it with the program's own folder of tasks. (Wine's
// scheduler keeps a file per task, and only the definition's settings.)
constexpr char kEarlierTaskName[] = "R412 PWM Control";
const char kEarlierTask[] =
    "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
    "<Task version=\"1.2\" xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">\n"
    "  <Triggers><LogonTrigger/></Triggers>\n"
    "  <Settings><MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy></Settings>\n"
    "  <Actions><Exec><Command>R412_PWM_Utility.exe</Command></Exec></Actions>\n"
    "</Task>\n";

// --- the rows' checks ------------------------------------------------------

void CheckFiles(const Machine& machine, const State& state, std::string& report) {
  bool exists = false;
  std::map<std::string, DWORD> files = e2e::FilesIn(machine.folder, exists);
  std::string wanted, seen;
  if (state.installed) {
    // The names stand in the map's byte order, digits before capitals before small letters,
    // because the two lists are compared as one string. A new file has to be inserted at its
    // sorted place.
    for (const char* name :
         {"R412_PWM_SDK.dll", "R412_PWM_Utility.exe", "README.txt", "Uninstall.exe", "pwmctl.exe", "pwmsetup.exe"}) {
      if (std::string(name) != "R412_PWM_SDK.dll" || state.library) wanted += std::string(" ") + name;
    }
  }
  for (const auto& [name, size] : files) seen += " " + name;
  // An uninstall that empties the folder but leaves it behind must fail too, and an empty file
  // list alone would not show it.
  if (!state.installed && exists) seen += " (the folder is there)";
  if (wanted != seen) report += "  files:" + (wanted.empty() ? " none" : wanted) + " expected, found" + seen + "\n";
  if (!state.installed) return;
  const std::pair<const char*, std::string> built[] = {{"R412_PWM_Utility.exe", machine.options.program},
                                                       {"pwmctl.exe", machine.options.pwmctl},
                                                       {"R412_PWM_SDK.dll", machine.options.sdk}};
  for (const auto& [name, original] : built) {
    // A missing file is already reported by the list above, so only files that are there are
    // compared with their originals. This also passes over the library in an install made without
    // it.
    if (files.count(name) && !e2e::SameBytes(machine.folder + "\\" + name, original)) {
      report += "  " + std::string(name) + " is not " + original + "\n";
    }
  }
}

void CheckEntry(const Machine& machine, const State& state, std::string& report) {
  std::map<std::string, std::string> wanted;
  // Without an install the wanted map stays empty, so any value left in the entry is reported as
  // unexpected.
  if (state.installed) {
    bool exists = false;
    DWORD bytes = 0;
    // The sizes are added up before the division by 1024, which then drops the remainder once:
    // 1,500,000 bytes give "1464". Rounding file by file could give a smaller number.
    for (const auto& [name, size] : e2e::FilesIn(machine.folder, exists)) bytes += size;
    const std::string uninstall = Quoted(machine.folder + "\\Uninstall.exe");
    wanted = {{"DisplayName", "R412 PWM Control"},
              {"DisplayVersion", R412_RELEASE_VERSION},
              {"Publisher", "R412 PWM Control developers"},
              {"DisplayIcon", machine.folder + "\\R412_PWM_Utility.exe,0"},
              {"InstallLocation", machine.folder},
              {"UninstallString", uninstall},
              {"QuietUninstallString", uninstall + " /S"},
              {"NoModify", "1"},
              {"NoRepair", "1"},
              // The folder's size in KB, as the installer measured it.
              {"EstimatedSize", std::to_string(bytes / 1024)}};
  }
  std::map<std::string, std::string> seen = e2e::InstalledAppsEntry();
  if (seen == wanted) return;
  report += "  \"Installed apps\":";
  // Looking up a missing name while reporting adds it to `seen` with an empty value. The loop
  // after this one is not misled, since it reports only names that are not wanted.
  for (const auto& [name, value] : wanted) {
    if (!seen.count(name) || seen[name] != value)
      report += " " + name + " \"" + value + "\" expected, found \"" + seen[name] + "\";";
  }
  for (const auto& [name, value] : seen) {
    if (!wanted.count(name)) report += " " + name + " \"" + value + "\" unexpected;";
  }
  report += "\n";
}

void CheckPath(const Machine& machine, const State& state, std::string& report) {
  PathValue wanted = machine.originalPath;
  if (state.onPath) {
    // The bytes are UTF-16 with a terminating null, so ten bytes are four characters and the null.
    // The value must hold at least that null, or the length would wrap around.
    std::wstring text(reinterpret_cast<const wchar_t*>(wanted.bytes.data()), wanted.bytes.size() / 2 - 1);
    // Widens char by char, which is right only while the install folder's path is plain ASCII.
    std::wstring folder(machine.folder.begin(), machine.folder.end());
    wanted = e2e::ExpandString(text + L";" + folder);
  }
  PathValue seen = e2e::SystemPath();
  if (seen == wanted) return;
  report += "  PATH: " + e2e::Describe(wanted) + (state.onPath ? " (the original and the folder)" : " (the original)") +
            " expected, found " + e2e::Difference(wanted, seen) + "\n";
}

void CheckShortcut(const Machine& machine, const State& state, std::string& report) {
  // The words "no shortcut" are compared with what ShortcutTarget returns, so they must stay
  // identical to its text for a missing shortcut.
  std::string wanted = state.installed ? machine.folder + "\\R412_PWM_Utility.exe" : "no shortcut";
  std::string seen = e2e::ShortcutTarget();
  if (seen != wanted) report += "  shortcut: " + wanted + " expected, found " + seen + "\n";
}

void CheckCopy(Machine& machine, Copy copy, std::string& report) {
  // Read before any waiting, so it tells whether the old copy outlived the installer's run and not
  // whether it ended some time later.
  bool ran = e2e::Running(machine.copy);
  switch (copy) {
    case Copy::None:
      // The wait gives a closing program time to take its window down. The panel search covers
      // copies from any process, while `ran` covers the known copy even if it has no panel.
      if (!e2e::WaitUntil([] { return Panel() == nullptr; })) report += "  a copy of the program still runs\n";
      if (ran) report += "  the copy started before still runs\n";
      break;
    case Copy::Same:
      if (!ran) report += "  the copy started before has ended\n";
      break;
    case Copy::Restarted: {
      HWND panel = nullptr;
      DWORD process = 0;
      // The old panel may still be up when the installer returns, so the search goes on until a
      // panel belongs to a different process. The id is cleared on each try, or one from a panel
      // that has since vanished would be taken for a live one.
      e2e::WaitUntil([&] {
        panel = Panel();
        process = 0;
        if (panel) GetWindowThreadProcessId(panel, &process);
        return process != 0 && process != machine.copy.process.dwProcessId;
      });
      if (ran) report += "  the copy started before still runs\n";
      // The wait's own result is not used, so the condition is tested again here to tell a new
      // copy from a timeout.
      if (!process || process == machine.copy.process.dwProcessId) {
        report += "  no new copy runs\n";
        break;
      }
      // The old copy is stopped before its handle and id are overwritten, since nothing refers to
      // it afterwards.
      e2e::Stop(machine.copy);
      // The installer started this process, not the test, so a handle has to be opened: with
      // rights to wait for it, to query its image path and to end it.
      machine.copy.process.hProcess =
          OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE, process);
      machine.copy.process.dwProcessId = process;
      machine.copy.panel = panel;
      std::string image = e2e::ImagePath(machine.copy);
      std::string wanted = machine.folder + "\\R412_PWM_Utility.exe";
      // Compared without regard to case, since Windows paths that differ only in case name the
      // same file.
      if (lstrcmpiA(image.c_str(), wanted.c_str()) != 0)
        report += "  the new copy runs " + image + ", not " + wanted + "\n";
      break;
    }
  }
}

void CheckTask(const State& state, std::string& report) {
  if (e2e::TaskFileThere(kEarlierTaskName) != state.task) {
    report +=
        std::string("  the earlier version's logon task: ") + (state.task ? "expected, missing" : "still there") + "\n";
  }
}

void CheckSettings(const State& state, std::string& report) {
  // The key first appears in the row that starts the program and outlives the first uninstall. A
  // later row deletes it, so that the runs after that can show that they create none.
  if (SettingsKeyExists() != state.settings) {
    report +=
        std::string("  HKCU\\Software\\PWM: ") + (state.settings ? "expected, missing" : "not expected, there") + "\n";
  }
}

// --- the rows --------------------------------------------------------------

// A PATH of more than 5,000 characters, with the variables Windows puts in
// it, a trailing backslash and letters beyond ASCII. No empty entry: Wine 8's
// cmd.exe stops its search at one and reports success without running
// anything (the host tests keep one byte for byte).
std::wstring LongPath() {
  // The text ends without a semicolon, so the folder can be appended behind one without producing
  // an empty entry.
  std::wstring path =
      L"%SystemRoot%\\system32;%SystemRoot%;%SystemRoot%\\System32\\Wbem;"
      L"C:\\Program Files\\\u00dcn\u00efc\u00f6d\u00e9 Tools\\;C:\\\u0414\u0430\u043d\u043d\u044b\u0435";
  // The running number makes each added entry different, so a lost or moved one changes the value.
  for (int i = 0; path.size() < 5000; ++i) path += L";C:\\Program Files (x86)\\Vendor " + std::to_wstring(i) + L"\\bin";
  return path;
}

std::string Message(const std::string& folder) {
  // The row compares the box's text with this one exactly, line breaks included, so a change to
  // the program's wording has to be made here as well.
  return "R412 PWM Control cannot start: it needs the board maker's library R412_PWM_SDK.dll in its own folder,\n\n" +
         folder +
         "\n\nThere is no R412_PWM_SDK.dll there, or a library it needs is missing.\n\nCopy the 32-bit "
         "R412_PWM_SDK.dll of the board's SDK into that folder, or run the R412 PWM Control installer again and "
         "choose the library there. Then start R412 PWM Control again.";
}

// The program's message box: its caption and its longest text.
HWND MessageBoxOf(DWORD process) {
  // Another process may have a dialog with the same class and caption, so the search goes on past
  // it until the owner matches.
  for (HWND w = nullptr; (w = FindWindowExA(nullptr, w, "#32770", "R412_PWM_Utility")) != nullptr;) {
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    if (owner == process) return w;
  }
  return nullptr;
}

// A message box can have more than one Static child, such as the one for its icon, so the longest
// text is taken as the message. The buffer holds 1,023 characters, and the message with its folder
// has to fit.
std::string LongestText(HWND box) {
  std::string longest;
  for (HWND child = nullptr; (child = FindWindowExA(box, child, "Static", nullptr)) != nullptr;) {
    char text[1024] = "";
    GetWindowTextA(child, text, sizeof text);
    if (strlen(text) > longest.size()) longest = text;
  }
  return longest;
}

// The order matters: rows build on the install, the running copy and the settings left by those
// before. The actions run after this function has returned, so those that need its paths or the
// options capture copies.
std::vector<Row> Rows(const Options& options) {
  const std::string sdkFolder = options.work + "\\The SDK's folder";
  const std::string sdk = sdkFolder + "\\R412_PWM_SDK.dll";
  return {
      {"/SDK naming no file: refused before anything is done",
       [=](Machine& m, DWORD& code, std::string& error) {
         // Neither the file nor its folder exists yet; the next row creates the folder.
         return Setup(m, " /SDK=" + Quoted(sdkFolder + "\\missing.dll"), code, error);
       },
       2,
       {false, false, false, false, false},
       Copy::None},
      {"a fresh silent install with /SDK (a path with spaces)",
       [=](Machine& m, DWORD& code, std::string& error) {
         // The result is ignored because the folder may be there already; if it could not be made,
         // the copy below fails and reports it.
         CreateDirectoryA(sdkFolder.c_str(), nullptr);
         if (!CopyFileA(options.sdk.c_str(), sdk.c_str(), FALSE)) {
           error = "cannot copy the stand-in library to " + sdk;
           return false;
         }
         return Setup(m, " /SDK=" + Quoted(sdk), code, error);
       },
       0,
       {true, true, true, false, false},
       Copy::None},
      {"the installed program started; `pwmctl status` in a new console finds pwmctl on the PATH",
       [](Machine& m, DWORD& code, std::string& error) {
         // This copy stays running through the refused install and is the one the reinstall has to
         // replace.
         if (!e2e::Start(m.copy, m.folder + "\\R412_PWM_Utility.exe", m.log, error)) return false;
         e2e::ConsoleRun console;
         if (!e2e::RunInNewConsole("pwmctl status", m.options.work, console, error)) return false;
         code = console.exitCode;
         // A wrong line fails the row even with exit code 0, and the error carries both output
         // streams.
         if (console.out != "Port 14, 200 Hz, 50%, on\n") {
           error = "pwmctl printed \"" + console.out + "\" and on stderr \"" + console.err + "\"";
           return false;
         }
         // Calls in the log show that the program loaded the installed library and used it, which
         // the panel alone would not.
         if (e2e::ReadLog(m.log).empty()) {
           error = "the installed library logged no call";
           return false;
         }
         return true;
       },
       0,
       {true, true, true, true, false},
       Copy::Same},
      {"an older installer over a newer install (1.0.1 in \"Installed apps\"): refused, the copy left running",
       [](Machine& m, DWORD& code, std::string& error) {
         // The same setup becomes the older one by raising the version in the entry, which works
         // only while R412_RELEASE_VERSION is below 1.0.1.
         if (!SetDisplayVersion("1.0.1")) {
           error = "cannot change DisplayVersion";
           return false;
         }
         bool ran = Setup(m, "", code, error);
         // Put back whether or not the setup ran, since CheckEntry and the later rows expect the
         // real version.
         SetDisplayVersion(R412_RELEASE_VERSION);
         return ran;
       },
       2,
       {true, true, true, true, false},
       Copy::Same},
      {"a reinstall over the running copy, without /SDK, with a logon task: the library and the task kept, the copy "
       "started again",
       [](Machine& m, DWORD& code, std::string& error) {
         // The setup runs only if the task was registered; without the task the row could not show
         // that a reinstall keeps it.
         return e2e::RegisterTask(kEarlierTaskName, kEarlierTask, m.options.work, error) && Setup(m, "", code, error);
       },
       0,
       {true, true, true, true, true},
       Copy::Restarted},
      {"a silent uninstall, as \"Installed apps\" runs it: the logon task gone, only the settings stay",
       [](Machine&, DWORD& code, std::string& error) { return Uninstall(code, error); },
       0,
       {false, false, false, true, false},
       Copy::None},
      {"a fresh silent install without /SDK (the settings key deleted first)",
       [](Machine& m, DWORD& code, std::string& error) {
         // The result is not checked here: a key that survives shows up when CheckSettings runs
         // after this row.
         RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\PWM");
         return Setup(m, "", code, error);
       },
       0,
       {true, false, true, false, false},
       Copy::None},
      {"the program started without its library: its message names it and the folder; no settings key",
       [](Machine& m, DWORD& code, std::string& error) {
         // Done before CreateProcessA overwrites the handles of the copy left by the reinstall
         // row.
         e2e::Stop(m.copy);
         std::string exe = m.folder + "\\R412_PWM_Utility.exe";
         std::string commandLine = Quoted(exe);
         STARTUPINFOA startup{};
         startup.cb = sizeof startup;
         if (!CreateProcessA(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                             &m.copy.process)) {
           error = "cannot start " + exe;
           return false;
         }
         HWND box = nullptr;
         // The box is searched for anew on each try, because it appears some time after the
         // process has started.
         if (!e2e::WaitUntil([&] { return (box = MessageBoxOf(m.copy.process.dwProcessId)) != nullptr; },
                             kInstallerDeadlineMs)) {
           error = "no message box";
           return false;
         }
         std::string text;
         // The box can be found before its text is in place, so the text is read until it matches.
         // The comparison after the wait decides, and reports the last text read.
         e2e::WaitUntil([&] { return (text = LongestText(box)) == Message(m.folder); });
         if (text != Message(m.folder)) {
           error = "the message reads \"" + text + "\"";
           return false;
         }
         // Has the effect of pressing OK. Posting returns at once, so the test does not depend on
         // how the box handles the message.
         PostMessageA(box, WM_COMMAND, IDOK, 0);
         // The exit code is final only once the process has ended; before that it would read as
         // 259, STILL_ACTIVE.
         if (WaitForSingleObject(m.copy.process.hProcess, kInstallerDeadlineMs) != WAIT_OBJECT_0) {
           error = "the program did not end after its message";
           return false;
         }
         GetExitCodeProcess(m.copy.process.hProcess, &code);
         return true;
       },
       ERROR_MOD_NOT_FOUND,
       {true, false, true, false, false},
       Copy::None},
      {"a silent uninstall: nothing stays",
       [](Machine&, DWORD& code, std::string& error) { return Uninstall(code, error); },
       0,
       {false, false, false, false, false},
       Copy::None},
  };
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  // Arguments are taken in pairs; an unknown name is skipped with its value, and a last name
  // without a value is ignored.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string name = argv[i], value = argv[i + 1];
    // Brings values such as "C:/build/setup.exe" to the backslash form that the rest of the code
    // uses to join and compare paths.
    for (char& c : value) c = c == '/' ? '\\' : c;
    if (name == "--setup") options.setup = value;
    if (name == "--sdk") options.sdk = value;
    if (name == "--program") options.program = value;
    if (name == "--pwmctl") options.pwmctl = value;
    if (name == "--work") options.work = value;
  }
  if (options.setup.empty() || options.sdk.empty() || options.program.empty() || options.pwmctl.empty() ||
      options.work.empty()) {
    std::fprintf(
        stderr, "usage: r412_installer_e2e --setup <exe> --sdk <dll> --program <exe> --pwmctl <exe> --work <folder>\n");
    // Wrong usage returns 2, so a caller can tell it from a failed run, which returns 1.
    return 2;
  }
  CreateDirectoryA(options.work.c_str(), nullptr);
  char programFiles[MAX_PATH] = "";
  // On 64-bit Windows this folder depends on the bitness of the calling process, so this test has
  // to see the same one as the installer.
  SHGetFolderPathA(nullptr, CSIDL_PROGRAM_FILES, nullptr, 0, programFiles);
  Machine machine{options, std::string(programFiles) + "\\R412 PWM Control", {}, {}, options.work + "\\sdk.log"};
  // A log from an earlier run would satisfy the check that the installed library was called.
  e2e::RemoveLog(machine.log);

  // The machine as the rows begin: nothing of the program, and a long PATH.
  std::string report;
  CheckFiles(machine, {false, false, false, false, false}, report);
  CheckEntry(machine, {false, false, false, false, false}, report);
  // The PATH is written only if the checks above found nothing, so a machine that already holds
  // the program keeps its own.
  if (!report.empty() || !e2e::SetSystemPath(e2e::ExpandString(LongPath()))) {
    std::printf("the prefix is not fresh, or its PATH cannot be set:\n%s0 passed, 1 failed\n", report.c_str());
    return 1;
  }
  // Read back rather than kept from LongPath, so the rows compare with what the registry really
  // holds.
  machine.originalPath = e2e::SystemPath();
  // The Task Scheduler runs, as on Windows (Wine starts it on demand).
  if (!testing_support::StartTaskService()) {
    std::printf("the Task Scheduler's service did not start\n0 passed, 1 failed\n");
    return 1;
  }
  if (!e2e::WaitForNotificationArea()) {
    std::printf("the notification area takes no icons\n0 passed, 1 failed\n");
    return 1;
  }

  int passed = 0, failed = 0;
  for (const Row& row : Rows(options)) {
    DWORD start = GetTickCount();
    // A value no row expects, so an action that leaves the code unset cannot pass by accident.
    DWORD exitCode = 0xFFFFFFFF;
    std::string error;
    report.clear();
    if (!row.act(machine, exitCode, error)) {
      report = "  " + error + "\n";
    } else {
      if (exitCode != row.exitCode) {
        report += "  exit code " + std::to_string(exitCode) + ", expected " + std::to_string(row.exitCode) + "\n";
      }
      // Runs first because it waits for the program to close or start again, so the checks after
      // it look at a machine that has settled.
      CheckCopy(machine, row.copy, report);
      CheckFiles(machine, row.after, report);
      CheckEntry(machine, row.after, report);
      CheckPath(machine, row.after, report);
      CheckShortcut(machine, row.after, report);
      CheckTask(row.after, report);
      CheckSettings(row.after, report);
    }
    // The unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFF00 to 0x100
    // it gives 512 ms, printed as 0.5 s.
    double seconds = (GetTickCount() - start) / 1000.0;
    std::printf("%s %s (exit code %lu, %.1f s)\n%s", report.empty() ? "ok  " : "FAIL", row.what,
                static_cast<unsigned long>(exitCode), seconds, report.c_str());
    // Shows finished rows at once, even if a later one blocks for minutes or the test is ended
    // from outside.
    std::fflush(stdout);
    (report.empty() ? passed : failed)++;
    if (!report.empty()) break;  // each row builds on the machine the row before left
  }
  // Also reached after a failed row, so a copy left running does not outlive the test.
  e2e::Stop(machine.copy);
  // Rows after a failed one were not run and appear in neither number.
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
