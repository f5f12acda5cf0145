// pwmctl's command line: what each command line asks the program, the one
// line a usage or value error prints (with exit code 2, and nothing sent),
// and what each answer of the program prints and exits with.
#include <gtest/gtest.h>

#include <cstring>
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

// The request's record: status, set, show and exit in the first version's
// 32 bytes, which a program of that version takes; the profile commands in
// the second version's 68, with the name.
struct Asked {
  Command command;
  // Tells which of the four values were given. A value of 0 is valid, so "set --off" differs from
  // a set without --on or --off only by the bit kEnableField.
  uint32_t fields;
  // Values that the command line does not give are expected to be 0.
  int port, frequency, duty, enable;
  // Compared with the invocation and not with the request: --json changes how the answer is
  // printed, not what is asked.
  bool json;
  // These defaults fit status, set, show and exit, so their rows can end at json.
  uint32_t version = 1;
  uint32_t size = 32;
  std::string profile = "";
};

Asked Status(bool json = false) { return {Command::Status, 0, 0, 0, 0, 0, json}; }
// The second version's record, with no field bits and the four values at 0; the name is empty for
// a list.
Asked Profile(Command command, const std::string& name, bool json = false) {
  return {command, 0, 0, 0, 0, 0, json, 2, 68, name};
}

// The arguments leave out the program's own name, so an empty list stands for pwmctl typed alone.
struct RequestRow {
  const char* name;
  std::vector<std::string> arguments;
  Asked asked;
};
// GoogleTest finds this function by the row's type and prints the name when a test fails. Without
// it, it would print the row's raw bytes.
void PrintTo(const RequestRow& row, std::ostream* out) { *out << row.name; }

// Both ways to give a value are covered, "--port 14" and "--port=0", and in any order among the
// options. The lowest and highest values appear where a bound matters: 0 and 99999 for the
// frequency, 100 for the duty, 1 and 32 characters for a name. After profile apply, "-5 dB" must
// be taken as a name although it begins with a dash.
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
    {"profile list", {"profile", "list"}, Profile(Command::ProfileList, "")},
    {"profile list json", {"profile", "list", "--json"}, Profile(Command::ProfileList, "", true)},
    {"profile save", {"profile", "save", "fan quiet"}, Profile(Command::ProfileSave, "fan quiet")},
    {"profile apply json", {"profile", "apply", "--json", "full"}, Profile(Command::ProfileApply, "full", true)},
    {"profile delete", {"profile", "delete", "R&D"}, Profile(Command::ProfileDelete, "R&D")},
    {"a name of 32 characters",
     {"profile", "save", "a name of thirty-two characters."},
     Profile(Command::ProfileSave, "a name of thirty-two characters.")},
    {"a name of one character", {"profile", "apply", "x"}, Profile(Command::ProfileApply, "x")},
    {"a name beginning with a dash", {"profile", "apply", "-5 dB"}, Profile(Command::ProfileApply, "-5 dB")},
    {"a name with a quote and a space inside",
     {"profile", "save", "fan \"quiet\" mode"},
     Profile(Command::ProfileSave, "fan \"quiet\" mode")},
};

using RequestTest = ::testing::TestWithParam<RequestRow>;

// Only the parser runs here; the record it fills is compared field by field, and no program is
// needed.
TEST_P(RequestTest, CommandLineAsksTheProgram) {
  const RequestRow& row = GetParam();
  Invocation invocation = pwmctl::ParseCommandLine(row.arguments);
  // An assertion that stops the test, because the request means nothing for another kind. The
  // parser's error is printed to show why a line was refused.
  ASSERT_EQ(invocation.kind, Invocation::Kind::Request) << invocation.error;
  const Request& request = invocation.request;
  // Size and version go together: 32 with 1, or 68 with 2. A command sent in the wrong record
  // would fail here even if its values were right.
  EXPECT_EQ(request.size, row.asked.size);
  EXPECT_EQ(request.version, row.asked.version);
  EXPECT_EQ(request.command, static_cast<uint32_t>(row.asked.command));
  EXPECT_EQ(request.fields, row.asked.fields);
  EXPECT_EQ(request.port, row.asked.port);
  EXPECT_EQ(request.frequency, row.asked.frequency);
  EXPECT_EQ(request.duty, row.asked.duty);
  EXPECT_EQ(request.enable, row.asked.enable);
  EXPECT_EQ(invocation.json, row.asked.json);
  // The name, then NULs to the end of its field.
  std::string profile(request.profile, sizeof request.profile);
  // The whole field is compared, not just the text up to the first NUL, so leftover bytes behind a
  // short name show up. For "x", one character is followed by NULs for the rest of the field.
  // Commands without a name expect nothing but NULs. A row's name must not be longer than the
  // field, or the subtraction would wrap.
  EXPECT_EQ(profile, row.asked.profile + std::string(sizeof request.profile - row.asked.profile.size(), '\0'));
}

// The last argument makes each test's name from its row. GoogleTest needs those names to differ
// within one instantiation, so a new row needs a name of its own.
INSTANTIATE_TEST_SUITE_P(CommandLines, RequestTest, ::testing::ValuesIn(kRequests), RowName<RequestRow>);

// The line is the message alone: the test adds "pwmctl: " before it and the line break after it.
struct ErrorRow {
  const char* name;
  std::vector<std::string> arguments;
  std::string line;  // on stderr
};
void PrintTo(const ErrorRow& row, std::ostream* out) { *out << row.name; }

// The ports have gaps, so the message lists them: 4 lies between valid ports and is refused like
// 16. These three texts serve both for a wrong value and for a missing one. They are written out
// here and not taken from the parser, so a change of its wording or ranges must be made here too.
const char kPorts[] = "the port is one of 0, 1, 2, 3, 5, 7, 14, 15";
// Both bounds belong to the range: 99999 is accepted and 100000 is not. A number too long for an
// int must end in this same message and not wrap round to some value inside the range.
const char kFrequencies[] = "the frequency is 0 to 99999 Hz";
// A duty is digits only: "+5", "50%" and "50.5" are refused although each begins with, or
// contains, a number in range. Leading zeros are accepted, as "007" among the requests shows.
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

// Here the shape of the line is wrong, not a value in it. Some rows fix which error wins: "profile
// save --json" complains about the option and not about the missing name, and "--duty 5" without a
// command is judged by the options of status. Commands are matched in lower case only. Names are
// quoted as typed, spaces and tabs included, so that the fault can be seen.
const ErrorRow kUsageErrors[] = {
    {"unknown command",
     {"start"},
     "unknown command \"start\"; the commands are status, set, show, exit and profile (see pwmctl --help)"},
    {"command in capitals",
     {"SET", "--duty", "5"},
     "unknown command \"SET\"; the commands are status, set, show, exit and profile (see pwmctl --help)"},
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
    {"profile alone", {"profile"}, "profile needs one of list, save, apply and delete (see pwmctl --help)"},
    {"an unknown profile command",
     {"profile", "rename", "fan"},
     "unknown profile command \"rename\"; the profile commands are list, save, apply and delete (see pwmctl --help)"},
    {"apply without a name", {"profile", "apply"}, "profile apply needs the profile's name"},
    {"save without a name, json",
     {"profile", "save", "--json"},
     "unknown option \"--json\" for profile save; see pwmctl --help"},
    {"two names", {"profile", "save", "fan", "quiet"}, "profile save takes one name; put a name with spaces in quotes"},
    {"a name for list", {"profile", "list", "fan"}, "profile list takes no name"},
    {"an option for delete",
     {"profile", "delete", "fan", "--force"},
     "unknown option \"--force\" for profile delete; see pwmctl --help"},
    {"an empty name", {"profile", "save", ""}, "profile name \"\": a profile name has 1 to 32 characters"},
    {"a name of 33 characters",
     {"profile", "save", "a name of thirty-three characters"},
     "profile name \"a name of thirty-three characters\": a profile name has 1 to 32 characters"},
    {"a backslash, as a path",
     {"profile", "apply", "..\\..\\Run"},
     "profile name \"..\\..\\Run\": a profile name has no backslash (\\)"},
    {"a space first",
     {"profile", "delete", " fan"},
     "profile name \" fan\": a profile name neither begins nor ends with a space"},
    {"a space last",
     {"profile", "apply", "fan "},
     "profile name \"fan \": a profile name neither begins nor ends with a space"},
    {"a tab",
     {"profile", "save", "fan\tquiet"},
     "profile name \"fan\tquiet\": a profile name has no tabs, line breaks or other control characters"},
};

using ErrorTest = ::testing::TestWithParam<ErrorRow>;

// Goes through Run, the whole path of the tool, and not just the parser, so the exit code and both
// output texts are covered along with the refusal.
TEST_P(ErrorTest, ErrorIsOneLineAndAsksNothing) {
  const ErrorRow& row = GetParam();
  Invocation invocation;
  Outcome outcome;
  outcome.result = Outcome::Result::Done;  // must stay as it is: nothing is asked
  Ending ending = pwmctl::Run(row.arguments, invocation, outcome);
  EXPECT_EQ(ending.exitCode, pwmctl::kExitUsage);
  EXPECT_EQ(ending.out, "");
  // Compared as a whole, so a second line or a missing line break fails.
  EXPECT_EQ(ending.err, "pwmctl: " + row.line + "\n");
  EXPECT_EQ(outcome.result, Outcome::Result::Done);
}

// The two tables share one test because both kinds of error end alike. The prefixes Values and
// Usage keep their test names apart.
INSTANTIATE_TEST_SUITE_P(Values, ErrorTest, ::testing::ValuesIn(kErrors), RowName<ErrorRow>);
INSTANTIATE_TEST_SUITE_P(Usage, ErrorTest, ::testing::ValuesIn(kUsageErrors), RowName<ErrorRow>);

// Help wins over everything else on the line; it lists the commands, the
// options and the exit codes.
TEST(HelpAndVersion, HelpAndVersionPrintAndAskNothing) {
  // Two of these lines would be errors without --help: 500 is no duty and "bogus" is no command.
  // They pass only if help is looked for before the command and the values are checked.
  for (std::vector<std::string> arguments : std::vector<std::vector<std::string>>{
           {"--help"}, {"-h"}, {"/?"}, {"set", "--duty", "500", "--help"}, {"bogus", "--help"}}) {
    Invocation invocation;
    Outcome outcome;
    Ending ending = pwmctl::Run(arguments, invocation, outcome);
    // The first argument names the failing line, so none of the lists may be empty.
    EXPECT_EQ(invocation.kind, Invocation::Kind::Help) << arguments.front();
    EXPECT_EQ(ending.exitCode, 0);
    EXPECT_EQ(ending.err, "");
    // Parts of the text are looked for, not the whole, so other wording can change freely. Spaces
    // and line breaks inside a part count: they pin the columns and the line ends.
    for (const char* part :
         {"Usage: pwmctl [status] [--json]", "pwmctl set [--port N] [--freq HZ] [--duty PCT]", "  show ", "  exit ",
          "  0  done", "  1  the program is not running", "  2  usage or value error",
          "  3  the program did not answer within 5 s; the change may still be made\n", "  4  refused by the program",
          "  --port N     the port: 0, 1, 2, 3, 5, 7, 14 or 15\n",
          "  --freq HZ    the frequency, 0 to 99999 Hz: a value the frequency list offers\n"
          "               (100, 200, 500, 1000, 2000, 5000, 10000, 20000) selects it,\n",
          "  --duty PCT   the duty cycle, 0 to 100 %\n", "       pwmctl profile list [--json]\n",
          "       pwmctl profile save NAME | apply NAME [--json] | delete NAME\n",
          "A profile NAME has 1 to 32 characters, no backslash, and no space first or last;\n",
          "are at most 20 profiles.\n", "     of that name, one whose stored values cannot be applied, or no room\n"}) {
      // An expectation, not an assertion, so one run names every part that is absent.
      EXPECT_NE(ending.out.find(part), std::string::npos) << part;
    }
  }
  Invocation invocation;
  Outcome outcome;
  // Asked alone: next to a command, --version is an unknown option, as the usage errors show.
  Ending ending = pwmctl::Run({"--version"}, invocation, outcome);
  EXPECT_EQ(ending.exitCode, 0);
  // The version joins the literals around it at compile time, so the macro must expand to a string
  // literal.
  EXPECT_EQ(ending.out, "pwmctl " R412_RELEASE_VERSION "\n");
  EXPECT_EQ(ending.err, "");
}

// One answer and what pwmctl makes of it. Many results carry no data, and their reply is left
// empty; the state, the profiles or the error code is filled in where the printed text draws on
// it.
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

// Sets the board's four values only. The rest stays as a new Reply has it, and the rows that list
// no profiles rely on the count being 0 there.
Reply State(int port, int frequency, int duty, int enable) {
  Reply reply;
  reply.port = port;
  reply.frequency = frequency;
  reply.duty = duty;
  reply.enable = enable;
  return reply;
}

const char kBusy[] =
    "pwmctl: R412 PWM Control refused: a message box, the About box or the profile dialog of the program is open. "
    "Close it, then try again.\n";

// The faulty value is an index: 0 is PortNumber, 1 Frequency, 2 Duty and 3 Enable. It matters for
// the states that blame one value: out of range, missing, or not a number. For example, a duty of
// 150 with index 2 gives "its Duty is 150".
control::ProfileEntry Entry(const char* name, int port, int frequency, int duty, int enable,
                            uint32_t state = control::kProfileUsable, uint32_t faultyValue = 0) {
  control::ProfileEntry entry;
  // Copies at most one character less than the field holds and leaves its last byte alone, so a
  // longer name would be cut.
  std::strncpy(entry.name, name, sizeof entry.name - 1);
  entry.port = port;
  entry.frequency = frequency;
  entry.duty = duty;
  entry.enable = enable;
  entry.state = state;
  entry.faultyValue = faultyValue;
  return entry;
}

// The board's state with the profiles the program listed, or the one it
// could not apply.
Reply WithProfiles(Reply reply, const std::vector<control::ProfileEntry>& profiles, bool more = false) {
  // Appends at the current count, so the reply passed in must start at 0 and the list must fit its
  // array. The order is kept, and the printed list follows it.
  for (const control::ProfileEntry& entry : profiles) reply.profiles[reply.count++] = entry;
  reply.more = more ? 1 : 0;
  return reply;
}

// The code is a Win32 error, printed as a number behind its explanation: ERROR_ACCESS_DENIED gives
// "(error 5)". Codes without a text of their own, such as 1018, are reported as refused by the
// registry.
Reply StoreError(DWORD error) {
  Reply reply;
  reply.error = error;
  return reply;
}

// "fan quiet" runs now; "broken" was spoiled by hand; "R&D" and a name with
// a quote, cut and with a control character, were made by hand too.
const Reply kThreeProfiles = WithProfiles(
    State(14, 25000, 30, 1), {Entry("broken", 14, 25000, 150, 1, control::kProfileValueOutOfRange, 2),
                              Entry("fan quiet", 14, 25000, 30, 1), Entry("full \"max\"", 14, 25000, 100, 1)});
const char kNotRunning[] =
    "pwmctl: R412 PWM Control is not running. Start R412_PWM_Utility.exe (it asks for administrator rights), then "
    "try again.\n";

// In a profile list the star, or "current" in JSON, marks the profile whose four values equal the
// board's: at 14, 25000, 30 and on that is "fan quiet", while the full one differs in duty. Names
// are padded to the longest, here 10 characters, plus two spaces. JSON escapes quotes, replaces a
// tab with a question mark and writes the byte FC as UTF-8. That name is split into two literals
// because the "f" after the escape would be read as another hexadecimal digit.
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
    {"profile list",
     {"profile", "list"},
     Outcome::Result::Done,
     kThreeProfiles,
     0,
     "  broken      cannot be applied: its Duty is 150; the duty is 0 to 100 %\n"
     "* fan quiet   Port 14, 25000 Hz, 30%, on\n"
     "  full \"max\"  Port 14, 25000 Hz, 100%, on\n",
     ""},
    {"profile list json",
     {"profile", "list", "--json"},
     Outcome::Result::Done,
     kThreeProfiles,
     0,
     "[{\"name\":\"broken\",\"usable\":false,\"reason\":\"its Duty is 150; the duty is 0 to 100 %\"},"
     "{\"name\":\"fan quiet\",\"usable\":true,\"port\":14,\"frequency\":25000,\"duty\":30,\"enabled\":true,"
     "\"current\":true},"
     "{\"name\":\"full \\\"max\\\"\",\"usable\":true,\"port\":14,\"frequency\":25000,\"duty\":100,\"enabled\":true,"
     "\"current\":false}]\n",
     ""},
    {"profile list, none", {"profile", "list"}, Outcome::Result::Done, State(14, 200, 50, 1), 0, "", ""},
    {"profile list json, none",
     {"profile", "list", "--json"},
     Outcome::Result::Done,
     State(14, 200, 50, 1),
     0,
     "[]\n",
     ""},
    {"profile list, names made by hand",
     {"profile", "list", "--json"},
     Outcome::Result::Done,
     WithProfiles(State(0, 0, 0, 0), {Entry("a\tb", 0, 0, 0, 0, control::kProfileNameBroken),
                                      Entry("L\xFC"
                                            "fter",
                                            0, 0, 0, 0, control::kProfileValueMissing, 3)}),
     0,
     "[{\"name\":\"a?b\",\"usable\":false,\"reason\":\"its name is not one a profile may have\"},"
     "{\"name\":\"L\xC3\xBC"
     "fter\",\"usable\":false,\"reason\":\"its value Enable is missing\"}]\n",
     ""},
    {"profile list, more than there may be",
     {"profile", "list"},
     Outcome::Result::Done,
     WithProfiles(State(0, 0, 0, 0), {Entry("a", 0, 100, 0, 0)}, true),
     0,
     "  a  Port 0, 100 Hz, 0%, off\n",
     "pwmctl: the registry holds more than 20 profiles; the first 20 by name are listed.\n"},
    {"profile apply prints the state",
     {"profile", "apply", "full"},
     Outcome::Result::Done,
     State(14, 25000, 100, 1),
     0,
     "Port 14, 25000 Hz, 100%, on\n",
     ""},
    {"profile apply json",
     {"profile", "apply", "full", "--json"},
     Outcome::Result::Done,
     State(14, 25000, 100, 1),
     0,
     "{\"port\":14,\"frequency\":25000,\"duty\":100,\"enabled\":true}\n",
     ""},
    {"profile save prints nothing",
     {"profile", "save", "full"},
     Outcome::Result::Done,
     State(14, 200, 50, 1),
     0,
     "",
     ""},
    {"profile delete prints nothing",
     {"profile", "delete", "full"},
     Outcome::Result::Done,
     State(14, 200, 50, 1),
     0,
     "",
     ""},
    {"no such profile",
     {"profile", "apply", "fan"},
     Outcome::Result::NoProfile,
     {},
     2,
     "",
     "pwmctl: there is no profile \"fan\"; pwmctl profile list shows them.\n"},
    {"no such profile to delete",
     {"profile", "delete", "fan"},
     Outcome::Result::NoProfile,
     {},
     2,
     "",
     "pwmctl: there is no profile \"fan\"; pwmctl profile list shows them.\n"},
    {"a port out of range",
     {"profile", "apply", "x"},
     Outcome::Result::ProfileUnusable,
     WithProfiles({}, {Entry("x", 4, 200, 50, 1, control::kProfileValueOutOfRange, 0)}),
     2,
     "",
     "pwmctl: profile \"x\" cannot be applied: its PortNumber is 4; the port is one of 0, 1, 2, 3, 5, 7, 14, 15.\n"},
    {"a frequency out of range",
     {"profile", "apply", "x"},
     Outcome::Result::ProfileUnusable,
     WithProfiles({}, {Entry("x", 14, 100000, 50, 1, control::kProfileValueOutOfRange, 1)}),
     2,
     "",
     "pwmctl: profile \"x\" cannot be applied: its Frequency is 100000; the frequency is 0 to 99999 Hz.\n"},
    {"enable out of range",
     {"profile", "apply", "x"},
     Outcome::Result::ProfileUnusable,
     WithProfiles({}, {Entry("x", 14, 200, 50, 2, control::kProfileValueOutOfRange, 3)}),
     2,
     "",
     "pwmctl: profile \"x\" cannot be applied: its Enable is 2; it is 0 (off) or 1 (on).\n"},
    {"a value that is text",
     {"profile", "apply", "x"},
     Outcome::Result::ProfileUnusable,
     WithProfiles({}, {Entry("x", 14, 200, 50, 1, control::kProfileValueNotANumber, 1)}),
     2,
     "",
     "pwmctl: profile \"x\" cannot be applied: its value Frequency is no REG_DWORD number.\n"},
    {"a key that cannot be read",
     {"profile", "apply", "x"},
     Outcome::Result::ProfileUnusable,
     WithProfiles({}, {Entry("x", 0, 0, 0, 0, control::kProfileUnreadable)}),
     2,
     "",
     "pwmctl: profile \"x\" cannot be applied: its key cannot be read.\n"},
    {"no room",
     {"profile", "save", "x"},
     Outcome::Result::NoRoom,
     {},
     2,
     "",
     "pwmctl: there are already 20 profiles, the most there can be: delete one, or save over one.\n"},
    {"a save the registry refused",
     {"profile", "save", "x"},
     Outcome::Result::StoreRefused,
     StoreError(ERROR_ACCESS_DENIED),
     4,
     "",
     "pwmctl: R412 PWM Control could not save the profile \"x\": access was denied (error 5).\n"},
    {"a save without the settings key",
     {"profile", "save", "x"},
     Outcome::Result::StoreRefused,
     StoreError(ERROR_FILE_NOT_FOUND),
     4,
     "",
     "pwmctl: R412 PWM Control could not save the profile \"x\": the settings key is missing (error 2).\n"},
    {"a delete the registry refused",
     {"profile", "delete", "x"},
     Outcome::Result::StoreRefused,
     StoreError(ERROR_KEY_DELETED),
     4,
     "",
     "pwmctl: R412 PWM Control could not delete the profile \"x\": the registry refused it (error 1018).\n"},
    {"a program without profiles",
     {"profile", "list"},
     Outcome::Result::OlderProgram,
     {},
     4,
     "",
     "pwmctl: R412 PWM Control runs an older version, which has no profiles. Install version " R412_RELEASE_VERSION
     ", pwmctl's, to use them.\n"},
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

// The outcome is made up from the row and given straight to EndingOf, so every answer can be tried
// without a program running, also ones that are hard to bring about, such as a timeout.
TEST_P(EndingTest, EachAnswerEndsTheRunItsOwnWay) {
  const EndingRow& row = GetParam();
  // The arguments are parsed for real because the text depends on them as well as on the answer.
  // The same state 14, 200, 50, on prints a line for status, nothing for show and "[]" for a JSON
  // list without profiles; a refused store says "save" or "delete" after the command, with the
  // profile's name.
  Invocation invocation = pwmctl::ParseCommandLine(row.arguments);
  ASSERT_EQ(invocation.kind, Invocation::Kind::Request);
  Outcome outcome;
  outcome.result = row.result;
  outcome.reply = row.reply;
  Ending ending = pwmctl::EndingOf(invocation, outcome);
  // The codes group the answers for scripts: 0 is done, 1 not running, 2 a profile that is absent
  // or unusable or has no room, 3 no answer or no end in time, and 4 a refusal of any kind.
  EXPECT_EQ(ending.exitCode, row.exitCode);
  // Results and messages are checked apart, since a script may read only the first. Errors leave
  // this empty. The list cut at 20 profiles is the one row that fills both: it prints the
  // profiles, adds a note to the other stream and still exits with 0.
  EXPECT_EQ(ending.out, row.out);
  EXPECT_EQ(ending.err, row.err);
}

INSTANTIATE_TEST_SUITE_P(Answers, EndingTest, ::testing::ValuesIn(kEndings), RowName<EndingRow>);

}  // namespace
