/*
 * Reads from a process's access token who runs it, and builds a pipe name from the result. The
 * token is opened for queries only, its user, integrity level, session and app container state are
 * read in turn, and the handle is closed again. If one value cannot be read, there is no identity
 * at all rather than a half-filled one.
 */
#include "control_pipe.h"

#include <sddl.h>

#include <vector>

namespace control {

namespace {

// The token's record of `kind`, in a buffer of the size it asks for.
std::optional<std::vector<unsigned char>> TokenRecord(HANDLE token, TOKEN_INFORMATION_CLASS kind) {
  // Without a buffer the call fails but reports the size needed; a size still 0 means nothing can
  // be read.
  DWORD size = 0;
  GetTokenInformation(token, kind, nullptr, 0, &size);
  if (!size) return std::nullopt;
  std::vector<unsigned char> record(size);
  if (!GetTokenInformation(token, kind, record.data(), size, &size)) return std::nullopt;
  return record;
}

template <typename T>
std::optional<T> TokenValue(HANDLE token, TOKEN_INFORMATION_CLASS kind) {
  T value{};
  DWORD size = 0;
  if (!GetTokenInformation(token, kind, &value, sizeof value, &size) || size != sizeof value) return std::nullopt;
  return value;
}

std::optional<Identity> IdentityOfToken(HANDLE token) {
  std::optional<std::vector<unsigned char>> user = TokenRecord(token, TokenUser);
  std::optional<std::vector<unsigned char>> label = TokenRecord(token, TokenIntegrityLevel);
  std::optional<DWORD> session = TokenValue<DWORD>(token, TokenSessionId);
  std::optional<DWORD> appContainer = TokenValue<DWORD>(token, TokenIsAppContainer);
  if (!user || !label || !session || !appContainer) return std::nullopt;
  Identity identity;
  // The SID lies inside the record's buffer, so `user` must outlive this use.
  std::optional<std::string> sid = SidText(reinterpret_cast<TOKEN_USER*>(user->data())->User.Sid);
  if (!sid) return std::nullopt;
  identity.user = *sid;
  PSID integrity = reinterpret_cast<TOKEN_MANDATORY_LABEL*>(label->data())->Label.Sid;
  if (!IsValidSid(integrity) || *GetSidSubAuthorityCount(integrity) < 1) return std::nullopt;
  // The level is the SID's last part: S-1-16-12288 gives 12288.
  identity.integrity = *GetSidSubAuthority(integrity, *GetSidSubAuthorityCount(integrity) - 1);
  identity.session = *session;
  identity.appContainer = *appContainer != 0;
  return identity;
}

}  // namespace

std::optional<std::string> SidText(PSID sid) {
  LPSTR text = nullptr;
  if (!ConvertSidToStringSidA(sid, &text)) return std::nullopt;
  std::string result = text;
  LocalFree(text);
  return result;
}

std::optional<Identity> IdentityOf(HANDLE process) {
  HANDLE token = nullptr;
  if (!process || !OpenProcessToken(process, TOKEN_QUERY, &token)) return std::nullopt;
  std::optional<Identity> identity = IdentityOfToken(token);
  CloseHandle(token);
  return identity;
}

std::string PipeName(const Identity& identity) {
  // Integrity is left out, so an elevated and a plain process of one user in one session get the
  // same name.
  return "\\\\.\\pipe\\R412_PWM_Control.session-" + std::to_string(identity.session) + "." + identity.user;
}

}  // namespace control
