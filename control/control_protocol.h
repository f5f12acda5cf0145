// What pwmctl and the running program say to each other, and all that the two
// programs share (with panel.h, the panel's window).
//
// The program serves a named pipe of its own (control_pipe.h). pwmctl opens
// it, writes one Request as one message and reads one Reply; the program
// takes each request between its handlers, never inside one. Both records
// are runs of 32-bit fields, the same in the 32-bit and the 64-bit builds, so
// either build of pwmctl talks to either build of the program.
//
// Versions: a request names its version and has the size of that version's
// record; the reply comes in the same version. A new version adds fields
// after the old ones and a higher number, and the program keeps taking the
// old ones. pwmctl sends each command in the first version that has it, so
// that a program of version 1 still takes its status, set, show and exit. The
// program answers a version it does not know with kVersionUnknown, in the
// first version's reply (which every pwmctl reads) and with its own newest
// version in it, so that pwmctl can tell the user which program to update.
#pragma once

#include <cstddef>
#include <cstdint>

#include "profile_rules.h"

namespace control {

constexpr uint32_t kFirstVersion = 1;  // status, set, show, exit
constexpr uint32_t kVersion = 2;       // and the profiles

enum class Command : uint32_t {
  Status = 1,  // answer with the state
  Set = 2,     // change the values `fields` names, as one change of the board
  Show = 3,    // show the panel, as a double-click on the tray icon does
  Exit = 4,    // end the program, as Escape on the shown panel does
  // Version 2: the profile `profile` names.
  ProfileList = 5,    // answer with every profile and the state
  ProfileSave = 6,    // save the board's state under the name
  ProfileApply = 7,   // apply the profile, as a set of all four values would
  ProfileDelete = 8,  // delete the profile
};

// The first version that has the command.
constexpr uint32_t VersionOf(Command command) {
  return static_cast<uint32_t>(command) >= static_cast<uint32_t>(Command::ProfileList) ? 2 : kFirstVersion;
}

// Room for a profile's name and its NUL, or for a longer name made by hand,
// cut, with "..." and its NUL.
constexpr size_t kProfileNameField = kLongestProfileName + 4;

// Request::fields of a Set: the values it changes. Every other command has
// no fields, and every value a request does not change is 0.
constexpr uint32_t kPortField = 1;
constexpr uint32_t kFrequencyField = 2;
constexpr uint32_t kDutyField = 4;
constexpr uint32_t kEnableField = 8;
constexpr uint32_t kAllFields = kPortField | kFrequencyField | kDutyField | kEnableField;

struct Request {
  uint32_t size = sizeof(Request);  // the message's length too: RequestSize(version)
  uint32_t version = kVersion;
  uint32_t command = 0;   // a Command
  uint32_t fields = 0;    // kPortField | ...
  int32_t port = 0;       // the board's port number (not a list entry)
  int32_t frequency = 0;  // hertz
  int32_t duty = 0;       // percent
  int32_t enable = 0;     // 1 on, 0 off
  // Version 2: a profile command's name, in the ANSI code page, with its NUL
  // and nothing but NULs after it; all NULs for every other command.
  char profile[kProfileNameField] = {};
};
static_assert(sizeof(Request) == 68, "the request is eight 32-bit fields and a name");

constexpr uint32_t RequestSize(uint32_t version) {
  return version == kFirstVersion ? offsetof(Request, profile) : sizeof(Request);
}
static_assert(RequestSize(kFirstVersion) == 32, "the first version's request is eight 32-bit fields");

// A request of `command` in the first version that has it.
constexpr Request RequestOf(Command command) {
  Request request;
  request.command = static_cast<uint32_t>(command);
  request.version = VersionOf(command);
  request.size = RequestSize(request.version);
  return request;
}

// The values a request may carry: the panel's ports, the frequencies its
// five-digit box shows (the list's presets among them), the slider's duties.
constexpr int kPortNumbers[] = {0, 1, 2, 3, 5, 7, 14, 15};
constexpr int kPresetFrequencies[] = {20000, 10000, 5000, 2000, 1000, 500, 200, 100};
constexpr int kLowestFrequency = 0;
constexpr int kHighestFrequency = 99999;
constexpr int kLowestDuty = 0;
constexpr int kHighestDuty = 100;

// The program's answer to a request.
enum Answer : uint32_t {
  kDone = 1,            // done; a status or set reply holds the state
  kBusy = 2,            // refused: a message box or the About box of the program is open
  kStarting = 3,        // refused: the program's start-up is not over yet; ask again
  kMalformed = 4,       // refused: wrong size, unknown command or field, a value out of range
  kEnding = 5,          // refused: the program is ending
  kVersionUnknown = 6,  // refused: a version the program does not speak (reply.version: its own)
  // Version 2:
  kNoProfile = 7,        // refused: there is no profile of that name
  kProfileUnusable = 8,  // refused: the profile's stored values cannot be applied (profiles[0] says why)
  kNoRoom = 9,           // refused: there are kMostProfiles profiles already
  kStoreRefused = 10,    // the registry refused to save or delete the profile (error: its code)
};

// Whether a profile can be applied, and why not: a profile's key is anyone's
// to edit by hand.
enum ProfileState : uint32_t {
  kProfileUsable = 0,
  kProfileNameBroken = 1,       // a name made by hand that breaks the rules
  kProfileUnreadable = 2,       // its key does not open for reading
  kProfileValueMissing = 3,     // the value kProfileValueNames[faultyValue] is missing
  kProfileValueNotANumber = 4,  // ... is no 4-byte REG_DWORD
  kProfileValueOutOfRange = 5,  // ... holds a value a set cannot carry
};

// A profile as the registry holds it.
struct ProfileEntry {
  char name[kProfileNameField] = {};  // as the registry spells it; a longer one made by hand cut, with "..."
  int32_t port = 0;
  int32_t frequency = 0;
  int32_t duty = 0;
  int32_t enable = 0;
  uint32_t state = kProfileUsable;  // a ProfileState
  uint32_t faultyValue = 0;         // for a value's fault: its place in kProfileValueNames
};
static_assert(sizeof(ProfileEntry) == 60, "a profile is a name and six 32-bit fields");

// The answer, and for a status or a set that was done the state the board
// is in: the values of the last device call (all 0 otherwise). Version 2
// adds the profiles: the list's, or for kProfileUnusable the one named.
struct Reply {
  uint32_t size = sizeof(Reply);  // the message's length too: ReplySize(version)
  uint32_t version = kVersion;
  uint32_t answer = 0;  // an Answer
  int32_t port = 0;
  int32_t frequency = 0;
  int32_t duty = 0;
  int32_t enable = 0;
  // Version 2:
  uint32_t error = 0;  // for kStoreRefused: the registry's error code
  uint32_t count = 0;  // how many of `profiles` hold one
  uint32_t more = 0;   // 1 when the registry holds more than kMostProfiles
  ProfileEntry profiles[kMostProfiles];
};
static_assert(sizeof(Reply) == 40 + 60 * kMostProfiles, "the reply is ten 32-bit fields and the profiles");

constexpr uint32_t ReplySize(uint32_t version) {
  return version == kFirstVersion ? offsetof(Reply, error) : sizeof(Reply);
}
static_assert(ReplySize(kFirstVersion) == 28, "the first version's reply is seven 32-bit fields");

// A reply in `version`'s record; a refusal of an unknown version comes in the
// first version's, with the program's own newest version.
inline Reply ReplyOf(uint32_t version, Answer answer) {
  Reply reply;
  reply.answer = answer;
  if (answer == kVersionUnknown || version < kFirstVersion || version > kVersion) {
    reply.size = ReplySize(kFirstVersion);
    reply.version = kVersion;
  } else {
    reply.size = ReplySize(version);
    reply.version = version;
  }
  return reply;
}

// How long pwmctl waits for the program, in all.
constexpr int kAnswerSeconds = 5;

}  // namespace control
