// The "library" group: the board's library is taken from the program's own
// folder and from nowhere else. A copy of the program in a folder of its own
// starts from a current folder that holds the stand-in library: it loads
// nothing from there, and without a library it can use it shows its own
// message, naming the library and its folder, then ends with the reason as
// its exit code, the settings key never made.
#include <windows.h>

#include "cases.h"

namespace e2e {

namespace {

// The driver is built for the machine its program is built for.
constexpr const char* kBits = sizeof(void*) == 8 ? "64-bit" : "32-bit";
constexpr char kCaption[] = "R412_PWM_Utility";

std::string FolderOf(const std::string& path) { return path.substr(0, path.find_last_of("\\/")); }

std::string DriverFolder() {
  char path[MAX_PATH] = "";
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return FolderOf(path);
}

// What goes into the program's folder as R412_PWM_SDK.dll.
enum class Library { None, NotADll, WithoutTheFunctions };

bool PrepareFolders(const Run& run, const std::string& name, Library library, std::string& program,
                    std::string& current, std::string& error) {
  std::string root = run.options.workFolder + "\\library-" + name;
  std::string programFolder = root + "\\program";
  current = root + "\\current";
  for (const std::string& folder : {root, programFolder, current}) CreateDirectoryA(folder.c_str(), nullptr);
  program = programFolder + "\\R412_PWM_Utility.exe";
  std::string beside = programFolder + "\\R412_PWM_SDK.dll";
  std::string standIn = FolderOf(run.options.exe) + "\\R412_PWM_SDK.dll";
  DeleteFileA(beside.c_str());
  bool ok = CopyFileA(run.options.exe.c_str(), program.c_str(), FALSE) &&
            CopyFileA(standIn.c_str(), (current + "\\R412_PWM_SDK.dll").c_str(), FALSE);
  if (library == Library::NotADll) {
    HANDLE file = CreateFileA(beside.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    ok = ok && file != INVALID_HANDLE_VALUE && WriteFile(file, "not a library\r\n", 15, &written, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  } else if (library == Library::WithoutTheFunctions) {
    // The driver's hook library: a DLL of the right machine, without them.
    ok = ok && CopyFileA((DriverFolder() + "\\r412_e2e_hook.dll").c_str(), beside.c_str(), FALSE);
  }
  if (!ok) error = "cannot prepare " + root + " (error " + std::to_string(GetLastError()) + ")";
  return ok;
}

// Starts the copy from the other folder, and returns once it runs: it shows
// a message box, so it never reaches a control panel.
Action StartFromElsewhere(const std::string& name, Library library) {
  return {[name, library](Run& run, std::string& error) {
            Stop(run.program);
            std::string program, current;
            if (!PrepareFolders(run, name, library, program, current, error)) return false;
            SetEnvironmentVariableA("R412_PWM_SDK_LOG", run.log.c_str());
            std::string commandLine = "\"" + program + "\"";
            STARTUPINFOA startup{};
            startup.cb = sizeof startup;
            if (CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, current.c_str(),
                               &startup, &run.program.process)) {
              return true;
            }
            error = "cannot start " + program + " (error " + std::to_string(GetLastError()) + ")";
            return false;
          },
          false};
}

// The box's text: its longest static control.
std::string MessageText(const Program& program) {
  HWND box = nullptr;
  for (HWND w = nullptr; (w = FindWindowExA(nullptr, w, "#32770", kCaption)) != nullptr;) {
    DWORD processId = 0;
    GetWindowThreadProcessId(w, &processId);
    if (processId == program.process.dwProcessId) box = w;
  }
  if (!box) return "no message box \"" + std::string(kCaption) + "\"";
  std::string longest;
  for (HWND child = nullptr; (child = FindWindowExA(box, child, "Static", nullptr)) != nullptr;) {
    char text[1024] = "";
    GetWindowTextA(child, text, sizeof text);
    if (std::string(text).size() > longest.size()) longest = text;
  }
  return longest;
}

Expect MessageSays(const std::string& text) { return {text, MessageText}; }

Action AnswerTheMessage() {
  return {[](Run& run, std::string& error) {
            for (HWND w = nullptr; (w = FindWindowExA(nullptr, w, "#32770", kCaption)) != nullptr;) {
              DWORD processId = 0;
              GetWindowThreadProcessId(w, &processId);
              if (processId == run.program.process.dwProcessId) return PostMessageA(w, WM_COMMAND, IDOK, 0) != FALSE;
            }
            error = "no message box to answer";
            return false;
          },
          false};
}

std::string Message(const std::string& folder, const std::string& what) {
  return "R412 PWM Control cannot start: it needs the board maker's library R412_PWM_SDK.dll in its own folder,\n\n" +
         folder + "\n\n" + what + "\n\nCopy the " + kBits +
         " R412_PWM_SDK.dll of the board's SDK into that folder, or run the R412 PWM Control installer again and "
         "choose the library there. Then start R412 PWM Control again.";
}

struct Row {
  const char* name;  // of the case, and of its folder
  const char* title;
  Library library;
  std::string what;
  DWORD exitCode;
};

}  // namespace

std::vector<Case> LibraryCases(const Options& options) {
  const Row rows[] = {
      {"none", "no library beside the program: one in the current folder is not loaded", Library::None,
       "There is no R412_PWM_SDK.dll there, or a library it needs is missing.", ERROR_MOD_NOT_FOUND},
      {"not-a-dll", "a file beside the program that is no library", Library::NotADll,
       std::string("The R412_PWM_SDK.dll there is not a library for ") + kBits + " Windows programs.",
       ERROR_BAD_EXE_FORMAT},
      {"other-dll", "a library beside the program without the board's functions", Library::WithoutTheFunctions,
       "The R412_PWM_SDK.dll there has no function ZETPWMInit: it is not the board's library, or a version that R412 "
       "PWM Control does not know.",
       ERROR_PROC_NOT_FOUND},
  };
  std::vector<Case> cases;
  for (const Row& row : rows) {
    // As Windows names the program's folder: with backslashes only.
    std::string folder = options.workFolder + "\\library-" + row.name + "\\program";
    for (char& c : folder) c = c == '/' ? '\\' : c;
    cases.push_back(
        {"library",
         row.title,
         std::nullopt,
         {
             {"start", StartFromElsewhere(row.name, row.library), {}, {MessageSays(Message(folder, row.what))}},
             {"OK", AnswerTheMessage(), {}, {Exited(), ExitCode(row.exitCode)}},
         }});
  }
  return cases;
}

}  // namespace e2e
