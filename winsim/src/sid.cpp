// Security identifiers: text and Windows' bytes, the well-known ones and the
// SDDL aliases, and the advapi32 functions on them.
#include <sddl.h>

#include <cstdlib>
#include <cstring>

#include "code_pages.h"
#include "desktop.h"
#include "security.h"
#include "system.h"
#include "text.h"

namespace winsim::security {

namespace {

// The table is read both ways: SidBytes turns an alias into its identifier and AliasOf turns an
// identifier into its alias. Aliases must be written in capitals, because SidBytes raises its
// input to upper case before comparing.
struct Alias {
  const char* alias;
  const char* sid;
};
// The aliases SDDL gives the identifiers winsim meets.
constexpr Alias kAliases[] = {
    {"WD", kEveryone},
    {"CO", kCreatorOwner},
    {"CG", "S-1-3-1"},
    {"OW", kOwnerRights},
    {"NU", "S-1-5-2"},
    {"IU", kInteractive},
    {"AN", "S-1-5-7"},
    {"PS", "S-1-5-10"},
    {"AU", kAuthenticatedUsers},
    {"RC", "S-1-5-12"},
    {"SY", kLocalSystem},
    {"LS", "S-1-5-19"},
    {"NS", "S-1-5-20"},
    {"BA", kAdministrators},
    {"BU", kUsers},
    {"BG", "S-1-5-32-546"},
    {"AC", kAllApplicationPackages},
    {"LW", "S-1-16-4096"},
    {"ME", "S-1-16-8192"},
    {"MP", "S-1-16-8448"},
    {"HI", "S-1-16-12288"},
    {"SI", "S-1-16-16384"},
};

struct WellKnown {
  WELL_KNOWN_SID_TYPE type;
  const char* sid;
};
// Each text must parse in SidBytes, since CreateWellKnownSid uses the result unchecked, and must
// be spelled as SidText writes it, since IsWellKnownSid compares strings.
constexpr WellKnown kWellKnown[] = {
    {WinNullSid, "S-1-0-0"},
    {WinWorldSid, kEveryone},
    {WinLocalSid, kLocal},
    {WinCreatorOwnerSid, kCreatorOwner},
    {WinCreatorGroupSid, "S-1-3-1"},
    {WinInteractiveSid, kInteractive},
    {WinAuthenticatedUserSid, kAuthenticatedUsers},
    {WinLocalSystemSid, kLocalSystem},
    {WinLocalServiceSid, "S-1-5-19"},
    {WinNetworkServiceSid, "S-1-5-20"},
    {WinBuiltinAdministratorsSid, kAdministrators},
    {WinBuiltinUsersSid, kUsers},
    {WinUntrustedLabelSid, "S-1-16-0"},
    {WinLowLabelSid, "S-1-16-4096"},
    {WinMediumLabelSid, "S-1-16-8192"},
    {WinHighLabelSid, "S-1-16-12288"},
    {WinSystemLabelSid, "S-1-16-16384"},
    {WinCreatorOwnerRightsSid, kOwnerRights},
    {WinMediumPlusLabelSid, "S-1-16-8448"},
    {WinBuiltinAnyPackageSid, kAllApplicationPackages},
};

// A decimal number of at most `highest`, the whole of `text`.
std::optional<uint64_t> Number(const std::string& text, uint64_t highest) {
  // An empty part is refused here, so a doubled or trailing dash makes the whole identifier fail.
  if (text.empty() || text.size() > 20) return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    // Checking after each digit keeps the value from wrapping: it is at most `highest` before the
    // next multiplication by ten, and the largest limit passed here is 48 bits wide.
    if (value > highest) return std::nullopt;
  }
  return value;
}

}  // namespace

// Accepts an alias in either case or the S-1-... form, and gives nothing for malformed text.
// "S-1-5-32-546" splits into 1, 5, 32 and 546, so two sub-authorities follow an eight-byte header,
// 16 bytes in all.
std::optional<std::vector<BYTE>> SidBytes(const std::string& text) {
  for (const Alias& alias : kAliases) {
    // The recursion goes one level deep, as the table's identifiers are not aliases themselves.
    if (Upper(text) == alias.alias) return SidBytes(alias.sid);
  }
  if (text.size() < 4 || Upper(text.substr(0, 2)) != "S-") return std::nullopt;
  std::vector<std::string> parts;
  size_t start = 2;
  for (;;) {
    size_t dash = text.find('-', start);
    parts.push_back(text.substr(start, dash == std::string::npos ? std::string::npos : dash - start));
    if (dash == std::string::npos) break;
    start = dash + 1;
  }
  // The revision, the authority, then one to fifteen sub-authorities.
  if (parts.size() < 3 || parts.size() > 2 + SID_MAX_SUB_AUTHORITIES) return std::nullopt;
  std::optional<uint64_t> revision = Number(parts[0], 255);
  std::optional<uint64_t> authority = Number(parts[1], 0xFFFFFFFFFFFFull);
  if (!revision || *revision != SID_REVISION || !authority) return std::nullopt;
  std::vector<BYTE> bytes(8 + 4 * (parts.size() - 2));
  bytes[0] = SID_REVISION;
  bytes[1] = static_cast<BYTE>(parts.size() - 2);
  // The authority is stored with its highest byte first, unlike the sub-authorities: authority 5
  // leaves bytes 2 to 6 zero and puts 5 in byte 7.
  for (int i = 0; i < 6; ++i) bytes[2 + i] = static_cast<BYTE>(*authority >> (8 * (5 - i)));
  for (size_t i = 2; i < parts.size(); ++i) {
    std::optional<uint64_t> sub = Number(parts[i], 0xFFFFFFFFull);
    if (!sub) return std::nullopt;
    auto value = static_cast<DWORD>(*sub);
    // Copied in the machine's own byte order; on a little-endian one 546 becomes 22 02 00 00.
    std::memcpy(&bytes[8 + 4 * (i - 2)], &value, 4);
  }
  return bytes;
}

// The reverse of SidBytes, reading no more than `available` bytes. A count of zero is accepted and
// gives text that ends at the authority.
std::optional<std::string> SidText(const void* sid, size_t available) {
  if (!sid || available < 8) return std::nullopt;
  const auto* bytes = static_cast<const BYTE*>(sid);
  size_t count = bytes[1];
  // The eight header bytes are known to be there before the count is read, and the count is held
  // to its limit before it decides how far the loop below reads.
  if (bytes[0] != SID_REVISION || count > SID_MAX_SUB_AUTHORITIES || available < 8 + 4 * count) return std::nullopt;
  uint64_t authority = 0;
  for (int i = 0; i < 6; ++i) authority = authority << 8 | bytes[2 + i];
  std::string text = "S-1-" + std::to_string(authority);
  for (size_t i = 0; i < count; ++i) {
    DWORD value = 0;
    std::memcpy(&value, bytes + 8 + 4 * i, 4);
    text += "-" + std::to_string(value);
  }
  return text;
}

std::optional<std::string> WellKnownSid(WELL_KNOWN_SID_TYPE type) {
  for (const WellKnown& known : kWellKnown) {
    if (known.type == type) return std::string(known.sid);
  }
  return std::nullopt;
}

// The block comes from malloc because LocalFree releases it with free. With null data the contents
// are left unset for the caller to fill, as LocalWideCopy does.
void* LocalCopy(const void* data, size_t size) {
  // At least one byte is asked for, so a null result can only mean that memory ran out.
  void* copy = std::malloc(size ? size : 1);
  if (!copy) Fatal("out of memory");
  if (data && size) std::memcpy(copy, data, size);
  return copy;
}

LPWSTR LocalWideCopy(const std::string& text) {
  auto* wide = static_cast<WCHAR*>(LocalCopy(nullptr, (text.size() + 1) * sizeof(WCHAR)));
  // The loop includes index size(), which copies the terminating null. Going through unsigned char
  // stops sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
  for (size_t i = 0; i <= text.size(); ++i) wide[i] = static_cast<unsigned char>(text[i]);
  return wide;
}

// Matches the exact text SidText produces, and gives null when the identifier has no alias. The
// result points into the static table and must not be freed.
const char* AliasOf(const std::string& sid) {
  for (const Alias& alias : kAliases) {
    if (sid == alias.sid) return alias.alias;
  }
  return nullptr;
}

BOOL Fail(DWORD error) {
  TheSystem().lastError = error;
  return FALSE;
}

}  // namespace winsim::security

using namespace winsim;
using namespace winsim::security;

namespace {

// Trusts the count byte, so callers check the identifier with IsValidSid first. A count of 2 gives
// 16 bytes.
size_t SidSize(PSID sid) { return 8 + 4 * static_cast<size_t>(static_cast<const BYTE*>(sid)[1]); }

// Writes `*sid` only on success; the caller then owns the block and releases it with LocalFree.
BOOL StringSidToSid(const std::string& text, PSID* sid) {
  if (!sid) return Fail(ERROR_INVALID_PARAMETER);
  std::optional<std::vector<BYTE>> bytes = SidBytes(text);
  if (!bytes) return Fail(ERROR_INVALID_SID);
  *sid = LocalCopy(bytes->data(), bytes->size());
  return TRUE;
}

}  // namespace

extern "C" {

BOOL WINAPI IsValidSid(PSID pSid) { return SidText(pSid).has_value(); }

BOOL WINAPI EqualSid(PSID pSid1, PSID pSid2) {
  if (!IsValidSid(pSid1) || !IsValidSid(pSid2)) return Fail(ERROR_INVALID_SID);
  // Clearing the error lets a caller tell FALSE for two different identifiers from FALSE for an
  // invalid one.
  TheSystem().lastError = ERROR_SUCCESS;
  // Sizes are compared first so that memcmp never reads past the shorter identifier.
  return SidSize(pSid1) == SidSize(pSid2) && std::memcmp(pSid1, pSid2, SidSize(pSid1)) == 0;
}

DWORD WINAPI GetLengthSid(PSID pSid) { return IsValidSid(pSid) ? static_cast<DWORD>(SidSize(pSid)) : 0; }

BOOL WINAPI CopySid(DWORD nDestinationSidLength, PSID pDestinationSid, PSID pSourceSid) {
  if (!IsValidSid(pSourceSid)) return Fail(ERROR_INVALID_SID);
  if (nDestinationSidLength < SidSize(pSourceSid)) return Fail(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(pDestinationSid, pSourceSid, SidSize(pSourceSid));
  return TRUE;
}

// Points into the caller's own identifier, without a range check: the index must be below the
// count. Index 1 is at byte 12.
PDWORD WINAPI GetSidSubAuthority(PSID pSid, DWORD nSubAuthority) {
  return reinterpret_cast<PDWORD>(static_cast<BYTE*>(pSid) + 8 + 4 * static_cast<size_t>(nSubAuthority));
}

PUCHAR WINAPI GetSidSubAuthorityCount(PSID pSid) { return static_cast<BYTE*>(pSid) + 1; }

BOOL WINAPI CreateWellKnownSid(WELL_KNOWN_SID_TYPE WellKnownSidType, PSID DomainSid, PSID pSid, DWORD* cbSid) {
  if (DomainSid) Fatal("CreateWellKnownSid: domain identifiers are not simulated");
  std::optional<std::string> text = WellKnownSid(WellKnownSidType);
  if (!text || !cbSid) return Fail(ERROR_INVALID_PARAMETER);
  std::vector<BYTE> bytes = *SidBytes(*text);
  // A null or short buffer reports the size needed, so a caller can ask first, allocate, and call
  // again.
  if (!pSid || *cbSid < bytes.size()) {
    *cbSid = static_cast<DWORD>(bytes.size());
    return Fail(ERROR_INSUFFICIENT_BUFFER);
  }
  std::memcpy(pSid, bytes.data(), bytes.size());
  *cbSid = static_cast<DWORD>(bytes.size());
  return TRUE;
}

BOOL WINAPI IsWellKnownSid(PSID pSid, WELL_KNOWN_SID_TYPE WellKnownSidType) {
  std::optional<std::string> text = SidText(pSid);
  std::optional<std::string> known = WellKnownSid(WellKnownSidType);
  return text && known && *text == *known;
}

BOOL WINAPI ConvertSidToStringSidA(PSID Sid, LPSTR* StringSid) {
  std::optional<std::string> text = SidText(Sid);
  if (!StringSid) return Fail(ERROR_INVALID_PARAMETER);
  if (!text) return Fail(ERROR_INVALID_SID);
  *StringSid = static_cast<LPSTR>(LocalCopy(text->c_str(), text->size() + 1));
  return TRUE;
}

BOOL WINAPI ConvertSidToStringSidW(PSID Sid, LPWSTR* StringSid) {
  std::optional<std::string> text = SidText(Sid);
  if (!StringSid) return Fail(ERROR_INVALID_PARAMETER);
  if (!text) return Fail(ERROR_INVALID_SID);
  *StringSid = LocalWideCopy(*text);
  return TRUE;
}

BOOL WINAPI ConvertStringSidToSidA(LPCSTR StringSid, PSID* Sid) {
  // Checked before the call because a std::string cannot be built from a null pointer.
  if (!StringSid) return Fail(ERROR_INVALID_PARAMETER);
  return StringSidToSid(StringSid, Sid);
}

BOOL WINAPI ConvertStringSidToSidW(LPCWSTR StringSid, PSID* Sid) {
  if (!StringSid) return Fail(ERROR_INVALID_PARAMETER);
  return StringSidToSid(AnsiFromUtf16(StringSid), Sid);
}

// Takes blocks made by LocalCopy; null is harmless, as free ignores it. The null returned means
// success.
HLOCAL WINAPI LocalFree(HLOCAL hMem) {
  std::free(hMem);
  return nullptr;
}

}  // extern "C"
