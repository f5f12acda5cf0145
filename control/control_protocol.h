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
// record. The program answers a version it does not know with
// kVersionUnknown and its own newest version in the reply, so a newer pwmctl
// can tell the user which program to update. A new version adds fields after
// the old ones and a higher number; the program keeps taking the old ones.
#pragma once

#include <cstdint>

namespace control {

constexpr uint32_t kVersion = 1;

enum class Command : uint32_t {
  Status = 1,  // answer with the state
  Set = 2,     // change the values `fields` names, as one change of the board
  Show = 3,    // show the panel, as a double-click on the tray icon does
  Exit = 4,    // end the program, as Escape on the shown panel does
};

// Request::fields of a Set: the values it changes. Every other command has
// no fields, and every value a request does not change is 0.
constexpr uint32_t kPortField = 1;
constexpr uint32_t kFrequencyField = 2;
constexpr uint32_t kDutyField = 4;
constexpr uint32_t kEnableField = 8;
constexpr uint32_t kAllFields = kPortField | kFrequencyField | kDutyField | kEnableField;

struct Request {
  uint32_t size = sizeof(Request);  // the message's length too
  uint32_t version = kVersion;
  uint32_t command = 0;   // a Command
  uint32_t fields = 0;    // kPortField | ...
  int32_t port = 0;       // the board's port number (not a list entry)
  int32_t frequency = 0;  // hertz
  int32_t duty = 0;       // percent
  int32_t enable = 0;     // 1 on, 0 off
};
static_assert(sizeof(Request) == 32, "the request is eight 32-bit fields");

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
};

// The answer, and for a status or a set that was done the state the board
// is in: the values of the last device call (all 0 otherwise).
struct Reply {
  uint32_t size = sizeof(Reply);  // the message's length too
  uint32_t version = kVersion;
  uint32_t answer = 0;  // an Answer
  int32_t port = 0;
  int32_t frequency = 0;
  int32_t duty = 0;
  int32_t enable = 0;
};
static_assert(sizeof(Reply) == 28, "the reply is seven 32-bit fields");

// How long pwmctl waits for the program, in all.
constexpr int kAnswerSeconds = 5;

}  // namespace control
