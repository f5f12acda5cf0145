// Requests that arrive while a handler of the program runs: pwmctl asks while
// the program's thread is inside the board's library or waits on the shell.
// The request is taken once the handler is over, so the settings store keeps
// what the board runs; a program slower than pwmctl's five seconds gets exit
// code 3 and takes the change afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "program.h"
#include "pwm_dlg.h"
#include "winsim/environment.h"
#include "winsim/user.h"

namespace program_test {
namespace {

using winsim::Entry;
namespace user = winsim::user;

const StoredSettings kStored = {6, 7, 200, 37};  // Port 14, 200 Hz, 37 %

class RequestInsideHandlerTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    StoreSettings(kStored);
  }
};

// The tray menu's "Duty Cycle 75%" runs the preset handler: its device call,
// then the tray's update, which waits on the shell (where Windows hands the
// thread the messages other processes have sent it), then the save of what
// the handler read before. pwmctl asks for port 5 while the device call is
// in progress. Taken inside the handler, the set would be overwritten by the
// handler's own save, and the registry would name port 14 while the board
// runs port 5.
TEST_F(RequestInsideHandlerTest, SetDuringAPresetIsTakenAfterIt) {
  std::unique_ptr<PwmctlProcess> pwmctl;
  RunWithSteps(RunProgram,
               {ClearJournal,
                [&] {
                  winsim::DuringNextDeviceCall([&] {
                    pwmctl = std::make_unique<PwmctlProcess>(std::vector<std::string>{"set", "--port", "5"});
                  });
                  user::ChooseMenuItem(ID_TRAY_DUTYCYCLE75);
                  user::RightClickTrayIcon();
                },
                [&] {
                  ASSERT_TRUE(pwmctl);
                  PwmctlRun run = pwmctl->Wait();
                  EXPECT_EQ(run.exitCode, 0);
                  EXPECT_EQ(run.out, "Port 5, 200 Hz, 75%, on\n");
                  EXPECT_EQ(run.err, "");
                }});
  EXPECT_SEQUENCE(
      (std::vector<Entry>{Call(14, 1, 200, 75), Save(6, 7, 200, 75), Call(5, 1, 200, 75), Save(4, 7, 200, 75)}),
      DeviceAndSettings());
}

// The board's library takes six seconds over the preset's call: pwmctl gives
// up after its five and says the change may still be made; it is made, once
// the handler is over.
TEST_F(RequestInsideHandlerTest, SlowDeviceCallGivesExitCode3AndTheChangeFollows) {
  std::unique_ptr<PwmctlProcess> pwmctl;
  DWORD started = 0;
  RunWithSteps(RunProgram,
               {ClearJournal,
                [&] {
                  winsim::DuringNextDeviceCall(
                      [&] {
                        started = GetTickCount();
                        pwmctl = std::make_unique<PwmctlProcess>(std::vector<std::string>{"set", "--port", "5"});
                      },
                      6000);
                  user::ChooseMenuItem(ID_TRAY_DUTYCYCLE75);
                  user::RightClickTrayIcon();
                },
                [&] {
                  ASSERT_TRUE(pwmctl);
                  PwmctlRun run = pwmctl->Wait();
                  EXPECT_EQ(run.exitCode, 3);
                  EXPECT_EQ(run.out, "");
                  EXPECT_EQ(run.err,
                            "pwmctl: R412 PWM Control did not answer within 5 s; the change may still be "
                            "made.\n");
                  EXPECT_GE(GetTickCount() - started, 6000u);
                }});
  EXPECT_SEQUENCE(
      (std::vector<Entry>{Call(14, 1, 200, 75), Save(6, 7, 200, 75), Call(5, 1, 200, 75), Save(4, 7, 200, 75)}),
      DeviceAndSettings());
}

// A set while the tray menu is open closes the menu without a choice, and is
// taken once the menu's handler is over: pwmctl's run is as quick as ever.
TEST_F(RequestInsideHandlerTest, SetWhileTheTrayMenuIsOpenClosesItAndIsTaken) {
  std::unique_ptr<PwmctlProcess> pwmctl;
  RunWithSteps(RunProgram,
               {ClearJournal,
                [&] {
                  user::LookAtNextPopupMenu([&](HMENU) {
                    pwmctl = std::make_unique<PwmctlProcess>(std::vector<std::string>{"set", "--duty", "42"});
                  });
                  user::RightClickTrayIcon();
                },
                [&] {
                  ASSERT_TRUE(pwmctl);
                  PwmctlRun run = pwmctl->Wait();
                  EXPECT_EQ(run.exitCode, 0);
                  EXPECT_EQ(run.out, "Port 14, 200 Hz, 42%, on\n");
                }});
  EXPECT_SEQUENCE((std::vector<Entry>{{winsim::Kind::Menu, "popup menu closed", {}, "0"}}), PopupMenusClosed());
  EXPECT_SEQUENCE((std::vector<Entry>{Call(14, 1, 200, 42), Save(6, 7, 200, 42)}), DeviceAndSettings());
}

}  // namespace
}  // namespace program_test
