// The system under test: the real program in a fresh simulated Windows, with
// the user, the shell, the power manager and the registry around it. Every
// event goes through Act, which runs it while the program waits for input,
// waits until the program waits again, and then checks every invariant.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "invariants.h"
#include "observation.h"
#include "program_thread.h"
#include "stored_values.h"

namespace properties {

class Session {
 public:
  // A fresh desktop (empty registry, no windows) and the program's first start.
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // One event, described in the user's terms for the failure report.
  // `action` runs on the program's thread while it waits for input; `ends`
  // says whether it is one of the ways the program may end.
  void Act(const std::string& event, const std::function<void()>& action, Ends ends = Ends::No);
  // A request from another process, sent by `send`: on the program's thread
  // while it runs, else at once. Checked besides by invariant 8.
  void Request(const std::string& event, const Asked& asked, const std::function<Answered()>& send);
  // pwmctl run with `arguments` while the program's thread is inside the
  // board's library for the user's choice of `trayCommand` (a duty preset)
  // in the tray menu. Checked besides by invariant 9.
  void RequestDuring(const std::string& event, const Asked& asked, UINT trayCommand,
                     const std::vector<std::string>& arguments);

  // Ends the program as a user does, if it runs: closes the About box, brings
  // the panel back from the tray, presses Escape. Every sequence ends so.
  void End();
  // Ends it, then starts it again with the key as left, or as `stored` has it.
  void Restart(const std::optional<StoredShapes>& stored);
  // Ends it, lets `setUp` change the world while it does not run (where the
  // program is, whom it runs as, the tasks left), and starts it again.
  void StartAgain(const std::string& event, const std::function<void()>& setUp);

  // The environment, behind the program's back.
  void DeleteKey();
  void DenyWrites(bool denied);
  void RefuseNextOpen();
  void RefuseNextWrite();
  void RefuseNextIcon();
  // Explorer ends, or starts again; a new display scale (in percent) brings
  // its icon sizes and re-creates the taskbar with its icons kept.
  void ShellStops();
  void ShellStarts();
  void DisplayScaleChanges(int percent);
  // Seconds pass with nothing else happening.
  void TimePasses(DWORD milliseconds);
  // The Task Scheduler refuses changes, or takes them again.
  void DenyTaskChanges(bool denied);
  // A second start of the program while it runs.
  void SecondStart();

  bool Running() const { return last_.running; }
  TaskFacts& LogonTasks() { return facts_.logonTasks; }
  const Observation& Last() const { return last_; }

 private:
  void Start(const std::string& event);
  void Check(const std::string& event, const Observation& before, Ends ends);
  void TakeHappenings(const std::string& event);

  ProgramThread program_;
  Facts facts_;
  Observation last_;
  bool starting_ = false;
};

}  // namespace properties
