// The one simulated desktop and its reset.
#include "desktop.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "controls.h"
#include "hooks.h"
#include "libraries.h"
#include "menus.h"
#include "message_queue.h"
#include "module.h"
#include "pipes.h"
#include "processes.h"
#include "registry.h"
#include "shell.h"
#include "system.h"
#include "task_scheduler.h"
#include "files.h"
#include "accounts.h"
#include "threads.h"
#include "window_manager.h"
#include "winsim/environment.h"
#include "winsim/journal.h"

namespace winsim {

namespace {

// Keeps the simulated parts in one heap object, built on first use and replaced as a whole by
// Reset. The accessors go through TheDesktop, which starts a desktop with an empty module when
// there is none, so callers need no setup call. A reference taken from an accessor dangles after
// Reset and must be fetched again.
struct Desktop {
  WindowManager windowManager;
  MessageQueue messageQueue;
  HookChain hookChain;
  MenuTable menuTable;
  Module module;
  IconTable iconTable;
  Registry registry;
  NotificationArea notificationArea;
  SystemState system;
  ProcessTable processes;
  TaskScheduler taskScheduler;
  FileSystem fileSystem;
  AccountTable accounts;
  PipeTable pipes;
  Libraries libraries;
  Journal journal;
};

// A local static, so it can be used as early as another file's static initialisation. It holds
// null until Start has run.
std::unique_ptr<Desktop>& Instance() {
  static std::unique_ptr<Desktop> desktop;
  return desktop;
}

// A fresh desktop, with the module it is given.
void Start(Module module) {
  // The assignment destroys the old desktop, which is why the module comes in by value: a
  // reference into the old one would dangle on the next line.
  Instance() = std::make_unique<Desktop>();
  Instance()->module = std::move(module);
  RegisterSystemClasses();
}

Desktop& TheDesktop() {
  if (!Instance()) Start(Module{});
  return *Instance();
}

}  // namespace

WindowManager& TheWindowManager() { return TheDesktop().windowManager; }
MessageQueue& TheMessageQueue() { return TheDesktop().messageQueue; }
HookChain& TheHookChain() { return TheDesktop().hookChain; }
MenuTable& TheMenuTable() { return TheDesktop().menuTable; }
Module& TheModule() { return TheDesktop().module; }
IconTable& TheIconTable() { return TheDesktop().iconTable; }
Registry& TheRegistry() { return TheDesktop().registry; }
NotificationArea& TheNotificationArea() { return TheDesktop().notificationArea; }
SystemState& TheSystem() { return TheDesktop().system; }
ProcessTable& TheProcesses() { return TheDesktop().processes; }
TaskScheduler& TheTaskScheduler() { return TheDesktop().taskScheduler; }
FileSystem& TheFileSystem() { return TheDesktop().fileSystem; }
AccountTable& TheAccounts() { return TheDesktop().accounts; }
PipeTable& ThePipes() { return TheDesktop().pipes; }
Libraries& TheLibraries() { return TheDesktop().libraries; }
Journal& TheJournal() { return TheDesktop().journal; }

void Fatal(const std::string& what) {
  std::fprintf(stderr, "winsim: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

// The module stays, and so do the registered window messages: they belong to
// the session, and a program keeps the number of a message it registered once.
void Reset() {
  ForgetThreads();
  if (!Instance()) {
    Start(Module{});
    return;
  }
  // The queue is moved out before Start destroys its desktop. Only the two fields below go back;
  // the rest of the old queue ends with this function.
  MessageQueue old = std::move(Instance()->messageQueue);
  Start(std::move(Instance()->module));
  MessageQueue& queue = TheMessageQueue();
  queue.registeredMessages = std::move(old.registeredMessages);
  // The counter goes along with the names: starting over, it could give a new message a number
  // that an old one still holds.
  queue.nextRegisteredMessage = old.nextRegisteredMessage;
}

Journal& GetJournal() { return TheJournal(); }

}  // namespace winsim
