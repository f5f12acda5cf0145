#include "command_line.h"

#include <algorithm>
#include <array>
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
  std::string text;
  for (size_t i = 0; i < N; ++i) {
    if (i) text += orLast && i + 1 == N ? " or " : ", ";
    text += std::to_string(numbers[i]);
  }
  return text;
}

template <size_t N>
std::array<int, N> Ascending(const int (&numbers)[N]) {
  std::array<int, N> sorted;
  std::copy(std::begin(numbers), std::end(numbers), sorted.begin());
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}

const std::string kSeconds = std::to_string(control::kAnswerSeconds);
const std::string kFrequencies =
    std::to_string(control::kLowestFrequency) + " to " + std::to_string(control::kHighestFrequency) + " Hz";
const std::string kDuties =
    std::to_string(control::kLowestDuty) + " to " + std::to_string(control::kHighestDuty) + " %";

std::string PresetList() {
  std::string text;
  for (int hertz : Ascending(control::kPresetFrequencies)) text += (text.empty() ? "" : ", ") + std::to_string(hertz);
  return text;
}

const std::string kHelp =
    "Usage: pwmctl [status] [--json]\n"
    "       pwmctl set [--port N] [--freq HZ] [--duty PCT] [--on | --off] [--json]\n"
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
    "  --json       print the state as one JSON object\n"
    "\n"
    "Exit codes:\n"
    "  0  done\n"
    "  1  the program is not running\n"
    "  2  usage or value error; nothing was sent\n"
    "  3  the program did not answer within " +
    kSeconds +
    " s; the change may still be made\n"
    "  4  refused by the program: a message box or the About box of the\n"
    "     program is open, or the program is ending\n";

const char kNotRunning[] =
    "pwmctl: R412 PWM Control is not running. Start R412_PWM_Utility.exe (it asks for administrator rights), "
    "then try again.\n";

// A value option of `set`: the field it fills and what it accepts.
struct ValueOption {
  const char* name;
  uint32_t field;
  int32_t Request::*target;
  std::string accepts;  // "the port is one of ..."
  bool (*fits)(long long value);
};

bool IsPort(long long value) {
  for (int port : control::kPortNumbers) {
    if (port == value) return true;
  }
  return false;
}
bool IsFrequency(long long value) { return value >= control::kLowestFrequency && value <= control::kHighestFrequency; }
bool IsDuty(long long value) { return value >= control::kLowestDuty && value <= control::kHighestDuty; }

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
const CommandName kCommands[] = {
    {"status", Command::Status}, {"set", Command::Set}, {"show", Command::Show}, {"exit", Command::Exit}};

// Decimal digits only, and not so many that they could overflow.
std::optional<long long> NumberOf(const std::string& text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

Invocation Error(const std::string& text) {
  Invocation invocation;
  invocation.kind = Invocation::Kind::Error;
  invocation.error = "pwmctl: " + text;
  return invocation;
}

bool IsHelp(const std::string& argument) { return argument == "--help" || argument == "-h" || argument == "/?"; }

}  // namespace

Invocation ParseCommandLine(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (IsHelp(argument)) return Invocation{Invocation::Kind::Help, {}, false, {}};
  }
  if (arguments.size() == 1 && arguments[0] == "--version") return Invocation{Invocation::Kind::Version, {}, false, {}};

  Invocation invocation;
  invocation.kind = Invocation::Kind::Request;
  invocation.request.command = static_cast<uint32_t>(Command::Status);
  size_t next = 0;
  std::string commandName = "status";
  if (!arguments.empty() && arguments[0].compare(0, 1, "-") != 0) {
    bool known = false;
    for (const CommandName& command : kCommands) {
      if (arguments[0] != command.name) continue;
      invocation.request.command = static_cast<uint32_t>(command.command);
      commandName = command.name;
      known = true;
    }
    if (!known) {
      return Error("unknown command \"" + arguments[0] +
                   "\"; the commands are status, set, show and exit (see pwmctl --help)");
    }
    next = 1;
  }
  const Command command = static_cast<Command>(invocation.request.command);

  Request& request = invocation.request;
  for (size_t i = next; i < arguments.size(); ++i) {
    std::string option = arguments[i];
    std::optional<std::string> value;
    size_t equals = option.find('=');
    if (option.compare(0, 2, "--") == 0 && equals != std::string::npos) {
      value = option.substr(equals + 1);
      option = option.substr(0, equals);
    }
    auto given = [&](uint32_t field) -> std::optional<Invocation> {
      if (request.fields & field) return Error(option + " given twice");
      request.fields |= field;
      return std::nullopt;
    };

    if (option == "--json" && !value && (command == Command::Status || command == Command::Set)) {
      invocation.json = true;
      continue;
    }
    if (command == Command::Set && (option == "--on" || option == "--off") && !value) {
      if (request.fields & control::kEnableField) return Error("give one of --on and --off, once");
      request.fields |= control::kEnableField;
      request.enable = option == "--on" ? 1 : 0;
      continue;
    }
    const ValueOption* valueOption = nullptr;
    for (const ValueOption& candidate : kValueOptions) {
      if (command == Command::Set && option == candidate.name) valueOption = &candidate;
    }
    if (!valueOption) {
      std::string where = command == Command::Show || command == Command::Exit ? commandName + " takes no options"
                                                                               : "see pwmctl --help";
      return Error("unknown option \"" + arguments[i] + "\" for " + commandName + "; " + where);
    }
    if (!value && i + 1 < arguments.size()) value = arguments[++i];
    if (!value || value->empty()) return Error(option + " needs a value: " + valueOption->accepts);
    if (std::optional<Invocation> twice = given(valueOption->field)) return *twice;
    std::optional<long long> number = NumberOf(*value);
    if (!number || !valueOption->fits(*number)) return Error(option + " " + *value + ": " + valueOption->accepts);
    request.*(valueOption->target) = static_cast<int32_t>(*number);
  }
  if (command == Command::Set && request.fields == 0) {
    return Error("set needs at least one of --port, --freq, --duty, --on, --off");
  }
  return invocation;
}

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

const OutcomeEnding kOutcomeEndings[] = {
    {Outcome::Result::Done, kExitDone, ""},
    {Outcome::Result::NotRunning, kExitNotRunning, kNotRunning},
    {Outcome::Result::NoAnswer, kExitNoAnswer,
     "pwmctl: R412 PWM Control did not answer within " + kSeconds + " s; the change may still be made.\n"},
    {Outcome::Result::NotEnded, kExitNoAnswer, "pwmctl: R412 PWM Control did not end within " + kSeconds + " s.\n"},
    {Outcome::Result::Busy, kExitRefused,
     "pwmctl: R412 PWM Control refused: a message box or the About box of the program is open. "
     "Close it, then try again.\n"},
    {Outcome::Result::Ending, kExitRefused, "pwmctl: R412 PWM Control refused: it is ending.\n"},
    {Outcome::Result::Refused, kExitRefused,
     "pwmctl: R412 PWM Control refused the request. Is it version " R412_RELEASE_VERSION ", as pwmctl is?\n"},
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

Ending EndingOf(const Invocation& invocation, const Outcome& outcome) {
  const Command command = static_cast<Command>(invocation.request.command);
  for (const OutcomeEnding& ending : kOutcomeEndings) {
    if (ending.result != outcome.result) continue;
    bool printsState =
        outcome.result == Outcome::Result::Done && (command == Command::Status || command == Command::Set);
    return {ending.exitCode, printsState ? StateText(outcome.reply, invocation.json) : "", ending.err};
  }
  return {kExitRefused, "", "pwmctl: R412 PWM Control refused the request.\n"};
}

Ending Run(const std::vector<std::string>& arguments, Invocation& invocation, Outcome& outcome) {
  invocation = ParseCommandLine(arguments);
  if (invocation.kind != Invocation::Kind::Request) return EndingOf(invocation);
  outcome = Exchange(invocation.request, kDeadlineMilliseconds);
  return EndingOf(invocation, outcome);
}

Ending RunToTheEnd(const std::vector<std::string>& arguments) {
  const DWORD start = GetTickCount();
  Invocation invocation;
  Outcome outcome;
  Ending ending = Run(arguments, invocation, outcome);
  if (invocation.kind != Invocation::Kind::Request ||
      static_cast<Command>(invocation.request.command) != Command::Exit || outcome.result != Outcome::Result::Done) {
    return ending;
  }
  WaitForEnd(outcome, start + kDeadlineMilliseconds);
  return EndingOf(invocation, outcome);
}

}  // namespace pwmctl
