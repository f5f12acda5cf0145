#include "session.h"

#include <rapidcheck.h>

#include <sstream>

#include "program.h"
#include "reach.h"
#include "settings.h"
#include "winsim/environment.h"
#include "winsim/tasks.h"
#include "winsim/threads.h"
#include "winsim/user.h"

namespace properties {

namespace user = winsim::user;

// The program runs with administrator rights, as its manifest asks; pwmctl
// and other senders of requests do not.
Session::Session() {
  winsim::Reset();
  winsim::SetElevated(GetCurrentProcessId(), true);
  for (const ProgramPlace& place : ProgramPlaces()) testing_support::Put(place.place);
  winsim::LoadModule(R412_PROGRAM_RES_PATH, program_test::kProgramPath);
  facts_.logonTasks.program = program_test::kProgramPath;
  Start("the program's first start");
}

Session::~Session() { program_.Stop(); }

void Session::Act(const std::string& event, const std::function<void()>& action, Ends ends) {
  Observation before = last_;
  program_.Do(action);
  last_ = Observe(program_.Running());
  Check(event, before, ends);
}

// With the program ended its thread is gone, and the request is sent from
// this one.
void Session::Request(const std::string& event, const Asked& asked, const std::function<Answered()>& send) {
  const std::optional<DeviceCall> lastCall = facts_.lastCall;
  const Observation before = last_;
  Answered answered;
  bool exit =
      asked.shape == Asked::Shape::Request && asked.request.command == static_cast<uint32_t>(control::Command::Exit);
  if (last_.running) {
    Act(
        event, [&] { answered = send(); }, exit ? Ends::ExitRequest : Ends::No);
  } else {
    answered = send();
    last_ = Observe(false);
    Check(event, before, Ends::No);
  }
  CheckRequest(event, asked, answered, before, last_, lastCall, LogonTasks().programUser != kSessionUser);
}

// pwmctl starts while the device call of the user's choice runs; the choice's
// handling is over when the program waits for input again, and by then
// pwmctl, whose request was taken right after it, has ended too. With no
// device call (no icon to right-click) pwmctl asks afterwards.
void Session::RequestDuring(const std::string& event, const Asked& asked, UINT trayCommand,
                            const std::vector<std::string>& arguments) {
  auto pwmctl = std::make_shared<std::unique_ptr<program_test::PwmctlProcess>>();
  Act(event, [pwmctl, trayCommand, arguments] {
    if (!IconInTray()) return;
    winsim::DuringNextDeviceCall(
        [pwmctl, arguments] { *pwmctl = std::make_unique<program_test::PwmctlProcess>(arguments); });
    user::ChooseMenuItem(trayCommand);
    user::RightClickTrayIcon();
  });
  winsim::DuringNextDeviceCall(nullptr);
  if (!*pwmctl) {
    Request(event + " (no device call: pwmctl asks afterwards)", asked,
            [arguments] { return AnsweredBy(program_test::Pwmctl(arguments)); });
    return;
  }
  if (!(*pwmctl)->Ended()) RC_FAIL("\"" + event + "\": pwmctl had not ended when the program waited for input again");
  CheckRequestInsideAHandler(event, asked, AnsweredBy((*pwmctl)->Wait()), facts_.lastCall);
}

// As a user would: close the About box, bring the panel back (a refused
// icon change leaves it in the tray, and the user tries again; with Explorer
// down there is no icon, and starting the program again shows the panel),
// Escape.
void Session::End() {
  for (int tries = 0; tries < 8 && last_.running; ++tries) {
    if (last_.aboutOpen) {
      Act("press Escape in the About box", [] { user::PressEscape(AboutBox()); });
    } else if (last_.panelVisible) {
      Act(
          "press Escape on the panel", [] { user::PressEscape(Panel()); }, Ends::EnterOrEscape);
    } else if (last_.panelIcons == 1) {
      Act("double-click the tray icon", [] { user::DoubleClickTrayIcon(); });
    } else if (facts_.shellDown) {
      SecondStart();
    } else {
      RC_FAIL("the user cannot reach the panel: it is hidden and has no tray icon");
    }
  }
  if (last_.running) RC_FAIL("the user could not end the program");
}

void Session::Restart(const std::optional<StoredShapes>& stored) {
  End();
  if (stored) {
    Store(*stored);
    facts_.storedBehindTheBack = true;
    for (size_t i = 0; i < 4; ++i) {
      if (stored->keyMissing || stored->values[i].kind != ValueShape::Kind::AsLeft) facts_.writeRefused[i] = false;
    }
    if (stored->keyMissing) facts_.writesDenied = false;
  }
  Start("start the program");
}

void Session::StartAgain(const std::string& event, const std::function<void()>& setUp) {
  End();
  setUp();
  Start(event);
}

void Session::DeleteKey() {
  Act("the settings key is deleted behind the program's back", [this] {
    if (!winsim::RegistryKeyExists(kSettingsKey)) return;
    winsim::DeleteRegistryTree(kSettingsKey);
    facts_.changeNotStored = "the key was deleted";
    facts_.writesDenied = false;
    for (bool& refused : facts_.writeRefused) refused = false;
  });
}

void Session::DenyWrites(bool denied) {
  Act(denied ? "the settings key stops taking writes" : "the settings key takes writes again", [this, denied] {
    if (!winsim::RegistryKeyExists(kSettingsKey)) return;
    if (denied) {
      winsim::DenyRegistryWrite(kSettingsKey);
    } else {
      winsim::AllowRegistryWrite(kSettingsKey);
    }
    facts_.writesDenied = denied;
  });
}

void Session::RefuseNextOpen() {
  Act("the registry refuses the next open of the key", [this] {
    winsim::FailNextRegistryOpen();
    facts_.nextOpenRefused = true;
  });
}

void Session::RefuseNextWrite() {
  Act("the registry refuses the next value written", [this] {
    winsim::FailNextRegistryWrite();
    facts_.nextWriteRefused = true;
  });
}

void Session::RefuseNextIcon() {
  Act("the shell refuses the next icon change", [] { winsim::FailNextShellNotifyIcon(); });
}

void Session::ShellStops() {
  Act("Explorer ends, taking the taskbar and its icons", [this] {
    user::ShellStops();
    facts_.shellDown = true;
  });
}

void Session::ShellStarts() {
  Act("Explorer starts its taskbar again", [this] {
    user::ShellStarts();
    facts_.shellDown = false;
  });
}

// The icon sizes follow the scale (16 and 32 pixels at 100 %); every window
// hears of the new setting, then the taskbar is made anew.
void Session::DisplayScaleChanges(int percent) {
  const int small = 16 * percent / 100;
  const int big = 32 * percent / 100;
  std::ostringstream event;
  event << "the display's scale changes to " << percent << " % (icons of " << small << " and " << big
        << " pixels): the taskbar is made anew, its icons kept";
  Act(event.str(), [small, big] {
    winsim::SetSystemMetric(SM_CXSMICON, small);
    winsim::SetSystemMetric(SM_CYSMICON, small);
    winsim::SetSystemMetric(SM_CXICON, big);
    winsim::SetSystemMetric(SM_CYICON, big);
    user::SystemSettingChanges();
    user::DisplayScaleChanges();
  });
}

void Session::TimePasses(DWORD milliseconds) {
  Act(std::to_string(milliseconds / 1000) + " seconds pass", [milliseconds] { winsim::PassTime(milliseconds); });
}

void Session::DenyTaskChanges(bool denied) {
  Act(denied ? "the Task Scheduler refuses changes" : "the Task Scheduler takes changes again", [this, denied] {
    winsim::tasks::DenyChanges(denied);
    facts_.logonTasks.changesDenied = denied;
  });
}

// Besides the invariants, what the running copy promises a second start:
// it shows its panel, and the second start ends having read no setting, called
// no board function and added no icon, with nothing left open.
//
// The model predicts a running copy from the commands alone; when the live
// program has ended after all (an Escape the model took for one on a hidden
// panel, say), this start is the first, as for a real user.
void Session::SecondStart() {
  const std::string event = "start the program a second time";
  if (!last_.running) {
    Start(event + " (none runs: this start runs it)");
    return;
  }
  DWORD second = 0;
  BOOL result = TRUE;
  Act(event, [&] { result = program_test::SecondStart(&second); });
  if (result) RC_FAIL("\"" + event + "\": the second start went on to run");
  for (const Happening& happening : last_.happenings) {
    if (happening.kind == Happening::Kind::Init || happening.kind == Happening::Kind::Call ||
        happening.kind == Happening::Kind::Save) {
      RC_FAIL("\"" + event + "\" reached the board or the settings: " + Describe(happening));
    }
  }
  if (size_t open = winsim::OpenKernelHandles(second)) {
    RC_FAIL("\"" + event + "\" left " + std::to_string(open) + " kernel handles open");
  }
}

// A start sends the last setting again, unless an exception says otherwise;
// then it sends what the key gives as it stands now.
void Session::Start(const std::string& event) {
  std::string why;
  if (NoEarlierCall(facts_)) {
    why = "no earlier call: what the key gives";
  } else if (StartCannotOpenTheKey(facts_)) {
    why = "the start cannot open the key: the defaults";
  } else if (StoredValuesChangedBehindTheBack(facts_)) {
    why = "the values were changed behind the program's back: what the key gives";
  } else if (ChangeNotStored(facts_)) {
    why = facts_.changeNotStored + " since the last save: what the key gives";
  }
  DeviceCall expected{};
  if (why.empty()) {
    expected = DeviceCall{facts_.lastCall->port, 1, facts_.lastCall->freq, facts_.lastCall->duty};
    why = "the last call was " + [&] {
      std::ostringstream out;
      out << *facts_.lastCall;
      return out.str();
    }();
  } else {
    expected = WhatAStartSends(ReadKey(), StartCannotOpenTheKey(facts_));
  }
  Observation before = last_;
  facts_.logonTasks.tidied = !facts_.logonTasks.changesDenied;
  program_.Start();
  last_ = Observe(program_.Running());
  CheckStart(event, last_, expected, why);
  starting_ = true;
  Check(event, before, Ends::No);
  starting_ = false;
  facts_.storedBehindTheBack = false;
}

void Session::Check(const std::string& event, const Observation& before, Ends ends) {
  TakeHappenings(event);
  CheckHandles(event, last_);
  CheckLogonTasks(event, starting_, facts_.logonTasks, before.tasks, last_.tasks, last_.startWithWindowsMarks);
  facts_.logonTasks.changedBehindTheBack = false;
  if (last_.running) {
    CheckTray(event, last_, !facts_.shellDown);
    CheckIcons(event, last_, facts_);
    if (facts_.lastCall) CheckPanel(event, last_, *facts_.lastCall, facts_);
  } else if (before.running) {
    CheckEnding(event, before, ends);
    CheckNothingLeft(event);
  }
}

void Session::TakeHappenings(const std::string& event) {
  bool saved = false;
  bool profileSaveRefused = false;
  for (const Happening& happening : last_.happenings) {
    switch (happening.kind) {
      case Happening::Kind::Init:
        if (!starting_) RC_FAIL("\"" + event + "\" called ZETPWMInit outside start-up");
        break;
      case Happening::Kind::Call:
        CheckDeviceCall(event, happening.call);
        facts_.lastCall = happening.call;
        break;
      case Happening::Kind::Save: {
        CheckSave(event, happening);
        saved = true;
        bool complete = true;
        for (size_t i = 0; i < happening.writes.size() && i < 4; ++i) {
          facts_.writeRefused[i] = !happening.writes[i].written;
          if (!happening.writes[i].written) {
            complete = false;
            facts_.nextWriteRefused = false;
          }
        }
        if (complete) {
          facts_.changeNotStored.clear();
        } else {
          facts_.changeNotStored = "a write was refused";
        }
        break;
      }
      case Happening::Kind::StoreRefused:
        facts_.changeNotStored = "opening the key was refused";
        if (happening.function == "RegOpenKeyExA") facts_.nextOpenRefused = false;
        break;
      case Happening::Kind::MessageBox: break;
      case Happening::Kind::IconRefused: facts_.iconChangeRefused = true; break;
      case Happening::Kind::IconTaken: facts_.iconChangeRefused = false; break;
      // After a save refused part-way, the profile's old values are put back.
      case Happening::Kind::ProfileSave:
        if (!profileSaveRefused) CheckProfileSave(event, happening, facts_.lastCall);
        for (const Write& write : happening.writes) {
          if (!write.written) {
            facts_.nextWriteRefused = false;
            profileSaveRefused = true;
          }
        }
        break;
      case Happening::Kind::ProfileDelete: break;
      // An open refused may have used up a refusal the environment set up.
      case Happening::Kind::ProfileRefused:
        if (happening.function == "RegOpenKeyExA") facts_.nextOpenRefused = false;
        break;
      case Happening::Kind::StrangeAccess:
        RC_FAIL("\"" + event + "\" made a call the settings store and the board do not know: " + happening.text);
    }
  }
  if (saved) CheckKeyAfterSave(event, ReadKey(), facts_);
}

}  // namespace properties
