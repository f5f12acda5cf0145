// The access check a process's token meets when it opens an object, as
// Windows makes it: the mandatory label first, then the DACL.
#include "processes.h"
#include "security.h"

namespace winsim::security {

namespace {

constexpr ACCESS_MASK kGenericRights = GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE | GENERIC_ALL;

bool Holds(const std::vector<std::string>& sids, const std::string& sid) {
  for (const std::string& held : sids) {
    if (held == sid) return true;
  }
  return false;
}

// What a label's policy keeps from a token of lower integrity: writing
// (no-write-up) also covers changing the object's owner, permissions or
// existence; reading the descriptor and waiting on the object stay.
ACCESS_MASK DeniedByLabel(const Label& label, DWORD integrity, const GENERIC_MAPPING& mapping) {
  if (integrity >= label.integrity) return 0;
  ACCESS_MASK denied = 0;
  if (label.policy & SYSTEM_MANDATORY_LABEL_NO_WRITE_UP) {
    denied |= mapping.GenericWrite | DELETE | WRITE_DAC | WRITE_OWNER;
  }
  if (label.policy & SYSTEM_MANDATORY_LABEL_NO_READ_UP) denied |= mapping.GenericRead;
  if (label.policy & SYSTEM_MANDATORY_LABEL_NO_EXECUTE_UP) denied |= mapping.GenericExecute;
  return denied & ~(READ_CONTROL | SYNCHRONIZE);
}

// The rights of `desired` the DACL grants to the holder of `sids`.
ACCESS_MASK Granted(const Descriptor& descriptor, const std::vector<std::string>& sids, ACCESS_MASK desired,
                    const GENERIC_MAPPING& mapping) {
  if (!descriptor.daclPresent || !descriptor.dacl) return desired;
  ACCESS_MASK granted = 0;
  bool ownerRightsGiven = false;
  for (const Ace& ace : *descriptor.dacl) ownerRightsGiven = ownerRightsGiven || ace.sid == kOwnerRights;
  bool owner = !descriptor.owner.empty() && Holds(sids, descriptor.owner);
  if (owner && !ownerRightsGiven) granted |= (READ_CONTROL | WRITE_DAC) & desired;
  for (const Ace& ace : *descriptor.dacl) {
    if (ace.flags & INHERIT_ONLY_ACE) continue;
    bool applies = Holds(sids, ace.sid) || (owner && ace.sid == kOwnerRights);
    if (!applies) continue;
    ACCESS_MASK mask = MapGeneric(ace.mask, mapping) & desired & ~granted;
    if (ace.type == ACCESS_DENIED_ACE_TYPE && mask) return granted;
    if (ace.type == ACCESS_ALLOWED_ACE_TYPE) granted |= mask;
  }
  return granted;
}

}  // namespace

ACCESS_MASK MapGeneric(ACCESS_MASK mask, const GENERIC_MAPPING& mapping) {
  ACCESS_MASK mapped = mask & ~kGenericRights;
  if (mask & GENERIC_READ) mapped |= mapping.GenericRead;
  if (mask & GENERIC_WRITE) mapped |= mapping.GenericWrite;
  if (mask & GENERIC_EXECUTE) mapped |= mapping.GenericExecute;
  if (mask & GENERIC_ALL) mapped |= mapping.GenericAll;
  return mapped;
}

Descriptor MappedGeneric(Descriptor descriptor, const GENERIC_MAPPING& mapping) {
  if (descriptor.dacl) {
    for (Ace& ace : *descriptor.dacl) {
      // An inherit-only entry is for what is made inside, which maps it then.
      if (!(ace.flags & INHERIT_ONLY_ACE)) ace.mask = MapGeneric(ace.mask, mapping);
    }
  }
  return descriptor;
}

Label LabelOf(const Descriptor& descriptor) {
  for (const Ace& ace : descriptor.sacl) {
    if (ace.type != SYSTEM_MANDATORY_LABEL_ACE_TYPE || (ace.flags & INHERIT_ONLY_ACE)) continue;
    std::optional<std::vector<BYTE>> sid = SidBytes(ace.sid);
    DWORD integrity = 0;
    if (sid && (*sid)[1] == 1) integrity = *reinterpret_cast<const DWORD*>(sid->data() + 8);
    return Label{integrity, ace.mask & (SYSTEM_MANDATORY_LABEL_NO_WRITE_UP | SYSTEM_MANDATORY_LABEL_NO_READ_UP |
                                        SYSTEM_MANDATORY_LABEL_NO_EXECUTE_UP)};
  }
  return Label{};
}

std::vector<std::string> TokenSids(DWORD process) {
  std::vector<std::string> sids = {IdentityOf(process).user, kEveryone, kLocal, kInteractive,
                                   kAuthenticatedUsers,      kUsers};
  if (IsElevated(process)) sids.push_back(kAdministrators);
  return sids;
}

bool AccessAllowed(const Descriptor& descriptor, DWORD process, ACCESS_MASK desired, const GENERIC_MAPPING& mapping) {
  desired = MapGeneric(desired, mapping);
  ProcessIdentity identity = IdentityOf(process);
  if (desired & DeniedByLabel(LabelOf(descriptor), identity.integrity, mapping)) return false;
  if (Granted(descriptor, TokenSids(process), desired, mapping) != desired) return false;
  // An AppContainer's token is checked a second time, with the identifiers
  // of packages in place of the user's: both must grant everything.
  if (identity.appContainer && Granted(descriptor, {kAllApplicationPackages}, desired, mapping) != desired) {
    return false;
  }
  return true;
}

}  // namespace winsim::security

namespace winsim {

bool AccessCheckAllows(const void* descriptor, DWORD process, ACCESS_MASK desired, const GENERIC_MAPPING& mapping) {
  std::optional<security::Descriptor> read = security::ReadDescriptor(descriptor);
  return read && security::AccessAllowed(*read, process, desired, mapping);
}

}  // namespace winsim
