// The Task Scheduler 2.0 through its COM service: connect, take the root
// folder, and find, register or delete a task there. Each operation brings up
// COM on the calling thread and takes it down again.
#include <windows.h>
#include <oleauto.h>
#include <taskschd.h>

#include <string>
#include <vector>

#include "task_scheduler.h"
#include "wide_text.h"

namespace {

// A BSTR holding the text (UTF-8) as UTF-16; freed with SysFreeString.
BSTR AllocateBstr(const std::string& text) {
  std::vector<WCHAR> wide = WideText(text);
  return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size() - 1));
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

// The scheduler on this computer.
HRESULT Connect(Com<ITaskService>& service) {
  HRESULT result =
      CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskService, service.OutVoid());
  if (FAILED(result)) return result;
  VARIANT none;
  VariantInit(&none);
  return service->Connect(none, none, none, none);
}

HRESULT OpenFolder(const std::string& path, Com<ITaskFolder>& folder) {
  Com<ITaskService> service;
  HRESULT result = Connect(service);
  if (FAILED(result)) return result;
  return service->GetFolder(Bstr(path), folder.Out());
}

// The folder, made under the root when it is missing.
HRESULT OpenOrMakeFolder(const std::string& path, Com<ITaskFolder>& folder) {
  HRESULT result = OpenFolder(path, folder);
  if (result != HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND) && result != HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)) {
    return result;
  }
  Com<ITaskFolder> root;
  result = OpenFolder("\\", root);
  if (FAILED(result)) return result;
  VARIANT inherited;
  VariantInit(&inherited);
  // A folder under the root is named relative to it.
  result = root->CreateFolder(Bstr(path.substr(path.find_first_not_of('\\'))), inherited, folder.Out());
  if (result == HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS)) return OpenFolder(path, folder);
  return result;
}

std::string Text(BSTR text) {
  std::string utf8 = text ? Utf8(text, SysStringLen(text)) : std::string();
  SysFreeString(text);
  return utf8;
}

// The program the task's first action starts, empty when the system reports
// none (a definition without an Exec action, or one it did not keep).
std::string CommandOf(ITaskDefinition* definition) {
  Com<IActionCollection> actions;
  Com<IAction> action;
  Com<IExecAction> exec;
  BSTR path = nullptr;
  if (FAILED(definition->get_Actions(actions.Out())) || FAILED(actions->get_Item(1, action.Out())) ||
      FAILED(action->QueryInterface(IID_IExecAction, exec.OutVoid())) || FAILED(exec->get_Path(&path))) {
    return {};
  }
  return Text(path);
}

// The principal's user; empty when the system reports none.
std::string UserOf(ITaskDefinition* definition) {
  Com<IPrincipal> principal;
  BSTR user = nullptr;
  if (FAILED(definition->get_Principal(principal.Out())) || FAILED(principal->get_UserId(&user))) return {};
  return Text(user);
}

ScheduledTask Described(IRegisteredTask* task) {
  ScheduledTask described;
  BSTR name = nullptr;
  if (SUCCEEDED(task->get_Name(&name))) described.name = Text(name);
  VARIANT_BOOL enabled = VARIANT_FALSE;
  described.enabled = SUCCEEDED(task->get_Enabled(&enabled)) && enabled != VARIANT_FALSE;
  Com<ITaskDefinition> definition;
  if (SUCCEEDED(task->get_Definition(definition.Out()))) {
    described.command = CommandOf(definition.operator->());
    described.user = UserOf(definition.operator->());
  }
  return described;
}

}  // namespace

HRESULT FindScheduledTask(const std::string& folderPath, const std::string& name, ScheduledTask& task) {
  task = ScheduledTask{};
  ComScope com;
  if (FAILED(com.Result())) return com.Result();
  Com<ITaskFolder> folder;
  HRESULT result = OpenFolder(folderPath, folder);
  if (FAILED(result)) return result;
  Com<IRegisteredTask> registered;
  result = folder->GetTask(Bstr(name), registered.Out());
  if (FAILED(result)) return result;
  task = Described(registered.operator->());
  return S_OK;
}

HRESULT ListScheduledTasks(const std::string& folderPath, std::vector<ScheduledTask>& tasks) {
  tasks.clear();
  ComScope com;
  if (FAILED(com.Result())) return com.Result();
  Com<ITaskFolder> folder;
  HRESULT result = OpenFolder(folderPath, folder);
  if (FAILED(result)) return result;
  Com<IRegisteredTaskCollection> all;
  result = folder->GetTasks(TASK_ENUM_HIDDEN, all.Out());
  if (FAILED(result)) return result;
  LONG count = 0;
  result = all->get_Count(&count);
  if (FAILED(result)) return result;
  for (LONG index = 1; index <= count; ++index) {
    VARIANT item;
    VariantInit(&item);
    item.vt = VT_I4;
    item.lVal = index;
    Com<IRegisteredTask> task;
    result = all->get_Item(item, task.Out());
    if (FAILED(result)) return result;
    tasks.push_back(Described(task.operator->()));
  }
  return S_OK;
}

HRESULT RegisterScheduledTask(const std::string& folderPath, const std::string& name, const std::string& xml) {
  ComScope com;
  if (FAILED(com.Result())) return com.Result();
  Com<ITaskFolder> folder;
  HRESULT result = OpenOrMakeFolder(folderPath, folder);
  if (FAILED(result)) return result;
  VARIANT none;
  VariantInit(&none);
  Com<IRegisteredTask> task;
  return folder->RegisterTask(Bstr(name), Bstr(xml), TASK_CREATE_OR_UPDATE, none, none, TASK_LOGON_INTERACTIVE_TOKEN,
                              none, task.Out());
}

HRESULT DeleteScheduledTask(const std::string& folderPath, const std::string& name) {
  ComScope com;
  if (FAILED(com.Result())) return com.Result();
  Com<ITaskFolder> folder;
  HRESULT result = OpenFolder(folderPath, folder);
  if (FAILED(result)) return result;
  return folder->DeleteTask(Bstr(name), 0);
}

HRESULT DeleteTaskFolder(const std::string& folderPath) {
  ComScope com;
  if (FAILED(com.Result())) return com.Result();
  size_t slash = folderPath.find_last_of('\\');
  std::string parent = slash == std::string::npos || slash == 0 ? "\\" : folderPath.substr(0, slash);
  Com<ITaskFolder> folder;
  HRESULT result = OpenFolder(parent, folder);
  if (FAILED(result)) return result;
  return folder->DeleteFolder(Bstr(folderPath.substr(slash == std::string::npos ? 0 : slash + 1)), 0);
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
