/*
 * Reads the traces an installation leaves in the file system, the registry and the Start menu, and
 * starts processes whose exit codes are to be checked. The readers report missing things as empty
 * containers, default values or short texts, so a caller can compare them without a separate error
 * path. SystemPath, SetSystemPath, ExpandString and Difference share PathValue, which keeps the
 * raw registry bytes, so a saved value can be written back exactly. The runners build on
 * StartProcess and WaitForExit, except RunInNewConsole, which prepares an environment block and
 * passes it on to RunConsoleLine.
 */
#include "installer_world.h"

#include <objbase.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "program.h"

namespace e2e {

namespace {

constexpr char kEnvironmentKey[] = "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";

std::string Narrow(const std::wstring& text) {
  // The length -1 makes the call count the terminator: L"abc" gives 4, and the string gets 3
  // characters. Text after an embedded null is not converted.
  int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string narrow(size > 0 ? size - 1 : 0, '\0');
  if (size > 1) WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &narrow[0], size, nullptr, nullptr);
  return narrow;
}

std::wstring Wide(const std::string& text) {
  int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
  std::wstring wide(size > 0 ? size - 1 : 0, L'\0');
  if (size > 1) MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, &wide[0], size);
  return wide;
}

std::vector<char> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty vector, the same as an empty file; SameBytes
  // relies on this.
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

bool StartProcess(const std::string& commandLine, PROCESS_INFORMATION& process, std::string& error,
                  const wchar_t* environment = nullptr, STARTUPINFOW* startup = nullptr, BOOL inherit = FALSE) {
  // CreateProcessW may write into its command line, so it gets a local, modifiable copy.
  std::wstring line = Wide(commandLine);
  STARTUPINFOW plain{};
  plain.cb = sizeof plain;
  // A caller's environment block is UTF-16, which CreateProcessW must be told by the flag; without
  // a block the child inherits this process's environment.
  if (CreateProcessW(nullptr, &line[0], nullptr, nullptr, inherit, environment ? CREATE_UNICODE_ENVIRONMENT : 0,
                     const_cast<wchar_t*>(environment), nullptr, startup ? startup : &plain, &process)) {
    return true;
  }
  error = "cannot run " + commandLine + " (error " + std::to_string(GetLastError()) + ")";
  return false;
}

// On a timeout `exitCode` stays as it was and the process keeps running; ending it and closing its
// handle are left to the caller.
bool WaitForExit(HANDLE process, DWORD deadlineMs, DWORD& exitCode, const std::string& what, std::string& error) {
  if (WaitForSingleObject(process, deadlineMs) != WAIT_OBJECT_0) {
    error = what + " did not end within " + std::to_string(deadlineMs / 1000) + " s";
    return false;
  }
  GetExitCodeProcess(process, &exitCode);
  return true;
}

// A process that `parent` started, opened to be waited for; null while there
// is none.
HANDLE ChildOf(DWORD parent) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return nullptr;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  HANDLE child = nullptr;
  for (BOOL more = Process32First(snapshot, &entry); more && !child; more = Process32Next(snapshot, &entry)) {
    // The second test passes over a process listed as its own parent, as the idle process 0 is. If
    // the child cannot be opened, the loop goes on to the next entry.
    if (entry.th32ParentProcessID == parent && entry.th32ProcessID != parent) {
      // SYNCHRONIZE is needed for the wait and the query right for the exit code. The open handle
      // keeps the exit code readable after the child has ended.
      child = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
    }
  }
  CloseHandle(snapshot);
  return child;
}

}  // namespace

std::map<std::string, DWORD> FilesIn(const std::string& folder, bool& folderExists) {
  std::map<std::string, DWORD> files;
  DWORD attributes = GetFileAttributesA(folder.c_str());
  // Reported apart from the map, because an existing but empty folder and a missing one both give
  // an empty map.
  folderExists = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return files;
  do {
    std::string name = found.cFileName;
    // Subfolders are listed too, under their names; only the two entries every folder has are left
    // out.
    if (name != "." && name != "..") files[name] = found.nFileSizeLow;
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return files;
}

bool SameBytes(const std::string& a, const std::string& b) {
  std::vector<char> first = ReadFileBytes(a);
  // Without the test for empty, two missing files would count as the same.
  return !first.empty() && first == ReadFileBytes(b);
}

std::map<std::string, std::string> InstalledAppsEntry() {
  std::map<std::string, std::string> values;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return values;
  for (DWORD index = 0;; ++index) {
    char name[256];
    // The call overwrites both lengths with what it stored, so they must start at the full
    // capacity for each value.
    DWORD nameLength = sizeof name;
    BYTE data[2048];
    // One byte is held back for the terminator set below, since a registry string may be stored
    // without one.
    DWORD size = sizeof data - 1;
    DWORD type = 0;
    if (RegEnumValueA(key, index, name, &nameLength, nullptr, &type, data, &size) != ERROR_SUCCESS) break;
    data[size] = 0;
    if (type == REG_DWORD && size == 4) {
      DWORD number;
      std::memcpy(&number, data, 4);
      values[name] = std::to_string(number);
    } else if (type == REG_SZ) {
      values[name] = reinterpret_cast<const char*>(data);
    } else {
      // A value of another type becomes a visible text, such as "(type 2)" for a REG_EXPAND_SZ, so
      // that it fails a comparison instead of vanishing. A REG_DWORD that is not 4 bytes long ends
      // here too.
      values[name] = "(type " + std::to_string(type) + ")";
    }
  }
  RegCloseKey(key);
  return values;
}

PathValue SystemPath() {
  PathValue value;
  HKEY key = nullptr;
  // The flag selects the 64-bit view of the registry, whether the driver is built for 32 or 64
  // bits.
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kEnvironmentKey, 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS) {
    return value;
  }
  DWORD size = 0;
  // The first query passes no buffer and gets only the type and the size. The second fetches the
  // data, and the last resize trims the buffer if the value has become shorter in between.
  if (RegQueryValueExW(key, L"Path", nullptr, &value.type, nullptr, &size) == ERROR_SUCCESS) {
    value.bytes.resize(size);
    RegQueryValueExW(key, L"Path", nullptr, &value.type, value.bytes.data(), &size);
    value.bytes.resize(size);
  }
  RegCloseKey(key);
  return value;
}

// Writes the type and bytes just as given, terminator included or not. Only the registry changes:
// no message tells running programs of the new PATH.
bool SetSystemPath(const PathValue& value) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kEnvironmentKey, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS) {
    return false;
  }
  bool set = RegSetValueExW(key, L"Path", 0, value.type, value.bytes.data(), static_cast<DWORD>(value.bytes.size())) ==
             ERROR_SUCCESS;
  RegCloseKey(key);
  return set;
}

std::string Describe(const PathValue& value) {
  const char* type = value.type == REG_EXPAND_SZ ? "REG_EXPAND_SZ" : value.type == REG_SZ ? "REG_SZ" : "another type";
  return std::string(type) + " of " + std::to_string(value.bytes.size()) + " bytes";
}

std::string Difference(const PathValue& wanted, const PathValue& seen) {
  size_t at = 0;
  while (at < wanted.bytes.size() && at < seen.bytes.size() && wanted.bytes[at] == seen.bytes[at]) ++at;
  // Rounding down to an even byte starts the text at a whole UTF-16 unit: a difference at byte 7
  // shows the text from byte 6. When the values differ only in type, or `seen` is a mere beginning
  // of `wanted`, the tail is empty.
  std::wstring tail(reinterpret_cast<const wchar_t*>(seen.bytes.data() + (at & ~size_t{1})),
                    (seen.bytes.size() - (at & ~size_t{1})) / 2);
  return Describe(seen) + ", differing from byte " + std::to_string(at) + " on: \"" + Narrow(tail.substr(0, 80)) + "\"";
}

PathValue ExpandString(const std::wstring& text) {
  // The buffer starts zeroed and is one unit longer than the text, which leaves the terminator in
  // place: L"C:" becomes 6 bytes, the last two zero.
  PathValue value{REG_EXPAND_SZ, std::vector<BYTE>((text.size() + 1) * 2, 0)};
  std::memcpy(value.bytes.data(), text.data(), text.size() * 2);
  return value;
}

std::string ShortcutTarget() {
  char programs[MAX_PATH] = "";
  if (FAILED(SHGetFolderPathA(nullptr, CSIDL_COMMON_PROGRAMS, nullptr, 0, programs))) return "no Start menu";
  std::wstring link = Wide(std::string(programs) + "\\R412 PWM Control.lnk");
  if (GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES) return "no shortcut";
  // Stays the result if any of the COM steps below fails.
  std::string target = "an unreadable shortcut";
  CoInitialize(nullptr);
  IShellLinkW* shortcut = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                 reinterpret_cast<void**>(&shortcut)))) {
    IPersistFile* file = nullptr;
    if (SUCCEEDED(shortcut->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
      wchar_t path[MAX_PATH] = L"";
      if (SUCCEEDED(file->Load(link.c_str(), STGM_READ)) && SUCCEEDED(shortcut->GetPath(path, MAX_PATH, nullptr, 0))) {
        target = Narrow(path);
      }
      // Both interfaces must be released before CoUninitialize, which may unload the code behind
      // them.
      file->Release();
    }
    shortcut->Release();
  }
  CoUninitialize();
  return target;
}

bool RunToExit(const std::string& commandLine, DWORD deadlineMs, DWORD& exitCode, std::string& error) {
  PROCESS_INFORMATION process{};
  if (!StartProcess(commandLine, process, error)) return false;
  bool ended = WaitForExit(process.hProcess, deadlineMs, exitCode, commandLine, error);
  // A process past its deadline is ended so that it does not run on into later steps; the error
  // from WaitForExit stays.
  if (!ended) TerminateProcess(process.hProcess, 1);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return ended;
}

// The copy is looked for while the first process runs, and a little after:
// the first starts it before it ends.
bool RunUninstaller(const std::string& commandLine, DWORD deadlineMs, DWORD& exitCode, std::string& error) {
  PROCESS_INFORMATION process{};
  if (!StartProcess(commandLine, process, error)) return false;
  HANDLE copy = nullptr;
  int looksAfterItsEnd = 0;
  WaitUntil(
      [&] {
        copy = ChildOf(process.dwProcessId);
        // The count rises only once the first process has ended, so the search gives up at the
        // 51st look after that. A child still names its parent's ID then, and the handle held here
        // keeps Windows from giving that ID to another process.
        return copy || (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0 && ++looksAfterItsEnd > 50);
      },
      deadlineMs);
  DWORD firstExit = 0;
  bool ok = WaitForExit(process.hProcess, deadlineMs, firstExit, "the uninstaller", error);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  if (!ok) return false;
  if (!copy) {
    error = "the uninstaller (exit code " + std::to_string(firstExit) + ") started no copy of itself";
    return false;
  }
  // The copy gets the whole deadline anew, and its exit code is the one handed back; the first
  // process's code appears only in the error above.
  ok = WaitForExit(copy, deadlineMs, exitCode, "the uninstaller's copy", error);
  CloseHandle(copy);
  return ok;
}

bool RunInNewConsole(const std::string& command, const std::string& folder, ConsoleRun& run, std::string& error) {
  // The environment block of this process, with PATH as Explorer makes it
  // anew from the registry.
  PathValue path = SystemPath();
  std::wstring stored(reinterpret_cast<const wchar_t*>(path.bytes.data()), path.bytes.size() / 2);
  // Cuts the text at its first null. The stored bytes normally include a terminator, which would
  // otherwise count as a character of the string.
  stored = stored.c_str();
  wchar_t expanded[32768] = L"";
  ExpandEnvironmentStringsW(stored.c_str(), expanded, 32768);
  std::wstring block;
  wchar_t* strings = GetEnvironmentStringsW();
  for (const wchar_t* entry = strings; *entry; entry += wcslen(entry) + 1) {
    // The comparison ignores case because Windows usually spells the name "Path", and it includes
    // the "=" so that PATHEXT is kept. The null is added by hand, since each entry of the block
    // needs its own.
    if (_wcsnicmp(entry, L"PATH=", 5) != 0) block += std::wstring(entry) + L'\0';
  }
  FreeEnvironmentStringsW(strings);
  block += L"PATH=" + std::wstring(expanded) + L'\0';
  // An empty string ends an environment block, hence a second null after the last entry's.
  block += L'\0';

  char system[MAX_PATH] = "";
  GetSystemDirectoryA(system, MAX_PATH);
  return RunConsoleLine("\"" + std::string(system) + "\\cmd.exe\" /c " + command, folder, block.c_str(), run, error);
}

}  // namespace e2e
