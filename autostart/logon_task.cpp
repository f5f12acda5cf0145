#include "logon_task.h"

#include "task_scheduler.h"

namespace {

// HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND): no task of that name.
constexpr HRESULT kTaskNotFound = static_cast<HRESULT>(0x80070002);

struct XmlEntity {
  char character;
  const char* text;
};
constexpr XmlEntity kXmlEntities[] = {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}, {'\'', "&apos;"}};

// Reasons a user can act on; any other error is given by its number.
struct TaskError {
  HRESULT result;
  const char* text;
};
constexpr TaskError kTaskErrors[] = {
    {static_cast<HRESULT>(0x80041315), "the Task Scheduler service is not running"},
    {static_cast<HRESULT>(0x80070005), "access was denied"},
    {static_cast<HRESULT>(0x80040154), "this Windows has no Task Scheduler"},
};

std::string Unquoted(const std::string& path) {
  if (path.size() >= 2 && path.front() == '"' && path.back() == '"') return path.substr(1, path.size() - 2);
  return path;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string XmlEscaped(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    const char* entity = nullptr;
    for (const XmlEntity& known : kXmlEntities) {
      if (known.character == c) entity = known.text;
    }
    if (entity) {
      escaped += entity;
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::string XmlUnescaped(const std::string& text) {
  std::string plain;
  for (size_t i = 0; i < text.size();) {
    bool replaced = false;
    for (const XmlEntity& known : kXmlEntities) {
      std::string entity = known.text;
      if (text.compare(i, entity.size(), entity) == 0) {
        plain += known.character;
        i += entity.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) plain += text[i++];
  }
  return plain;
}

bool SamePath(const std::string& a, const std::string& b) {
  std::string first = Unquoted(a), second = Unquoted(b);
  if (first.size() != second.size()) return false;
  for (size_t i = 0; i < first.size(); ++i) {
    if (Lower(first[i]) != Lower(second[i])) return false;
  }
  return true;
}

std::string LogonTaskXml(const LogonTaskTarget& target) {
  const std::string user = XmlEscaped(target.user);
  return "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
         "<Task version=\"1.2\" xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">\n"
         "  <RegistrationInfo>\n"
         "    <Description>Starts R412 PWM Control when you log on, so that the board gets its last setting "
         "again.</Description>\n"
         "  </RegistrationInfo>\n"
         "  <Triggers>\n"
         "    <LogonTrigger>\n"
         "      <UserId>" +
         user +
         "</UserId>\n"
         "      <Delay>PT10S</Delay>\n"
         "    </LogonTrigger>\n"
         "  </Triggers>\n"
         "  <Principals>\n"
         "    <Principal id=\"Author\">\n"
         "      <UserId>" +
         user +
         "</UserId>\n"
         "      <LogonType>InteractiveToken</LogonType>\n"
         "      <RunLevel>HighestAvailable</RunLevel>\n"
         "    </Principal>\n"
         "  </Principals>\n"
         "  <Settings>\n"
         "    <MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>\n"
         "    <DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>\n"
         "    <StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>\n"
         "    <ExecutionTimeLimit>PT0S</ExecutionTimeLimit>\n"
         "    <Priority>5</Priority>\n"
         "  </Settings>\n"
         "  <Actions Context=\"Author\">\n"
         "    <Exec>\n"
         "      <Command>" +
         XmlEscaped(target.program) +
         "</Command>\n"
         "      <WorkingDirectory>" +
         XmlEscaped(target.folder) +
         "</WorkingDirectory>\n"
         "    </Exec>\n"
         "  </Actions>\n"
         "</Task>\n";
}

LogonTaskTarget ThisProgram() {
  std::string program = RunningProgramPath();
  size_t slash = program.find_last_of('\\');
  std::string folder = slash == std::string::npos ? std::string() : program.substr(0, slash);
  // A program at a drive's root keeps the root's backslash: "C:\".
  if (folder.size() == 2 && folder[1] == ':') folder += '\\';
  return LogonTaskTarget{CurrentUserName(), program, folder};
}

bool LogonTaskExists() {
  std::string command;
  return FindScheduledTask(kLogonTaskName, command) == S_OK;
}

HRESULT AddLogonTask() { return RegisterScheduledTask(kLogonTaskName, LogonTaskXml(ThisProgram())); }

HRESULT RemoveLogonTask() {
  HRESULT result = DeleteScheduledTask(kLogonTaskName);
  return result == kTaskNotFound ? S_OK : result;
}

void RepairLogonTask() {
  std::string command;
  if (FindScheduledTask(kLogonTaskName, command) != S_OK) return;
  LogonTaskTarget target = ThisProgram();
  if (SamePath(command, target.program)) return;
  RegisterScheduledTask(kLogonTaskName, LogonTaskXml(target));
}

std::string TaskErrorText(HRESULT result) {
  std::string number = "error 0x";
  for (int shift = 28; shift >= 0; shift -= 4)
    number += "0123456789ABCDEF"[(static_cast<DWORD>(result) >> shift) & 0xF];
  for (const TaskError& known : kTaskErrors) {
    if (known.result == result) return std::string(known.text) + " (" + number + ")";
  }
  return number;
}
