// Security as winsim keeps it: security identifiers as text ("S-1-5-18"), a
// plain model of a security descriptor, the Security Descriptor Definition
// Language, Windows' binary layouts, and the access check a process's token
// meets when it opens an object.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

namespace winsim::security {

// Well-known identifiers the checks name.
constexpr char kEveryone[] = "S-1-1-0";
constexpr char kLocal[] = "S-1-2-0";
constexpr char kCreatorOwner[] = "S-1-3-0";
constexpr char kOwnerRights[] = "S-1-3-4";
constexpr char kInteractive[] = "S-1-5-4";
constexpr char kAuthenticatedUsers[] = "S-1-5-11";
constexpr char kLocalSystem[] = "S-1-5-18";
constexpr char kAdministrators[] = "S-1-5-32-544";
constexpr char kUsers[] = "S-1-5-32-545";
constexpr char kAllApplicationPackages[] = "S-1-15-2-1";
constexpr char kTrustedInstaller[] = "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";

// An entry of an access control list.
struct Ace {
  BYTE type =
      ACCESS_ALLOWED_ACE_TYPE;  // ACCESS_ALLOWED_ACE_TYPE, ACCESS_DENIED_ACE_TYPE, SYSTEM_MANDATORY_LABEL_ACE_TYPE, ...
  BYTE flags = 0;               // OBJECT_INHERIT_ACE, INHERIT_ONLY_ACE, ...
  ACCESS_MASK mask = 0;
  std::string sid;
};
bool operator==(const Ace& a, const Ace& b);

// A security descriptor. A DACL that is not present, or present but NULL
// (SDDL "D:NO_ACCESS_CONTROL", a drive without permissions), lets everyone do
// everything; a present one with no entries lets no one do anything.
struct Descriptor {
  std::string owner;  // empty: none
  std::string group;  // empty: none
  bool daclPresent = false;
  std::optional<std::vector<Ace>> dacl;  // none: a NULL DACL
  bool saclPresent = false;
  std::vector<Ace> sacl;  // audit entries and the mandatory label
  // SE_DACL_PROTECTED, SE_DACL_AUTO_INHERITED, SE_SACL_PROTECTED, ...; the
  // present and self-relative bits follow from the fields above.
  SECURITY_DESCRIPTOR_CONTROL flags = 0;
};

// Identifiers: text to Windows' bytes and back. Text is "S-1-..." or, where
// SDDL allows one, a two-letter alias ("BA", "SY", "WD").
std::optional<std::vector<BYTE>> SidBytes(const std::string& text);
// The bytes at `sid` as text; none when they are no valid identifier within
// `available` bytes.
std::optional<std::string> SidText(const void* sid, size_t available = SECURITY_MAX_SID_SIZE);
// The SDDL alias of an identifier ("BA"), null when it has none.
const char* AliasOf(const std::string& sid);
// The identifier of a well-known kind, as text; none for a kind winsim does
// not know.
std::optional<std::string> WellKnownSid(WELL_KNOWN_SID_TYPE type);

// SDDL ("O:BAD:P(A;OICI;FA;;;SY)S:(ML;;NW;;;ME)") to a descriptor; none when
// the text is not one (the error SDDL conversion reports goes to `error`).
std::optional<Descriptor> ParseSddl(const std::string& text, DWORD* error = nullptr);
// The descriptor as SDDL, with the parts `parts` names
// (OWNER_SECURITY_INFORMATION, ...; LABEL_SECURITY_INFORMATION gives the
// label of the SACL only).
std::string FormatSddl(const Descriptor& descriptor, SECURITY_INFORMATION parts);

// The descriptor in Windows' self-relative layout.
std::vector<BYTE> SelfRelative(const Descriptor& descriptor);
// A descriptor in either layout (absolute, or self-relative), as a program
// hands it to the system; none when it is malformed.
std::optional<Descriptor> ReadDescriptor(const void* descriptor);

// Generic rights in `mask` replaced by the specific rights they stand for.
ACCESS_MASK MapGeneric(ACCESS_MASK mask, const GENERIC_MAPPING& mapping);
// Every entry's generic rights mapped, as the system does when it gives an
// object its descriptor.
Descriptor MappedGeneric(Descriptor descriptor, const GENERIC_MAPPING& mapping);

// The integrity level a descriptor's mandatory label sets, and its policy
// (SYSTEM_MANDATORY_LABEL_NO_WRITE_UP, ...); an object without a label is
// medium with no-write-up.
struct Label {
  DWORD integrity = SECURITY_MANDATORY_MEDIUM_RID;
  ACCESS_MASK policy = SYSTEM_MANDATORY_LABEL_NO_WRITE_UP;
};
Label LabelOf(const Descriptor& descriptor);

// Whether `process`'s token may open an object of this descriptor with all
// of `desired` (generic rights mapped by `mapping`): the mandatory label
// against the token's integrity level first, then the DACL's entries in
// order (inherit-only ones skipped) against the token's user and groups,
// the owner holding READ_CONTROL and WRITE_DAC unless an OWNER RIGHTS entry
// says otherwise; an AppContainer token must also be granted through ALL
// APPLICATION PACKAGES.
bool AccessAllowed(const Descriptor& descriptor, DWORD process, ACCESS_MASK desired, const GENERIC_MAPPING& mapping);
// The identifiers a process's token holds: its user, then its groups
// (Everyone, LOCAL, Interactive, Authenticated Users, Users, and
// Administrators while elevated).
std::vector<std::string> TokenSids(DWORD process);

// Memory handed to a program that it frees with LocalFree: a copy of `size`
// bytes of `data`, or that many bytes uninitialised when `data` is null.
void* LocalCopy(const void* data, size_t size);
// Narrow text as the wide text a W function hands out, freed with LocalFree.
LPWSTR LocalWideCopy(const std::string& text);

// For the API functions: sets the thread's last error to `error`, returns
// FALSE.
BOOL Fail(DWORD error);

}  // namespace winsim::security
