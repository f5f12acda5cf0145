// What pwmctl and the running program say to each other, and all that the two
// programs share.
//
// pwmctl sends a Request to the program's control panel as WM_COPYDATA, with
// wParam naming its reply window. The message's result is the program's
// Answer. When the answer is kDone the program has first sent a Reply, the
// state the board is in, as WM_COPYDATA to that reply window, while pwmctl
// still waits for its own message to return. Both records are fixed-size runs
// of 32-bit fields, the same in the 32-bit and the 64-bit builds, so either
// build of pwmctl talks to either build of the program.
#pragma once

#include <windows.h>

#include <cstdint>

namespace pwmctl {

// How pwmctl finds the program: its control panel, as a second start of the
// program finds it; and the named event that the program holds from its start
// on, which tells a program still starting from one that is not running.
constexpr char kPanelClass[] = "#32770";
constexpr char kPanelTitle[] = "R412 PWM Control";
constexpr char kRunningCopyName[] = "Local\\R412_PWM_Utility";

// The class of pwmctl's reply window. The program sends its reply to no
// window of another class.
constexpr char kReplyClass[] = "R412 pwmctl reply";

// COPYDATASTRUCT::dwData of a request ("R412") and of a reply ("r412").
constexpr ULONG_PTR kRequestTag = 0x52343132;
constexpr ULONG_PTR kReplyTag = 0x72343132;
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
  uint32_t size = sizeof(Request);  // COPYDATASTRUCT::cbData too
  uint32_t version = kVersion;
  uint32_t command = 0;   // a Command
  uint32_t fields = 0;    // kPortField | ...
  int32_t port = 0;       // the board's port number (not a list entry)
  int32_t frequency = 0;  // hertz
  int32_t duty = 0;       // percent
  int32_t enable = 0;     // 1 on, 0 off
};
static_assert(sizeof(Request) == 32, "the request is eight 32-bit fields");

// The values a request may carry.
constexpr int kPortNumbers[] = {0, 1, 2, 3, 5, 7, 14, 15};
constexpr int kLowestFrequency = 0;
constexpr int kHighestFrequency = 99999;
constexpr int kLowestDuty = 0;
constexpr int kHighestDuty = 100;

// The result of the request's WM_COPYDATA.
enum Answer : int {
  kNotUnderstood = 0,  // what any window answers that takes no requests
  kDone = 1,           // done; the reply has been sent
  kBusy = 2,           // refused: a message box or the About box of the program is open
  kStarting = 3,       // refused: the program's start-up is not over yet; ask again
  kMalformed = 4,      // refused: wrong size or version, unknown command or field, a value out of range
  kEnding = 5,         // refused: the program is ending
};

// The state the board is in: the values of the last device call.
struct Reply {
  uint32_t size = sizeof(Reply);  // COPYDATASTRUCT::cbData too
  uint32_t version = kVersion;
  int32_t port = 0;
  int32_t frequency = 0;
  int32_t duty = 0;
  int32_t enable = 0;
};
static_assert(sizeof(Reply) == 24, "the reply is six 32-bit fields");

}  // namespace pwmctl
