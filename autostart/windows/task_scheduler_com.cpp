// The Task Scheduler 2.0 through its COM service: connect, take the root
// folder, and find, register or delete a task there. Each operation brings up
// COM on the calling thread and takes it down again.
#include <windows.h>
#include <oleauto.h>
#include <sddl.h>
#include <taskschd.h>

#include <string>
#include <vector>

#include "task_scheduler.h"

namespace {

// A BSTR holding the text (UTF-8) as UTF-16; freed with SysFreeString.
BSTR AllocateBstr(const std::string& text) {
  int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  BSTR wide = SysAllocStringLen(nullptr, static_cast<UINT>(length));
  if (wide) MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide, length);
  return wide;
}

std::string Utf8(const wchar_t* text, size_t size) {
  int length = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(size), nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(size), narrow.data(), length, nullptr, nullptr);
  return narrow;
}

// A COM interface pointer, released with the object.
template <typename T>
class Com {
 public:
  Com() = default;
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
  ~Com() {
    if (p_) p_->Release();
  }
  T* operator->() const { return p_; }
  T** Out() { return &p_; }
  void** OutVoid() { return reinterpret_cast<void**>(&p_); }

 private:
  T* p_ = nullptr;
};

class Bstr {
 public:
  explicit Bstr(const std::string& text) : b_(AllocateBstr(text)) {}
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  ~Bstr() { SysFreeString(b_); }
  operator BSTR() const { return b_; }  // NOLINT: handed to COM as it is

 private:
  BSTR b_;
};

// COM for the length of one operation, in the thread's apartment (a
// single-threaded one, for the user-interface thread).
class ComScope {
 public:
  ComScope() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
  ~ComScope() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  // Another apartment model set up earlier by the thread serves as well.
  HRESULT Result() const { return result_ == RPC_E_CHANGED_MODE ? S_OK : result_; }

 private:
  HRESULT result_;
};

// The root folder of the scheduler on this computer.
HRESULT OpenRootFolder(Com<ITaskFolder>& folder) {
  Com<ITaskService> service;
  HRESULT result =
      CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskService, service.OutVoid());
  if (FAILED(result)) return result;
  VARIANT none;
  VariantInit(&none);
  result = service->Connect(none, none, none, none);
  if (FAILED(result)) return result;
  Bstr root("\\");
  return service->GetFolder(root, folder.Out());
}

// The program the task's first action starts, empty when the system reports
// none (a definition without an Exec action, or one it did not keep).
std::string CommandOf(IRegisteredTask* task) {
  Com<ITaskDefinition> definition;
  Com<IActionCollection> actions;
  Com<IAction> action;
  Com<IExecAction> exec;
  if (FAILED(task->get_Definition(definition.Out())) || FAILED(definition->get_Actions(actions.Out())) ||
      FAILED(actions->get_Item(1, action.Out())) || FAILED(action->QueryInterface(IID_IExecAction, exec.OutVoid()))) {
    return {};
  }
  BSTR path = nullptr;
  if (FAILED(exec->get_Path(&path)) || !path) return {};
  std::string command = Utf8(path, SysStringLen(path));
  SysFreeString(path);
  return command;
}

}  // namespace

HRESULT FindScheduledTask(const std::string& name, std::string& command) {
  command.clear();
  ComScope com;
  if (FAILED(com.Result())) return com.Result();
  Com<ITaskFolder> folder;
  HRESULT result = OpenRootFolder(folder);
  if (FAILED(result)) return result;
  Com<IRegisteredTask> task;
  result = folder->GetTask(Bstr(name), task.Out());
  if (FAILED(result)) return result;
  command = CommandOf(task.operator->());
  return S_OK;
}

HRESULT RegisterScheduledTask(const std::string& name, const std::string& xml) {
  ComScope com;
  if (FAILED(com.Result())) return com.Result();
  Com<ITaskFolder> folder;
  HRESULT result = OpenRootFolder(folder);
  if (FAILED(result)) return result;
  VARIANT none;
  VariantInit(&none);
  Com<IRegisteredTask> task;
  return folder->RegisterTask(Bstr(name), Bstr(xml), TASK_CREATE_OR_UPDATE, none, none, TASK_LOGON_INTERACTIVE_TOKEN,
                              none, task.Out());
}

HRESULT DeleteScheduledTask(const std::string& name) {
  ComScope com;
  if (FAILED(com.Result())) return com.Result();
  Com<ITaskFolder> folder;
  HRESULT result = OpenRootFolder(folder);
  if (FAILED(result)) return result;
  return folder->DeleteTask(Bstr(name), 0);
}

// Long paths (beyond MAX_PATH) are read whole.
std::string RunningProgramPath() {
  for (DWORD size = MAX_PATH;; size *= 2) {
    std::vector<wchar_t> path(size);
    DWORD length = GetModuleFileNameW(nullptr, path.data(), size);
    if (length == 0) return {};
    if (length < size) return Utf8(path.data(), length);
  }
}

std::string CurrentUserName() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<BYTE> buffer(size);
  wchar_t* sid = nullptr;
  std::string user;
  if (size && GetTokenInformation(token, TokenUser, buffer.data(), size, &size) &&
      ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &sid)) {
    user = Utf8(sid, wcslen(sid));
    LocalFree(sid);
  }
  CloseHandle(token);
  return user;
}
