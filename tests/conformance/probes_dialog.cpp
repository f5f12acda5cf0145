// The dialog manager: the order of creation, messages posted during
// WM_INITDIALOG, Enter and Escape through IsDialogMessageA (also with a list
// dropped down), WM_CLOSE in DefDlgProcA, what showing and hiding tell the
// dialog, and the system's own modal loop.
#include "platform.h"
#include "probe.h"
#include "probe_window.h"

#include <commctrl.h>

namespace {

using probe::ControlItem;

// The number lies in the WM_APP range, which no system message or standard control uses, so the
// handler in CreationOrder cannot take another message for its own.
constexpr UINT kPostedDuringInit = WM_APP + 1;

// The order here is the order of creation, which CreationOrder compares line by line, and other
// probes look controls up by the ids 1025 and 1018. A control added, moved or renumbered changes
// those expectations. No push button is among them, so a probe that needs OK or Cancel appends it.
std::vector<ControlItem> SomeControls() {
  return {
      ControlItem{"Button", WS_VISIBLE | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 1000, "0%", 10, 10, 35, 10, 0},
      ControlItem{"Edit", WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL | ES_WANTRETURN, 1025, "",
                  10, 25, 100, 13, 0},
      ControlItem{TRACKBAR_CLASSA, WS_VISIBLE | TBS_BOTH | TBS_NOTICKS | WS_TABSTOP, 1018, "", 10, 45, 180, 12, 0},
      ControlItem{"Static", WS_VISIBLE | SS_CENTER | WS_GROUP, 1019, "100%", 10, 60, 38, 11, 0},
  };
}

// Creation is watched from a CBT hook, as the class library does: it sees the
// dialog and its controls created and subclasses the dialog to see WM_CREATE.
HWND creating = nullptr;
// Holds the procedure the dialog had before WatchCreation replaced it. There is one slot for it,
// so a watched dialog must be destroyed before the next one is created.
WNDPROC dialogClassProc = nullptr;

// Stands in front of the dialog's own procedure. It records first and forwards afterwards, so its
// line comes before whatever the dialog manager does with the message. Each message is passed on
// with its result unchanged, or creation itself would behave differently.
LRESULT CALLBACK WatchDialog(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) probe::Record("WM_CREATE");
  if (message == WM_SHOWWINDOW) probe::Record("WM_SHOWWINDOW " + std::to_string(wParam));
  return CallWindowProcA(dialogClassProc, hwnd, message, wParam, lParam);
}

// Windows calls the hook for HCBT_CREATEWND before the new window gets WM_CREATE. That is early
// enough to put WatchDialog in place and still see that message.
LRESULT CALLBACK WatchCreation(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) {
    auto hwnd = reinterpret_cast<HWND>(wParam);
    auto* cs = reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs;
    std::string className = probe::ClassOf(hwnd);
    // Only the first window of the dialog class is taken, and from then on its handle marks which
    // children to record. The caller must set creating back to null before the next dialog, or
    // that one would go unnoticed.
    if (className == "#32770" && !creating) {
      creating = hwnd;
      probe::Record("HCBT_CREATEWND #32770");
      dialogClassProc =
          reinterpret_cast<WNDPROC>(SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchDialog)));
    } else if (creating && cs->hwndParent == creating) {
      // For a child window, hMenu carries the control's id instead of a menu, which gives lines
      // such as "HCBT_CREATEWND Button 1000". The test on the parent keeps out windows that are
      // not direct children of the dialog.
      probe::Record("HCBT_CREATEWND " + className + " " + std::to_string(reinterpret_cast<UINT_PTR>(cs->hMenu)));
    }
  }
  // A nonzero result for HCBT_CREATEWND would stop the window from being created, so the answer is
  // left to the next hook.
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

std::string Visible(HWND hwnd) { return IsWindowVisible(hwnd) ? "visible" : "hidden"; }

// Keys go through IsDialogMessageA, as a dialog's loop passes them.
void PumpThroughDialog(HWND dialog) {
  MSG msg;
  // Ends as soon as the queue is empty. The bound of 10000 turns keeps a message that comes back
  // each time, such as a WM_PAINT that nobody validates, from holding the probe forever.
  for (int i = 0; i < 10000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    // When IsDialogMessageA returns nonzero it has already translated and dispatched the message;
    // dispatching it here as well would handle the key twice.
    if (!IsDialogMessageA(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
}

}  // namespace

// Four sources write into one recording: the CBT hook, the subclass procedure, the dialog handler
// and the probe itself. Their lines therefore show how the steps follow each other across these
// places.
PROBE(dialog, CreationOrder) {
  struct Case {
    const char* name;
    DWORD style;
    std::vector<std::string> expected;
  };
  // Both cases share this beginning, because a dialog is still hidden during WM_INITDIALOG even if
  // its template has WS_VISIBLE. They part only after it.
  const std::vector<std::string> kCreation = {
      "HCBT_CREATEWND #32770",
      "WM_CREATE",
      "HCBT_CREATEWND Button 1000",
      "HCBT_CREATEWND Edit 1025",
      "HCBT_CREATEWND msctls_trackbar32 1018",
      "HCBT_CREATEWND Static 1019",
      "WM_INITDIALOG, hidden",
  };
  auto with = [&](std::vector<std::string> rest) {
    std::vector<std::string> all = kCreation;
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
  };
  // With WS_VISIBLE the dialog is shown between WM_INITDIALOG and the return of the create call.
  // In both cases the posted message comes last, since it waits in the queue until the probe
  // pumps.
  const Case kCases[] = {
      {"with WS_VISIBLE", probe::kDialogStyle,
       with({"WM_SHOWWINDOW 1", "CreateDialogIndirectParamA returned, visible", "posted during WM_INITDIALOG"})},
      {"without WS_VISIBLE", probe::kDialogStyle & ~WS_VISIBLE,
       with({"CreateDialogIndirectParamA returned, hidden", "posted during WM_INITDIALOG"})},
  };
  // The trackbar's class comes from the common controls and has to be registered before a template
  // names it; a dialog normally is not created at all if one of its controls cannot be.
  INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
  InitCommonControlsEx(&classes);
  for (const Case& c : kCases) {
    probe::CaseScope scope(c.name);
    creating = nullptr;
    probe::SetDialogHandler([](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
      if (message == WM_INITDIALOG) {
        probe::Record("WM_INITDIALOG, " + Visible(dialog));
        PostMessageA(dialog, kPostedDuringInit, 0, 0);
        return TRUE;
      }
      if (message == kPostedDuringInit) probe::Record("posted during WM_INITDIALOG");
      return FALSE;
    });
    probe::StartRecording();
    // Bound to the current thread, so the procedure can live in this module and windows of other
    // threads stay out of the record.
    HHOOK hook = SetWindowsHookExA(WH_CBT, WatchCreation, nullptr, GetCurrentThreadId());
    std::vector<WORD> words = probe::BuildTemplate(c.style, "creation probe", SomeControls());
    HWND dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), probe::AsTemplate(words), nullptr,
                                             probe::RecordingDialogProc, 0);
    // The hook goes as soon as the call returns, so windows created later add no lines. The
    // subclass procedure stays on the dialog until that is destroyed.
    UnhookWindowsHookEx(hook);
    probe::Record("CreateDialogIndirectParamA returned, " + Visible(dialog));
    probe::Pump();
    // Recording stops before DestroyWindow, so what the destruction sends cannot get into the
    // sequence compared below.
    probe::StopRecording();
    probe::SetDialogHandler(nullptr);
    CHECK(dialog != nullptr);
    CHECK_SEQUENCE(c.expected, probe::Recorded());
    if (dialog) DestroyWindow(dialog);
    probe::Pump();
  }
}

PROBE(dialog, EnterAndEscapeGiveOkAndCancel) {
  struct Case {
    const char* name;
    DWORD buttons;  // the style of OK and Cancel push buttons in the dialog, 0: none
    int focus;      // the control the key goes to, 0: the dialog itself
    UINT key;
    std::vector<std::string> expected;
  };
  // Without a button the dialog manager makes up the command itself, with id 1 or 2. ES_WANTRETURN
  // matters only to multiline edits, so Enter in this edit still reaches the dialog. The last two
  // rows differ: a disabled OK button swallows Enter without a report, while a disabled Cancel
  // button still yields its click.
  const Case kCases[] = {
      {"Enter on the dialog", 0, 0, VK_RETURN, {"WM_COMMAND 1 code 0 (no control)"}},
      {"Escape on the dialog", 0, 0, VK_ESCAPE, {"WM_COMMAND 2 code 0 (no control)"}},
      {"Enter on an edit", 0, 1025, VK_RETURN, {"WM_COMMAND 1 code 0 (no control)"}},
      {"Escape on an edit", 0, 1025, VK_ESCAPE, {"WM_COMMAND 2 code 0 (no control)"}},
      {"Enter on a trackbar", 0, 1018, VK_RETURN, {"WM_COMMAND 1 code 0 (no control)"}},
      {"Escape on a trackbar", 0, 1018, VK_ESCAPE, {"WM_COMMAND 2 code 0 (no control)"}},
      {"Enter with an OK button", WS_VISIBLE, 1025, VK_RETURN, {"BN_CLICKED 1"}},
      {"Escape with a Cancel button", WS_VISIBLE, 1025, VK_ESCAPE, {"BN_CLICKED 2"}},
      {"Enter with a disabled OK button", WS_VISIBLE | WS_DISABLED, 1025, VK_RETURN, {}},
      {"Escape with a disabled Cancel button", WS_VISIBLE | WS_DISABLED, 1025, VK_ESCAPE, {"BN_CLICKED 2"}},
  };
  for (const Case& c : kCases) {
    probe::CaseScope scope(c.name);
    std::vector<ControlItem> controls = SomeControls();
    if (c.buttons) {
      controls.push_back(ControlItem{"Button", static_cast<DWORD>(c.buttons | BS_DEFPUSHBUTTON | WS_TABSTOP), IDOK,
                                     "OK", 150, 80, 50, 14, 0});
      controls.push_back(ControlItem{"Button", static_cast<DWORD>(c.buttons | BS_PUSHBUTTON | WS_TABSTOP), IDCANCEL,
                                     "Cancel", 150, 100, 50, 14, 0});
    }
    probe::ProbeDialog dialog(probe::BuildTemplate(probe::kDialogStyle, "keys probe", controls));
    HWND target = c.focus ? dialog.Item(c.focus) : dialog.hwnd();
    // The focus moves before recording starts, so notifications about the focus change are not
    // compared.
    SetFocus(target);
    probe::StartRecording();
    // The message is built by hand and given straight to IsDialogMessageA, without passing through
    // the queue. The call must report it as handled in each case, also where a disabled OK button
    // leaves nothing to record.
    MSG msg{target, WM_KEYDOWN, c.key, 1, 0, {0, 0}};
    CHECK(IsDialogMessageA(dialog.hwnd(), &msg));
    probe::Pump();
    CHECK_SEQUENCE(c.expected, probe::Recorded());
  }
}

PROBE(dialog, EnterAndEscapeCloseADroppedListFirst) {
  struct Case {
    const char* name;
    UINT key;
    std::vector<std::string> expected;
  };
  // Neither row has a WM_COMMAND 1 or 2: while the list is down the combo box claims the key for
  // itself, and the dialog hears only how the list was closed.
  const Case kCases[] = {
      {"Enter", VK_RETURN, {"CBN_SELENDOK 1024", "CBN_CLOSEUP 1024"}},
      {"Escape", VK_ESCAPE, {"CBN_SELENDCANCEL 1024", "CBN_CLOSEUP 1024"}},
  };
  for (const Case& c : kCases) {
    probe::CaseScope scope(c.name);
    std::vector<ControlItem> controls = SomeControls();
    controls.push_back(ControlItem{"ComboBox", 0x50210002, 1024, "", 60, 80, 66, 58, 0});
    probe::ProbeDialog dialog(probe::BuildTemplate(probe::kDialogStyle, "dropped list probe", controls));
    HWND combo = dialog.Item(1024);
    // The list gets an entry, and that entry is selected, so that Enter has a choice to accept.
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Port 0"));
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    SetFocus(combo);
    // Dropped before recording starts, which keeps the notification of the opening out of the
    // expected lines.
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);
    probe::StartRecording();
    // Posted to the window that has the focus, as a real key would be, and then taken through
    // IsDialogMessageA, so that the dialog manager gets its chance to turn the key into OK or
    // Cancel.
    PostMessageA(GetFocus(), WM_KEYDOWN, c.key, 1);
    PostMessageA(GetFocus(), WM_KEYUP, c.key, static_cast<LPARAM>(0xC0000001u));
    PumpThroughDialog(dialog.hwnd());
    CHECK_EQ(0, SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    CHECK_SEQUENCE(c.expected, probe::Recorded());
  }
}

PROBE(dialog, CloseBecomesCancel) {
  struct Case {
    const char* name;
    DWORD cancelStyle;  // 0: no Cancel button
    std::vector<std::string> expected;
  };
  // "WM_CLOSE returned" stands first in each row: the default handling does not cancel at once but
  // leaves that to the queue. A Cancel button turns the command into a click of that button, even
  // when it is disabled.
  const Case kCases[] = {
      {"without a Cancel button", 0, {"WM_CLOSE returned", "WM_COMMAND 2 code 0 (no control)"}},
      {"with a Cancel button", WS_VISIBLE, {"WM_CLOSE returned", "BN_CLICKED 2"}},
      {"with a disabled Cancel button", WS_VISIBLE | WS_DISABLED, {"WM_CLOSE returned", "BN_CLICKED 2"}},
  };
  for (const Case& c : kCases) {
    probe::CaseScope scope(c.name);
    std::vector<ControlItem> controls = SomeControls();
    if (c.cancelStyle) {
      controls.push_back(ControlItem{"Button", static_cast<DWORD>(c.cancelStyle | BS_PUSHBUTTON | WS_TABSTOP), IDCANCEL,
                                     "Cancel", 150, 100, 50, 14, 0});
    }
    probe::ProbeDialog dialog(probe::BuildTemplate(probe::kDialogStyle, "close probe", controls));
    probe::StartRecording();
    SendMessageA(dialog.hwnd(), WM_CLOSE, 0, 0);
    probe::Record("WM_CLOSE returned");
    probe::Pump();
    // WM_CLOSE alone does not destroy a dialog. It ends only if its own code reacts to the cancel
    // command, which nothing does here.
    CHECK(IsWindow(dialog.hwnd()));
    CHECK_SEQUENCE(c.expected, probe::Recorded());
  }
}

PROBE(dialog, ShowingAndHidingTellTheDialog) {
  enum Action { kShowWindowHide, kShowWindowShow, kSetWindowPosHide, kSetWindowPosShow, kEndDialog };
  struct Case {
    const char* name;
    bool visible;  // before the action
    Action action;
    std::vector<std::string> expected;
  };
  // ShowWindow sends WM_SHOWWINDOW, but only when the visibility really changes, as the last row
  // shows. SetWindowPos and EndDialog change the visibility without sending it, so code that
  // relies on that message misses them.
  const Case kCases[] = {
      {"ShowWindow SW_HIDE", true, kShowWindowHide, {"WM_SHOWWINDOW 0", "then hidden"}},
      {"ShowWindow SW_SHOW", false, kShowWindowShow, {"WM_SHOWWINDOW 1", "then visible"}},
      {"SetWindowPos SWP_HIDEWINDOW", true, kSetWindowPosHide, {"then hidden"}},
      {"SetWindowPos SWP_SHOWWINDOW", false, kSetWindowPosShow, {"then visible"}},
      {"EndDialog", true, kEndDialog, {"then hidden"}},
      {"ShowWindow SW_HIDE when hidden", false, kShowWindowHide, {"then hidden"}},
  };
  for (const Case& c : kCases) {
    probe::CaseScope scope(c.name);
    DWORD style = c.visible ? probe::kDialogStyle : probe::kDialogStyle & ~WS_VISIBLE;
    probe::ProbeDialog dialog(probe::BuildTemplate(style, "show probe", SomeControls()));
    HWND hwnd = dialog.hwnd();
    probe::SetDialogHandler([](HWND, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
      if (message == WM_SHOWWINDOW) probe::Record("WM_SHOWWINDOW " + std::to_string(wParam));
      return FALSE;
    });
    probe::StartRecording();
    // With these flags the zeros given for position and size are ignored, and showing or hiding is
    // the only change left.
    constexpr UINT kKeep = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    switch (c.action) {
      case kShowWindowHide: ShowWindow(hwnd, SW_HIDE); break;
      case kShowWindowShow: ShowWindow(hwnd, SW_SHOW); break;
      case kSetWindowPosHide: SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, kKeep | SWP_HIDEWINDOW); break;
      case kSetWindowPosShow: SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, kKeep | SWP_SHOWWINDOW); break;
      // EndDialog hides the dialog and marks it as ended; it does not destroy the window at once.
      case kEndDialog: EndDialog(hwnd, IDOK); break;
    }
    // Read before the queue is pumped. A WM_SHOWWINDOW line ahead of this one was therefore sent
    // from within the call itself.
    probe::Record(std::string("then ") + (IsWindowVisible(hwnd) ? "visible" : "hidden"));
    probe::Pump();
    CHECK_SEQUENCE(c.expected, probe::Recorded());
  }
}

// The system's modal loop shows the dialog the first time its queue is empty,
// also when the dialog has hidden itself meanwhile (as the program's dialog
// does, hiding into the tray from a command it posted during WM_INITDIALOG).
PROBE(modal, SystemLoopShowsAgainADialogThatHidItself) {
  struct Case {
    const char* name;
    DWORD style;
    std::vector<std::string> expected;
  };
  // In the first row the dialog is shown on creation, hides on kHide (WM_SHOWWINDOW 0), and is
  // shown again once the queue is empty. In the second it is still hidden when kHide arrives, so
  // SW_HIDE changes nothing and sends no message, and the loop's show is the first one.
  const Case kCases[] = {
      {"with WS_VISIBLE",
       probe::kDialogStyle,
       {"WM_SHOWWINDOW 1", "hides itself", "WM_SHOWWINDOW 0", "WM_SHOWWINDOW 1, shown again", "EndDialog, hidden",
        "DialogBoxIndirectParamA returned 7"}},
      {"without WS_VISIBLE",
       probe::kDialogStyle & ~WS_VISIBLE,
       {"hides itself", "WM_SHOWWINDOW 1, shown again", "EndDialog, hidden", "DialogBoxIndirectParamA returned 7"}},
  };
  constexpr UINT kHide = WM_APP + 1;
  constexpr UINT kEnd = WM_APP + 2;
  for (const Case& c : kCases) {
    probe::CaseScope scope(c.name);
    // Being static, the flag can be used by the handler without a capture. It also outlives each
    // turn of the loop, so it has to be cleared for every case.
    static bool hidItself;
    hidItself = false;
    probe::SetDialogHandler([](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
      switch (message) {
        case WM_INITDIALOG:
          // Posted, so that the dialog hides from within the modal loop, after WM_INITDIALOG has
          // returned.
          PostMessageA(dialog, kHide, 0, 0);
          // kEnd is posted only when the dialog is shown again, so without that show the handler
          // would never end the dialog. Any result other than 7, such as the -2 given here, fails
          // the comparison.
          platform::EndDialogAfter(dialog, 5000, -2);
          return TRUE;
        case WM_SHOWWINDOW:
          // Only a show that follows the dialog's own hiding counts as the loop's doing. The show
          // on creation finds the flag still false and takes the other branch, as does the hide,
          // whose wParam is 0.
          if (wParam && hidItself) {
            probe::Record("WM_SHOWWINDOW 1, shown again");
            PostMessageA(dialog, kEnd, 0, 0);
          } else {
            probe::Record("WM_SHOWWINDOW " + std::to_string(wParam));
          }
          return FALSE;
        case kHide:
          probe::Record("hides itself");
          hidItself = true;
          ShowWindow(dialog, SW_HIDE);
          return TRUE;
        case kEnd:
          // The dialog is hidden by the time EndDialog returns, but the modal call returns 7 only
          // after this handler has finished; hence the order of the last two expected lines.
          EndDialog(dialog, 7);
          probe::Record(std::string("EndDialog, ") + Visible(dialog));
          return TRUE;
        default: return FALSE;
      }
    });
    INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
    InitCommonControlsEx(&classes);
    probe::StartRecording();
    std::vector<WORD> words = probe::BuildTemplate(c.style, "modal probe", SomeControls());
    INT_PTR result = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), probe::AsTemplate(words), nullptr,
                                             probe::RecordingDialogProc, 0);
    probe::Record("DialogBoxIndirectParamA returned " + std::to_string(result));
    probe::StopRecording();
    probe::SetDialogHandler(nullptr);
    CHECK_SEQUENCE(c.expected, probe::Recorded());
  }
}

// A message box disables its owner while it is open, shown or hidden, and
// gives it back enabled: a window whose box is open can tell from itself, and
// hears of it (WM_ENABLE) before the box waits for the user.
PROBE(modal, MessageBoxDisablesItsOwnerWhileOpen) {
  struct Case {
    const char* name;
    DWORD style;
  };
  const Case kCases[] = {{"owner shown", probe::kDialogStyle}, {"owner hidden", probe::kDialogStyle & ~WS_VISIBLE}};
  for (const Case& c : kCases) {
    probe::CaseScope scope(c.name);
    probe::ProbeDialog owner(probe::BuildTemplate(c.style, "owner probe", {}));
    HWND ownerWindow = owner.hwnd();
    // Kept apart from the probe's own recording, so that only these lines are compared, and
    // static, so that the handler reaches it without a capture. It is emptied for each case.
    static std::vector<std::string> seen;
    seen.clear();
    probe::SetDialogHandler([ownerWindow](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
      if (dialog == ownerWindow && message == WM_ENABLE) seen.push_back("WM_ENABLE " + std::to_string(wParam));
      return FALSE;
    });
    // Has to be arranged beforehand, since MessageBoxA does not return until the box is closed.
    platform::LookAtNextMessageBox("message box probe", [&] {
      seen.push_back(IsWindowEnabled(ownerWindow) ? "box open, owner enabled" : "box open, owner disabled");
    });
    CHECK_EQ(IDOK, MessageBoxA(ownerWindow, "text", "message box probe", MB_ICONEXCLAMATION));
    probe::SetDialogHandler(nullptr);
    // The owner is disabled before the box can be looked at, and enabled again before MessageBoxA
    // returns.
    CHECK_SEQUENCE((std::vector<std::string>{"WM_ENABLE 0", "box open, owner disabled", "WM_ENABLE 1"}), seen);
    CHECK(IsWindowEnabled(ownerWindow));
  }
}

// Mnemonics: Alt with the underlined letter of a label puts the focus on the
// control after it, of a button clicks it; the letter alone does the same
// only when the focused control takes no characters. Tab walks the tab stops
// in template order, past a disabled button.
PROBE(dialog, MnemonicsAndTabOrder) {
  // The expected lines below spell these ids out as text, so a changed number must be changed
  // there too. Ids 1 and 2 in those lines are IDOK and IDCANCEL.
  constexpr int kLabel = 1030;
  constexpr int kName = 1031;
  constexpr int kReason = 1032;
  constexpr int kDelete = 1033;
  struct Case {
    const char* name;
    int focus;  // the combo box stands for its edit field
    bool deleteEnabled;
    UINT message;
    WPARAM key;
    std::vector<std::string> expected;  // then where the focus is
  };
  constexpr LPARAM kAltDown = 0x20000001;
  // With Delete enabled the tab stops form a ring, 1031, 1033, 1, 2 and back to 1031; when it is
  // disabled, Tab goes from 1031 straight to 1. The labels have no WS_TABSTOP and are passed over.
  // A plain D is typed into the name box, but on OK it works as Delete's mnemonic, because a
  // button takes no characters.
  const Case kCases[] = {
      {"Alt+N on OK", IDOK, true, WM_SYSKEYDOWN, 'N', {"focus on 1031"}},
      // The click takes the focus to the button, and the name box, losing
      // it, ends its selection.
      {"Alt+D in the name box",
       kName,
       true,
       WM_SYSKEYDOWN,
       'D',
       {"CBN_SELENDCANCEL 1031", "BN_CLICKED 1033", "focus on 1033"}},
      {"Alt+D, Delete disabled", kName, false, WM_SYSKEYDOWN, 'D', {"focus on 1031"}},
      {"Alt+X, no such letter", kName, true, WM_SYSKEYDOWN, 'X', {"focus on 1031"}},
      {"D in the name box",
       kName,
       true,
       WM_KEYDOWN,
       'D',
       {"CBN_EDITUPDATE 1031", "CBN_EDITCHANGE 1031", "focus on 1031"}},
      {"D on OK", IDOK, true, WM_KEYDOWN, 'D', {"BN_CLICKED 1033", "focus on 1033"}},
      {"Tab from the name box", kName, true, WM_KEYDOWN, VK_TAB, {"CBN_SELENDCANCEL 1031", "focus on 1033"}},
      {"Tab from the name box, Delete disabled",
       kName,
       false,
       WM_KEYDOWN,
       VK_TAB,
       {"CBN_SELENDCANCEL 1031", "focus on 1"}},
      {"Tab from Delete", kDelete, true, WM_KEYDOWN, VK_TAB, {"focus on 1"}},
      {"Tab from OK", IDOK, true, WM_KEYDOWN, VK_TAB, {"focus on 2"}},
      {"Tab from Cancel", IDCANCEL, true, WM_KEYDOWN, VK_TAB, {"focus on 1031"}},
  };
  for (const Case& c : kCases) {
    probe::CaseScope scope(c.name);
    DWORD deleteState = c.deleteEnabled ? 0 : WS_DISABLED;
    // The order matters: the name box must directly follow its label for Alt+N to reach it, and
    // Tab moves through the controls as they are listed.
    std::vector<ControlItem> controls = {
        ControlItem{"Static", WS_VISIBLE, kLabel, "&Name:", 7, 9, 30, 8, 0},
        ControlItem{
            "ComboBox",
            static_cast<DWORD>(WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | WS_GROUP | CBS_DROPDOWN | CBS_AUTOHSCROLL), kName,
            "", 40, 7, 120, 60, 0},
        ControlItem{"Static", WS_VISIBLE | WS_GROUP, kReason, "", 7, 24, 150, 8, 0},
        ControlItem{"Button", static_cast<DWORD>(WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON | deleteState),
                    kDelete, "&Delete", 7, 40, 50, 14, 0},
        ControlItem{"Button", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK, "OK", 60, 40, 50, 14, 0},
        ControlItem{"Button", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, IDCANCEL, "Cancel", 113, 40, 50, 14, 0},
    };
    probe::ProbeDialog dialog(probe::BuildTemplate(probe::kDialogStyle, "mnemonic probe", controls));
    SetFocus(dialog.Item(c.focus));
    // Whatever the first focus change leaves in the queue is handled before recording starts.
    probe::Pump();
    probe::StartRecording();
    HWND focus = GetFocus();
    bool alt = c.message == WM_SYSKEYDOWN;
    // A key press is posted, not a character: IsDialogMessageA translates it, and the mnemonic is
    // matched against the character message that results.
    PostMessageA(focus, c.message, c.key, alt ? kAltDown : 1);
    // With Alt the two values combine to 0xE0000001; without it 0xC0000001 is sent as it is.
    PostMessageA(focus, alt ? WM_SYSKEYUP : WM_KEYUP, c.key, static_cast<LPARAM>(0xC0000001u | (alt ? kAltDown : 0)));
    PumpThroughDialog(dialog.hwnd());
    HWND now = GetFocus();
    // In the combo box the focus sits in its edit field, a child of the combo box and not of the
    // dialog. One step up gives the control the template knows, so the line reads 1031.
    if (now && GetParent(now) != dialog.hwnd()) now = GetParent(now);
    probe::Record("focus on " + std::to_string(GetDlgCtrlID(now)));
    CHECK_SEQUENCE(c.expected, probe::Recorded());
  }
}
