/*
 * Turns accounts into security identifiers in text, and such identifiers back into names for
 * display. Both user queries take the same path: a process's token gives the identifier and
 * SidText makes it text, with an empty string when a step fails. The name functions go the other
 * way through LookUp and fall back to the identifier itself. Nothing is kept between calls, so
 * each one asks Windows afresh.
 */
#include "accounts.h"

#include <windows.h>
#include <sddl.h>

#include <cctype>
#include <vector>

#include "wide_text.h"

std::string SidText(PSID sid) {
  LPWSTR text = nullptr;
  if (!sid || !ConvertSidToStringSidW(sid, &text)) return {};
  std::string utf8 = Utf8(text);
  LocalFree(text);
  return utf8;
}

namespace {

// The user of a process, by its token; empty when it cannot be read.
std::string UserOf(HANDLE process) {
  HANDLE token = nullptr;
  if (!OpenProcessToken(process, TOKEN_QUERY, &token)) return {};
  DWORD size = 0;
  // Without a buffer this call only sets size. The identifier lies in the same buffer as the
  // TOKEN_USER that points to it, so it has to become text while the buffer lives.
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<BYTE> buffer(size);
  std::string user;
  if (size && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
    user = SidText(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid);
  }
  CloseHandle(token);
  return user;
}

struct AccountNames {
  std::string domain;
  std::string name;
};

bool LookUp(const std::string& sid, AccountNames& names) {
  PSID binary = nullptr;
  if (!ConvertStringSidToSidW(WideText(sid).data(), &binary)) return false;
  WCHAR name[256];
  WCHAR domain[256];
  DWORD nameSize = 256, domainSize = 256;
  SID_NAME_USE use;
  bool found = LookupAccountSidW(nullptr, binary, name, &nameSize, domain, &domainSize, &use) != FALSE;
  LocalFree(binary);
  if (found) names = {Utf8(domain), Utf8(name)};
  return found;
}

}  // namespace

std::string ProcessUser() { return UserOf(GetCurrentProcess()); }

std::string SessionUser() {
  HWND taskbar = FindWindowA("Shell_TrayWnd", nullptr);
  DWORD id = 0;
  if (!taskbar || !GetWindowThreadProcessId(taskbar, &id)) return {};
  // This limited right is enough to open the process's token for a query.
  HANDLE explorer = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
  if (!explorer) return {};
  std::string user = UserOf(explorer);
  CloseHandle(explorer);
  return user;
}

std::string AccountName(const std::string& sid) {
  AccountNames names;
  if (!LookUp(sid, names)) return sid;
  return names.domain.empty() ? names.name : names.domain + "\\" + names.name;
}

std::string ShortAccountName(const std::string& sid) {
  AccountNames names;
  return LookUp(sid, names) ? names.name : sid;
}

bool SameAccount(const std::string& reported, const std::string& sid) {
  // An empty identifier matches nothing, so an account that could not be read never owns a task.
  if (reported.size() != sid.size() || sid.empty()) return false;
  for (size_t i = 0; i < sid.size(); ++i) {
    if (toupper(static_cast<unsigned char>(reported[i])) != toupper(static_cast<unsigned char>(sid[i]))) return false;
  }
  return true;
}
