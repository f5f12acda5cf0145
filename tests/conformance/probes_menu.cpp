// Menus: how TrackPopupMenu delivers the chosen item and tells its owner that
// it waits, and CheckMenuItem by command on a menu whose items sit in a popup.
#include "platform.h"
#include "probe.h"
#include "probe_window.h"

namespace {

constexpr UINT kCommands[] = {32778, 32779, 32780, 32781, 32782};
const char* const kTexts[] = {"Duty Cycle 0%", "Duty Cycle 25%", "Duty Cycle 50%", "Duty Cycle 75%", "Duty Cycle 100%"};

HMENU TrayPopup() {
  HMENU popup = CreatePopupMenu();
  for (int i = 0; i < 5; ++i) AppendMenuA(popup, MF_STRING, kCommands[i], kTexts[i]);
  return popup;
}

}  // namespace

PROBE(menu, PopupMenuPostsTheChosenCommand) {
  struct Case {
    const char* name;
    int position;  // -1: closed without a choice
    std::vector<std::string> expected;
  };
  const Case kCases[] = {
      {"the third item", 2, {"TrackPopupMenu returned 1", "WM_COMMAND 32780 code 0 (no control)"}},
      {"the first item", 0, {"TrackPopupMenu returned 1", "WM_COMMAND 32778 code 0 (no control)"}},
      {"no choice", -1, {"TrackPopupMenu returned 1"}},
  };
  for (const Case& c : kCases) {
    probe::CaseScope scope(c.name);
    probe::ProbeDialog owner(probe::BuildTemplate(probe::kDialogStyle, "menu probe", {}));
    HMENU popup = TrayPopup();
    SetForegroundWindow(owner.hwnd());
    platform::AnswerNextPopupMenu(c.position, c.position >= 0 ? kCommands[c.position] : 0);
    probe::StartRecording();
    BOOL result = TrackPopupMenu(popup, TPM_RIGHTBUTTON, 100, 100, 0, owner.hwnd(), nullptr);
    probe::Record("TrackPopupMenu returned " + std::to_string(result));
    probe::Pump();
    CHECK(platform::PopupMenuAnswered());
    CHECK_SEQUENCE(c.expected, probe::Recorded());
    DestroyMenu(popup);
  }
}

// While a popup menu is open, its own loop tells the owner when it waits for
// the user (WM_ENTERIDLE with MSGF_MENU), before the user acts. (Seen under
// Wine besides: once more after it has handled a message posted meanwhile.)
PROBE(menu, PopupMenuTellsItsOwnerWhenItWaits) {
  probe::ProbeDialog owner(probe::BuildTemplate(probe::kDialogStyle, "menu probe", {}));
  HWND ownerWindow = owner.hwnd();
  static int idles;
  idles = 0;
  probe::SetDialogHandler([ownerWindow](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
    if (dialog == ownerWindow && message == WM_ENTERIDLE && wParam == MSGF_MENU) ++idles;
    return FALSE;
  });
  HMENU popup = TrayPopup();
  SetForegroundWindow(ownerWindow);
  platform::AnswerNextPopupMenu(-1, 0, [] { return idles > 0; });
  BOOL result = TrackPopupMenu(popup, TPM_RIGHTBUTTON, 100, 100, 0, ownerWindow, nullptr);
  probe::SetDialogHandler(nullptr);
  CHECK_EQ(TRUE, result);
  CHECK(platform::PopupMenuAnswered());
  CHECK(idles > 0);
  DestroyMenu(popup);
}

PROBE(menu, CheckMenuItemByCommandReachesIntoPopups) {
  HMENU bar = CreateMenu();
  HMENU popup = TrayPopup();
  CHECK(AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "Tray"));
  struct Case {
    const char* name;
    UINT command;
    UINT check;
    DWORD result;  // the previous state, or -1 for no such item
    UINT state;    // then MF_CHECKED in the popup, or not
  };
  const Case kCases[] = {
      {"check an item", 32781, MF_CHECKED, MF_UNCHECKED, MF_CHECKED},
      {"check it again", 32781, MF_CHECKED, MF_CHECKED, MF_CHECKED},
      {"uncheck it", 32781, MF_UNCHECKED, MF_CHECKED, MF_UNCHECKED},
      {"another item", 32778, MF_CHECKED, MF_UNCHECKED, MF_CHECKED},
      {"no such command", 40000, MF_CHECKED, 0xFFFFFFFF, 0},
  };
  for (const Case& c : kCases) {
    probe::CaseScope scope(c.name);
    CHECK_EQ(c.result, CheckMenuItem(bar, c.command, MF_BYCOMMAND | c.check));
    if (c.result != 0xFFFFFFFF) CHECK_EQ(c.state, GetMenuState(popup, c.command, MF_BYCOMMAND) & MF_CHECKED);
  }
  DestroyMenu(bar);
}

// What the system menu offers when the user opens it (Alt+Space), by the
// window's style: the control panel's style has neither a sizing border nor a
// minimise or maximise box.
PROBE(menu, SystemMenuOffersWhatTheStyleAllows) {
  struct Case {
    const char* name;
    DWORD style;
    std::vector<std::string> expected;
  };
  const Case kCases[] = {
      {"the control panel's style",
       probe::kDialogStyle,
       {"Restore grayed", "Move", "Size grayed", "Minimize grayed", "Maximize grayed", "Close"}},
      {"with a sizing border and both boxes",
       probe::kDialogStyle | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
       {"Restore grayed", "Move", "Size", "Minimize", "Maximize", "Close"}},
  };
  struct Item {
    UINT command;
    const char* name;
  };
  const Item kItems[] = {{SC_RESTORE, "Restore"},   {SC_MOVE, "Move"},         {SC_SIZE, "Size"},
                         {SC_MINIMIZE, "Minimize"}, {SC_MAXIMIZE, "Maximize"}, {SC_CLOSE, "Close"}};
  for (const Case& c : kCases) {
    probe::CaseScope scope(c.name);
    probe::ProbeDialog dialog(probe::BuildTemplate(c.style, "system menu probe", {}));
    std::vector<std::string> offered;
    CHECK(platform::LookAtSystemMenu(dialog.hwnd(), [&](HMENU menu) {
      for (const Item& item : kItems) {
        UINT state = GetMenuState(menu, item.command, MF_BYCOMMAND);
        if (state == 0xFFFFFFFF) continue;
        offered.push_back(std::string(item.name) + ((state & (MF_GRAYED | MF_DISABLED)) ? " grayed" : ""));
      }
    }));
    CHECK_SEQUENCE(c.expected, offered);
  }
}

// Building a submenu afresh each time it is to open: items inserted by
// position before the last one, greyed or checked as they go in, and taken
// out again by position; a position past the end appends.
PROBE(menu, ItemsInsertedAndDeletedByPosition) {
  HMENU popup = TrayPopup();
  HMENU profiles = CreatePopupMenu();
  CHECK(AppendMenuA(profiles, MF_STRING, 32800, "Save current setting as..."));
  CHECK(InsertMenuA(popup, 5, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(profiles), "Profiles"));
  CHECK(InsertMenuA(profiles, 0, MF_BYPOSITION | MF_STRING | MF_CHECKED, 32801, "fan && pump"));
  CHECK(InsertMenuA(profiles, 1, MF_BYPOSITION | MF_STRING | MF_GRAYED, 32802, "broken"));
  CHECK(InsertMenuA(profiles, 2, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr));
  CHECK(InsertMenuA(profiles, 99, MF_BYPOSITION | MF_STRING, 32803, "appended"));

  auto describe = [](HMENU menu) {
    std::vector<std::string> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
      char text[64] = "";
      GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
      UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
      std::string line = std::to_string(GetMenuItemID(menu, i)) + " \"" + text + "\"";
      if (state & MF_POPUP) line += " popup";
      if (state & MF_SEPARATOR) line += " separator";
      if ((state & MF_GRAYED) && !(state & MF_SEPARATOR)) line += " greyed";
      if (state & MF_CHECKED) line += " checked";
      items.push_back(line);
    }
    return items;
  };
  CHECK_SEQUENCE(
      (std::vector<std::string>{"32801 \"fan && pump\" checked", "32802 \"broken\" greyed", "0 \"\" separator",
                                "32800 \"Save current setting as...\"", "32803 \"appended\""}),
      describe(profiles));
  std::vector<std::string> tray = describe(popup);
  CHECK_EQ(std::string("4294967295 \"Profiles\" popup"), tray[5]);
  // Checking by command reaches the inserted items through the popup.
  CHECK_EQ(static_cast<DWORD>(MF_UNCHECKED), CheckMenuItem(popup, 32802, MF_BYCOMMAND | MF_CHECKED));

  CHECK(DeleteMenu(profiles, 4, MF_BYPOSITION));
  while (GetMenuItemCount(profiles) > 1) CHECK(DeleteMenu(profiles, 0, MF_BYPOSITION));
  CHECK_SEQUENCE((std::vector<std::string>{"32800 \"Save current setting as...\""}), describe(profiles));
  CHECK(!DeleteMenu(profiles, 1, MF_BYPOSITION));
  CHECK(IsMenu(profiles));
  DestroyMenu(popup);
  CHECK(!IsMenu(profiles));
}
