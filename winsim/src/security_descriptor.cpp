// Security descriptors: SDDL, Windows' absolute and self-relative layouts,
// and the advapi32 functions that read them and their access control lists.
#include <sddl.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "code_pages.h"
#include "desktop.h"
#include "security.h"
#include "system.h"
#include "text.h"

namespace winsim::security {

namespace {

// One row of the tables below: an SDDL code and the bits or type it stands for. Parsing and
// formatting share the tables, so a new row changes both directions.
struct Code {
  const char* code;
  DWORD value;
};
constexpr Code kAceTypes[] = {{"A", ACCESS_ALLOWED_ACE_TYPE},
                              {"D", ACCESS_DENIED_ACE_TYPE},
                              {"AU", SYSTEM_AUDIT_ACE_TYPE},
                              {"ML", SYSTEM_MANDATORY_LABEL_ACE_TYPE}};
// The same letters can mean something else in another table: "FA" is 0x80 here but FILE_ALL_ACCESS
// among the rights. The field of the entry decides which table is searched.
constexpr Code kAceFlags[] = {{"OI", OBJECT_INHERIT_ACE},
                              {"CI", CONTAINER_INHERIT_ACE},
                              {"NP", NO_PROPAGATE_INHERIT_ACE},
                              {"IO", INHERIT_ONLY_ACE},
                              {"ID", INHERITED_ACE},
                              {"SA", 0x40},
                              {"FA", 0x80}};
// Whole masks first: a mask that is exactly one of them is written so.
constexpr Code kWholeRights[] = {{"FA", FILE_ALL_ACCESS},
                                 {"FR", FILE_GENERIC_READ},
                                 {"FW", FILE_GENERIC_WRITE},
                                 {"FX", FILE_GENERIC_EXECUTE},
                                 {"KA", 0xF003F},
                                 {"KR", 0x20019},
                                 {"KW", 0x20006},
                                 {"KX", 0x20019}};
// Each row is a single bit, which lets FormatRights clear the bits one by one and see whether any
// is left without a code.
constexpr Code kRights[] = {{"GA", GENERIC_ALL},  {"GR", GENERIC_READ}, {"GW", GENERIC_WRITE}, {"GX", GENERIC_EXECUTE},
                            {"RC", READ_CONTROL}, {"SD", DELETE},       {"WD", WRITE_DAC},     {"WO", WRITE_OWNER},
                            {"CC", 0x1},          {"DC", 0x2},          {"LC", 0x4},           {"SW", 0x8},
                            {"RP", 0x10},         {"WP", 0x20},         {"DT", 0x40},          {"LO", 0x80},
                            {"CR", 0x100}};
// In a mandatory label's mask the first three bits are its policy.
constexpr Code kLabelRights[] = {{"NW", SYSTEM_MANDATORY_LABEL_NO_WRITE_UP},
                                 {"NR", SYSTEM_MANDATORY_LABEL_NO_READ_UP},
                                 {"NX", SYSTEM_MANDATORY_LABEL_NO_EXECUTE_UP}};
// The values are those of the DACL; for a SACL both ParseAcl and FormatAcl shift them left by one.
constexpr Code kAclFlags[] = {{"P", SE_DACL_PROTECTED}, {"AI", SE_DACL_AUTO_INHERITED}, {"AR", 0x100}};

// Exact, case-sensitive lookup; null when the table has no such code. N is deduced, so a table can
// grow without other changes.
template <size_t N>
const Code* Find(const Code (&codes)[N], const std::string& text) {
  for (const Code& code : codes) {
    if (text == code.code) return &code;
  }
  return nullptr;
}

// A run of two-letter codes ("OICI"); none when a pair is no code of the table.
template <size_t N>
std::optional<DWORD> Codes(const Code (&codes)[N], const std::string& text) {
  // Codes are read in pairs, so an odd length cannot be valid. Empty text passes and gives 0,
  // which is how an entry without flags is read.
  if (text.size() % 2) return std::nullopt;
  DWORD value = 0;
  for (size_t i = 0; i < text.size(); i += 2) {
    const Code* code = Find(codes, text.substr(i, 2));
    if (!code) return std::nullopt;
    value |= code->value;
  }
  return value;
}

// The rights field of an entry as a mask: a hexadecimal number, policy codes when `label` is set,
// or file, key, generic and single-bit codes otherwise. None when any part is unknown.
std::optional<ACCESS_MASK> Rights(const std::string& text, bool label) {
  if (text.size() > 2 && (text.compare(0, 2, "0x") == 0 || text.compare(0, 2, "0X") == 0)) {
    // The prefix and eight digits fill the 32 bits of a mask; a longer number would lose its top
    // digits in the shift.
    if (text.size() > 10) return std::nullopt;
    ACCESS_MASK mask = 0;
    for (size_t i = 2; i < text.size(); ++i) {
      char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
      const char* digits = "0123456789ABCDEF";
      const char* digit = std::strchr(digits, c);
      // strchr also finds the terminating zero of the digits, so a zero character in the text has
      // to be refused separately.
      if (!digit || !c) return std::nullopt;
      // "0x1F" gives 1, then 1 << 4 | 15 = 0x1F.
      mask = mask << 4 | static_cast<ACCESS_MASK>(digit - digits);
    }
    return mask;
  }
  // A label's mask shares its low bits with ordinary rights, so it takes codes from its own table
  // only, and "FA" or "CC" is refused.
  if (label) return Codes(kLabelRights, text);
  // Codes of file and key rights combine with the others ("FRFX").
  if (text.size() % 2) return std::nullopt;
  ACCESS_MASK mask = 0;
  for (size_t i = 0; i < text.size(); i += 2) {
    // Each pair may come from either table and the masks are ORed: "RCSD" gives READ_CONTROL |
    // DELETE, 0x30000.
    const Code* code = Find(kWholeRights, text.substr(i, 2));
    if (!code) code = Find(kRights, text.substr(i, 2));
    if (!code) return std::nullopt;
    mask |= code->value;
  }
  return mask;
}

// Empty fields are kept, since ParseAce goes by position: "A;;FA;;;SY" gives six parts, three of
// them empty. Text without a separator comes back as one part.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// "(A;OICI;FA;;;SY)" without its parentheses.
std::optional<Ace> ParseAce(const std::string& text) {
  std::vector<std::string> fields = Split(text, ';');
  // Fields 3 and 4 are the object GUIDs of object entries, a kind that kAceTypes does not have, so
  // they must be empty.
  if (fields.size() != 6 || !fields[3].empty() || !fields[4].empty()) return std::nullopt;
  const Code* type = Find(kAceTypes, fields[0]);
  std::optional<DWORD> flags = Codes(kAceFlags, fields[1]);
  if (!type || !flags) return std::nullopt;
  // The type has to be known first, because it decides how the rights field is read.
  std::optional<ACCESS_MASK> mask = Rights(fields[2], type->value == SYSTEM_MANDATORY_LABEL_ACE_TYPE);
  std::optional<std::vector<BYTE>> sid = SidBytes(fields[5]);
  if (!mask || !sid) return std::nullopt;
  // Going through the bytes and back turns an alias into the "S-1-..." form, so "SY" is stored as
  // "S-1-5-18" and entries compare equal however they were written.
  return Ace{static_cast<BYTE>(type->value), static_cast<BYTE>(*flags), *mask, *SidText(sid->data())};
}

// The part of an ACL after "D:" or "S:": its flags, then its entries.
bool ParseAcl(const std::string& text, std::optional<std::vector<Ace>>& aces, SECURITY_DESCRIPTOR_CONTROL& flags,
              bool dacl) {
  // Without a parenthesis `open` is npos and the head is the whole text, an ACL of flags alone or
  // an empty one.
  size_t open = text.find('(');
  std::string head = text.substr(0, open);
  aces = std::vector<Ace>();
  // The keyword stands alone, with neither flags nor entries. Leaving `aces` without a value marks
  // the NULL ACL, as opposed to the empty list set above, which grants nothing.
  if (head == "NO_ACCESS_CONTROL") {
    if (open != std::string::npos) return false;
    aces.reset();
    return true;
  }
  for (size_t i = 0; i < head.size();) {
    // "P" is the only flag of one letter: "PAI" is read as "P", then "AI". A lone last "A" is
    // looked up as it is and refused.
    size_t length = head[i] == 'P' ? 1 : 2;
    const Code* flag = Find(kAclFlags, head.substr(i, length));
    if (!flag) return false;
    // The same bits of the SACL are one place higher.
    flags |= static_cast<SECURITY_DESCRIPTOR_CONTROL>(dacl ? flag->value : flag->value << 1);
    i += length;
  }
  for (size_t i = open; i != std::string::npos && i < text.size();) {
    // Entries must follow each other directly; a space or other text between them fails the whole
    // ACL.
    if (text[i] != '(') return false;
    size_t close = text.find(')', i);
    if (close == std::string::npos) return false;
    std::optional<Ace> ace = ParseAce(text.substr(i + 1, close - i - 1));
    if (!ace) return false;
    aces->push_back(*ace);
    i = close + 1;
  }
  return true;
}

// The alias when there is one, otherwise the identifier as it is; SidBytes reads both forms back.
std::string FormatSid(const std::string& sid) {
  const char* alias = AliasOf(sid);
  return alias ? alias : sid;
}

// The reverse of Rights: one whole code if the mask equals it, else single codes, else
// hexadecimal. Codes are used only if they cover every bit, so that reading the text back gives
// the same mask.
std::string FormatRights(ACCESS_MASK mask, bool label) {
  // The first match wins: KR and KX share 0x20019, so that mask is written as "KR". A label skips
  // this table, as its bits mean policy.
  for (const Code& whole : kWholeRights) {
    if (!label && whole.value == mask) return whole.code;
  }
  std::string text;
  ACCESS_MASK left = mask;
  if (label) {
    for (const Code& right : kLabelRights) {
      if (left & right.value) text += right.code;
      left &= ~right.value;
    }
  } else {
    for (const Code& right : kRights) {
      if (left & right.value) text += right.code;
      left &= ~right.value;
    }
  }
  // 0x30000 is written "RCSD". In 0x120000 the bit 0x100000 has no code and stays in `left`, so
  // the whole mask is written as "0x120000". A mask of 0 has no codes either and becomes "0x0".
  if (!left && !text.empty()) return text;
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%x", static_cast<unsigned>(mask));
  return hex;
}

// Writes the six fields ParseAce expects, the two GUID fields empty.
std::string FormatAce(const Ace& ace) {
  std::string text = "(";
  for (const Code& type : kAceTypes) {
    if (type.value == ace.type) text += type.code;
  }
  text += ';';
  for (const Code& flag : kAceFlags) {
    if (ace.flags & flag.value) text += flag.code;
  }
  return text + ";" + FormatRights(ace.mask, ace.type == SYSTEM_MANDATORY_LABEL_ACE_TYPE) + ";;;" + FormatSid(ace.sid) +
         ")";
}

// The text after "D:" or "S:", the reverse of ParseAcl. A NULL ACL is the keyword alone, without
// flags, because ParseAcl accepts nothing beside it.
std::string FormatAcl(const std::optional<std::vector<Ace>>& aces, SECURITY_DESCRIPTOR_CONTROL flags, bool dacl) {
  if (!aces) return "NO_ACCESS_CONTROL";
  std::string text;
  for (const Code& flag : kAclFlags) {
    if (flags & (dacl ? flag.value : flag.value << 1)) text += flag.code;
  }
  for (const Ace& ace : *aces) text += FormatAce(ace);
  return text;
}

void Append(std::vector<BYTE>& bytes, const void* data, size_t size) {
  const auto* start = static_cast<const BYTE*>(data);
  bytes.insert(bytes.end(), start, start + size);
}

// The ACL in Windows' layout: the header, then the entries in list order, which matters because
// access is decided entry by entry. Each sid must already be valid identifier text, as the result
// of SidBytes is used without a test.
std::vector<BYTE> AclBytes(const std::vector<Ace>& aces) {
  // Room for the header, which is filled in last, when the total size is known.
  std::vector<BYTE> bytes(sizeof(ACL));
  for (const Ace& ace : aces) {
    std::vector<BYTE> sid = *SidBytes(ace.sid);
    // The 8 bytes are the entry's header and its mask, 4 each. For "S-1-5-18", an identifier of 12
    // bytes, the entry takes 20 and an ACL with it alone 28.
    ACE_HEADER header{ace.type, ace.flags, static_cast<WORD>(8 + sid.size())};
    Append(bytes, &header, sizeof header);
    Append(bytes, &ace.mask, sizeof ace.mask);
    Append(bytes, sid.data(), sid.size());
  }
  ACL acl{ACL_REVISION, 0, static_cast<WORD>(bytes.size()), static_cast<WORD>(aces.size()), 0};
  std::memcpy(bytes.data(), &acl, sizeof acl);
  return bytes;
}

// The reverse of AclBytes. One malformed entry, or one of a type outside kAceTypes, fails the
// whole ACL rather than being skipped, so a result always holds AceCount entries.
std::optional<std::vector<Ace>> ReadAcl(const ACL* acl) {
  if (acl->AclRevision < 2 || acl->AclRevision > 4 || acl->AclSize < sizeof(ACL)) return std::nullopt;
  const auto* bytes = reinterpret_cast<const BYTE*>(acl);
  std::vector<Ace> aces;
  size_t at = sizeof(ACL);
  for (WORD i = 0; i < acl->AceCount; ++i) {
    // The header and mask must lie within AclSize before they are read.
    if (at + sizeof(ACE_HEADER) + 4 > acl->AclSize) return std::nullopt;
    ACE_HEADER header;
    std::memcpy(&header, bytes + at, sizeof header);
    // A size below 8 could not hold header and mask, would make the length passed to SidText wrap
    // round, and with 0 would read the same entry again.
    if (header.AceSize < 8 || at + header.AceSize > acl->AclSize) return std::nullopt;
    bool known = false;
    for (const Code& type : kAceTypes) known = known || type.value == header.AceType;
    if (!known) return std::nullopt;
    ACCESS_MASK mask;
    // Copied rather than read through a cast pointer, so the caller's buffer need not be aligned.
    std::memcpy(&mask, bytes + at + 4, 4);
    // The identifier may use only what is left of its own entry, so it cannot run into the next
    // one.
    std::optional<std::string> sid = SidText(bytes + at + 8, header.AceSize - 8u);
    if (!sid) return std::nullopt;
    aces.push_back(Ace{header.AceType, header.AceFlags, mask, *sid});
    at += header.AceSize;
  }
  return aces;
}

// Where the parts of a descriptor in either layout are.
struct Parts {
  // The control word as found, including the present, defaulted and self-relative bits that
  // Descriptor does not keep in its flags.
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  // These pointers refer to the caller's memory, not to copies, so they last only as long as the
  // descriptor does. Null means that the part is absent.
  PSID owner = nullptr;
  PSID group = nullptr;
  PACL sacl = nullptr;
  PACL dacl = nullptr;
};

// Finds the parts without reading the identifiers or ACLs themselves; ReadDescriptor does that.
// None for a null descriptor or another revision.
std::optional<Parts> Locate(PSECURITY_DESCRIPTOR descriptor) {
  if (!descriptor) return std::nullopt;
  const auto* base = static_cast<BYTE*>(descriptor);
  if (base[0] != SECURITY_DESCRIPTOR_REVISION) return std::nullopt;
  Parts parts;
  // The control word is at byte 2 in both layouts, so it can be read before the layout is known;
  // its SE_SELF_RELATIVE bit then tells which header follows.
  std::memcpy(&parts.control, base + 2, sizeof parts.control);
  if (parts.control & SE_SELF_RELATIVE) {
    SECURITY_DESCRIPTOR_RELATIVE header;
    std::memcpy(&header, base, sizeof header);
    // Offsets count from the start of the descriptor. Offset 0 would be the header itself, so it
    // stands for an absent part.
    auto at = [&](DWORD offset) -> BYTE* { return offset ? static_cast<BYTE*>(descriptor) + offset : nullptr; };
    parts.owner = at(header.Owner);
    parts.group = at(header.Group);
    parts.sacl = reinterpret_cast<PACL>(at(header.Sacl));
    parts.dacl = reinterpret_cast<PACL>(at(header.Dacl));
  } else {
    SECURITY_DESCRIPTOR header;
    std::memcpy(&header, base, sizeof header);
    parts.owner = header.Owner;
    parts.group = header.Group;
    parts.sacl = header.Sacl;
    parts.dacl = header.Dacl;
  }
  return parts;
}

}  // namespace

bool operator==(const Ace& a, const Ace& b) {
  return a.type == b.type && a.flags == b.flags && a.mask == b.mask && a.sid == b.sid;
}

// Cuts the text into sections at "O:", "G:", "D:" and "S:" and reads each with SidBytes or
// ParseAcl. The sections may come in any order and any may be missing; empty text gives an empty
// descriptor. On failure `error` tells which kind of section was wrong; on success it is left
// alone.
std::optional<Descriptor> ParseSddl(const std::string& text, DWORD* error) {
  auto fail = [&](DWORD code) -> std::optional<Descriptor> {
    if (error) *error = code;
    return std::nullopt;
  };
  Descriptor descriptor;
  // A section has no end mark, so it runs until the next letter of the four with a colon. In
  // "O:BAD:P" the "D" at index 4 starts the DACL, which leaves "BA" as the owner.
  auto sectionStart = [&](size_t i) {
    return i + 1 < text.size() && text[i + 1] == ':' && std::strchr("OGDS", text[i]) != nullptr;
  };
  size_t i = 0;
  while (i < text.size()) {
    if (!sectionStart(i)) return fail(ERROR_INVALID_PARAMETER);
    char section = text[i];
    size_t end = i + 2;
    int depth = 0;
    // Inside parentheses nothing starts a section, so an entry is never cut in two.
    while (end < text.size() && (depth > 0 || !sectionStart(end))) {
      if (text[end] == '(') ++depth;
      if (text[end] == ')') --depth;
      ++end;
    }
    std::string value = text.substr(i + 2, end - i - 2);
    i = end;
    if (section == 'O' || section == 'G') {
      std::optional<std::vector<BYTE>> sid = SidBytes(value);
      if (!sid) return fail(ERROR_INVALID_SID);
      (section == 'O' ? descriptor.owner : descriptor.group) = *SidText(sid->data());
    } else if (section == 'D') {
      descriptor.daclPresent = true;
      if (!ParseAcl(value, descriptor.dacl, descriptor.flags, true)) return fail(ERROR_INVALID_ACL);
    } else {
      std::optional<std::vector<Ace>> sacl;
      descriptor.saclPresent = true;
      // Descriptor has no NULL SACL, so the keyword that is valid for a DACL is refused here.
      if (!ParseAcl(value, sacl, descriptor.flags, false) || !sacl) return fail(ERROR_INVALID_ACL);
      descriptor.sacl = *sacl;
    }
  }
  return descriptor;
}

// Writes the sections asked for that the descriptor has, in the order owner, group, DACL, SACL.
// ParseSddl reads the result back.
std::string FormatSddl(const Descriptor& descriptor, SECURITY_INFORMATION parts) {
  std::string text;
  if ((parts & OWNER_SECURITY_INFORMATION) && !descriptor.owner.empty()) text += "O:" + FormatSid(descriptor.owner);
  if ((parts & GROUP_SECURITY_INFORMATION) && !descriptor.group.empty()) text += "G:" + FormatSid(descriptor.group);
  if ((parts & DACL_SECURITY_INFORMATION) && descriptor.daclPresent) {
    text += "D:" + FormatAcl(descriptor.dacl, descriptor.flags, true);
  }
  // Asking for the label alone drops the audit entries; asking for the SACL keeps everything, the
  // label included. A present SACL with nothing to show still gives "S:" and its flags.
  if ((parts & (SACL_SECURITY_INFORMATION | LABEL_SECURITY_INFORMATION)) && descriptor.saclPresent) {
    std::vector<Ace> shown;
    for (const Ace& ace : descriptor.sacl) {
      if ((parts & SACL_SECURITY_INFORMATION) || ace.type == SYSTEM_MANDATORY_LABEL_ACE_TYPE) shown.push_back(ace);
    }
    text += "S:" + FormatAcl(shown, descriptor.flags, false);
  }
  return text;
}

// Lays out the header, SACL, DACL, owner and group in one block without pointers, so it can be
// copied as a whole. Each part's offset is the size of the block just before the part is appended.
// With only the owner "S-1-5-18", the header takes 20 bytes, the owner's offset is 20 and the
// block is 32 bytes long.
std::vector<BYTE> SelfRelative(const Descriptor& descriptor) {
  std::vector<BYTE> bytes(sizeof(SECURITY_DESCRIPTOR_RELATIVE));
  SECURITY_DESCRIPTOR_RELATIVE header{};
  header.Revision = SECURITY_DESCRIPTOR_REVISION;
  header.Control = static_cast<SECURITY_DESCRIPTOR_CONTROL>(descriptor.flags | SE_SELF_RELATIVE);
  if (descriptor.saclPresent) {
    header.Control |= SE_SACL_PRESENT;
    header.Sacl = static_cast<DWORD>(bytes.size());
    std::vector<BYTE> acl = AclBytes(descriptor.sacl);
    Append(bytes, acl.data(), acl.size());
  }
  if (descriptor.daclPresent) {
    header.Control |= SE_DACL_PRESENT;
    // A NULL DACL sets the present bit but keeps offset 0, which ReadDescriptor reads back as
    // present without a list. An empty DACL does get an ACL, one with no entries.
    if (descriptor.dacl) {
      header.Dacl = static_cast<DWORD>(bytes.size());
      std::vector<BYTE> acl = AclBytes(*descriptor.dacl);
      Append(bytes, acl.data(), acl.size());
    }
  }
  // Pairs each identifier with the header field for its offset, so one loop fills both. An empty
  // identifier leaves its offset 0, meaning none.
  for (auto [sid, offset] :
       {std::pair{&descriptor.owner, &header.Owner}, std::pair{&descriptor.group, &header.Group}}) {
    if (sid->empty()) continue;
    *offset = static_cast<DWORD>(bytes.size());
    std::vector<BYTE> sidBytes = *SidBytes(*sid);
    Append(bytes, sidBytes.data(), sidBytes.size());
  }
  // The header goes in last, once all offsets are set; appending may have moved the block, so it
  // is written through data() now.
  std::memcpy(bytes.data(), &header, sizeof header);
  return bytes;
}

// Copies a descriptor of either layout into the model, so the result does not depend on the
// caller's memory. A malformed identifier or ACL fails the whole read.
std::optional<Descriptor> ReadDescriptor(const void* raw) {
  std::optional<Parts> parts = Locate(const_cast<void*>(raw));
  if (!parts) return std::nullopt;
  Descriptor descriptor;
  // Only bits that the model's fields do not express are kept. 0x100 and 0x200 are the "AR" flag
  // of the DACL and of the SACL. The present bits become daclPresent and saclPresent, and the
  // defaulted bits are dropped.
  descriptor.flags = parts->control & (SE_DACL_AUTO_INHERITED | SE_SACL_AUTO_INHERITED | SE_DACL_PROTECTED |
                                       SE_SACL_PROTECTED | 0x100 | 0x200);
  for (auto [sid, text] : {std::pair{parts->owner, &descriptor.owner}, std::pair{parts->group, &descriptor.group}}) {
    if (!sid) continue;
    std::optional<std::string> read = SidText(sid);
    if (!read) return std::nullopt;
    *text = *read;
  }
  descriptor.daclPresent = (parts->control & SE_DACL_PRESENT) != 0;
  // Present with a null pointer is the NULL DACL: `dacl` stays without a value. A pointer without
  // the present bit is ignored.
  if (descriptor.daclPresent && parts->dacl) {
    descriptor.dacl = ReadAcl(parts->dacl);
    if (!descriptor.dacl) return std::nullopt;
  }
  descriptor.saclPresent = (parts->control & SE_SACL_PRESENT) != 0;
  // A present SACL with a null pointer becomes an empty list, as the model has no NULL SACL.
  if (descriptor.saclPresent && parts->sacl) {
    std::optional<std::vector<Ace>> sacl = ReadAcl(parts->sacl);
    if (!sacl) return std::nullopt;
    descriptor.sacl = *sacl;
  }
  return descriptor;
}

}  // namespace winsim::security

using namespace winsim;
using namespace winsim::security;

namespace {

// Shared by the A and W functions. The result is a self-relative block that the caller frees with
// LocalFree; `size` is optional and counts bytes. On failure neither output is written.
BOOL StringToDescriptor(const std::string& text, DWORD revision, PSECURITY_DESCRIPTOR* descriptor, PULONG size) {
  if (revision != SDDL_REVISION_1 || !descriptor) return Fail(ERROR_INVALID_PARAMETER);
  DWORD error = ERROR_INVALID_PARAMETER;
  std::optional<Descriptor> parsed = ParseSddl(text, &error);
  if (!parsed) return Fail(error);
  std::vector<BYTE> bytes = SelfRelative(*parsed);
  *descriptor = LocalCopy(bytes.data(), bytes.size());
  if (size) *size = static_cast<ULONG>(bytes.size());
  return TRUE;
}

// None both for an unknown revision and for a malformed descriptor; the two callers report either
// as ERROR_INVALID_PARAMETER.
std::optional<std::string> DescriptorToString(PSECURITY_DESCRIPTOR descriptor, DWORD revision,
                                              SECURITY_INFORMATION parts) {
  if (revision != SDDL_REVISION_1) return std::nullopt;
  std::optional<Descriptor> read = ReadDescriptor(descriptor);
  if (!read) return std::nullopt;
  return FormatSddl(*read, parts);
}

}  // namespace

extern "C" {

// Reads the whole descriptor, its identifiers and ACLs included, and throws the result away. Null
// gives FALSE through Locate. Unlike the functions below, it does not call Fail.
BOOL WINAPI IsValidSecurityDescriptor(PSECURITY_DESCRIPTOR pSecurityDescriptor) {
  return ReadDescriptor(pSecurityDescriptor).has_value();
}

// Uses Locate only, so a descriptor with a malformed ACL still gives its control word. The
// revision can be a constant because Locate accepts no other.
BOOL WINAPI GetSecurityDescriptorControl(PSECURITY_DESCRIPTOR pSecurityDescriptor,
                                         PSECURITY_DESCRIPTOR_CONTROL pControl, LPDWORD lpdwRevision) {
  std::optional<Parts> parts = Locate(pSecurityDescriptor);
  if (!parts || !pControl || !lpdwRevision) return Fail(ERROR_INVALID_SECURITY_DESCR);
  *pControl = parts->control;
  *lpdwRevision = SECURITY_DESCRIPTOR_REVISION;
  return TRUE;
}

// Hands out a pointer into the descriptor, which the caller must not free. A descriptor without an
// owner is a success with a null pointer.
BOOL WINAPI GetSecurityDescriptorOwner(PSECURITY_DESCRIPTOR pSecurityDescriptor, PSID* pOwner,
                                       LPBOOL lpbOwnerDefaulted) {
  std::optional<Parts> parts = Locate(pSecurityDescriptor);
  if (!parts || !pOwner || !lpbOwnerDefaulted) return Fail(ERROR_INVALID_SECURITY_DESCR);
  *pOwner = parts->owner;
  *lpbOwnerDefaulted = (parts->control & SE_OWNER_DEFAULTED) != 0;
  return TRUE;
}

// Works as for the owner: a missing group is a null pointer and TRUE.
BOOL WINAPI GetSecurityDescriptorGroup(PSECURITY_DESCRIPTOR pSecurityDescriptor, PSID* pGroup,
                                       LPBOOL lpbGroupDefaulted) {
  std::optional<Parts> parts = Locate(pSecurityDescriptor);
  if (!parts || !pGroup || !lpbGroupDefaulted) return Fail(ERROR_INVALID_SECURITY_DESCR);
  *pGroup = parts->group;
  *lpbGroupDefaulted = (parts->control & SE_GROUP_DEFAULTED) != 0;
  return TRUE;
}

// A null *pDacl has two meanings that callers must tell apart by *lpbDaclPresent: FALSE is no
// DACL, TRUE is a NULL DACL. The present bit decides, so a pointer without it is not handed out.
BOOL WINAPI GetSecurityDescriptorDacl(PSECURITY_DESCRIPTOR pSecurityDescriptor, LPBOOL lpbDaclPresent, PACL* pDacl,
                                      LPBOOL lpbDaclDefaulted) {
  std::optional<Parts> parts = Locate(pSecurityDescriptor);
  if (!parts || !lpbDaclPresent || !pDacl || !lpbDaclDefaulted) return Fail(ERROR_INVALID_SECURITY_DESCR);
  *lpbDaclPresent = (parts->control & SE_DACL_PRESENT) != 0;
  *pDacl = *lpbDaclPresent ? parts->dacl : nullptr;
  *lpbDaclDefaulted = (parts->control & SE_DACL_DEFAULTED) != 0;
  return TRUE;
}

// The same rules as for the DACL, with the SACL's own bits.
BOOL WINAPI GetSecurityDescriptorSacl(PSECURITY_DESCRIPTOR pSecurityDescriptor, LPBOOL lpbSaclPresent, PACL* pSacl,
                                      LPBOOL lpbSaclDefaulted) {
  std::optional<Parts> parts = Locate(pSecurityDescriptor);
  if (!parts || !lpbSaclPresent || !pSacl || !lpbSaclDefaulted) return Fail(ERROR_INVALID_SECURITY_DESCR);
  *lpbSaclPresent = (parts->control & SE_SACL_PRESENT) != 0;
  *pSacl = *lpbSaclPresent ? parts->sacl : nullptr;
  *lpbSaclDefaulted = (parts->control & SE_SACL_DEFAULTED) != 0;
  return TRUE;
}

BOOL WINAPI GetAclInformation(PACL pAcl, LPVOID pAclInformation, DWORD nAclInformationLength,
                              ACL_INFORMATION_CLASS dwAclInformationClass) {
  // Reading the ACL first proves that every entry lies within AclSize, which the walk over the
  // sizes below relies on.
  if (!pAcl || !pAclInformation || !ReadAcl(pAcl)) return Fail(ERROR_INVALID_PARAMETER);
  if (dwAclInformationClass == AclRevisionInformation) {
    if (nAclInformationLength < sizeof(DWORD)) return Fail(ERROR_INSUFFICIENT_BUFFER);
    DWORD revision = pAcl->AclRevision;
    std::memcpy(pAclInformation, &revision, sizeof revision);
    return TRUE;
  }
  if (dwAclInformationClass != AclSizeInformation) return Fail(ERROR_INVALID_PARAMETER);
  if (nAclInformationLength < sizeof(ACL_SIZE_INFORMATION)) return Fail(ERROR_INSUFFICIENT_BUFFER);
  // The bytes in use start with the ACL's header; the loop adds each entry's size and uses the
  // running total as the offset of the next entry.
  ACL_SIZE_INFORMATION information{pAcl->AceCount, sizeof(ACL), 0};
  const auto* bytes = reinterpret_cast<const BYTE*>(pAcl);
  for (WORD i = 0; i < pAcl->AceCount; ++i) {
    ACE_HEADER header;
    std::memcpy(&header, bytes + information.AclBytesInUse, sizeof header);
    information.AclBytesInUse += header.AceSize;
  }
  // An ACL of 64 bytes with one entry of 20 has 28 in use and 36 free.
  information.AclBytesFree = pAcl->AclSize - information.AclBytesInUse;
  std::memcpy(pAclInformation, &information, sizeof information);
  return TRUE;
}

// Gives a pointer into the ACL itself, so changes made through it change the ACL. The index counts
// from 0, and one equal to AceCount is refused.
BOOL WINAPI GetAce(PACL pAcl, DWORD dwAceIndex, LPVOID* pAce) {
  if (!pAcl || !pAce || !ReadAcl(pAcl) || dwAceIndex >= pAcl->AceCount) return Fail(ERROR_INVALID_PARAMETER);
  auto* bytes = reinterpret_cast<BYTE*>(pAcl);
  size_t at = sizeof(ACL);
  // Entries differ in size, so the place is found by stepping over those before it: after entries
  // of 20 and 24 bytes, index 2 is at 8 + 20 + 24 = 52.
  for (DWORD i = 0; i < dwAceIndex; ++i) {
    ACE_HEADER header;
    std::memcpy(&header, bytes + at, sizeof header);
    at += header.AceSize;
  }
  *pAce = bytes + at;
  return TRUE;
}

BOOL WINAPI ConvertStringSecurityDescriptorToSecurityDescriptorA(LPCSTR StringSecurityDescriptor,
                                                                 DWORD StringSDRevision,
                                                                 PSECURITY_DESCRIPTOR* SecurityDescriptor,
                                                                 PULONG SecurityDescriptorSize) {
  if (!StringSecurityDescriptor) return Fail(ERROR_INVALID_PARAMETER);
  return StringToDescriptor(StringSecurityDescriptor, StringSDRevision, SecurityDescriptor, SecurityDescriptorSize);
}

// The text is narrowed and takes the same path as in the A function; the size is still that of the
// binary descriptor.
BOOL WINAPI ConvertStringSecurityDescriptorToSecurityDescriptorW(LPCWSTR StringSecurityDescriptor,
                                                                 DWORD StringSDRevision,
                                                                 PSECURITY_DESCRIPTOR* SecurityDescriptor,
                                                                 PULONG SecurityDescriptorSize) {
  if (!StringSecurityDescriptor) return Fail(ERROR_INVALID_PARAMETER);
  return StringToDescriptor(AnsiFromUtf16(StringSecurityDescriptor), StringSDRevision, SecurityDescriptor,
                            SecurityDescriptorSize);
}

BOOL WINAPI ConvertSecurityDescriptorToStringSecurityDescriptorA(PSECURITY_DESCRIPTOR SecurityDescriptor,
                                                                 DWORD RequestedStringSDRevision,
                                                                 SECURITY_INFORMATION SecurityInformation,
                                                                 LPSTR* StringSecurityDescriptor,
                                                                 PULONG StringSecurityDescriptorLen) {
  std::optional<std::string> text =
      DescriptorToString(SecurityDescriptor, RequestedStringSDRevision, SecurityInformation);
  if (!text || !StringSecurityDescriptor) return Fail(ERROR_INVALID_PARAMETER);
  *StringSecurityDescriptor = static_cast<LPSTR>(LocalCopy(text->c_str(), text->size() + 1));
  // The length counts the terminating zero, which LocalCopy was also told to copy.
  if (StringSecurityDescriptorLen) *StringSecurityDescriptorLen = static_cast<ULONG>(text->size() + 1);
  return TRUE;
}

BOOL WINAPI ConvertSecurityDescriptorToStringSecurityDescriptorW(PSECURITY_DESCRIPTOR SecurityDescriptor,
                                                                 DWORD RequestedStringSDRevision,
                                                                 SECURITY_INFORMATION SecurityInformation,
                                                                 LPWSTR* StringSecurityDescriptor,
                                                                 PULONG StringSecurityDescriptorLen) {
  std::optional<std::string> text =
      DescriptorToString(SecurityDescriptor, RequestedStringSDRevision, SecurityInformation);
  if (!text || !StringSecurityDescriptor) return Fail(ERROR_INVALID_PARAMETER);
  *StringSecurityDescriptor = LocalWideCopy(*text);
  // Counted in characters, not bytes, with the terminating zero.
  if (StringSecurityDescriptorLen) *StringSecurityDescriptorLen = static_cast<ULONG>(text->size() + 1);
  return TRUE;
}

}  // extern "C"
