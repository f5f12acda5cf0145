// pwmctl's profile commands: list, save, apply and delete, each as the tray's
// submenu and the profile dialog would do it. The request's name has kept the
// rules already (ReadRequest); what the registry holds is checked here again,
// since anyone may have edited it by hand.
#include <profiles.h>

#include <cstring>

#include "pwm_dlg.h"

namespace {

using control::Command;
using control::Request;

static_assert(static_cast<uint32_t>(ProfileFault::None) == control::kProfileUsable &&
                  static_cast<uint32_t>(ProfileFault::Name) == control::kProfileNameBroken &&
                  static_cast<uint32_t>(ProfileFault::Unreadable) == control::kProfileUnreadable &&
                  static_cast<uint32_t>(ProfileFault::Missing) == control::kProfileValueMissing &&
                  static_cast<uint32_t>(ProfileFault::NotANumber) == control::kProfileValueNotANumber &&
                  static_cast<uint32_t>(ProfileFault::OutOfRange) == control::kProfileValueOutOfRange,
              "a profile's fault goes to pwmctl as the state of the same number");
static_assert(sizeof Profile::name == sizeof control::ProfileEntry::name, "a name read goes to pwmctl whole");

control::ProfileEntry EntryOf(const Profile& profile) {
  control::ProfileEntry entry;
  std::memcpy(entry.name, profile.name, sizeof entry.name);
  entry.port = profile.values.port;
  entry.frequency = profile.values.frequency;
  entry.duty = profile.values.duty;
  entry.enable = profile.values.enable;
  entry.state = static_cast<uint32_t>(profile.fault);
  entry.faultyValue = static_cast<uint32_t>(profile.faultyValue);
  return entry;
}

control::Answer Refused(LONG error, control::Reply& reply) {
  reply.error = static_cast<uint32_t>(error);
  return control::kStoreRefused;
}

}  // namespace

// A save from pwmctl replaces a profile of that name without asking: a
// script cannot answer, and the one who runs it has named the profile.
control::Answer C_PWM_SampleDlg::TakeProfileRequest(const Request& request, control::Reply& reply) {
  const char* name = request.profile;
  switch (static_cast<Command>(request.command)) {
    case Command::ProfileList: {
      ProfileList list = ReadProfiles();
      for (const Profile& profile : list) reply.profiles[reply.count++] = EntryOf(profile);
      reply.more = list.more ? 1 : 0;
      return control::kDone;
    }
    case Command::ProfileSave: {
      if (!RoomForProfile(name)) return control::kNoRoom;
      LONG result = WriteProfile(name, BoardValues());
      return result == ERROR_SUCCESS ? control::kDone : Refused(result, reply);
    }
    case Command::ProfileApply: {
      Profile profile;
      LONG result = ReadProfile(name, profile);
      if (result == ERROR_FILE_NOT_FOUND) return control::kNoProfile;
      if (result != ERROR_SUCCESS) profile.fault = ProfileFault::Unreadable;
      if (!profile.Usable()) {
        reply.profiles[reply.count++] = EntryOf(profile);
        return control::kProfileUnusable;
      }
      ApplyProfile(profile.values);
      return control::kDone;
    }
    case Command::ProfileDelete: {
      LONG result = DeleteProfile(name);
      if (result == ERROR_FILE_NOT_FOUND) return control::kNoProfile;
      return result == ERROR_SUCCESS ? control::kDone : Refused(result, reply);
    }
    case Command::Status:
    case Command::Set:
    case Command::Show:
    case Command::Exit: break;
  }
  return control::kMalformed;
}
