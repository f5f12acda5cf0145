// The simulated desktop: the state of every part of the simulated Windows,
// held by one object so that Reset() starts each test from nothing. Each part
// declares its records in its own header, beside the files that own it.
#pragma once

#include <string>

namespace winsim {

class Journal;
struct WindowManager;     // window_manager.h: classes, windows, focus, activation
struct MessageQueue;      // message_queue.h: posted and input messages, the test's idle steps
struct HookChain;         // hooks.h
struct MenuTable;         // menus.h: menus and the answer for the next popup menu
struct Module;            // module.h: the module's resources (kept by Reset)
struct IconTable;         // module.h: icons loaded from the resources
struct Registry;          // registry.h: HKEY_CURRENT_USER and the open handles
struct NotificationArea;  // shell.h: the tray icons
struct SystemState;       // system.h: metrics, cursor, last error
struct ProcessTable;      // processes.h: processes, named objects and their handles
struct TaskScheduler;     // task_scheduler.h: the Task Scheduler's folders and tasks
struct FileSystem;        // files.h: drives, files and folders with their permissions
struct AccountTable;      // accounts.h: the names of accounts
struct PipeTable;         // pipes.h: named pipes
struct Libraries;         // libraries.h: the DLLs the process loaded

WindowManager& TheWindowManager();
MessageQueue& TheMessageQueue();
HookChain& TheHookChain();
MenuTable& TheMenuTable();
Module& TheModule();
IconTable& TheIconTable();
Registry& TheRegistry();
NotificationArea& TheNotificationArea();
SystemState& TheSystem();
ProcessTable& TheProcesses();
TaskScheduler& TheTaskScheduler();
FileSystem& TheFileSystem();
AccountTable& TheAccounts();
PipeTable& ThePipes();
Libraries& TheLibraries();
Journal& TheJournal();

// A missing piece fails loudly instead of returning a quiet zero.
[[noreturn]] void Fatal(const std::string& what);

}  // namespace winsim
