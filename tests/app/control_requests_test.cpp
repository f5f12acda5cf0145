// pwmctl's requests to the running program: the real pwmctl code, run as a
// process without administrator rights, against the real program, which has
// them. What each command prints and exits with, the one device call and the
// one save of a set, the panel afterwards, and what the program refuses.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <sddl.h>

#include "control_channel.h"
#include "control_protocol.h"
#include "program_names.h"
#include "program.h"
#include "pwm_dlg.h"
#include "winsim/environment.h"
#include "winsim/threads.h"
#include "winsim/user.h"

namespace program_test {
namespace {

using testing_support::RowName;
using winsim::Entry;
using winsim::Kind;
namespace user = winsim::user;

const StoredSettings kStored = {6, 7, 200, 37};
const char kBusy[] =
    "pwmctl: R412 PWM Control refused: a message box, the About box or the profile dialog of the program is open. "
    "Close it, then try again.\n";

// The tick marks of the tray menu's five duty items, as the journal's
// CheckMenuItem calls left them: "-" for an item never marked.
std::string TrayMarks() {
  std::map<std::string, std::string> marks;
  for (const Entry& entry : winsim::GetJournal().Only({Kind::Menu})) {
    if (entry.call == "CheckMenuItem" && entry.arguments.size() == 2) marks[entry.arguments[0]] = entry.arguments[1];
  }
  std::string text;
  for (int i = 0; i < 5; ++i) {
    auto found = marks.find(std::to_string(ID_TRAY_DUTYCYCLE0 + i));
    text += (found == marks.end() ? "-" : found->second == "MF_CHECKED" ? "x" : "o");
  }
  return text;
}

// What the journal holds of top-level windows shown or hidden, the tray icon
// added or removed, the tray menu's marks and message boxes. pwmctl's own
// reply window, made and gone with every run, is not among them, nor the
// icon's change that follows every device call.
std::vector<Entry> ShownHiddenOrMarked() {
  std::vector<Entry> entries;
  for (const Entry& entry : winsim::GetJournal().Only({Kind::Window, Kind::Shell, Kind::Menu, Kind::MessageBox})) {
    if (entry.kind == Kind::Window && entry.arguments == std::vector<std::string>{""}) continue;
    if (entry.kind == Kind::Shell && !entry.arguments.empty() && entry.arguments[0] == "NIM_MODIFY") continue;
    entries.push_back(entry);
  }
  return entries;
}

class ControlRequestTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    StoreSettings(kStored);
  }
};

template <typename Row>
class ControlRequestTableTest : public ControlRequestTest, public ::testing::WithParamInterface<Row> {};

// --- status ---------------------------------------------------------------

struct StatusRow {
  const char* name;
  StoredSettings stored;
  std::vector<Step> before;
  std::vector<std::string> arguments;
  const char* out;
};
void PrintTo(const StatusRow& row, std::ostream* out) { *out << row.name; }

const StatusRow kStatuses[] = {
    {"text", {6, 7, 200, 37}, {}, {}, "Port 14, 200 Hz, 37%, on\n"},
    {"status json",
     {4, 1, 20000, 50},
     {},
     {"status", "--json"},
     "{\"port\":5,\"frequency\":20000,\"duty\":50,\"enabled\":true}\n"},
    {"custom frequency", {0, 0, 98765, 0}, {}, {"status"}, "Port 0, 98765 Hz, 0%, on\n"},
    {"off, shown",
     {7, 8, 100, 100},
     {ShowPanel, [] { user::Click(Item(IDC_PWM_ENABLE)); }},
     {"--json"},
     "{\"port\":15,\"frequency\":100,\"duty\":100,\"enabled\":false}\n"},
};

using StatusTest = ControlRequestTableTest<StatusRow>;

// The state comes from the program (enable is stored nowhere); reading it
// calls nothing, stores nothing and changes nothing on screen.
TEST_P(StatusTest, StatusPrintsTheLastDeviceCall) {
  const StatusRow& row = GetParam();
  StoreSettings(row.stored);
  std::vector<Step> steps = row.before;
  steps.push_back(ClearJournal);
  steps.push_back([&] {
    PanelSnapshot panel = ReadPanel();
    PwmctlRun run = Pwmctl(row.arguments);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, row.out);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadPanel(), panel);
    EXPECT_SEQUENCE(std::vector<Entry>{}, ShownHiddenOrMarked());
  });
  RunWithSteps(RunProgram, steps);
  EXPECT_SEQUENCE(std::vector<Entry>{}, DeviceAndSettings());
}

INSTANTIATE_TEST_SUITE_P(States, StatusTest, ::testing::ValuesIn(kStatuses), RowName<StatusRow>);

// --- set ------------------------------------------------------------------

struct SetRow {
  const char* name;
  std::vector<std::string> arguments;
  std::vector<Entry> expected;  // one call, one save
  PanelSnapshot panel;
  const char* marks;             // the tray menu's duty items afterwards
  std::vector<Entry> markCalls;  // the calls that mark them (none for a duty that is no preset)
  const char* out;
};
void PrintTo(const SetRow& row, std::ostream* out) { *out << row.name; }

// From the stored Port 14, 200 Hz, 37 %, on: start-up marked no preset.
//                                                                                  port freq box     box on slider
//                                                                                  label preset PWM followers
const SetRow kSets[] = {
    {"port",
     {"set", "--port", "3"},
     {Call(3, 1, 200, 37), Save(3, 7, 200, 37)},
     {3, 7, "200", false, 37, "37%", kNoPreset, true, 9},
     "-----",
     {},
     "Port 3, 200 Hz, 37%, on\n"},
    {"preset frequency",
     {"set", "--freq", "1000"},
     {Call(14, 1, 1000, 37), Save(6, 5, 1000, 37)},
     {6, 5, "1000", false, 37, "37%", kNoPreset, true, 9},
     "-----",
     {},
     "Port 14, 1000 Hz, 37%, on\n"},
    {"other frequency",
     {"set", "--freq=1234"},
     {Call(14, 1, 1234, 37), Save(6, 0, 1234, 37)},
     {6, 0, "1234", true, 37, "37%", kNoPreset, true, 9},
     "-----",
     {},
     "Port 14, 1234 Hz, 37%, on\n"},
    {"frequency 0",
     {"set", "--freq", "0"},
     {Call(14, 1, 0, 37), Save(6, 0, 0, 37)},
     {6, 0, "0", true, 37, "37%", kNoPreset, true, 9},
     "-----",
     {},
     "Port 14, 0 Hz, 37%, on\n"},
    {"highest frequency",
     {"set", "--freq", "99999"},
     {Call(14, 1, 99999, 37), Save(6, 0, 99999, 37)},
     {6, 0, "99999", true, 37, "37%", kNoPreset, true, 9},
     "-----",
     {},
     "Port 14, 99999 Hz, 37%, on\n"},
    {"preset duty",
     {"set", "--duty", "75"},
     {Call(14, 1, 200, 75), Save(6, 7, 200, 75)},
     {6, 7, "200", false, 75, "75%", 3, true, 9},
     "oooxo",
     MenuMarks(3),
     "Port 14, 200 Hz, 75%, on\n"},
    {"other duty",
     {"set", "--duty", "42"},
     {Call(14, 1, 200, 42), Save(6, 7, 200, 42)},
     {6, 7, "200", false, 42, "42%", kNoPreset, true, 9},
     "-----",
     {},
     "Port 14, 200 Hz, 42%, on\n"},
    {"duty 0",
     {"set", "--duty", "0"},
     {Call(14, 1, 200, 0), Save(6, 7, 200, 0)},
     {6, 7, "200", false, 0, "0%", 0, true, 9},
     "xoooo",
     MenuMarks(0),
     "Port 14, 200 Hz, 0%, on\n"},
    {"off",
     {"set", "--off"},
     {Call(14, 0, 200, 37), Save(6, 7, 200, 37)},
     {6, 7, "200", false, 37, "37%", kNoPreset, false, 0},
     "-----",
     {},
     "Port 14, 200 Hz, 37%, off\n"},
    {"on while on",
     {"set", "--on", "--json"},
     {Call(14, 1, 200, 37), Save(6, 7, 200, 37)},
     {6, 7, "200", false, 37, "37%", kNoPreset, true, 9},
     "-----",
     {},
     "{\"port\":14,\"frequency\":200,\"duty\":37,\"enabled\":true}\n"},
    // A new port must not first get the old duty: one call carries it all.
    {"all at once",
     {"set", "--port", "15", "--freq", "5000", "--duty", "100", "--off"},
     {Call(15, 0, 5000, 100), Save(7, 3, 5000, 100)},
     {7, 3, "5000", false, 100, "100%", 4, false, 0},
     "oooox",
     MenuMarks(4),
     "Port 15, 5000 Hz, 100%, off\n"},
    {"all at once, other values",
     {"set", "--duty=9", "--on", "--freq=7", "--port=0"},
     {Call(0, 1, 7, 9), Save(0, 0, 7, 9)},
     {0, 0, "7", true, 9, "9%", kNoPreset, true, 9},
     "-----",
     {},
     "Port 0, 7 Hz, 9%, on\n"},
};

struct Where {
  const char* name;
  bool shown;
};
const Where kWhere[] = {{"hidden", false}, {"shown", true}};

class SetTest : public ControlRequestTest, public ::testing::WithParamInterface<std::tuple<SetRow, Where>> {};

// One change of the board: one device call, then one save, with the final
// values; the panel shows them, and stays where it was.
TEST_P(SetTest, SetIsOneCallAndOneSave) {
  const SetRow& row = std::get<0>(GetParam());
  const Where& where = std::get<1>(GetParam());
  std::vector<Step> steps;
  if (where.shown) steps.push_back(ShowPanel);
  steps.push_back(ClearJournal);
  steps.push_back([&] {
    PwmctlRun run = Pwmctl(row.arguments);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, row.out);
    EXPECT_EQ(run.err, "");
    // Nothing was shown, hidden, added to or taken from the tray.
    EXPECT_SEQUENCE(row.markCalls, ShownHiddenOrMarked());
  });
  steps.push_back([&] {
    EXPECT_EQ(ReadPanel(), row.panel);
    EXPECT_EQ(IsWindowVisible(Panel()) != FALSE, where.shown);
    EXPECT_EQ(TrayMarks(), row.marks);
    EXPECT_EQ(winsim::TrayIcons().size(), where.shown ? 0u : 1u);
  });
  RunWithSteps(RunProgram, steps);
  EXPECT_SEQUENCE(row.expected, DeviceAndSettings());
}

std::string SetName(const ::testing::TestParamInfo<std::tuple<SetRow, Where>>& info) {
  std::string name = std::string(std::get<0>(info.param).name) + " " + std::get<1>(info.param).name;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Values, SetTest, ::testing::Combine(::testing::ValuesIn(kSets), ::testing::ValuesIn(kWhere)),
                         SetName);

// --- a set leaves the panel as the user's own hand would -------------------

struct ByHandRow {
  const char* name;
  std::vector<std::string> arguments;
  std::vector<Step> byHand;  // on the shown panel
};
void PrintTo(const ByHandRow& row, std::ostream* out) { *out << row.name; }

void PickPort(int entry) { user::PickListItem(Item(IDC_PORT_LIST), entry); }
void PickFrequency(int entry) { user::PickListItem(Item(IDC_FREQ_LIST), entry); }
void TypeFrequency(const std::string& digits) {
  SendMessageA(Item(IDC_CUSTOM_FREQ), EM_SETSEL, 0, -1);
  user::Type(Item(IDC_CUSTOM_FREQ), digits);
}
void DragTo(int duty) { user::DragSlider(Item(IDC_DUTY_SLIDER), {duty}); }
void ClickPwmEnable() { user::Click(Item(IDC_PWM_ENABLE)); }

const ByHandRow kByHand[] = {
    {"port", {"set", "--port", "2"}, {[] { PickPort(2); }}},
    {"preset frequency", {"set", "--freq", "100"}, {[] { PickFrequency(8); }}},
    {"other frequency", {"set", "--freq", "4321"}, {[] { PickFrequency(0); }, [] { TypeFrequency("4321"); }}},
    {"preset duty", {"set", "--duty", "25"}, {[] { user::Click(Item(IDC_DUTY_25)); }}},
    {"other duty", {"set", "--duty", "63"}, {[] { DragTo(63); }}},
    {"preset duty by the slider", {"set", "--duty", "50"}, {[] { DragTo(50); }}},
    {"off", {"set", "--off"}, {ClickPwmEnable}},
    {"all at once",
     {"set", "--port", "5", "--freq", "321", "--duty", "100", "--off"},
     {[] { PickPort(4); }, [] { PickFrequency(0); }, [] { TypeFrequency("321"); },
      [] { user::Click(Item(IDC_DUTY_100)); }, ClickPwmEnable}},
};

using ByHandTest = ControlRequestTableTest<ByHandRow>;

// The same values set by hand in one run and by pwmctl in another, from the
// same stored settings: the panel and the tray menu's marks come out alike.
TEST_P(ByHandTest, SetLeavesThePanelAsTheUserWould) {
  const ByHandRow& row = GetParam();
  PanelSnapshot byHand{}, byPwmctl{};
  std::string marksByHand, marksByPwmctl;

  std::vector<Step> steps = {ShowPanel, ClearJournal};
  steps.insert(steps.end(), row.byHand.begin(), row.byHand.end());
  steps.push_back([&] {
    byHand = ReadPanel();
    marksByHand = TrayMarks();
    user::PressEscape(Panel());
  });
  RunWithSteps(RunProgram, steps, Ending::ByItself);

  StoreSettings(kStored);
  RunWithSteps(RunProgram, {ShowPanel, ClearJournal, [&] { EXPECT_EQ(Pwmctl(row.arguments).exitCode, 0); },
                            [&] {
                              byPwmctl = ReadPanel();
                              marksByPwmctl = TrayMarks();
                            }});
  EXPECT_EQ(byPwmctl, byHand);
  EXPECT_EQ(marksByPwmctl, marksByHand);
}

INSTANTIATE_TEST_SUITE_P(Values, ByHandTest, ::testing::ValuesIn(kByHand), RowName<ByHandRow>);

// A set that disables the control with the focus hands the focus to "PWM
// Enable", which it never disables: the panel is not left without one, and
// keys keep working.
struct FocusRow {
  const char* name;
  StoredSettings stored;
  int focused;
  std::vector<std::string> arguments;
};
void PrintTo(const FocusRow& row, std::ostream* out) { *out << row.name; }

const FocusRow kFocusRows[] = {
    {"off, the slider focused", kStored, IDC_DUTY_SLIDER, {"set", "--off"}},
    {"a preset frequency, the box focused", {6, 0, 1234, 37}, IDC_CUSTOM_FREQ, {"set", "--freq", "500"}},
};

using FocusTest = ControlRequestTableTest<FocusRow>;

TEST_P(FocusTest, DisabledControlHandsTheFocusToPwmEnable) {
  const FocusRow& row = GetParam();
  StoreSettings(row.stored);
  RunWithSteps(RunProgram, {ShowPanel, [&] { SetFocus(Item(row.focused)); }, ClearJournal,
                            [&] {
                              ASSERT_EQ(GetFocus(), Item(row.focused));
                              EXPECT_EQ(Pwmctl(row.arguments).exitCode, 0);
                              EXPECT_FALSE(Enabled(row.focused));
                              EXPECT_EQ(GetFocus(), Item(IDC_PWM_ENABLE));
                              user::PressKeys({VK_SPACE});
                            },
                            [&] { EXPECT_EQ(Checked(IDC_PWM_ENABLE), row.focused == IDC_DUTY_SLIDER); }});
}

INSTANTIATE_TEST_SUITE_P(Controls, FocusTest, ::testing::ValuesIn(kFocusRows), RowName<FocusRow>);

// --- show and exit --------------------------------------------------------

TEST_F(ControlRequestTest, ShowBringsThePanelOutOfTheTrayAndToTheFront) {
  RunWithSteps(RunProgram, {ClearJournal,
                            [] {
                              PwmctlRun run = Pwmctl({"show"});
                              EXPECT_EQ(run.exitCode, 0);
                              EXPECT_EQ(run.out, "");
                              EXPECT_EQ(run.err, "");
                            },
                            [] {
                              EXPECT_TRUE(IsWindowVisible(Panel()));
                              EXPECT_EQ(GetForegroundWindow(), Panel());
                              EXPECT_TRUE(winsim::TrayIcons().empty());
                              // Shown already: nothing changes.
                              EXPECT_EQ(Pwmctl({"show"}).exitCode, 0);
                            },
                            [] { EXPECT_TRUE(IsWindowVisible(Panel())); }});
  EXPECT_SEQUENCE(std::vector<Entry>{}, DeviceAndSettings());
}

// Exit ends the program as Escape on the shown panel does, hidden or shown,
// and with a popup menu open: no device call, no save, the icon gone.
struct ExitRow {
  const char* name;
  std::vector<Step> before;
  void (*openMenu)();  // pwmctl runs while this menu is open; none: without a menu
  std::vector<Entry> menuClosed;
};
void PrintTo(const ExitRow& row, std::ostream* out) { *out << row.name; }

void RunExit() {
  PwmctlRun run = Pwmctl({"exit"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
}

void OpenTrayMenu() { user::RightClickTrayIcon(); }
void OpenSystemMenu() { user::OpenSystemMenu(Panel()); }

const Entry kClosedWithoutAChoice{Kind::Menu, "popup menu closed", {}, "0"};

const ExitRow kExits[] = {
    {"hidden", {}, nullptr, {}},
    {"shown", {ShowPanel}, nullptr, {}},
    {"tray menu open", {}, OpenTrayMenu, {kClosedWithoutAChoice}},
    {"system menu open", {ShowPanel}, OpenSystemMenu, {kClosedWithoutAChoice}},
};

using ExitTest = ControlRequestTableTest<ExitRow>;

// With a menu open pwmctl runs on while the menu closes and its handler ends;
// the program takes the exit after that.
TEST_P(ExitTest, ExitEndsTheProgramWithoutCallOrSave) {
  const ExitRow& row = GetParam();
  std::vector<Step> steps = row.before;
  steps.push_back(ClearJournal);
  std::unique_ptr<PwmctlProcess> pwmctl;
  if (row.openMenu) {
    steps.push_back([&] {
      user::LookAtNextPopupMenu(
          [&](HMENU) { pwmctl = std::make_unique<PwmctlProcess>(std::vector<std::string>{"exit"}); });
      row.openMenu();
    });
  } else {
    steps.push_back(RunExit);
  }
  RunWithSteps(RunProgram, steps, Ending::ByItself);
  if (pwmctl) {
    PwmctlRun run = pwmctl->Wait();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
  }
  EXPECT_SEQUENCE(std::vector<Entry>{}, DeviceAndSettings());
  EXPECT_EQ(Panel(), nullptr);
  EXPECT_TRUE(winsim::TrayIcons().empty());
  EXPECT_SEQUENCE(row.menuClosed, PopupMenusClosed());
}

INSTANTIATE_TEST_SUITE_P(Places, ExitTest, ::testing::ValuesIn(kExits), RowName<ExitRow>);

// --- refused --------------------------------------------------------------

// While the About box is open the panel takes no change and does not end;
// reading the state and showing (the box comes to the front) still work.
TEST_F(ControlRequestTest, AboutBoxOpenRefusesSetAndExit) {
  RunWithSteps(RunProgram, {ShowPanel, [] { PostMessageA(Panel(), WM_SYSCOMMAND, IDM_ABOUTBOX, 0); }, ClearJournal,
                            [] {
                              HWND about = FindWindowA(nullptr, "About R412 PWM Control");
                              ASSERT_NE(about, nullptr);
                              for (std::vector<std::string> arguments :
                                   std::vector<std::vector<std::string>>{{"set", "--duty", "80"}, {"exit"}}) {
                                PwmctlRun run = Pwmctl(arguments);
                                EXPECT_EQ(run.exitCode, 4) << arguments[0];
                                EXPECT_EQ(run.out, "");
                                EXPECT_EQ(run.err, kBusy);
                              }
                              EXPECT_EQ(Pwmctl({}).out, "Port 14, 200 Hz, 37%, on\n");
                              EXPECT_EQ(Pwmctl({"show"}).exitCode, 0);
                              EXPECT_EQ(GetForegroundWindow(), about);
                              user::PressEscape(about);
                            },
                            [] {
                              EXPECT_TRUE(IsWindowVisible(Panel()));
                              EXPECT_EQ(SliderPosition(), 37);
                              EXPECT_EQ(Pwmctl({"set", "--duty", "80"}).exitCode, 0);
                            }});
  EXPECT_SEQUENCE((std::vector<Entry>{Call(14, 1, 200, 80), Save(6, 7, 200, 80)}), DeviceAndSettings());
}

// The length message comes up inside a handler, which goes on with what it
// read once the box closes: a change taken meanwhile would be undone.
TEST_F(ControlRequestTest, LengthMessageOpenRefusesSet) {
  StoreSettings({6, 0, 1234, 37});
  PwmctlRun run{};
  RunWithSteps(RunProgram, {ShowPanel, ClearJournal, [&] {
                              user::LookAtNextMessageBox([&] { run = Pwmctl({"set", "--freq", "500"}); });
                              // Only another program can put six digits into the box.
                              SendMessageA(Item(IDC_CUSTOM_FREQ), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("123456"));
                            }});
  EXPECT_EQ(run.exitCode, 4);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, kBusy);
  EXPECT_EQ(winsim::GetJournal().Only({Kind::MessageBox}).size(), 1u);
  // Only the box's own handler saved and sent, once each, and not 500 Hz.
  std::vector<Entry> entries = DeviceAndSettings();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].call, "ZETPWM");
  EXPECT_NE(entries[1].arguments.at(2), "500");
}

TEST_F(ControlRequestTest, NoProgramRunningIsExitCode1) {
  PwmctlRun run = Pwmctl({"set", "--duty", "5"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "pwmctl: R412 PWM Control is not running. Start R412_PWM_Utility.exe (it asks for administrator "
            "rights), then try again.\n");
}

// --- the pipe's other ends ---------------------------------------------------

// Another program that made the program's pipe name first, served by this
// test as a process of its own: it takes each client, reads its request and
// answers with `reply` (nothing when empty), then waits for the client to go,
// until the test tells it to stop (or ends then, when the row says so).
// A copy of the program of older days has no pipe, only its panel.
struct StandInRow {
  const char* name;
  winsim::ProcessIdentity identity;  // who made the pipe
  std::vector<unsigned char> reply;
  bool olderPanel;  // no pipe, the panel of a version that serves none
  int exitCode;
  const char* err;
  DWORD spentAtLeast;  // simulated milliseconds pwmctl waited
  std::vector<std::string> arguments = {"status"};
  bool endsAfterTheReply = false;  // its process ends once the client has gone
};
void PrintTo(const StandInRow& row, std::ostream* out) { *out << row.name; }

// A reply in the first version's 28 bytes, naming `version` as the
// program's.
std::vector<unsigned char> ReplyBytes(control::Answer answer, uint32_t version = 1) {
  control::Reply reply;
  reply.answer = answer;
  reply.version = version;
  reply.size = 28;
  std::vector<unsigned char> bytes(28);
  std::memcpy(bytes.data(), &reply, bytes.size());
  return bytes;
}

winsim::ProcessIdentity Desktop() { return {}; }
winsim::ProcessIdentity AnotherUser() {
  return {"S-1-5-21-2177319407-3581561834-2146710553-1002", 1, SECURITY_MANDATORY_MEDIUM_RID, false};
}
winsim::ProcessIdentity AnotherSession() { return {winsim::kDesktopUser, 2, SECURITY_MANDATORY_MEDIUM_RID, false}; }

const char kNoAnswer[] = "pwmctl: R412 PWM Control did not answer within 5 s; the change may still be made.\n";
const char kNotTheProgram[] =
    "pwmctl: the pipe of R412 PWM Control in this session is held by a program of another user or session; nothing "
    "was sent.\n";
const char kOtherVersion[] =
    "pwmctl: R412 PWM Control runs, but it is another version than pwmctl " R412_RELEASE_VERSION
    " and does not take its requests. Use the pwmctl.exe that came with the program.\n";
const char kUnreachable[] =
    "pwmctl: R412 PWM Control runs, but takes no requests from you: it runs as another account (started with that "
    "account's password), or it is an older version than pwmctl " R412_RELEASE_VERSION ".\n";
const char kNotEnded[] = "pwmctl: R412 PWM Control did not end within 5 s.\n";
const char kRefused[] =
    "pwmctl: R412 PWM Control refused the request. Is it version " R412_RELEASE_VERSION ", as pwmctl is?\n";

const StandInRow kStandIns[] = {
    {"never answers", Desktop(), {}, false, 3, kNoAnswer, 5000},
    {"still starting, for ever", Desktop(), ReplyBytes(control::kStarting), false, 3, kNoAnswer, 5000},
    {"answers what is no reply", Desktop(), {1, 2, 3, 4, 5}, false, 4, kRefused, 0},
    {"another user's pipe", AnotherUser(), ReplyBytes(control::kDone), false, 4, kNotTheProgram, 0},
    {"another session's pipe", AnotherSession(), ReplyBytes(control::kDone), false, 4, kNotTheProgram, 0},
    {"a newer version", Desktop(), ReplyBytes(control::kVersionUnknown, 3), false, 4, kOtherVersion, 0},
    {"a program of the first version, asked for profiles",
     Desktop(),
     ReplyBytes(control::kVersionUnknown, 1),
     false,
     4,
     "pwmctl: R412 PWM Control runs an older version, which has no profiles. Install version " R412_RELEASE_VERSION
     ", pwmctl's, to use them.\n",
     0,
     {"profile", "list"}},
    {"a reply of the first version to a profile command",
     Desktop(),
     ReplyBytes(control::kDone, 1),
     false,
     4,
     kRefused,
     0,
     {"profile", "apply", "full"}},
    {"an older version, with no pipe", Desktop(), {}, true, 4, kUnreachable, 0},
    // pwmctl waits for the end of the process that took its exit.
    {"takes the exit and ends", Desktop(), ReplyBytes(control::kDone), false, 0, "", 0, {"exit"}, true},
    {"takes the exit and does not end", Desktop(), ReplyBytes(control::kDone), false, 3, kNotEnded, 5000, {"exit"}},
};

// The stand-in's pipe is owned by its user, for the user of this session:
// as a program of that user would make it.
DWORD StandInMain(const StandInRow& row, const bool& stop) {
  std::string sddl =
      "O:" + row.identity.user + "D:P(A;;GRGW;;;" + row.identity.user + ")(A;;GRGW;;;" + winsim::kDesktopUser + ")";
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr)) {
    return 1;
  }
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
  HANDLE pipe = CreateNamedPipeA(ProgramPipeName().c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                 PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE, 1, 256, 256, 0, &attributes);
  LocalFree(descriptor);
  if (pipe == INVALID_HANDLE_VALUE) return 2;
  // Each time pwmctl asks again it is answered the same.
  for (;;) {
    if (!ConnectNamedPipe(pipe, nullptr) && GetLastError() != ERROR_PIPE_CONNECTED) break;
    if (stop) break;
    char request[128];
    DWORD bytes = 0;
    if (!ReadFile(pipe, request, sizeof request, &bytes, nullptr)) break;
    if (!row.reply.empty()) WriteFile(pipe, row.reply.data(), static_cast<DWORD>(row.reply.size()), &bytes, nullptr);
    // Until the client goes.
    while (ReadFile(pipe, request, sizeof request, &bytes, nullptr)) {
    }
    if (row.endsAfterTheReply) break;
    DisconnectNamedPipe(pipe);
  }
  CloseHandle(pipe);
  return 0;
}

// An older version's panel: a dialog with the panel's title and class.
HWND OlderPanel(DWORD process) {
  HWND panel = nullptr;
  winsim::AsProcess(process, [&] {
    const DWORD style = WS_POPUP | WS_CAPTION;
    std::vector<WORD> words = {LOWORD(style), HIWORD(style), 0, 0, 0, 0, 0, 100, 50, 0, 0};
    for (const char* c = R412_PANEL_TITLE; *c; ++c) words.push_back(static_cast<WORD>(*c));
    words.push_back(0);
    panel = CreateDialogIndirectParamA(
        nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(words.data()), nullptr,
        [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
  });
  return panel;
}

using StandInTest = ControlRequestTableTest<StandInRow>;

// pwmctl asks only the program of its own user and session, tells another
// version apart from a missing program, gives up after five seconds, and
// after an exit waits for the end of the process that took it.
TEST_P(StandInTest, PipeThatIsNotTheProgramsEndsTheRun) {
  const StandInRow& row = GetParam();
  DWORD process = winsim::NewProcess();
  winsim::SetIdentity(process, row.identity);
  HWND panel = nullptr;
  HANDLE standIn = nullptr;
  bool stop = false;
  if (row.olderPanel) {
    panel = OlderPanel(process);
    ASSERT_NE(panel, nullptr);
  } else {
    standIn = winsim::StartProcess(process, [&row, &stop] { return StandInMain(row, stop); });
  }
  const DWORD start = GetTickCount();
  PwmctlRun run = PwmctlToTheEnd(row.arguments);
  EXPECT_EQ(run.exitCode, row.exitCode);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, row.err);
  EXPECT_GE(GetTickCount() - start, row.spentAtLeast);
  EXPECT_LE(GetTickCount() - start, 5000u);
  if (standIn) {
    // A last client that goes at once wakes the stand-in to stop.
    stop = true;
    if (WaitNamedPipeA(ProgramPipeName().c_str(), NMPWAIT_WAIT_FOREVER)) {
      CloseHandle(CreateFileA(ProgramPipeName().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    }
    WaitForSingleObject(standIn, INFINITE);
    DWORD code = 99;
    GetExitCodeThread(standIn, &code);
    EXPECT_EQ(code, 0u);
    CloseHandle(standIn);
  }
  if (panel) winsim::AsProcess(process, [&] { DestroyWindow(panel); });
}

INSTANTIATE_TEST_SUITE_P(StandIns, StandInTest, ::testing::ValuesIn(kStandIns), RowName<StandInRow>);

// --- malformed requests ---------------------------------------------------

control::Request Valid(control::Command command) {
  control::Request request;
  request.command = static_cast<uint32_t>(command);
  return request;
}

control::Request ValidSet(uint32_t fields, int port, int frequency, int duty, int enable) {
  control::Request request = Valid(control::Command::Set);
  request.fields = fields;
  request.port = port;
  request.frequency = frequency;
  request.duty = duty;
  request.enable = enable;
  return request;
}

template <typename Change>
std::vector<unsigned char> Bytes(control::Request request, Change change) {
  change(request);
  std::vector<unsigned char> bytes(sizeof request);
  std::memcpy(bytes.data(), &request, sizeof request);
  return bytes;
}

std::vector<unsigned char> Bytes(control::Request request) {
  return Bytes(request, [](control::Request&) {});
}

template <typename Edit>
std::vector<unsigned char> Edited(std::vector<unsigned char> bytes, Edit edit) {
  edit(bytes);
  return bytes;
}

// The refusal comes in the request's version, or in the first version's 28
// bytes when the version is unknown (naming the program's own, 2) or the
// message too short to name one.
struct MalformedRow {
  const char* name;
  std::vector<unsigned char> bytes;
  control::Answer answer;
  uint32_t replyVersion;
  uint32_t replySize;
};
void PrintTo(const MalformedRow& row, std::ostream* out) { *out << row.name; }

using control::kDutyField;
using control::kEnableField;
using control::kFrequencyField;
using control::kPortField;

const control::Request kSetAll = ValidSet(control::kAllFields, 15, 5000, 100, 0);

// The first version's record: 32 bytes.
std::vector<unsigned char> FirstVersion(control::Request request) {
  request.version = 1;
  request.size = 32;
  std::vector<unsigned char> bytes(32);
  std::memcpy(bytes.data(), &request, bytes.size());
  return bytes;
}

control::Request Named(control::Command command, const char* name) {
  control::Request request = Valid(command);
  std::strncpy(request.profile, name, sizeof request.profile);
  return request;
}

const MalformedRow kMalformed[] = {
    {"no bytes", {}, control::kMalformed, 1, 28},
    {"seven bytes", std::vector<unsigned char>(7, 1), control::kMalformed, 1, 28},
    {"one byte short", Edited(Bytes(kSetAll), [](auto& b) { b.pop_back(); }), control::kMalformed, 2, 1240},
    {"one byte over", Edited(Bytes(kSetAll), [](auto& b) { b.push_back(0); }), control::kMalformed, 2, 1240},
    {"far longer than a request", Edited(Bytes(kSetAll), [](auto& b) { b.resize(1000, 0xA5); }), control::kMalformed, 2,
     1240},
    {"size field wrong", Bytes(kSetAll, [](auto& r) { r.size = 32; }), control::kMalformed, 2, 1240},
    {"version 0", Bytes(kSetAll, [](auto& r) { r.version = 0; }), control::kVersionUnknown, 2, 28},
    {"version 3", Bytes(kSetAll, [](auto& r) { r.version = 3; }), control::kVersionUnknown, 2, 28},
    {"version 3, longer", Edited(Bytes(kSetAll, [](auto& r) { r.version = 3; }), [](auto& b) { b.resize(80, 0); }),
     control::kVersionUnknown, 2, 28},
    {"version 1 in the second version's length", Bytes(kSetAll, [](auto& r) { r.version = 1; }), control::kMalformed, 1,
     28},
    {"version 1, one byte over", Edited(FirstVersion(kSetAll), [](auto& b) { b.push_back(0); }), control::kMalformed, 1,
     28},
    {"version 1, size field wrong", Edited(FirstVersion(kSetAll), [](auto& b) { b[0] = 68; }), control::kMalformed, 1,
     28},
    {"a profile command in version 1", FirstVersion(Valid(control::Command::ProfileList)), control::kMalformed, 1, 28},
    {"command 0", Bytes(Valid(control::Command::Status), [](auto& r) { r.command = 0; }), control::kMalformed, 2, 1240},
    {"command 9", Bytes(Valid(control::Command::Status), [](auto& r) { r.command = 9; }), control::kMalformed, 2, 1240},
    {"set with no field", Bytes(ValidSet(0, 0, 0, 0, 0)), control::kMalformed, 2, 1240},
    {"set with an unknown field", Bytes(ValidSet(16, 0, 0, 0, 0)), control::kMalformed, 2, 1240},
    {"port 4", Bytes(ValidSet(kPortField, 4, 0, 0, 0)), control::kMalformed, 2, 1240},
    {"port -1", Bytes(ValidSet(kPortField, -1, 0, 0, 0)), control::kMalformed, 2, 1240},
    {"frequency 100000", Bytes(ValidSet(kFrequencyField, 0, 100000, 0, 0)), control::kMalformed, 2, 1240},
    {"frequency -1", Bytes(ValidSet(kFrequencyField, 0, -1, 0, 0)), control::kMalformed, 2, 1240},
    {"duty 101", Bytes(ValidSet(kDutyField, 0, 0, 101, 0)), control::kMalformed, 2, 1240},
    {"duty -1", Bytes(ValidSet(kDutyField, 0, 0, -1, 0)), control::kMalformed, 2, 1240},
    {"enable 2", Bytes(ValidSet(kEnableField, 0, 0, 0, 2)), control::kMalformed, 2, 1240},
    {"a value it does not change", Bytes(ValidSet(kDutyField, 0, 0, 50, 1)), control::kMalformed, 2, 1240},
    {"exit with a field", Bytes(Valid(control::Command::Exit), [](auto& r) { r.fields = kDutyField; }),
     control::kMalformed, 2, 1240},
    {"status with a value", Bytes(Valid(control::Command::Status), [](auto& r) { r.duty = 5; }), control::kMalformed, 2,
     1240},
    {"a set with a profile name", Bytes(kSetAll, [](auto& r) { r.profile[0] = 'x'; }), control::kMalformed, 2, 1240},
    {"a list with a profile name", Bytes(Named(control::Command::ProfileList, "full")), control::kMalformed, 2, 1240},
    {"a save without a name", Bytes(Valid(control::Command::ProfileSave)), control::kMalformed, 2, 1240},
    {"an apply with a value", Bytes(Named(control::Command::ProfileApply, "full"), [](auto& r) { r.duty = 5; }),
     control::kMalformed, 2, 1240},
    {"a name without its NUL",
     Bytes(Valid(control::Command::ProfileApply), [](auto& r) { std::memset(r.profile, 'x', sizeof r.profile); }),
     control::kMalformed, 2, 1240},
    {"a byte after the name's NUL",
     Bytes(Named(control::Command::ProfileDelete, "full"), [](auto& r) { r.profile[6] = 'x'; }), control::kMalformed, 2,
     1240},
    {"a name of 33 characters", Bytes(Named(control::Command::ProfileSave, "a name of thirty-three characters")),
     control::kMalformed, 2, 1240},
    {"a name that is a path", Bytes(Named(control::Command::ProfileDelete, "..\\..\\Run")), control::kMalformed, 2,
     1240},
    {"a name with a line break", Bytes(Named(control::Command::ProfileSave, "fan\nquiet")), control::kMalformed, 2,
     1240},
};

using MalformedTest = ControlRequestTableTest<MalformedRow>;

// The refusal comes back as a reply of its own; nothing else happens.
TEST_P(MalformedTest, MalformedRequestIsRefusedWithoutAnything) {
  const MalformedRow& row = GetParam();
  RunWithSteps(RunProgram, {ShowPanel, ClearJournal, [&] {
                              PanelSnapshot panel = ReadPanel();
                              RawExchange raw = SendRawBytes(row.bytes);
                              EXPECT_EQ(raw.openError, 0u);
                              control::Reply refusal;
                              refusal.answer = row.answer;
                              refusal.version = row.replyVersion;
                              refusal.size = row.replySize;
                              std::vector<unsigned char> expected(row.replySize);
                              std::memcpy(expected.data(), &refusal, row.replySize);
                              EXPECT_EQ(raw.reply, expected);
                              EXPECT_EQ(ReadPanel(), panel);
                              EXPECT_SEQUENCE(std::vector<Entry>{}, ShownHiddenOrMarked());
                            }});
  EXPECT_SEQUENCE(std::vector<Entry>{}, DeviceAndSettings());
}

INSTANTIATE_TEST_SUITE_P(Requests, MalformedTest, ::testing::ValuesIn(kMalformed), RowName<MalformedRow>);

// The well-formed request of the same shapes is taken, in either version's
// record, and answered in the same version: the table above refuses for what
// a request changes, not for its frame.
TEST_F(ControlRequestTest, WellFormedRawRequestIsTakenAndReplied) {
  RunWithSteps(RunProgram,
               {ClearJournal, [] {
                  struct Frame {
                    std::vector<unsigned char> bytes;
                    uint32_t version;
                    size_t replySize;
                  };
                  for (const Frame& frame : {Frame{FirstVersion(kSetAll), 1, 28}, Frame{Bytes(kSetAll), 2, 1240}}) {
                    RawExchange raw = SendRawBytes(frame.bytes);
                    control::Reply reply;
                    ASSERT_EQ(raw.reply.size(), frame.replySize);
                    std::memcpy(&reply, raw.reply.data(), raw.reply.size());
                    EXPECT_EQ(reply.size, frame.replySize);
                    EXPECT_EQ(reply.version, frame.version);
                    EXPECT_EQ(reply.answer, control::kDone);
                    EXPECT_EQ(reply.port, 15);
                    EXPECT_EQ(reply.frequency, 5000);
                    EXPECT_EQ(reply.duty, 100);
                    EXPECT_EQ(reply.enable, 0);
                  }
                }});
  EXPECT_SEQUENCE((std::vector<Entry>{Call(15, 0, 5000, 100), Save(7, 3, 5000, 100), Call(15, 0, 5000, 100),
                                      Save(7, 3, 5000, 100)}),
                  DeviceAndSettings());
}

// --- the window message is closed ------------------------------------------

// A well-formed request of the old kind, as WM_COPYDATA: from a process
// without administrator rights the message filter keeps it from the panel
// (it no longer lets WM_COPYDATA through); from one with them (or under
// Wine, which has no filter) the panel answers that it understands no such
// message. Nothing happens either way, and no reply comes back.
TEST_F(ControlRequestTest, RequestByWindowMessageChangesNothing) {
  RunWithSteps(RunProgram, {ShowPanel, ClearJournal, [] {
                              PanelSnapshot panel = ReadPanel();
                              OldStyleAnswer unelevated = SendOldStyleRequest(Bytes(kSetAll), false);
                              EXPECT_EQ(unelevated.answer, 0);
                              EXPECT_EQ(unelevated.error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
                              EXPECT_EQ(unelevated.replies, 0);
                              OldStyleAnswer elevated = SendOldStyleRequest(Bytes(kSetAll), true);
                              EXPECT_EQ(elevated.answer, 0);
                              EXPECT_EQ(elevated.replies, 0);
                              EXPECT_EQ(ReadPanel(), panel);
                              EXPECT_SEQUENCE(std::vector<Entry>{}, ShownHiddenOrMarked());
                            }});
  EXPECT_SEQUENCE(std::vector<Entry>{}, DeviceAndSettings());
}

// What the tray needs still passes the filter: the new taskbar's message.
TEST_F(ControlRequestTest, PanelLetsOnlyTheTaskbarsMessageThroughItsFilter) {
  RunWithSteps(RunProgram, {[] {
                 EXPECT_FALSE(winsim::LetsThrough(Panel(), WM_COPYDATA));
                 EXPECT_TRUE(winsim::LetsThrough(Panel(), RegisterWindowMessageA("TaskbarCreated")));
                 EXPECT_FALSE(winsim::LetsThrough(Panel(), WM_USER + 1));
                 EXPECT_FALSE(winsim::LetsThrough(Panel(), WM_CONTROLREQUEST));
               }});
}

}  // namespace
}  // namespace program_test
