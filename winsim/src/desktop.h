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
struct TaskFolder;        // task_folder.h: the Task Scheduler's root folder
struct Libraries;         // libraries.h: DLL files on the disk, and the ones loaded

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
TaskFolder& TheTaskFolder();
Libraries& TheLibraries();
Journal& TheJournal();

// A missing piece fails loudly instead of returning a quiet zero.
[[noreturn]] void Fatal(const std::string& what);

}  // namespace winsim
