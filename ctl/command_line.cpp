/*
 * Turns pwmctl's arguments into one request for the running program, and the outcome of sending it
 * into an exit code and the texts to print. RunToTheEnd calls Run, which parses, sends through
 * Exchange only when the parse gave a request, and words the ending; an accepted exit command then
 * waits for the program to end and is worded again. Parsing checks names and values before
 * anything is sent. The file-level strings and tables are built from one another at start-up, from
 * top to bottom, so their order in the file matters.
 */
#include "command_line.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <optional>

namespace pwmctl {

namespace {

using control::Command;
using control::Request;

// A list of numbers as text: "0, 1, 2" (with "or" before the last when
// `orLast`).
template <size_t N>
std::string ListOf(const int (&numbers)[N], bool orLast) {
  // The last number is the one where i + 1 equals N: {0, 1, 2} gives "0, 1 or 2" with orLast and
  // "0, 1, 2" without. The word replaces the comma there.
  std::string text;
  for (size_t i = 0; i < N; ++i) {
    if (i) text += orLast && i + 1 == N ? " or " : ", ";
    text += std::to_string(numbers[i]);
  }
  return text;
}

// Sorts a copy, since the shared array is constant and keeps its own order. The size N comes from
// the array's type, so a longer array needs no change here.
template <size_t N>
std::array<int, N> Ascending(const int (&numbers)[N]) {
  std::array<int, N> sorted;
  std::copy(std::begin(numbers), std::end(numbers), sorted.begin());
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}

// These strings must stay above kHelp, kValueOptions and kOutcomeEndings, which are built from
// them. Within one source file such objects are constructed in the order they are written, so one
// moved below its users would be read before it exists.
const std::string kSeconds = std::to_string(control::kAnswerSeconds);
const std::string kFrequencies =
    std::to_string(control::kLowestFrequency) + " to " + std::to_string(control::kHighestFrequency) + " Hz";
const std::string kDuties =
    std::to_string(control::kLowestDuty) + " to " + std::to_string(control::kHighestDuty) + " %";

// The presets in rising order, "100, 200, 500, ... 20000", although the shared array starts at
// 20000. The separator goes before each number but the first, which is recognised by the text
// still being empty.
std::string PresetList() {
  std::string text;
  for (int hertz : Ascending(control::kPresetFrequencies)) text += (text.empty() ? "" : ", ") + std::to_string(hertz);
  return text;
}

// The limits are spliced in from the shared constants, so the help states the same bounds that the
// parser checks. The exit codes and the command names are written out by hand here and have to be
// changed together with the tables below.
const std::string kHelp =
    "Usage: pwmctl [status] [--json]\n"
    "       pwmctl set [--port N] [--freq HZ] [--duty PCT] [--on | --off] [--json]\n"
    "       pwmctl profile list [--json]\n"
    "       pwmctl profile save NAME | apply NAME [--json] | delete NAME\n"
    "       pwmctl show\n"
    "       pwmctl exit\n"
    "       pwmctl --help | --version\n"
    "\n"
    "Drives and reads R412 PWM Control (R412_PWM_Utility.exe) running in this\n"
    "session. pwmctl never talks to the board itself.\n"
    "\n"
    "Commands:\n"
    "  status       print the state: port, frequency, duty, on or off (the default)\n"
    "  set          change what the options give, as one change of the board, and\n"
    "               print the resulting state; give at least one option\n"
    "  show         show the control panel, as a double-click on the tray icon does\n"
    "  exit         end the program, as Escape on its shown panel does\n"
    "  profile list    print the profiles, a \"*\" before each the board runs now\n"
    "  profile save    save the board's state as the profile NAME (replacing one\n"
    "                  of that name)\n"
    "  profile apply   apply the profile NAME as one change of the board, and\n"
    "                  print the resulting state\n"
    "  profile delete  delete the profile NAME\n"
    "\n"
    "A profile NAME has 1 to " +
    std::to_string(control::kLongestProfileName) +
    " characters, no backslash, and no space first or last;\n"
    "put one with spaces in quotes: pwmctl profile apply \"fan quiet\". There\n"
    "are at most " +
    std::to_string(control::kMostProfiles) +
    " profiles.\n"
    "\n"
    "Options:\n"
    "  --port N     the port: " +
    ListOf(control::kPortNumbers, true) +
    "\n"
    "  --freq HZ    the frequency, " +
    kFrequencies +
    ": a value the frequency list offers\n"
    "               (" +
    PresetList() +
    ") selects it,\n"
    "               any other value \"Customize\" with the value in its box\n"
    "  --duty PCT   the duty cycle, " +
    kDuties +
    "\n"
    "  --on, --off  switch the PWM output on or off\n"
    "  --json       print the state as one JSON object (the profiles: an array)\n"
    "\n"
    "Exit codes:\n"
    "  0  done\n"
    "  1  the program is not running\n"
    "  2  usage or value error; nothing was sent. For a profile also: no profile\n"
    "     of that name, one whose stored values cannot be applied, or no room\n"
    "     for a new one; nothing was changed\n"
    "  3  the program did not answer within " +
    kSeconds +
    " s; the change may still be made\n"
    "  4  refused by the program: a message box, the About box or the profile\n"
    "     dialog of the program is open, or the program is ending; or the\n"
    "     registry refused to save or delete a profile\n";

// Kept apart from the outcome table only for its length; the NotRunning row there copies it into a
// string.
const char kNotRunning[] =
    "pwmctl: R412 PWM Control is not running. Start R412_PWM_Utility.exe (it asks for administrator rights), "
    "then try again.\n";

// A value option of `set`: the field it fills and what it accepts.
struct ValueOption {
  const char* name;
  uint32_t field;
  // A pointer to a member of Request, so that one piece of parsing code can store a port, a
  // frequency or a duty: request.*target is the field to fill.
  int32_t Request::*target;
  // Ends the error messages after a colon, and is reused for a profile's stored values, so it has
  // neither a capital nor a full stop.
  std::string accepts;  // "the port is one of ..."
  // Takes the wide number, so that the range is checked before the value is narrowed to the
  // request's 32-bit field.
  bool (*fits)(long long value);
};

// The ports have gaps, so a range check will not do: 3 and 5 pass, 4 is refused.
bool IsPort(long long value) {
  for (int port : control::kPortNumbers) {
    if (port == value) return true;
  }
  return false;
}
bool IsFrequency(long long value) { return value >= control::kLowestFrequency && value <= control::kHighestFrequency; }
bool IsDuty(long long value) { return value >= control::kLowestDuty && value <= control::kHighestDuty; }

// The order matters: kStoredValues takes the texts of entries 0, 1 and 2 for the port, the
// frequency and the duty. A new option inserted between them would put the wrong reason on a
// broken profile.
const ValueOption kValueOptions[] = {
    {"--port", control::kPortField, &Request::port, "the port is one of " + ListOf(control::kPortNumbers, false),
     IsPort},
    {"--freq", control::kFrequencyField, &Request::frequency, "the frequency is " + kFrequencies, IsFrequency},
    {"--duty", control::kDutyField, &Request::duty, "the duty is " + kDuties, IsDuty},
};

struct CommandName {
  const char* name;
  Command command;
};
// "profile" is missing here on purpose: ParseCommandLine hands it to ParseProfileCommand before it
// searches this table.
const CommandName kCommands[] = {
    {"status", Command::Status}, {"set", Command::Set}, {"show", Command::Show}, {"exit", Command::Exit}};

// Decimal digits only, and not so many that they could overflow.
std::optional<long long> NumberOf(const std::string& text) {
  // Nine digits reach 999999999 at most, which also fits the 32-bit fields of a request. Signs,
  // spaces and decimal points give none, and leading zeros count towards the nine: "00500" is 500,
  // but "0000000500" is refused.
  if (text.empty() || text.size() > 9) return std::nullopt;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The text comes without a line break, which EndingOf adds. The request inside stays at its
// defaults and is not sent, because Run stops at this kind.
Invocation Error(const std::string& text) {
  Invocation invocation;
  invocation.kind = Invocation::Kind::Error;
  invocation.error = "pwmctl: " + text;
  return invocation;
}

bool IsHelp(const std::string& argument) { return argument == "--help" || argument == "-h" || argument == "/?"; }

struct ProfileCommandName {
  const char* name;
  Command command;
  // When false, an argument that is no option is an error; when true, exactly one name is
  // required.
  bool named;       // takes a NAME
  // When false, --json is reported as an unknown option, since the command has no state or list to
  // print.
  bool printsJson;  // takes --json
};
const ProfileCommandName kProfileCommands[] = {{"list", Command::ProfileList, false, true},
                                               {"save", Command::ProfileSave, true, false},
                                               {"apply", Command::ProfileApply, true, true},
                                               {"delete", Command::ProfileDelete, true, false}};

// "profile list [--json]", "profile save NAME", ...: a NAME is any argument
// that is no option ("--..."); one may still begin with "-". The name is
// checked against the rules here, so that nothing is sent for a bad one.
Invocation ParseProfileCommand(const std::vector<std::string>& arguments) {
  // The word "profile" itself is arguments[0], so fewer than two arguments means that no profile
  // command follows it.
  if (arguments.size() < 2) return Error("profile needs one of list, save, apply and delete (see pwmctl --help)");
  const ProfileCommandName* command = nullptr;
  for (const ProfileCommandName& candidate : kProfileCommands) {
    if (arguments[1] == candidate.name) command = &candidate;
  }
  if (!command) {
    return Error("unknown profile command \"" + arguments[1] +
                 "\"; the profile commands are list, save, apply and delete (see pwmctl --help)");
  }
  const std::string commandName = std::string("profile ") + command->name;
  Invocation invocation;
  invocation.kind = Invocation::Kind::Request;
  // Sets the version and the size that go with the command, and leaves the name field all NULs,
  // which the copy at the end relies on.
  invocation.request = control::RequestOf(command->command);
  std::optional<std::string> name;
  for (size_t i = 2; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A --json that the command does not take fails this test and falls to the next branch, which
    // reports it. The order of the branches also makes a wrong option win over a complaint about
    // names.
    if (argument == "--json" && command->printsJson) {
      invocation.json = true;
    } else if (argument.compare(0, 2, "--") == 0) {
      return Error("unknown option \"" + argument + "\" for " + commandName + "; see pwmctl --help");
    } else if (!command->named) {
      return Error(commandName + " takes no name");
    } else if (name) {
      return Error(commandName + " takes one name; put a name with spaces in quotes");
    } else {
      // An empty argument gets here too and counts as a name; the rules below then refuse it for
      // its length.
      name = argument;
    }
  }
  if (!command->named) return invocation;
  if (!name) return Error(commandName + " needs the profile's name");
  // This check also guards the copy below: a name that passes has at most 32 characters and the
  // field has 36, so at least four NULs remain after it. Without it a long name would run past the
  // field.
  control::NameFault fault = control::ProfileNameFault(*name);
  if (fault != control::NameFault::None) {
    return Error("profile name \"" + *name + "\": " + control::NameFaultText(fault));
  }
  std::memcpy(invocation.request.profile, name->data(), name->size());
  return invocation;
}

}  // namespace

Invocation ParseCommandLine(const std::vector<std::string>& arguments) {
  // Help wins wherever it stands, even after a mistake or in place of a name: "profile save -h"
  // prints the help and saves nothing.
  for (const std::string& argument : arguments) {
    if (IsHelp(argument)) return Invocation{Invocation::Kind::Help, {}, false, {}};
  }
  // Counts only when it is the sole argument; beside others it is parsed as an option below and
  // reported as unknown.
  if (arguments.size() == 1 && arguments[0] == "--version") return Invocation{Invocation::Kind::Version, {}, false, {}};

  if (!arguments.empty() && arguments[0] == "profile") return ParseProfileCommand(arguments);

  Invocation invocation;
  invocation.kind = Invocation::Kind::Request;
  // The default when no command is named, so that "pwmctl" and "pwmctl --json" both ask for the
  // status. A first argument beginning with "-" is therefore left for the option loop, with next
  // still 0.
  invocation.request = control::RequestOf(Command::Status);
  size_t next = 0;
  std::string commandName = "status";
  // An empty first argument does not begin with "-", so it is taken as a command and refused as
  // unknown.
  if (!arguments.empty() && arguments[0].compare(0, 1, "-") != 0) {
    bool known = false;
    for (const CommandName& command : kCommands) {
      if (arguments[0] != command.name) continue;
      invocation.request = control::RequestOf(command.command);
      commandName = command.name;
      known = true;
    }
    if (!known) {
      return Error("unknown command \"" + arguments[0] +
                   "\"; the commands are status, set, show, exit and profile (see pwmctl --help)");
    }
    next = 1;
  }
  const Command command = static_cast<Command>(invocation.request.command);

  Request& request = invocation.request;
  for (size_t i = next; i < arguments.size(); ++i) {
    std::string option = arguments[i];
    std::optional<std::string> value;
    size_t equals = option.find('=');
    // Splits "--freq=500" into the option "--freq" and the value "500". The value has to be taken
    // first, since the next step cuts the option off at the equals sign.
    if (option.compare(0, 2, "--") == 0 && equals != std::string::npos) {
      value = option.substr(equals + 1);
      option = option.substr(0, equals);
    }
    // Marks a field as set, or returns the error when it already was. The bits in request.fields
    // serve both as this check and as what tells the program which values to change.
    auto given = [&](uint32_t field) -> std::optional<Invocation> {
      if (request.fields & field) return Error(option + " given twice");
      request.fields |= field;
      return std::nullopt;
    };

    // "--json=1" has a value and so is not taken here; it ends as an unknown option. Giving --json
    // twice does no harm.
    if (option == "--json" && !value && (command == Command::Status || command == Command::Set)) {
      invocation.json = true;
      continue;
    }
    if (command == Command::Set && (option == "--on" || option == "--off") && !value) {
      // Both options share one field bit, so "--on --off" and "--on --on" are refused alike.
      if (request.fields & control::kEnableField) return Error("give one of --on and --off, once");
      request.fields |= control::kEnableField;
      request.enable = option == "--on" ? 1 : 0;
      continue;
    }
    const ValueOption* valueOption = nullptr;
    for (const ValueOption& candidate : kValueOptions) {
      // The value options belong to set alone; for another command the pointer stays null and the
      // option is reported as unknown.
      if (command == Command::Set && option == candidate.name) valueOption = &candidate;
    }
    if (!valueOption) {
      std::string where = command == Command::Show || command == Command::Exit ? commandName + " takes no options"
                                                                               : "see pwmctl --help";
      return Error("unknown option \"" + arguments[i] + "\" for " + commandName + "; " + where);
    }
    // Takes the next argument as the value and moves i past it, so that the loop does not read it
    // as an option. Whatever stands there is taken: in "--port --duty 50" the value is "--duty",
    // which is then refused as no number.
    if (!value && i + 1 < arguments.size()) value = arguments[++i];
    // Catches both an option at the end of the line, which has no value, and "--port=", whose
    // value is empty.
    if (!value || value->empty()) return Error(option + " needs a value: " + valueOption->accepts);
    // Comes before the number is parsed, so a repeated option is reported as such even when its
    // second value is wrong too.
    if (std::optional<Invocation> twice = given(valueOption->field)) return *twice;
    std::optional<long long> number = NumberOf(*value);
    if (!number || !valueOption->fits(*number)) return Error(option + " " + *value + ": " + valueOption->accepts);
    request.*(valueOption->target) = static_cast<int32_t>(*number);
  }
  // "set --json" gets this far with no field bit; sent as it is, it would ask for a change of
  // nothing.
  if (command == Command::Set && request.fields == 0) {
    return Error("set needs at least one of --port, --freq, --duty, --on, --off");
  }
  return invocation;
}

// Both forms end with a line break, and the JSON form is one flat object. ProfileListText cuts the
// braces and the line break off by position, so a change of the form here needs a change there.
std::string StateText(const control::Reply& state, bool json) {
  const std::string port = std::to_string(state.port);
  const std::string frequency = std::to_string(state.frequency);
  const std::string duty = std::to_string(state.duty);
  if (json) {
    return "{\"port\":" + port + ",\"frequency\":" + frequency + ",\"duty\":" + duty +
           ",\"enabled\":" + (state.enable ? "true" : "false") + "}\n";
  }
  return "Port " + port + ", " + frequency + " Hz, " + duty + "%, " + (state.enable ? "on" : "off") + "\n";
}

// For what ends without a request being sent. Help and the version go to the output with success,
// an error goes to the error text with the usage code. Run does not call it for a request.
Ending EndingOf(const Invocation& invocation) {
  switch (invocation.kind) {
    case Invocation::Kind::Help: return {kExitDone, kHelp, ""};
    case Invocation::Kind::Version: return {kExitDone, "pwmctl " R412_RELEASE_VERSION "\n", ""};
    case Invocation::Kind::Error:
    case Invocation::Kind::Request: break;
  }
  return {kExitUsage, "", invocation.error + "\n"};
}

namespace {

// What each outcome prints on stderr, and its exit code; Done prints the
// state, when the command asks for it.
struct OutcomeEnding {
  Outcome::Result result;
  int exitCode;
  std::string err;
};

// Searched by result, so the order of the rows is free. NoProfile, ProfileUnusable and
// StoreRefused have no row, because their texts name the profile and come from ProfileEnding.
// NoRoom has the usage code, as the help says of profiles.
const OutcomeEnding kOutcomeEndings[] = {
    {Outcome::Result::Done, kExitDone, ""},
    {Outcome::Result::NotRunning, kExitNotRunning, kNotRunning},
    {Outcome::Result::NoAnswer, kExitNoAnswer,
     "pwmctl: R412 PWM Control did not answer within " + kSeconds + " s; the change may still be made.\n"},
    {Outcome::Result::NotEnded, kExitNoAnswer, "pwmctl: R412 PWM Control did not end within " + kSeconds + " s.\n"},
    {Outcome::Result::Busy, kExitRefused,
     "pwmctl: R412 PWM Control refused: a message box, the About box or the profile dialog of the program is open. "
     "Close it, then try again.\n"},
    {Outcome::Result::Ending, kExitRefused, "pwmctl: R412 PWM Control refused: it is ending.\n"},
    {Outcome::Result::Refused, kExitRefused,
     "pwmctl: R412 PWM Control refused the request. Is it version " R412_RELEASE_VERSION ", as pwmctl is?\n"},
    {Outcome::Result::NoRoom, kExitUsage, std::string("pwmctl: ") + control::kNoRoomText + ".\n"},
    {Outcome::Result::OlderProgram, kExitRefused,
     "pwmctl: R412 PWM Control runs an older version, which has no profiles. Install version " R412_RELEASE_VERSION
     ", pwmctl's, to use them.\n"},
    {Outcome::Result::OtherVersion, kExitRefused,
     "pwmctl: R412 PWM Control runs, but it is another version than pwmctl " R412_RELEASE_VERSION
     " and does not take its requests. Use the pwmctl.exe that came with the program.\n"},
    {Outcome::Result::Unreachable, kExitRefused,
     "pwmctl: R412 PWM Control runs, but takes no requests from you: it runs as another account (started with "
     "that account's password), or it is an older version than pwmctl " R412_RELEASE_VERSION ".\n"},
    {Outcome::Result::NotAllowed, kExitRefused,
     "pwmctl: R412 PWM Control takes requests only from programs of its own user in this session, "
     "and not from one at low integrity or in an app container.\n"},
    {Outcome::Result::NotTheProgram, kExitRefused,
     "pwmctl: the pipe of R412 PWM Control in this session is held by a program of another user or session; "
     "nothing was sent.\n"},
};

}  // namespace

namespace {

// A name from the registry as text: at most its field, a control character
// made by hand shown as "?".
std::string Field(const char* text, size_t size) {
  // The search stops at the field's end, so a field without a NUL gives its full size instead of a
  // read past it.
  const void* end = std::memchr(text, '\0', size);
  return std::string(text, end ? static_cast<const char*>(end) - text : size);
}

std::string NameOf(const control::ProfileEntry& entry) {
  std::string name = Field(entry.name, sizeof entry.name);
  for (char& c : name) {
    // The cast matters: where char is signed, a letter above 0x7F in the ANSI code page is
    // negative, and would be turned into "?" without it.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return name;
}

// Text of the ANSI code page as a JSON string, in UTF-8.
std::string JsonString(const std::string& text) {
  std::string utf8;
  // Each conversion is called twice, first for the length and then to fill the buffer. The lengths
  // are given explicitly, so no NUL is counted. Empty text, or text that fails to convert, leaves
  // utf8 empty and gives "".
  int wide = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (wide > 0) {
    std::vector<WCHAR> buffer(static_cast<size_t>(wide));
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &buffer[0], wide);
    int bytes = WideCharToMultiByte(CP_UTF8, 0, buffer.data(), wide, nullptr, 0, nullptr, nullptr);
    utf8.resize(static_cast<size_t>(bytes > 0 ? bytes : 0));
    if (bytes > 0) WideCharToMultiByte(CP_UTF8, 0, buffer.data(), wide, &utf8[0], bytes, nullptr, nullptr);
  }
  std::string json = "\"";
  for (char c : utf8) {
    // Escaping is done after the conversion to UTF-8, where every byte of a longer character is
    // 0x80 or above and cannot be mistaken for a quote or backslash; in some ANSI code pages a
    // second byte can equal the backslash. Control characters are not escaped here: NameOf has
    // already replaced those in names.
    if (c == '"' || c == '\\') json += '\\';
    json += c;
  }
  return json + "\"";
}

// What each of a profile's stored values may be, in kProfileValueNames'
// order, for the reason one cannot be applied.
struct StoredValue {
  int32_t control::ProfileEntry::*field;
  std::string accepts;
};
// Lies in the order of kProfileValueNames, since faultyValue indexes both.
const StoredValue kStoredValues[] = {{&control::ProfileEntry::port, kValueOptions[0].accepts},
                                     {&control::ProfileEntry::frequency, kValueOptions[1].accepts},
                                     {&control::ProfileEntry::duty, kValueOptions[2].accepts},
                                     {&control::ProfileEntry::enable, "it is 0 (off) or 1 (on)"}};
// Compares the counts only; a swapped order would still compile and give the wrong reason.
static_assert(sizeof kStoredValues / sizeof kStoredValues[0] ==
                  sizeof control::kProfileValueNames / sizeof control::kProfileValueNames[0],
              "every value of a profile has what it may be");

// Why a profile cannot be applied: "its Duty is 150; the duty is 0 to 100 %".
std::string UnusableText(const control::ProfileEntry& entry) {
  // The index comes from the reply, so one outside the tables falls back to 0 and cannot read past
  // them.
  const size_t index = entry.faultyValue < std::size(kStoredValues) ? entry.faultyValue : 0;
  const std::string value = control::kProfileValueNames[index];
  switch (entry.state) {
    case control::kProfileNameBroken: return "its name is not one a profile may have";
    case control::kProfileUnreadable: return "its key cannot be read";
    case control::kProfileValueMissing: return "its value " + value + " is missing";
    case control::kProfileValueNotANumber: return "its value " + value + " is no REG_DWORD number";
    case control::kProfileValueOutOfRange:
      return "its " + value + " is " + std::to_string(entry.*kStoredValues[index].field) + "; " +
             kStoredValues[index].accepts;
  }
  // Reached for a state this pwmctl does not know, and for kProfileUsable, which is what an empty
  // entry holds when a refusal came without its profile.
  return "its values cannot be read";
}

// Puts a profile's values into a reply, so that StateText can word a profile just as it words the
// board's state.
control::Reply ValuesOf(const control::ProfileEntry& entry) {
  control::Reply values;
  values.port = entry.port;
  values.frequency = entry.frequency;
  values.duty = entry.duty;
  values.enable = entry.enable;
  return values;
}

// A profile that cannot be applied is never marked as current, even if the values it does hold
// match the board.
bool Runs(const control::ProfileEntry& entry, const control::Reply& state) {
  return entry.state == control::kProfileUsable && entry.port == state.port && entry.frequency == state.frequency &&
         entry.duty == state.duty && entry.enable == state.enable;
}

// One line a profile, "* " before each the board runs now, the values in a
// column; a profile that cannot be applied says why.
std::string ProfileListText(const control::Reply& reply, bool json) {
  // The count comes from the other program; limiting it to the array's size keeps the loops inside
  // reply.profiles.
  const size_t count = reply.count < control::kMostProfiles ? reply.count : control::kMostProfiles;
  size_t width = 0;
  // Measured on the names as printed, so that the padding below cannot go negative: with a longest
  // name of 9, "fan" gets 9 - 3 + 2 = 8 spaces.
  for (size_t i = 0; i < count; ++i) width = std::max(width, NameOf(reply.profiles[i]).size());
  std::string text = json ? "[" : "";
  for (size_t i = 0; i < count; ++i) {
    const control::ProfileEntry& entry = reply.profiles[i];
    const std::string name = NameOf(entry);
    const bool usable = entry.state == control::kProfileUsable;
    if (json) {
      text +=
          std::string(i ? "," : "") + "{\"name\":" + JsonString(name) + ",\"usable\":" + (usable ? "true" : "false");
      if (usable) {
        std::string state = StateText(ValuesOf(entry), true);
        // Drops the opening brace and the last two characters, the closing brace and the line
        // break, which makes 3 in all. What remains, "port":1,"frequency":500 and so on, joins the
        // fields of the profile's own object.
        text += "," + state.substr(1, state.size() - 3) + ",\"current\":" + (Runs(entry, reply) ? "true" : "false");
      } else {
        text += ",\"reason\":" + JsonString(UnusableText(entry));
      }
      text += "}";
      continue;
    }
    text += Runs(entry, reply) ? "* " : "  ";
    text += name + std::string(width - name.size() + 2, ' ');
    if (usable) {
      // StateText brings the line break itself, while the other branch has to add one.
      text += StateText(ValuesOf(entry), false);
    } else {
      text += "cannot be applied: " + UnusableText(entry) + "\n";
    }
  }
  return json ? text + "]\n" : text;
}

const std::string kMostProfilesText = std::to_string(control::kMostProfiles);

// The endings of the profile commands that the outcome table cannot state:
// they name the profile, or print the list.
std::optional<Ending> ProfileEnding(const Invocation& invocation, const Outcome& outcome) {
  const Command command = static_cast<Command>(invocation.request.command);
  const std::string name = "\"" + Field(invocation.request.profile, sizeof invocation.request.profile) + "\"";
  switch (outcome.result) {
    case Outcome::Result::Done:
      // A save, apply or delete that was done goes on to the table, where an apply gets its state
      // printed.
      if (command != Command::ProfileList) return std::nullopt;
      // The note on a cut list goes to the error text and the exit code stays that of success, so
      // that the JSON output remains one clean array.
      return Ending{kExitDone, ProfileListText(outcome.reply, invocation.json),
                    outcome.reply.more ? "pwmctl: the registry holds more than " + kMostProfilesText +
                                             " profiles; the first " + kMostProfilesText + " by name are listed.\n"
                                       : ""};
    case Outcome::Result::NoProfile:
      return Ending{kExitUsage, "", "pwmctl: there is no profile " + name + "; pwmctl profile list shows them.\n"};
    case Outcome::Result::ProfileUnusable:
      return Ending{kExitUsage, "",
                    "pwmctl: profile " + name + " cannot be applied: " +
                        UnusableText(outcome.reply.count ? outcome.reply.profiles[0] : control::ProfileEntry{}) +
                        ".\n"};
    case Outcome::Result::StoreRefused: {
      // Null for a code without words of its own, which then gets the general phrase. The number
      // is printed either way: for access denied the line ends "access was denied (error 5)."
      const char* meaning = control::StoreErrorMeaning(static_cast<LONG>(outcome.reply.error));
      return Ending{kExitRefused, "",
                    "pwmctl: R412 PWM Control could not " +
                        std::string(command == Command::ProfileDelete ? "delete" : "save") + " the profile " + name +
                        ": " + (meaning ? meaning : "the registry refused it") + " (error " +
                        std::to_string(outcome.reply.error) + ").\n"};
    }
    default: return std::nullopt;
  }
}

}  // namespace

Ending EndingOf(const Invocation& invocation, const Outcome& outcome) {
  if (std::optional<Ending> ending = ProfileEnding(invocation, outcome)) return *ending;
  const Command command = static_cast<Command>(invocation.request.command);
  for (const OutcomeEnding& ending : kOutcomeEndings) {
    if (ending.result != outcome.result) continue;
    // Show, exit, save and delete print nothing when done; for them the exit code is the whole
    // answer.
    bool printsState = outcome.result == Outcome::Result::Done &&
                       (command == Command::Status || command == Command::Set || command == Command::ProfileApply);
    return {ending.exitCode, printsState ? StateText(outcome.reply, invocation.json) : "", ending.err};
  }
  // For a result that neither ProfileEnding nor the table covers, so that a result added later
  // still ends with a message and a failing code.
  return {kExitRefused, "", "pwmctl: R412 PWM Control refused the request.\n"};
}

// Hands the parsed command and the outcome back through its parameters, because RunToTheEnd needs
// both to decide whether to wait. When nothing was sent, the outcome is left as the caller made
// it.
Ending Run(const std::vector<std::string>& arguments, Invocation& invocation, Outcome& outcome) {
  invocation = ParseCommandLine(arguments);
  if (invocation.kind != Invocation::Kind::Request) return EndingOf(invocation);
  outcome = Exchange(invocation.request, kDeadlineMilliseconds);
  return EndingOf(invocation, outcome);
}

Ending RunToTheEnd(const std::vector<std::string>& arguments) {
  // Taken before the request is sent, so that the exchange and the wait for the program's end
  // share one deadline instead of getting one each.
  const DWORD start = GetTickCount();
  Invocation invocation;
  Outcome outcome;
  Ending ending = Run(arguments, invocation, outcome);
  // Only an exit that was accepted has something left to wait for. Anything else, a refused exit
  // included, already has its final ending.
  if (invocation.kind != Invocation::Kind::Request ||
      static_cast<Command>(invocation.request.command) != Command::Exit || outcome.result != Outcome::Result::Done) {
    return ending;
  }
  // Exchange takes a length of time, but this takes a point on the GetTickCount clock. The sum is
  // a DWORD and wraps around at the same place as that clock does.
  WaitForEnd(outcome, start + kDeadlineMilliseconds);
  // Worded anew from the outcome as it stands after the wait, because the first ending only told
  // that the request was taken.
  return EndingOf(invocation, outcome);
}

}  // namespace pwmctl
