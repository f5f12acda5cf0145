// Who may drive the program through its pipe. The program runs with
// administrator rights; its pipe lets in the user's own programs of its
// session at medium integrity or higher, and no other: the pipe's security
// descriptor refuses most at the open, the program's check of the client
// (before it reads anything) the rest. A client refused changes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include <sddl.h>

#include "control_channel.h"
#include "control_protocol.h"
#include "program.h"
#include "pwm_dlg.h"
#include "winsim/environment.h"
#include "winsim/threads.h"

namespace program_test {
namespace {

using winsim::Entry;
using winsim::Kind;

constexpr char kOtherUser[] = "S-1-5-21-2177319407-3581561834-2146710553-1002";
constexpr DWORD kLow = SECURITY_MANDATORY_LOW_RID;
constexpr DWORD kMedium = SECURITY_MANDATORY_MEDIUM_RID;
constexpr DWORD kHigh = SECURITY_MANDATORY_HIGH_RID;

const StoredSettings kStored = {6, 7, 200, 37};  // Port 14, 200 Hz, 37 %

std::vector<unsigned char> SetDuty80() {
  control::Request request = control::RequestOf(control::Command::Set);
  request.fields = control::kDutyField;
  request.duty = 80;
  std::vector<unsigned char> bytes(32);
  std::memcpy(bytes.data(), &request, bytes.size());
  return bytes;
}

// The reply to the set when it is taken: done, with the state.
std::vector<unsigned char> SetDone() {
  control::Reply reply;
  reply.answer = control::kDone;
  reply.port = 14;
  reply.frequency = 200;
  reply.duty = 80;
  reply.enable = 1;
  reply.version = 1;
  reply.size = 28;
  std::vector<unsigned char> bytes(28);
  std::memcpy(bytes.data(), &reply, bytes.size());
  return bytes;
}

class ControlClientTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    StoreSettings(kStored);
  }
};

// --- the clients ----------------------------------------------------------

struct ClientRow {
  const char* name;
  Client client;
  bool served;
  DWORD openError;  // the pipe refuses the open itself
  DWORD readError;  // the program cuts the client off
};
void PrintTo(const ClientRow& row, std::ostream* out) { *out << row.name; }

const ClientRow kClients[] = {
    {"the user's program, unelevated (medium)",
     {{winsim::kDesktopUser, 1, kMedium, false}, false, false},
     true,
     ERROR_SUCCESS,
     ERROR_SUCCESS},
    {"the user's program, elevated (high)",
     {{winsim::kDesktopUser, 1, kHigh, false}, true, false},
     true,
     ERROR_SUCCESS,
     ERROR_SUCCESS},
    {"the user's program at low integrity",
     {{winsim::kDesktopUser, 1, kLow, false}, false, false},
     false,
     ERROR_ACCESS_DENIED,
     ERROR_SUCCESS},
    {"the user's program in an AppContainer",
     {{winsim::kDesktopUser, 1, kLow, true}, false, false},
     false,
     ERROR_ACCESS_DENIED,
     ERROR_SUCCESS},
    {"another user's program",
     {{kOtherUser, 1, kMedium, false}, false, false},
     false,
     ERROR_ACCESS_DENIED,
     ERROR_SUCCESS},
    {"the user's program in another session",
     {{winsim::kDesktopUser, 2, kMedium, false}, false, false},
     false,
     ERROR_SUCCESS,
     ERROR_PIPE_NOT_CONNECTED},
    {"the user's program on another computer",
     {{winsim::kDesktopUser, 1, kMedium, false}, false, true},
     false,
     ERROR_ACCESS_DENIED,
     ERROR_SUCCESS},
};

using ClientTest = ::testing::WithParamInterface<ClientRow>;
class ClientTableTest : public ControlClientTest, public ClientTest {};

// Each client asks for duty 80 by the pipe's name. Served: one call, one
// save, the reply. Refused: the open fails, or the program cuts the client
// off before it reads the request; no call, no save, the panel as it was.
TEST_P(ClientTableTest, OnlyTheUsersOwnProgramsInItsSessionAreServed) {
  const ClientRow& row = GetParam();
  RunWithSteps(RunProgram, {ShowPanel, ClearJournal, [&] {
                              PanelSnapshot panel = ReadPanel();
                              RawExchange raw = SendRawBytes(SetDuty80(), row.client);
                              EXPECT_EQ(raw.openError, row.openError);
                              EXPECT_EQ(raw.readError, row.readError);
                              EXPECT_EQ(raw.reply, row.served ? SetDone() : std::vector<unsigned char>{});
                              if (!row.served) {
                                EXPECT_EQ(ReadPanel(), panel);
                              }
                            }});
  std::vector<Entry> expected;
  if (row.served) expected = {Call(14, 1, 200, 80), Save(6, 7, 200, 80)};
  EXPECT_SEQUENCE(expected, DeviceAndSettings());
}

INSTANTIATE_TEST_SUITE_P(Clients, ClientTableTest, ::testing::ValuesIn(kClients), RowName<ClientRow>);

// The program's own check of a client, which stands behind the pipe's
// descriptor: each condition alone refuses.
struct CheckRow {
  const char* name;
  control::Identity client;
  bool mayAsk;
};
void PrintTo(const CheckRow& row, std::ostream* out) { *out << row.name; }

const CheckRow kChecks[] = {
    {"same user and session, medium", {winsim::kDesktopUser, 1, kMedium, false}, true},
    {"same user and session, high", {winsim::kDesktopUser, 1, kHigh, false}, true},
    {"same user and session, system", {winsim::kDesktopUser, 1, SECURITY_MANDATORY_SYSTEM_RID, false}, true},
    {"low integrity", {winsim::kDesktopUser, 1, kLow, false}, false},
    {"just below medium", {winsim::kDesktopUser, 1, kMedium - 1, false}, false},
    {"an AppContainer at medium", {winsim::kDesktopUser, 1, kMedium, true}, false},
    {"another user", {kOtherUser, 1, kMedium, false}, false},
    {"another session", {winsim::kDesktopUser, 2, kMedium, false}, false},
    {"session 0", {winsim::kDesktopUser, 0, kHigh, false}, false},
};

using CheckTest = ::testing::TestWithParam<CheckRow>;

TEST_P(CheckTest, ClientCheckRefusesEachOtherKind) {
  const control::Identity program{winsim::kDesktopUser, 1, kHigh, false};
  EXPECT_EQ(ControlChannel::MayAsk(GetParam().client, program), GetParam().mayAsk);
}

INSTANTIATE_TEST_SUITE_P(Checks, CheckTest, ::testing::ValuesIn(kChecks), RowName<CheckRow>);

// --- the pipe itself --------------------------------------------------------

// One name per session and user; read and write for the user alone, owned
// by the administrators, medium integrity with no-write-up and no-read-up,
// remote clients rejected, one instance.
TEST_F(ControlClientTest, PipeIsTheSessionsAndUsersWithItsDescriptor) {
  RunWithSteps(
      RunProgram, {[] {
        EXPECT_EQ(ProgramPipeName(),
                  "\\\\.\\pipe\\R412_PWM_Control.session-1.S-1-5-21-2177319407-3581561834-2146710553-1001");
        std::string sddl;
        DWORD busy = 0;
        DWORD process = winsim::NewProcess();
        winsim::SetElevated(process, false);
        winsim::AsProcess(process, [&] {
          HANDLE pipe = CreateFileA(ProgramPipeName().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OVERLAPPED, nullptr);
          ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
          // The one instance is taken.
          HANDLE second = CreateFileA(ProgramPipeName().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
          busy = second == INVALID_HANDLE_VALUE ? GetLastError() : 0;
          DWORD size = 0;
          SECURITY_INFORMATION parts =
              OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION | LABEL_SECURITY_INFORMATION;
          GetKernelObjectSecurity(pipe, parts, nullptr, 0, &size);
          std::vector<unsigned char> descriptor(size);
          ASSERT_TRUE(GetKernelObjectSecurity(pipe, parts, descriptor.data(), size, &size));
          LPSTR text = nullptr;
          ASSERT_TRUE(ConvertSecurityDescriptorToStringSecurityDescriptorA(descriptor.data(), SDDL_REVISION_1, parts,
                                                                           &text, nullptr));
          sddl = text;
          LocalFree(text);
          CloseHandle(pipe);
        });
        EXPECT_EQ(busy, static_cast<DWORD>(ERROR_PIPE_BUSY));
        EXPECT_EQ(sddl, "O:BAD:P(A;;0x12019f;;;S-1-5-21-2177319407-3581561834-2146710553-1001)S:(ML;;NWNR;;;ME)");
      }});
}

// Another program of another user got the name first: the program cannot
// make its pipe and runs on without taking requests (board, settings and
// tray as ever); pwmctl finds the other program's pipe and asks it nothing.
TEST_F(ControlClientTest, NameTakenFirstLeavesTheProgramWithoutRequests) {
  DWORD squatter = winsim::NewProcess();
  winsim::SetIdentity(squatter, {kOtherUser, 1, kMedium, false});
  HANDLE pipe = INVALID_HANDLE_VALUE;
  winsim::AsProcess(squatter, [&] {
    std::string sddl = std::string("O:") + kOtherUser + "D:(A;;GRGW;;;WD)";
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(
        ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr));
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
    pipe =
        CreateNamedPipeA(ProgramPipeName().c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE, 4, 256, 256, 0, &attributes);
    LocalFree(descriptor);
  });
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  RunWithSteps(RunProgram, {[] {
                              std::vector<Entry> made;
                              for (const Entry& entry : winsim::GetJournal().Only({Kind::Pipe})) {
                                if (entry.call == "CreateNamedPipeA" && entry.arguments.at(0) == "process 1")
                                  made.push_back(entry);
                              }
                              EXPECT_SEQUENCE((std::vector<Entry>{{Kind::Pipe,
                                                                   "CreateNamedPipeA",
                                                                   {"process 1", ProgramPipeName()},
                                                                   std::to_string(ERROR_ACCESS_DENIED)}}),
                                              made);
                              EXPECT_EQ(winsim::TrayIcons().size(), 1u);
                              EXPECT_FALSE(DeviceAndSettings().empty());
                            },
                            ClearJournal,
                            [] {
                              PwmctlRun run = Pwmctl({"set", "--duty", "80"});
                              EXPECT_EQ(run.exitCode, 4);
                              EXPECT_EQ(run.err,
                                        "pwmctl: the pipe of R412 PWM Control in this session is held by a program "
                                        "of another user or session; nothing was sent.\n");
                            }});
  EXPECT_SEQUENCE(std::vector<Entry>{}, DeviceAndSettings());
  winsim::AsProcess(squatter, [&] { CloseHandle(pipe); });
}

}  // namespace
}  // namespace program_test
