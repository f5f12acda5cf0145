// Processes as other processes see them, and their tokens: who a process
// runs as (user, session, integrity level, AppContainer, elevation).
#include <cstring>

#include "processes.h"
#include "security.h"
#include "system.h"

using namespace winsim;
using winsim::security::Fail;

namespace {

// What GetCurrentProcess hands out: a handle only the calling process means.
const HANDLE kCurrentProcess = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));

// The process a process handle or the pseudo-handle names; 0 for neither.
DWORD ProcessOfHandle(HANDLE handle) {
  if (handle == kCurrentProcess) return TheProcesses().current;
  KernelHandle* opened = HandleOf(handle);
  return opened && opened->object->type == KernelObject::Type::Process ? opened->object->process : 0;
}

HANDLE OpenOn(KernelObject::Type type, DWORD process) {
  auto object = std::make_shared<KernelObject>();
  object->type = type;
  object->process = process;
  return OpenHandle(object);
}

// A record that holds an identifier, followed by the identifier's bytes.
struct SidRecord {
  DWORD attributes;
  std::vector<BYTE> sid;
};

BOOL CopyOut(const void* data, DWORD size, LPVOID buffer, DWORD length, PDWORD needed) {
  if (!needed) return Fail(ERROR_INVALID_PARAMETER);
  *needed = size;
  if (!buffer || length < size) return Fail(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(buffer, data, size);
  return TRUE;
}

// TOKEN_USER and TOKEN_MANDATORY_LABEL: a SID_AND_ATTRIBUTES whose pointer
// points behind it, into the same buffer.
BOOL CopySidAndAttributes(const SidRecord& record, LPVOID buffer, DWORD length, PDWORD needed) {
  if (!needed) return Fail(ERROR_INVALID_PARAMETER);
  DWORD size = static_cast<DWORD>(sizeof(SID_AND_ATTRIBUTES) + record.sid.size());
  *needed = size;
  if (!buffer || length < size) return Fail(ERROR_INSUFFICIENT_BUFFER);
  auto* bytes = static_cast<BYTE*>(buffer);
  std::memcpy(bytes + sizeof(SID_AND_ATTRIBUTES), record.sid.data(), record.sid.size());
  SID_AND_ATTRIBUTES head{bytes + sizeof(SID_AND_ATTRIBUTES), record.attributes};
  std::memcpy(bytes, &head, sizeof head);
  return TRUE;
}

}  // namespace

extern "C" {

HANDLE WINAPI GetCurrentProcess(void) { return kCurrentProcess; }

HANDLE WINAPI OpenProcess(DWORD dwDesiredAccess, BOOL, DWORD dwProcessId) {
  if (dwDesiredAccess &
      ~static_cast<DWORD>(PROCESS_QUERY_INFORMATION | PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE)) {
    Fatal("OpenProcess: only the query rights and SYNCHRONIZE are simulated");
  }
  if (!ProcessExists(dwProcessId)) {
    Fail(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return OpenOn(KernelObject::Type::Process, dwProcessId);
}

BOOL WINAPI OpenProcessToken(HANDLE ProcessHandle, DWORD DesiredAccess, PHANDLE TokenHandle) {
  if (DesiredAccess & ~static_cast<DWORD>(TOKEN_QUERY | TOKEN_QUERY_SOURCE)) {
    Fatal("OpenProcessToken: only the query rights are simulated");
  }
  DWORD process = ProcessOfHandle(ProcessHandle);
  if (!process || !TokenHandle) return Fail(ERROR_INVALID_HANDLE);
  *TokenHandle = OpenOn(KernelObject::Type::Token, process);
  return TRUE;
}

BOOL WINAPI GetTokenInformation(HANDLE TokenHandle, TOKEN_INFORMATION_CLASS TokenInformationClass,
                                LPVOID TokenInformation, DWORD TokenInformationLength, PDWORD ReturnLength) {
  KernelHandle* token = HandleOf(TokenHandle);
  if (!token || token->object->type != KernelObject::Type::Token) return Fail(ERROR_INVALID_HANDLE);
  DWORD process = token->object->process;
  ProcessIdentity identity = IdentityOf(process);
  bool elevated = IsElevated(process);
  auto number = [&](DWORD value) {
    return CopyOut(&value, sizeof value, TokenInformation, TokenInformationLength, ReturnLength);
  };
  switch (TokenInformationClass) {
    case TokenUser:
      return CopySidAndAttributes({0, *security::SidBytes(identity.user)}, TokenInformation, TokenInformationLength,
                                  ReturnLength);
    case TokenIntegrityLevel:
      return CopySidAndAttributes({SE_GROUP_INTEGRITY | SE_GROUP_INTEGRITY_ENABLED,
                                   *security::SidBytes("S-1-16-" + std::to_string(identity.integrity))},
                                  TokenInformation, TokenInformationLength, ReturnLength);
    case TokenSessionId: return number(identity.session);
    case TokenIsAppContainer: return number(identity.appContainer ? 1 : 0);
    case TokenElevation: return number(elevated ? 1 : 0);
    case TokenElevationType: return number(elevated ? TokenElevationTypeFull : TokenElevationTypeDefault);
    default: break;
  }
  Fatal("GetTokenInformation: information class " + std::to_string(TokenInformationClass) + " is not simulated");
}

// As Windows has it. Wine 8 returns TRUE here without setting the session, so
// programs that must also run there ask the token (TokenSessionId) instead.
BOOL WINAPI ProcessIdToSessionId(DWORD dwProcessId, DWORD* pSessionId) {
  if (!ProcessExists(dwProcessId) || !pSessionId) return Fail(ERROR_INVALID_PARAMETER);
  *pSessionId = IdentityOf(dwProcessId).session;
  return TRUE;
}

}  // extern "C"
