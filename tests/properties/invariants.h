// The program's promises, checked after every event. Each invariant is a
// function that fails the property (RC_FAIL) with what broke it; where the
// behaviour the program is meant to have makes one false in a particular
// case, that case is a named exception below, with what holds instead.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "logon_tasks.h"
#include "observation.h"
#include "promises.h"
#include "requests.h"

namespace properties {

// What the suite knows beyond what it sees: what the previous events left,
// and what the environment did behind the program's back.
struct Facts {
  std::optional<DeviceCall> lastCall;  // the last ZETPWM, of this run or an earlier one
  // Since the last save that stored all four values, a save was refused (the
  // key could not be opened or created, or a write failed) or the key was
  // deleted: the key does not hold the last change. The reason, when so.
  std::string changeNotStored;
  // The values (Port, FreqID, Freq, Value) whose last write was refused.
  bool writeRefused[4] = {false, false, false, false};
  // Knobs the environment turned.
  bool writesDenied = false;         // the key refuses write access
  bool nextOpenRefused = false;      // the next open of the key fails
  bool nextWriteRefused = false;     // the next value write fails
  bool storedBehindTheBack = false;  // the values were changed while the program did not run
  // The shell refused the last addition or change of the tray icon.
  bool iconChangeRefused = false;
  bool shellDown = false;  // Explorer ended and has not started again
  TaskFacts logonTasks;
};

// The ways an event may end the program.
enum class Ends {
  No,
  EnterOrEscape,  // Enter or Escape on the shown panel
  TrayExit,       // "Exit" chosen in the tray menu
  ExitRequest,    // "pwmctl exit", or a raw request to end
};

// Exceptions. Each names a case where the behaviour makes an invariant false
// as stated, and what the suite checks instead.

// Invariant 6. The session's first start has no earlier call: it sends what
// the (empty) key gives, the defaults.
bool NoEarlierCall(const Facts& facts);
// Invariant 6. A save was refused or the key deleted since the last complete
// save: the key holds an older setting (or none), and a start sends that.
bool ChangeNotStored(const Facts& facts);
// Invariant 6. The key refuses writing, or its next open is refused: a start
// cannot open it for reading and writing, counts as a first start and sends
// the defaults.
bool StartCannotOpenTheKey(const Facts& facts);
// Invariant 6. The values were changed behind the program's back while it
// did not run: a start sends them as the settings store reads them.
bool StoredValuesChangedBehindTheBack(const Facts& facts);
// Invariant 2. A value whose write was refused keeps what it held (a shape
// the program never writes included) until the next save writes it.
bool RefusedWriteKeepsTheOldValue(const Facts& facts, size_t value);
// Invariant 3. The shell refused the last change of the tray icon: the tray
// shows an earlier call (or the first add's) until the next change it takes;
// the program's record holds the last call all the same.
bool TrayShowsAnEarlierCall(const Facts& facts);

// The invariants.
// 1. Every device call: port one of the board's, enable 0 or 1, frequency
//    0..99999, duty 0..100.
void CheckDeviceCall(const std::string& event, const DeviceCall& call);
// 2. Every save writes the four values, in order, as 4-byte REG_DWORDs within
//    Port 0..7, FreqID -1..8, Freq 0..99999, Value 0..100; and after an event
//    with a save the key holds them so.
void CheckSave(const std::string& event, const Happening& save);
void CheckKeyAfterSave(const std::string& event, const KeyContent& key, const Facts& facts);
// 3. The panel agrees with the last device call: slider and label with the
//    duty, "PWM Enable" with enable, the port list's selection (when it has
//    one) with the port; and so does the tray: the tip with the call, the
//    icon with enable.
void CheckPanel(const std::string& event, const Observation& now, const DeviceCall& lastCall, const Facts& facts);
// 4. While the shell is up, the panel is hidden exactly when its icon is in
//    the tray, and while it is down the tray holds no icon; the program ends
//    only by Enter or Escape on the shown panel, or by "Exit" in the tray
//    menu or an exit request with no box of the program open.
void CheckTray(const std::string& event, const Observation& now, bool shellUp);
void CheckEnding(const std::string& event, const Observation& before, Ends ends);
// 5. No registry handle stays open between events; after the program ended,
//    none of its windows, menus, tray icons, icons and kernel handles is
//    left. (The sanitizers abort the run on any report.)
void CheckHandles(const std::string& event, const Observation& now);
void CheckNothingLeft(const std::string& event);
// 6. Every device call of a start carries `expected`: the port, frequency
//    and duty of the last call before it with enable 1, or under an
//    exception what that exception says.
void CheckStart(const std::string& event, const Observation& start, const DeviceCall& expected, const std::string& why);
// 7. The logon tasks: logon_tasks.h.
// 8. A request from another process (pwmctl, or raw bytes). One that is no
//    request, or malformed, and a pwmctl command line with a bad value,
//    change nothing: no device call, no save, the panel as it was. With no
//    program running pwmctl says so. While a box of the program is open a
//    set or an exit is refused, and changes nothing. A status and a show
//    send and save nothing; a status gives the last device call. A set taken
//    is one device call, then one save, carrying the values asked and the
//    last call's for the rest, and gives that call; the frequency list and
//    box show a frequency asked. Every request taken is replied to.
//    A program that runs as another account than the session's user
//    (`otherAccount`) serves none of the session user's clients: pwmctl
//    says so with exit code 4, and nothing changes.
void CheckRequest(const std::string& event, const Asked& asked, const Answered& answered, const Observation& before,
                  const Observation& after, const std::optional<DeviceCall>& lastCall, bool otherAccount);

// 9. While it runs the program holds its three icons (on and off for the
//    tray, the big one for Alt+Tab), no more: none is loaded for a device
//    call, and a new display scale replaces them. The panel, the About box
//    and the tray show them at the sizes the system gives now (the tray
//    unless the shell refused its last change).
void CheckIcons(const std::string& event, const Observation& now, const Facts& facts);
// 10. A set that arrives while a handler runs (inside the board's library,
//     the tray update after it) is taken once the handler is over: pwmctl
//     prints the last device call, which carries every value asked; and the
//     key, checked by invariant 2 after the save, holds that call.
void CheckRequestInsideAHandler(const std::string& event, const Asked& asked, const Answered& answered,
                                const std::optional<DeviceCall>& lastCall);

// 11. Profiles. A profile saved from the program holds the board's last
//     device call: the four values PortNumber, Frequency, Duty and Enable, in
//     this order, as 4-byte REG_DWORDs. Choosing a profile from the tray is
//     exactly one device call carrying its values, then one save; choosing
//     one that cannot be applied (it was spoiled meanwhile) is none.
void CheckProfileSave(const std::string& event, const Happening& save, const std::optional<DeviceCall>& lastCall);
void CheckProfileApplied(const std::string& event, const std::vector<Happening>& happenings,
                         const std::optional<DeviceCall>& profile);

}  // namespace properties
