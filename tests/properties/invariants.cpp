/*
 * Judges the program after an event by comparing what was observed with the rules it has to keep:
 * device calls, saves, panel, tray, ending, resources and requests from other processes. A check
 * returns quietly when its rule holds and otherwise calls Broken, which fails the rapidcheck
 * property at once. The checks keep no state: the caller passes the observations, the last device
 * call and the Facts, which record disturbances such as a refused write that excuse a difference.
 * CallOfSet works out what a set request should have sent, for both request checks.
 */
#include "invariants.h"

#include <rapidcheck.h>

#include <afxstate.h>
#include <wnd.h>

#include <sstream>

#include "program.h"
#include "settings_key.h"
#include "winsim/environment.h"

namespace properties {

namespace {

// Fails the property: which invariant, the event that broke it, and how.
[[noreturn]] void Broken(const char* invariant, const std::string& event, const std::string& how) {
  // RC_FAIL throws, which is what makes the noreturn promise true. The checks rely on it: after a
  // failed test they go on to index or dereference without a return of their own.
  std::ostringstream message;
  message << "invariant " << invariant << " broken by \"" << event << "\": " << how;
  RC_FAIL(message.str());
}

// For types that have a stream operator but no std::to_string, such as DeviceCall.
template <typename T>
std::string Text(const T& value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// Both ends belong to the range.
struct Range {
  int lowest;
  int highest;
};
// What a save may store for Port, FreqID, Freq and Value.
constexpr Range kStoredRanges[] = {{0, kPortEntries - 1},
                                   {kLowestFreqEntry, kFrequencyEntries - 1},
                                   {kLowestFreq, kHighestFreq},
                                   {kLowestDuty, kHighestDuty}};

// Puts the bytes together lowest first, as a REG_DWORD is stored: 2C 01 00 00 gives 0x012C, which
// is 300. The caller must have made sure of four bytes. A value with the top bit set comes out
// negative, so a range starting at 0 rejects it.
int Dword(const winsim::RegistryData& value) {
  DWORD bits = 0;
  for (size_t i = 0; i < 4; ++i) bits |= static_cast<DWORD>(value.data[i]) << (8 * i);
  return static_cast<int>(bits);
}

}  // namespace

// These predicates give the facts the names under which a check may excuse a difference, so that
// the reason for an exception is worded in one place.
bool NoEarlierCall(const Facts& facts) { return !facts.lastCall; }
bool ChangeNotStored(const Facts& facts) { return !facts.changeNotStored.empty(); }
bool StartCannotOpenTheKey(const Facts& facts) { return facts.writesDenied || facts.nextOpenRefused; }
bool StoredValuesChangedBehindTheBack(const Facts& facts) { return facts.storedBehindTheBack; }
// The index follows the order of the stored values: 0 Port, 1 FreqID, 2 Freq, 3 Value.
bool RefusedWriteKeepsTheOldValue(const Facts& facts, size_t value) { return facts.writeRefused[value]; }
bool TrayShowsAnEarlierCall(const Facts& facts) { return facts.iconChangeRefused; }

// A later test overwrites the finding of an earlier one: with both the port and the duty wrong,
// the duty is reported. The call itself is printed in full, so nothing is lost.
void CheckDeviceCall(const std::string& event, const DeviceCall& call) {
  const char* wrong = nullptr;
  if (!IsBoardPort(call.port)) wrong = "the port is not one of the board's";
  if (call.enable != 0 && call.enable != 1) wrong = "enable is neither 0 nor 1";
  if (call.freq < kLowestFreq || call.freq > kHighestFreq) wrong = "the frequency is outside 0..99999";
  if (call.duty < kLowestDuty || call.duty > kHighestDuty) wrong = "the duty is outside 0..100";
  if (wrong) Broken("1 (device calls in range)", event, Text(call) + ": " + wrong);
}

// Judges what the program tried to store, whether or not the registry took it; CheckKeyAfterSave
// looks at what the key then holds.
void CheckSave(const std::string& event, const Happening& save) {
  const char* invariant = "2 (saves store four REG_DWORDs in range)";
  // Has to come first, as the loop indexes four writes.
  if (save.writes.size() != 4) Broken(invariant, event, Describe(save) + ": not four values");
  for (size_t i = 0; i < 4; ++i) {
    const Write& write = save.writes[i];
    if (write.name != testing_support::kSettingsValueNames[i] || write.type != "REG_DWORD") {
      Broken(invariant, event,
             Describe(save) + ": value " + std::to_string(i + 1) + " is not the REG_DWORD " +
                 testing_support::kSettingsValueNames[i]);
    }
    // Read as a number only after the type has been found to be REG_DWORD.
    int number = std::stoi(write.data);
    if (number < kStoredRanges[i].lowest || number > kStoredRanges[i].highest) {
      Broken(invariant, event, Describe(save) + ": " + write.name + " " + write.data + " is out of range");
    }
  }
}

void CheckKeyAfterSave(const std::string& event, const KeyContent& key, const Facts& facts) {
  const char* invariant = "2 (after a save the key holds four REG_DWORDs in range)";
  if (!key.exists) Broken(invariant, event, "the key is missing");
  for (size_t i = 0; i < 4; ++i) {
    // A refused write leaves whatever was there before, which may be missing, of another type or
    // out of range, so nothing can be asked of it.
    if (RefusedWriteKeepsTheOldValue(facts, i)) continue;
    const char* name = testing_support::kSettingsValueNames[i];
    const std::optional<winsim::RegistryData>& value = key.values[i];
    if (!value) Broken(invariant, event, std::string(name) + " is missing");
    // The size matters as much as the type: Dword reads four bytes without checking.
    if (value->type != REG_DWORD || value->data.size() != 4) {
      Broken(invariant, event, std::string(name) + " is not a 4-byte REG_DWORD");
    }
    int number = Dword(*value);
    if (number < kStoredRanges[i].lowest || number > kStoredRanges[i].highest) {
      Broken(invariant, event, std::string(name) + " holds " + std::to_string(number));
    }
  }
}

// Compares the controls with the last call first and the tray second. A broken panel ends the
// check, so how is empty again when the tray's turn comes.
void CheckPanel(const std::string& event, const Observation& now, const DeviceCall& lastCall, const Facts& facts) {
  const char* invariant = "3 (the panel and the tray agree with the last device call)";
  const testing_support::PanelSnapshot& panel = now.panel;
  std::string how;
  if (panel.slider != lastCall.duty) how = "the slider stands at " + std::to_string(panel.slider);
  if (panel.label != DutyLabel(lastCall.duty)) how = "the label reads \"" + panel.label + "\"";
  if (panel.pwmEnable != (lastCall.enable == 1))
    how = std::string("\"PWM Enable\" is ") + (panel.pwmEnable ? "ticked" : "clear");
  // With -1 the list shows no entry, so there is no port to compare.
  if (panel.portIndex != -1 && PortOfEntry(panel.portIndex) != lastCall.port) {
    how = "the port list shows entry " + std::to_string(panel.portIndex);
  }
  if (!how.empty())
    Broken(invariant, event, how + ", but the last call was " + Text(lastCall) + " (" + Describe(panel) + ")");
  // Without exactly one icon there is nothing to compare here, and CheckTray judges the count.
  // After a refused change the icon may rightly still show an earlier call.
  if (now.panelIcons != 1 || TrayShowsAnEarlierCall(facts)) return;
  if (now.panelTip != TrayTip(lastCall)) how = "the tray's tip reads \"" + now.panelTip + "\"";
  if (now.panelTrayIcon != (lastCall.enable ? kTrayIconOn : kTrayIconOff)) {
    how = "the tray shows icon " + std::to_string(now.panelTrayIcon);
  }
  if (!how.empty()) Broken(invariant, event, how + ", but the last call was " + Text(lastCall));
}

// The first two tests leave panelIcons at 0 or 1, equal to all icons in the tray; the comparison
// at the end depends on that.
void CheckTray(const std::string& event, const Observation& now, bool shellUp) {
  const char* invariant = "4 (hidden exactly when the icon is in the tray)";
  if (now.trayIcons != now.panelIcons) Broken(invariant, event, "the tray holds an icon of another window");
  if (now.panelIcons > 1) Broken(invariant, event, "the tray holds the icon twice");
  // Without a shell no icon can be there, and the panel may be shown or hidden, so its visibility
  // is not judged.
  if (!shellUp) {
    if (now.panelIcons != 0) Broken(invariant, event, "Explorer is down, yet the tray holds the icon");
    return;
  }
  // Equal means both or neither: shown with an icon, or hidden without one.
  if (now.panelVisible == (now.panelIcons == 1)) {
    Broken(invariant, event,
           now.panelVisible ? "the panel is shown and its icon is in the tray"
                            : "the panel is hidden and its icon is not in the tray");
  }
}

// To be called when the program ended at this event, with the observation from before it, since
// afterwards there is no panel left to look at.
void CheckEnding(const std::string& event, const Observation& before, Ends ends) {
  const char* invariant =
      "4 (the program ends only by Enter or Escape on the shown panel, or by Exit or an exit request)";
  // A modal box disables the panel, so a disabled panel counts as an open box even when it is not
  // the About box.
  bool noBoxOpen = before.panelEnabled && !before.aboutOpen;
  bool shown = before.panelVisible && noBoxOpen;
  // The keys need a visible panel to go to, while Exit and an exit request also work from the
  // tray: a hidden panel with no box open passes the next test but not this one.
  if (ends == Ends::EnterOrEscape && shown) return;
  if ((ends == Ends::TrayExit || ends == Ends::ExitRequest) && noBoxOpen) return;
  if (ends == Ends::No) Broken(invariant, event, "it ended");
  Broken(invariant, event,
         ends == Ends::EnterOrEscape ? "it ended while the panel was not shown in front"
                                     : "it ended while a box of the program was open");
}

void CheckHandles(const std::string& event, const Observation& now) {
  if (now.openRegistryHandles != 0) {
    Broken("5 (no registry handle open between events)", event,
           std::to_string(now.openRegistryHandles) + " handles are open");
  }
}

// Meant for after the end of the program. The first kind of leftover found is the one reported.
void CheckNothingLeft(const std::string& event) {
  const char* invariant = "5 (nothing left after the program ended)";
  if (size_t windows = winsim::LiveWindows()) Broken(invariant, event, std::to_string(windows) + " windows are left");
  if (size_t menus = winsim::LiveMenus()) Broken(invariant, event, std::to_string(menus) + " menus are left");
  if (size_t icons = winsim::TrayIcons().size()) {
    Broken(invariant, event, std::to_string(icons) + " tray icons are left");
  }
  if (size_t handles = winsim::OpenKernelHandles()) {
    Broken(invariant, event, std::to_string(handles) + " kernel handles are left");
  }
  if (size_t icons = winsim::LiveIcons()) Broken(invariant, event, std::to_string(icons) + " icons are left");
  // Temporary window objects are dropped first; an entry still in the permanent map is an object
  // that was not detached from its window.
  AfxDeleteTempMap();
  if (!AfxGetState().permanentWindows.empty()) Broken(invariant, event, "a window object still holds its window");
}

namespace {

// The values a set takes: those asked, the last call's for the rest.
DeviceCall CallOfSet(const control::Request& request, const DeviceCall& last) {
  // Starting from the last call keeps what the request leaves out: after a call with frequency 200
  // and duty 37, a set of duty 50 alone gives 200 and 50 with the same port and enable.
  DeviceCall call = last;
  if (request.fields & control::kPortField) call.port = request.port;
  if (request.fields & control::kEnableField) call.enable = request.enable;
  if (request.fields & control::kFrequencyField) call.freq = request.frequency;
  if (request.fields & control::kDutyField) call.duty = request.duty;
  return call;
}

// A save the set made: the values it wrote (a refused write or open leaves
// some or all out) are those of the call.
std::string SaveAgainst(const Happening& save, const DeviceCall& call, const control::Request& request) {
  // Returns what is wrong, or an empty text. When the store was refused as a whole there are no
  // values to compare.
  if (save.kind == Happening::Kind::StoreRefused) return "";
  // An empty place is not judged. The port stays empty if no entry of the list stands for it, and
  // FreqID is expected only when the request named a frequency, as the call alone does not tell
  // which entry was chosen.
  std::optional<int> wanted[] = {std::nullopt, std::nullopt, call.freq, call.duty};
  for (int entry = 0; entry < kPortEntries; ++entry) {
    if (PortOfEntry(entry) == call.port) wanted[0] = entry;
  }
  if (request.fields & control::kFrequencyField) wanted[1] = FrequencyEntryOf(call.freq);
  for (size_t i = 0; i < 4 && i < save.writes.size(); ++i) {
    const Write& write = save.writes[i];
    // A single refused write is passed over, as its value did not reach the key.
    if (write.written && wanted[i] && std::stoi(write.data) != *wanted[i]) {
      return write.name + " " + write.data + ", not " + std::to_string(*wanted[i]);
    }
  }
  return "";
}

}  // namespace

// Rules out the cases in order of precedence: another account, a client or request turned away, no
// program running, a box open. What remains must succeed, and the command decides what may have
// changed. lastCall is the one made before the request.
void CheckRequest(const std::string& event, const Asked& asked, const Answered& answered, const Observation& before,
                  const Observation& after, const std::optional<DeviceCall>& lastCall, bool otherAccount) {
  const char* invariant = "8 (requests from other processes)";
  // Throws through Broken, so the code after a call to it may rely on the condition it tested.
  auto fail = [&](const std::string& how) { Broken(invariant, event, how); };
  // What reached the board or the settings (the tray icon follows the device
  // calls on its own, as invariant 3 checks).
  std::vector<const Happening*> outside;
  // Keeps pointers into after.happenings, in the order things happened; the order matters for a
  // set.
  for (const Happening& happening : after.happenings) {
    switch (happening.kind) {
      case Happening::Kind::MessageBox:
      case Happening::Kind::IconRefused:
      case Happening::Kind::IconTaken: break;
      default: outside.push_back(&happening);
    }
  }
  // The panel is compared only while the program runs. By then the running states are known to
  // agree, so both observations have a panel.
  auto nothingHappened = [&](const std::string& why) {
    if (!outside.empty()) fail(why + ", yet: " + Describe(*outside.front()));
    if (after.running != before.running) fail(why + ", yet the program ended");
    if (after.running && !(after.panel == before.panel)) {
      fail(why + ", yet the panel changed: " + Describe(before.panel) + " became " + Describe(after.panel));
    }
    if (after.running && after.panelVisible != before.panelVisible) fail(why + ", yet the panel was shown or hidden");
  };
  // This and printed concern pwmctl alone, and answer concerns raw clients alone. The cases below
  // can therefore state both expectations without asking which client was used.
  auto exitCode = [&](int code) {
    if (asked.pwmctl && answered.exitCode != code) {
      fail("pwmctl exited with " + std::to_string(answered.exitCode) + ", not " + std::to_string(code) + " (" +
           answered.err + ")");
    }
  };
  // What came back to raw bytes, against the reply the program promises.
  auto answer = [&](control::Answer wanted, const std::optional<DeviceCall>& state) {
    if (asked.pwmctl) return;
    // Looked at before the reply, so that a pipe that did not open is reported as such and not as
    // a wrong answer.
    if (answered.raw.openError != ERROR_SUCCESS) {
      fail("the client could not open the pipe (error " + std::to_string(answered.raw.openError) + ")");
    }
    // Compared byte for byte, in the form that belongs to the protocol version the client asked
    // with.
    if (answered.raw.reply != ReplyBytes(wanted, state, asked.version)) {
      fail("the reply was " + std::to_string(answered.raw.reply.size()) + " bytes, not the answer " +
           std::to_string(wanted) + (state ? " with the state" : ""));
    }
  };
  auto printed = [&](const std::string& out) {
    if (asked.pwmctl && answered.out != out) fail("pwmctl printed \"" + answered.out + "\", not \"" + out + "\"");
  };

  // Comes before the other cases because the account decides before the request is considered. A
  // usage error is left out: pwmctl turns that down itself, with code 2.
  if (otherAccount && before.running && asked.shape != Asked::Shape::UsageError) {
    exitCode(4);
    if (!asked.pwmctl && !answered.raw.reply.empty()) fail("a client of another account got a reply");
    return nothingHappened("the program runs as another account");
  }
  switch (asked.shape) {
    case Asked::Shape::RefusedClient:
      if (!answered.raw.reply.empty()) fail("a client the program does not serve got a reply");
      return nothingHappened("the client may not ask");
    case Asked::Shape::Malformed: answer(asked.refusal, std::nullopt); return nothingHappened("it was malformed");
    case Asked::Shape::UsageError:
      exitCode(2);
      printed("");
      return nothingHappened("pwmctl refused its command line");
    case Asked::Shape::Request: break;
  }
  // For a raw client there is no reply to judge here, so nothing but the absence of effects is
  // checked.
  if (!before.running) {
    exitCode(1);
    return nothingHappened("no program ran");
  }
  const auto command = static_cast<control::Command>(asked.request.command);
  bool boxOpen = !before.panelEnabled || before.aboutOpen;
  // Status and show are still served while a box is open; a set or an exit has to be put off as
  // busy.
  if (boxOpen && (command == control::Command::Set || command == control::Command::Exit)) {
    exitCode(4);
    answer(control::kBusy, std::nullopt);
    return nothingHappened("a box of the program was open");
  }
  exitCode(0);
  // The cases below dereference lastCall.
  if (!lastCall) fail("no device call was made before the request");
  if (command == control::Command::Status) answer(control::kDone, *lastCall);
  if (command == control::Command::Show || command == control::Command::Exit) answer(control::kDone, std::nullopt);
  // The reply to a set carries the new state, not the one from before it.
  if (command == control::Command::Set) answer(control::kDone, CallOfSet(asked.request, *lastCall));
  switch (command) {
    case control::Command::Status:
      printed(StateLine(*lastCall, asked.json));
      return nothingHappened("it asked for the state");
    case control::Command::Show:
      // A show may change the panel's visibility, so nothingHappened would be too strict here.
      if (!outside.empty()) fail("a show reached the board or the settings: " + Describe(*outside.front()));
      return;
    case control::Command::Exit:
      // The icon leaving the tray is not in outside, so a proper exit leaves this list empty.
      if (!outside.empty()) fail("an exit reached the board or the settings: " + Describe(*outside.front()));
      if (after.running) fail("the program still runs after an exit");
      return;
    case control::Command::Set: break;
    // Drawn and checked by the profile commands, never as raw bytes.
    case control::Command::ProfileList:
    case control::Command::ProfileSave:
    case control::Command::ProfileApply:
    case control::Command::ProfileDelete: return;
  }
  DeviceCall call = CallOfSet(asked.request, *lastCall);
  printed(StateLine(call, asked.json));
  // The order counts: the board first, then the settings. A store that was refused still counts as
  // the save, since the program did try.
  bool oneCallThenOneSave =
      outside.size() == 2 && outside[0]->kind == Happening::Kind::Call &&
      (outside[1]->kind == Happening::Kind::Save || outside[1]->kind == Happening::Kind::StoreRefused);
  if (!oneCallThenOneSave) {
    std::string seen;
    for (const Happening* happening : outside) seen += " [" + Describe(*happening) + "]";
    fail("a set is one device call, then one save; it made" + (seen.empty() ? std::string(" nothing") : seen));
  }
  if (outside[0]->call != call) fail("the set sent " + Text(outside[0]->call) + ", not " + Text(call));
  // Sees the request as well as the call, because FreqID depends on whether a frequency was asked
  // for.
  std::string wrongSave = SaveAgainst(*outside[1], call, asked.request);
  if (!wrongSave.empty()) fail("the set saved " + wrongSave);
  if (asked.request.fields & control::kFrequencyField) {
    int entry = FrequencyEntryOf(call.freq);
    const testing_support::PanelSnapshot& panel = after.panel;
    // The box takes input only at entry 0. A frequency with an entry of its own has to show that
    // entry with the box disabled, and the box holds the number either way.
    if (panel.freqIndex != entry || panel.box != std::to_string(call.freq) || panel.boxEnabled != (entry == 0)) {
      fail("the panel does not show " + std::to_string(call.freq) + " Hz: " + Describe(panel));
    }
  }
  if (after.panelVisible != before.panelVisible) fail("a set showed or hid the panel");
}

// Here lastCall is the call made once the request had been taken, unlike in CheckRequest, and the
// requests are sets sent through pwmctl.
void CheckRequestInsideAHandler(const std::string& event, const Asked& asked, const Answered& answered,
                                const std::optional<DeviceCall>& lastCall) {
  const char* invariant = "9 (a request inside a handler is taken after it)";
  auto fail = [&](const std::string& how) { Broken(invariant, event, how); };
  if (asked.shape == Asked::Shape::UsageError) {
    if (answered.exitCode != 2) fail("pwmctl exited with " + std::to_string(answered.exitCode) + ", not 2");
    return;
  }
  if (answered.exitCode != 0) {
    fail("pwmctl exited with " + std::to_string(answered.exitCode) + ", not 0 (" + answered.err + ")");
  }
  if (!lastCall) fail("no device call was made");
  // Laying the request over the last call must change nothing. If a duty of 50 was asked and the
  // call still carries 37, the two differ and the set was lost or overwritten.
  if (CallOfSet(asked.request, *lastCall) != *lastCall) {
    fail("the last device call " + Text(*lastCall) + " does not carry every value the set asked");
  }
  // The printed state has to be that of the same call, so a reply formed before the handler had
  // finished would show here.
  if (answered.out != StateLine(*lastCall, asked.json)) {
    fail("pwmctl printed \"" + answered.out + "\", not the last device call " + Text(*lastCall));
  }
}

// Goes through the happenings in order, counting. The start may send more than one call, provided
// all of them equal the expected one; why tells where that expectation came from.
void CheckStart(const std::string& event, const Observation& start, const DeviceCall& expected,
                const std::string& why) {
  const char* invariant = "6 (a start sends the last setting again)";
  int inits = 0, calls = 0;
  for (const Happening& happening : start.happenings) {
    if (happening.kind == Happening::Kind::Init) {
      // Fails on a second ZETPWMInit as well as on one that comes after a call.
      if (++inits > 1 || calls > 0) Broken(invariant, event, "ZETPWMInit is not called once before every ZETPWM");
    }
    if (happening.kind != Happening::Kind::Call) continue;
    if (inits == 0) Broken(invariant, event, "ZETPWM before ZETPWMInit");
    ++calls;
    if (happening.call != expected) {
      Broken(invariant, event,
             "the start sent " + Text(happening.call) + ", expected " + Text(expected) + " (" + why + ")");
    }
  }
  // Also catches a start with no happenings at all, which the loop passes without complaint.
  if (calls == 0) Broken(invariant, event, "the start sent nothing");
}

}  // namespace properties
