// What other programs do beside the running one: pwmctl.exe run as a script
// would, a program that holds pwmctl's pipe and never answers, a request of
// the kind earlier versions took, another program setting a control's text,
// and the Task Scheduler through Wine's schtasks.exe.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "case_steps.h"

namespace e2e {

// pwmctl.exe run with `arguments` to its end: its exit code and what it
// printed on its two streams must be these.
Action Pwmctl(const std::vector<std::string>& arguments, DWORD exitCode, const std::string& out,
              const std::string& err = "");
// pwmctl's set asked of a program that holds the pipe of this user's session
// and takes the request but never answers: it waits its five seconds, and
// says that the change may still be made.
Action PwmctlMeetsAProgramThatNeverAnswers();
// A well-formed set of the duty as earlier versions took it, WM_COPYDATA to
// the panel with a reply window: the panel answers 0 and sends no reply.
Action SendOldKindRequest(int duty);
// Another program sets a control's text; the program may open a message box
// while it handles the change, so the step does not wait for its end.
Action SetTextFromOutside(int control, const std::string& text);

// The Task Scheduler registers `definition`, a task's XML written to a file
// of `folder`, as the task `name` of its root folder, replacing any task of
// that name.
bool RegisterTask(const std::string& name, const std::string& definition, const std::string& folder,
                  std::string& error);
// The scheduler keeps a file for each task it registers and removes it with
// the task: the file of the task `path` ("name" in the root folder,
// "folder\\name" in another) is there.
bool TaskFileThere(const std::string& path);
// A task in the scheduler's folder `folder`: the name of one, or empty when
// it holds none (or is not there).
std::string TaskIn(const std::string& folder);

// The scheduler's service runs (Wine starts it only on demand), and its root
// folder holds no task `name`.
Action TaskSchedulerWithout(const std::string& name);
// The task `name` registered in the root folder, as its user registers it.
// In `definition`, "<user>" stands for the driver's account (its SID; the
// program runs as it too), "<program>" for the full path of the program.
Action TaskRegistered(const std::string& name, const std::string& definition);

}  // namespace e2e
