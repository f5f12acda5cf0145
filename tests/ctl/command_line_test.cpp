// pwmctl's command line: what each command line asks the program, the one
// line a usage or value error prints (with exit code 2, and nothing sent),
// and what each answer of the program prints and exits with.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "command_line.h"
#include "desktop_test.h"

namespace {

using control::Command;
using control::Reply;
using control::Request;
using pwmctl::Ending;
using pwmctl::Invocation;
using pwmctl::Outcome;
using testing_support::RowName;

struct Asked {
  Command command;
  uint32_t fields;
  int port, frequency, duty, enable;
  bool json;
};

Asked Status(bool json = false) { return {Command::Status, 0, 0, 0, 0, 0, json}; }

struct RequestRow {
  const char* name;
  std::vector<std::string> arguments;
  Asked asked;
};
void PrintTo(const RequestRow& row, std::ostream* out) { *out << row.name; }

const RequestRow kRequests[] = {
    {"nothing is status", {}, Status()},
    {"status", {"status"}, Status()},
    {"json alone is status", {"--json"}, Status(true)},
    {"status json", {"status", "--json"}, Status(true)},
    {"show", {"show"}, {Command::Show, 0, 0, 0, 0, 0, false}},
    {"exit", {"exit"}, {Command::Exit, 0, 0, 0, 0, 0, false}},
    {"set port", {"set", "--port", "14"}, {Command::Set, control::kPortField, 14, 0, 0, 0, false}},
    {"set port 0", {"set", "--port=0"}, {Command::Set, control::kPortField, 0, 0, 0, 0, false}},
    {"set frequency", {"set", "--freq", "99999"}, {Command::Set, control::kFrequencyField, 0, 99999, 0, 0, false}},
    {"set frequency 0", {"set", "--freq=0"}, {Command::Set, control::kFrequencyField, 0, 0, 0, 0, false}},
    {"set duty with leading zeros", {"set", "--duty", "007"}, {Command::Set, control::kDutyField, 0, 0, 7, 0, false}},
    {"set duty 100", {"set", "--duty", "100"}, {Command::Set, control::kDutyField, 0, 0, 100, 0, false}},
    {"set on", {"set", "--on"}, {Command::Set, control::kEnableField, 0, 0, 0, 1, false}},
    {"set off", {"set", "--off"}, {Command::Set, control::kEnableField, 0, 0, 0, 0, false}},
    {"set all, json",
     {"set", "--off", "--duty=25", "--json", "--freq", "1234", "--port", "5"},
     {Command::Set, control::kAllFields, 5, 1234, 25, 0, true}},
};

using RequestTest = ::testing::TestWithParam<RequestRow>;

TEST_P(RequestTest, CommandLineAsksTheProgram) {
  const RequestRow& row = GetParam();
  Invocation invocation = pwmctl::ParseCommandLine(row.arguments);
  ASSERT_EQ(invocation.kind, Invocation::Kind::Request) << invocation.error;
  const Request& request = invocation.request;
  EXPECT_EQ(request.size, sizeof(Request));
  EXPECT_EQ(request.version, control::kVersion);
  EXPECT_EQ(request.command, static_cast<uint32_t>(row.asked.command));
  EXPECT_EQ(request.fields, row.asked.fields);
  EXPECT_EQ(request.port, row.asked.port);
  EXPECT_EQ(request.frequency, row.asked.frequency);
  EXPECT_EQ(request.duty, row.asked.duty);
  EXPECT_EQ(request.enable, row.asked.enable);
  EXPECT_EQ(invocation.json, row.asked.json);
}

INSTANTIATE_TEST_SUITE_P(CommandLines, RequestTest, ::testing::ValuesIn(kRequests), RowName<RequestRow>);

struct ErrorRow {
  const char* name;
  std::vector<std::string> arguments;
  std::string line;  // on stderr
};
void PrintTo(const ErrorRow& row, std::ostream* out) { *out << row.name; }

const char kPorts[] = "the port is one of 0, 1, 2, 3, 5, 7, 14, 15";
const char kFrequencies[] = "the frequency is 0 to 99999 Hz";
const char kDuties[] = "the duty is 0 to 100 %";

// One line that names the option, what was given and the values it accepts.
const ErrorRow kErrors[] = {
    {"port 4 is none of the board's", {"set", "--port", "4"}, std::string("--port 4: ") + kPorts},
    {"port 16", {"set", "--port=16"}, std::string("--port 16: ") + kPorts},
    {"port negative", {"set", "--port", "-1"}, std::string("--port -1: ") + kPorts},
    {"port not a number", {"set", "--port", "Port 14"}, std::string("--port Port 14: ") + kPorts},
    {"frequency one too many", {"set", "--freq", "100000"}, std::string("--freq 100000: ") + kFrequencies},
    {"frequency with a unit", {"set", "--freq", "200Hz"}, std::string("--freq 200Hz: ") + kFrequencies},
    {"frequency negative", {"set", "--freq=-5"}, std::string("--freq -5: ") + kFrequencies},
    {"frequency beyond any int",
     {"set", "--freq", "99999999999999999999"},
     std::string("--freq 99999999999999999999: ") + kFrequencies},
    {"duty 101", {"set", "--duty", "101"}, std::string("--duty 101: ") + kDuties},
    {"duty with a sign", {"set", "--duty", "+5"}, std::string("--duty +5: ") + kDuties},
    {"duty with a percent sign", {"set", "--duty", "50%"}, std::string("--duty 50%: ") + kDuties},
    {"duty with a fraction", {"set", "--duty", "50.5"}, std::string("--duty 50.5: ") + kDuties},
};

const ErrorRow kUsageErrors[] = {
    {"unknown command",
     {"start"},
     "unknown command \"start\"; the commands are status, set, show and exit (see pwmctl --help)"},
    {"command in capitals",
     {"SET", "--duty", "5"},
     "unknown command \"SET\"; the commands are status, set, show and exit (see pwmctl --help)"},
    {"set with nothing to set", {"set"}, "set needs at least one of --port, --freq, --duty, --on, --off"},
    {"set with json only", {"set", "--json"}, "set needs at least one of --port, --freq, --duty, --on, --off"},
    {"value missing at the end", {"set", "--duty"}, std::string("--duty needs a value: ") + kDuties},
    {"value missing after =", {"set", "--port="}, std::string("--port needs a value: ") + kPorts},
    {"an option given twice", {"set", "--duty", "5", "--duty=6"}, "--duty given twice"},
    {"on and off", {"set", "--on", "--off"}, "give one of --on and --off, once"},
    {"on twice", {"set", "--on", "--on"}, "give one of --on and --off, once"},
    {"an option of set for status", {"--duty", "5"}, "unknown option \"--duty\" for status; see pwmctl --help"},
    {"an unknown option",
     {"set", "--port", "5", "--verbose"},
     "unknown option \"--verbose\" for set; see pwmctl --help"},
    {"a stray word", {"set", "--on", "now"}, "unknown option \"now\" for set; see pwmctl --help"},
    {"on for status", {"status", "--on"}, "unknown option \"--on\" for status; see pwmctl --help"},
    {"json for show", {"show", "--json"}, "unknown option \"--json\" for show; show takes no options"},
    {"a value for exit", {"exit", "now"}, "unknown option \"now\" for exit; exit takes no options"},
    {"version among others", {"status", "--version"}, "unknown option \"--version\" for status; see pwmctl --help"},
};

using ErrorTest = ::testing::TestWithParam<ErrorRow>;

TEST_P(ErrorTest, ErrorIsOneLineAndAsksNothing) {
  const ErrorRow& row = GetParam();
  Invocation invocation;
  Outcome outcome;
  outcome.result = Outcome::Result::Done;  // must stay as it is: nothing is asked
  Ending ending = pwmctl::Run(row.arguments, invocation, outcome);
  EXPECT_EQ(ending.exitCode, pwmctl::kExitUsage);
  EXPECT_EQ(ending.out, "");
  EXPECT_EQ(ending.err, "pwmctl: " + row.line + "\n");
  EXPECT_EQ(outcome.result, Outcome::Result::Done);
}

INSTANTIATE_TEST_SUITE_P(Values, ErrorTest, ::testing::ValuesIn(kErrors), RowName<ErrorRow>);
INSTANTIATE_TEST_SUITE_P(Usage, ErrorTest, ::testing::ValuesIn(kUsageErrors), RowName<ErrorRow>);

// Help wins over everything else on the line; it lists the commands, the
// options and the exit codes.
TEST(HelpAndVersion, HelpAndVersionPrintAndAskNothing) {
  for (std::vector<std::string> arguments : std::vector<std::vector<std::string>>{
           {"--help"}, {"-h"}, {"/?"}, {"set", "--duty", "500", "--help"}, {"bogus", "--help"}}) {
    Invocation invocation;
    Outcome outcome;
    Ending ending = pwmctl::Run(arguments, invocation, outcome);
    EXPECT_EQ(invocation.kind, Invocation::Kind::Help) << arguments.front();
    EXPECT_EQ(ending.exitCode, 0);
    EXPECT_EQ(ending.err, "");
    for (const char* part :
         {"Usage: pwmctl [status] [--json]", "pwmctl set [--port N] [--freq HZ] [--duty PCT]", "  show ", "  exit ",
          "  0  done", "  1  the program is not running", "  2  usage or value error",
          "  3  the program did not answer within 5 s; the change may still be made\n", "  4  refused by the program",
          "  --port N     the port: 0, 1, 2, 3, 5, 7, 14 or 15\n",
          "  --freq HZ    the frequency, 0 to 99999 Hz: a value the frequency list offers\n"
          "               (100, 200, 500, 1000, 2000, 5000, 10000, 20000) selects it,\n",
          "  --duty PCT   the duty cycle, 0 to 100 %\n"}) {
      EXPECT_NE(ending.out.find(part), std::string::npos) << part;
    }
  }
  Invocation invocation;
  Outcome outcome;
  Ending ending = pwmctl::Run({"--version"}, invocation, outcome);
  EXPECT_EQ(ending.exitCode, 0);
  EXPECT_EQ(ending.out, "pwmctl " R412_RELEASE_VERSION "\n");
  EXPECT_EQ(ending.err, "");
}

struct EndingRow {
  const char* name;
  std::vector<std::string> arguments;
  Outcome::Result result;
  Reply reply;
  int exitCode;
  const char* out;
  const char* err;
};
void PrintTo(const EndingRow& row, std::ostream* out) { *out << row.name; }

Reply State(int port, int frequency, int duty, int enable) {
  Reply reply;
  reply.port = port;
  reply.frequency = frequency;
  reply.duty = duty;
  reply.enable = enable;
  return reply;
}

const char kBusy[] =
    "pwmctl: R412 PWM Control refused: a message box or the About box of the program is open. Close it, then try "
    "again.\n";
const char kNotRunning[] =
    "pwmctl: R412 PWM Control is not running. Start R412_PWM_Utility.exe (it asks for administrator rights), then "
    "try again.\n";

const EndingRow kEndings[] = {
    {"status", {}, Outcome::Result::Done, State(14, 200, 50, 1), 0, "Port 14, 200 Hz, 50%, on\n", ""},
    {"status json",
     {"--json"},
     Outcome::Result::Done,
     State(14, 200, 50, 1),
     0,
     "{\"port\":14,\"frequency\":200,\"duty\":50,\"enabled\":true}\n",
     ""},
    {"set prints the state",
     {"set", "--off"},
     Outcome::Result::Done,
     State(5, 99999, 0, 0),
     0,
     "Port 5, 99999 Hz, 0%, off\n",
     ""},
    {"set json",
     {"set", "--off", "--json"},
     Outcome::Result::Done,
     State(0, 0, 100, 0),
     0,
     "{\"port\":0,\"frequency\":0,\"duty\":100,\"enabled\":false}\n",
     ""},
    {"show prints nothing", {"show"}, Outcome::Result::Done, State(14, 200, 50, 1), 0, "", ""},
    {"exit prints nothing", {"exit"}, Outcome::Result::Done, State(14, 200, 50, 1), 0, "", ""},
    {"not running", {"set", "--on"}, Outcome::Result::NotRunning, {}, 1, "", kNotRunning},
    {"no answer",
     {"set", "--duty", "5"},
     Outcome::Result::NoAnswer,
     {},
     3,
     "",
     "pwmctl: R412 PWM Control did not answer within 5 s; the change may still be made.\n"},
    {"exit not ended",
     {"exit"},
     Outcome::Result::NotEnded,
     {},
     3,
     "",
     "pwmctl: R412 PWM Control did not end within 5 s.\n"},
    {"busy", {"exit"}, Outcome::Result::Busy, {}, 4, "", kBusy},
    {"ending",
     {"set", "--on"},
     Outcome::Result::Ending,
     {},
     4,
     "",
     "pwmctl: R412 PWM Control refused: it is ending.\n"},
    {"refused",
     {"status"},
     Outcome::Result::Refused,
     {},
     4,
     "",
     "pwmctl: R412 PWM Control refused the request. Is it version " R412_RELEASE_VERSION ", as pwmctl is?\n"},
    {"another version",
     {"status"},
     Outcome::Result::OtherVersion,
     {},
     4,
     "",
     "pwmctl: R412 PWM Control runs, but it is another version than pwmctl " R412_RELEASE_VERSION
     " and does not take its requests. Use the pwmctl.exe that came with the program.\n"},
    {"a panel without a pipe of this user",
     {"set", "--duty", "5"},
     Outcome::Result::Unreachable,
     {},
     4,
     "",
     "pwmctl: R412 PWM Control runs, but takes no requests from you: it runs as another account (started with that "
     "account's password), or it is an older version than pwmctl " R412_RELEASE_VERSION ".\n"},
    {"not allowed",
     {"set", "--off"},
     Outcome::Result::NotAllowed,
     {},
     4,
     "",
     "pwmctl: R412 PWM Control takes requests only from programs of its own user in this session, and not from one "
     "at low integrity or in an app container.\n"},
    {"not the program's pipe",
     {"status"},
     Outcome::Result::NotTheProgram,
     {},
     4,
     "",
     "pwmctl: the pipe of R412 PWM Control in this session is held by a program of another user or session; nothing "
     "was sent.\n"},
};

using EndingTest = ::testing::TestWithParam<EndingRow>;

TEST_P(EndingTest, EachAnswerEndsTheRunItsOwnWay) {
  const EndingRow& row = GetParam();
  Invocation invocation = pwmctl::ParseCommandLine(row.arguments);
  ASSERT_EQ(invocation.kind, Invocation::Kind::Request);
  Outcome outcome;
  outcome.result = row.result;
  outcome.reply = row.reply;
  Ending ending = pwmctl::EndingOf(invocation, outcome);
  EXPECT_EQ(ending.exitCode, row.exitCode);
  EXPECT_EQ(ending.out, row.out);
  EXPECT_EQ(ending.err, row.err);
}

INSTANTIATE_TEST_SUITE_P(Answers, EndingTest, ::testing::ValuesIn(kEndings), RowName<EndingRow>);

}  // namespace
