// The "profiles" group: a profile saved in the program's dialog, profiles
// applied from the tray's "Profiles" submenu (one line in the SDK log and one
// save each), a name refused with its reason, and a profile deleted after
// the question; and pwmctl's profile commands, with the profile it saved
// chosen from the tray menu. The real popup menu is walked with keys, its "Profiles" item
// found in the program's own menu resource.
#include "cases.h"

#include <resource.h>

#include "profiles_key.h"

namespace e2e {

namespace {

using testing_support::kNoPreset;

// Standard dialogs and message boxes share the window class "#32770", so the caption is what tells
// the two apart: kDialogTitle finds the profile dialog, kBoxCaption the program's question before
// a profile is deleted.
constexpr char kDialogTitle[] = "Save current setting as";
constexpr char kBoxCaption[] = "R412_PWM_Utility";

// The dialog is looked up anew at each call and no handle is kept, so the same function serves to
// wait for it to open and to wait for it to go. Null means there is none.
HWND ProfileDialog(const Program& program) { return FindWindowOf(program, "#32770", kDialogTitle, true); }
// The name control has an inner window that takes the typed characters, so this goes one level
// down with GW_CHILD. Without a dialog the lookups give null one after the other, and the callers
// test for that.
HWND NameEdit(const Program& program) {
  return GetWindow(GetDlgItem(ProfileDialog(program), IDC_PROFILE_NAME), GW_CHILD);
}

// Waits for nothing: the window may handle the keys after this returns. A caller that needs the
// effect polls for it, or leaves that to the expectations of its step.
void PostKey(HWND window, UINT key) {
  PostKeyDown(window, key);
  PostKeyUp(window, key);
}

// No profile has place -1, so the value is free to mean the last item. One Up from the first item
// wraps round to it, however many profiles the submenu lists.
constexpr int kSaveItem = -1;

// Right-click, down to "Profiles", Right into it (on its first item), down to
// profile `item` or up to the last item, "Save current setting as...", and
// Enter; or, with `choose` false, the submenu is left open.
Action InProfiles(int item, bool choose = true) {
  return {[item, choose](Run& run, std::string& error) {
            // The place comes from the menu resource of the program under test, so an item added
            // above "Profiles" does not break the walk. A negative place means that no submenu was
            // found.
            int place = TrayMenuPlace(run.options.exe, ID_TRAY_SAVEPROFILE);
            if (place < 0) {
              error = "the program's tray menu has no submenu";
              return false;
            }
            // Has to come before the post below, which is addressed to run.program.panel.
            if (!NeedPanel(run.program, error)) return false;
            // Stands in for the shell: the panel gets the message the tray would send it, with the
            // icon's id in wParam and the mouse event in lParam. The pointer is not moved.
            PostMessageA(run.program.panel, kTrayNotify, kTrayIconId, WM_RBUTTONDOWN);
            HWND menu = nullptr;
            // The assignment inside the condition is intended: the last poll leaves the handle in
            // `menu`, and the keys below are posted to that window.
            if (!WaitUntil([&] { return (menu = VisiblePopupMenu(run.program)) != nullptr; })) {
              error = "no popup menu opened";
              return false;
            }
            // A popup opens with nothing highlighted and `place` counts from 0, so it takes one
            // press more than the place: for place 2, three presses, which land on 0, 1 and 2.
            for (int i = 0; i <= place; ++i) PostKey(menu, VK_DOWN);
            PostKey(menu, VK_RIGHT);
            // The Up and the loop below exclude each other. For kSaveItem the Up wraps to the end
            // and the loop runs zero times, as 0 is not below -1; for profile 1 the Up is skipped
            // and one Down goes from item 0 to item 1.
            if (item == kSaveItem) PostKey(menu, VK_UP);
            for (int i = 0; i < item; ++i) PostKey(menu, VK_DOWN);
            // The keys are only queued at this point, so the submenu may not be on screen yet;
            // ProfilesMenuOpen does that waiting itself.
            if (!choose) return true;
            PostKey(menu, VK_RETURN);
            // The step ends once the menu is gone, so the next one does not post its input while
            // the menu still takes the keys.
            if (WaitUntil([&] { return VisiblePopupMenu(run.program) == nullptr; })) return true;
            error = "the popup menu stayed open";
            return false;
          },
          choose};
}

// Writes the profile directly, without the program or its dialog, and so needs neither. The values
// are port number, frequency, duty and on: {14, 25000, 30, 1} is port 14 itself, whereas
// StoredSettings holds the port's place in the list, 6. Name and values are captured by copy
// because the action runs after this function has returned.
Action MakeProfile(const std::string& name, const ProfileValues& values) {
  return {[name, values](Run&, std::string& error) {
    if (testing_support::WriteProfileDwords(name, values)) return true;
    error = "cannot write the profile's key";
    return false;
  }};
}

// Characters typed into the dialog's name box (replacing a selection), then
// Enter when asked.
Action TypeName(const std::string& name, bool enter) {
  return {[name, enter](Run& run, std::string& error) {
    HWND edit = NameEdit(run.program);
    if (!edit) {
      error = "no profile dialog with a name box";
      return false;
    }
    // The cast keeps a character above 127 from being sign-extended into a huge wParam where char
    // is signed. The last argument is the repeat count, one.
    for (char c : name) PostMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
    // Enter is queued behind the characters for the same window, so the dialog reads the whole
    // name before it acts on it.
    if (enter) PostKey(edit, VK_RETURN);
    return true;
  }};
}

Action ClickDelete() {
  return {[](Run& run, std::string& error) {
    HWND button = GetDlgItem(ProfileDialog(run.program), IDC_PROFILE_DELETE);
    // Checked first because the post below succeeds whether or not the button can act; a greyed
    // button would otherwise show up only as a question that never came.
    if (!button || !IsWindowEnabled(button)) {
      error = "no Delete button that takes a click";
      return false;
    }
    // Posted, not sent: the click opens a modal question, and a sent message would not return
    // until that was answered, which is the job of a later step.
    PostMessageA(button, BM_CLICK, 0, 0);
    return true;
  }};
}

// The question answered with Yes.
Action AnswerYes() {
  return {[](Run& run, std::string& error) {
    HWND box = FindWindowOf(run.program, "#32770", kBoxCaption, true);
    if (!box) {
      error = "no question of the program";
      return false;
    }
    // The box gets the command its Yes button would give it, so the button itself need not be
    // found.
    PostMessageA(box, WM_COMMAND, IDYES, 0);
    return true;
  }};
}

// The first string is what is expected, the function's string is what was found. Both use the same
// wording, so they agree exactly when the state is right, and a failure can say what was there
// instead. The expectations below are built the same way.
Expect DialogOpen(bool open) {
  return {open ? "the profile dialog open" : "no profile dialog", [](const Program& p) {
            return std::string(ProfileDialog(p) ? "the profile dialog open" : "no profile dialog");
          }};
}

Expect DialogText(int control, const std::string& text) {
  return {"dialog item " + std::to_string(control) + " \"" + text + "\"", [control](const Program& p) {
            return "dialog item " + std::to_string(control) + " \"" + TextOf(GetDlgItem(ProfileDialog(p), control)) +
                   "\"";
          }};
}

Expect DeleteEnabled() {
  return {"Delete enabled", [](const Program& p) {
            // A missing button and a greyed one give the same answer here, so a dialog that has
            // closed cannot pass for one with Delete enabled.
            HWND button = GetDlgItem(ProfileDialog(p), IDC_PROFILE_DELETE);
            return std::string(button && IsWindowEnabled(button) ? "Delete enabled" : "Delete greyed or missing");
          }};
}

Expect QuestionUp() {
  return {
      "a question of the program", [](const Program& p) {
        return std::string(FindWindowOf(p, "#32770", kBoxCaption, true) ? "a question of the program" : "no question");
      }};
}

// Reads the stored profile, not what the dialog or the menu shows. ProfileHolds and NoProfile
// share it, so when a profile that should be gone is still there, the failure shows its values.
std::string Stored(const std::string& name) {
  std::optional<ProfileValues> values = testing_support::ReadProfileDwords(name);
  return values ? testing_support::Describe(name, *values) : "no profile \"" + name + "\"";
}

Expect ProfileHolds(const std::string& name, const ProfileValues& values) {
  return {testing_support::Describe(name, values), [name](const Program&) { return Stored(name); }};
}

Expect NoProfile(const std::string& name) {
  return {"no profile \"" + name + "\"", [name](const Program&) { return Stored(name); }};
}

// The program is already running when "fan quiet" is made, so choosing it at place 0 also shows
// that the submenu picks up profiles added after the start. "top" then stands at place 1. It holds
// the values of the start, 200 Hz and 37%, so applying it after "fan quiet" has a visible effect.
// In StoredSettings 200 Hz is list entry 7, while 25000 Hz goes with entry 0 and an enabled
// frequency box.
Case SavedAppliedAndDeleted() {
  return {
      "profiles",
      "saved in the dialog, applied from the tray menu, a name refused, and deleted",
      StoredSettings{6, 7, 200, 37},
      {
          {"start", StartProgram(), StartCalls(3, "ZETPWM 14 1 200 37"), {Hidden()}},
          {"profile \"fan quiet\" made with the registry editor", MakeProfile("fan quiet", {14, 25000, 30, 1}), {}, {}},
          {"tray menu: Profiles, Save current setting as...",
           InProfiles(kSaveItem),
           {},
           {DialogOpen(true), DialogText(IDC_PROFILE_SETTING, "Current setting: Port 14, 200 Hz, 37%, on")}},
          {"name \" top\": refused with the reason",
           TypeName(" top", true),
           {},
           {DialogText(IDC_PROFILE_REASON, "A profile name neither begins nor ends with a space."),
            Steady(DialogOpen(true))}},
          // The refusal left the name selected: typing replaces it.
          {"name \"top\"", TypeName("top", true), {}, {DialogOpen(false), ProfileHolds("top", {14, 200, 37, 1})}},
          {"tray menu: Profiles, fan quiet",
           InProfiles(0),
           {"ZETPWM 14 1 25000 30"},
           {Shows({6, 0, "25000", true, 30, "30%", kNoPreset, true, 9}), Steady(Hidden())},
           StoredSettings{6, 0, 25000, 30}},
          {"tray menu: Profiles, top",
           InProfiles(1),
           {"ZETPWM 14 1 200 37"},
           {Shows({6, 7, "200", false, 37, "37%", kNoPreset, true, 9}), Steady(Hidden())},
           StoredSettings{6, 7, 200, 37}},
          {"tray menu: Profiles, Save current setting as... again", InProfiles(kSaveItem), {}, {DialogOpen(true)}},
          {"name \"top\" typed", TypeName("top", false), {}, {DeleteEnabled()}},
          {"Delete", ClickDelete(), {}, {QuestionUp()}},
          {"Yes",
           AnswerYes(),
           {},
           {DialogOpen(false), NoProfile("top"), ProfileHolds("fan quiet", {14, 25000, 30, 1})}},
          {"tray double-click", TrayDoubleClick(), {}, {Shown()}},
          {"Escape", PanelKey(VK_ESCAPE), {}, {Exited()}},
      }};
}

// The profile is saved at 200 Hz and 37%, then the setting is moved to 25000 Hz and 30%, so that
// choosing the profile has something to change back; the list then reports it as current. "set
// --off" alters the line in the log but not the stored settings, which hold no on/off value. A
// profile does hold one, so applying it switches the output on again. Applying it once deleted
// gives exit code 2 and no line in the log.
Case SavedByPwmctl() {
  return {"profiles",
          "pwmctl saves, lists, applies and deletes; its profile chosen from the tray menu",
          StoredSettings{6, 7, 200, 37},
          {
              {"start", StartProgram(), StartCalls(3, "ZETPWM 14 1 200 37"), {Hidden()}},
              {"pwmctl profile save \"fan quiet\"",
               Pwmctl({"profile", "save", "fan quiet"}, 0, ""),
               {},
               {ProfileHolds("fan quiet", {14, 200, 37, 1})}},
              {"pwmctl set --freq 25000 --duty 30",
               Pwmctl({"set", "--freq", "25000", "--duty", "30"}, 0, "Port 14, 25000 Hz, 30%, on\n"),
               {"ZETPWM 14 1 25000 30"},
               {},
               StoredSettings{6, 0, 25000, 30}},
              {"tray menu: Profiles, fan quiet",
               InProfiles(0),
               {"ZETPWM 14 1 200 37"},
               {Shows({6, 7, "200", false, 37, "37%", kNoPreset, true, 9}), Steady(Hidden())},
               StoredSettings{6, 7, 200, 37}},
              {"pwmctl profile list --json",
               Pwmctl({"profile", "list", "--json"}, 0,
                      "[{\"name\":\"fan quiet\",\"usable\":true,\"port\":14,\"frequency\":200,\"duty\":37,"
                      "\"enabled\":true,\"current\":true}]\n"),
               {},
               {}},
              {"pwmctl set --off",
               Pwmctl({"set", "--off"}, 0, "Port 14, 200 Hz, 37%, off\n"),
               {"ZETPWM 14 0 200 37"},
               {},
               StoredSettings{6, 7, 200, 37}},
              {"pwmctl profile apply \"fan quiet\"",
               Pwmctl({"profile", "apply", "fan quiet"}, 0, "Port 14, 200 Hz, 37%, on\n"),
               {"ZETPWM 14 1 200 37"},
               {Checked(IDC_PWM_ENABLE), Steady(Hidden())},
               StoredSettings{6, 7, 200, 37}},
              {"pwmctl profile delete \"fan quiet\"",
               Pwmctl({"profile", "delete", "fan quiet"}, 0, ""),
               {},
               {NoProfile("fan quiet")}},
              {"pwmctl profile apply \"fan quiet\", deleted",
               Pwmctl({"profile", "apply", "fan quiet"}, 2, "",
                      "pwmctl: there is no profile \"fan quiet\"; pwmctl profile list shows them.\n"),
               {},
               {}},
              {"pwmctl exit", Pwmctl({"exit"}, 0, ""), {}, {Exited()}},
          }};
}

}  // namespace

std::vector<Case> ProfileCases() { return {SavedAppliedAndDeleted(), SavedByPwmctl()}; }

// Stops at the first profile that cannot be written; those written before it stay. "off" is the
// one with the output switched off.
Action MakeProfiles() {
  return {[](Run&, std::string& error) {
    if (testing_support::WriteProfileDwords("fan quiet", {14, 25000, 30, 1}) &&
        testing_support::WriteProfileDwords("full", {14, 200, 100, 1}) &&
        testing_support::WriteProfileDwords("off", {14, 200, 75, 0})) {
      return true;
    }
    error = "cannot write the profiles' keys";
    return false;
  }};
}

// Returns once the submenu shows beside the menu.
// The program's popup menus on screen: the tray menu, and its submenu.
int VisiblePopups(const Run& run) {
  int count = 0;
  // The window found last is passed back as the place to search on from, so the step happens in
  // the condition and the loop ends at the first null.
  for (HWND w = nullptr; (w = FindWindowExA(nullptr, w, kPopupMenuClass, nullptr)) != nullptr;) {
    DWORD processId = 0;
    GetWindowThreadProcessId(w, &processId);
    // Popup menus of other programs have the same window class, so the process id decides whose
    // menu it is.
    if (processId == run.program.process.dwProcessId && IsWindowVisible(w)) ++count;
  }
  return count;
}

Action ProfilesMenuOpen() {
  return {[](Run& run, std::string& error) {
            if (!InProfiles(0, false).perform(run, error)) return false;
            // Two windows mean the menu and its submenu; with one, the Right key has not taken
            // effect yet.
            if (WaitUntil([&] { return VisiblePopups(run) == 2; })) return true;
            error = "the submenu did not open";
            return false;
          },
          false};
}

// Escape closes the submenu, then the menu: one key at a time, each once the
// one before has taken a menu away.
Action ProfilesMenuClosed() {
  return {[](Run& run, std::string& error) {
    // `open` is counted once and then goes down by one per key. From 2, the first Escape must
    // leave fewer than 2 menus and the second fewer than 1. With no menu open the loop is skipped
    // and the action succeeds.
    for (int open = VisiblePopups(run); open > 0; --open) {
      HWND menu = VisiblePopupMenu(run.program);
      // The menu can close by itself between the count and this lookup; the wait after the loop
      // then settles the result.
      if (!menu) break;
      PostKey(menu, VK_ESCAPE);
      if (!WaitUntil([&] { return VisiblePopups(run) < open; })) {
        error = "Escape left " + std::to_string(VisiblePopups(run)) + " popup menus open";
        return false;
      }
    }
    if (WaitUntil([&] { return VisiblePopupMenu(run.program) == nullptr; })) return true;
    error = "the popup menu stayed open";
    return false;
  }};
}

Action ProfileDialogOpened() {
  return {[](Run& run, std::string& error) {
    if (!InProfiles(kSaveItem).perform(run, error)) return false;
    // Waits here, so that a caller can use the dialog as soon as the action returns.
    if (WaitUntil([&] { return ProfileDialog(run.program) != nullptr; })) return true;
    error = "the profile dialog did not open";
    return false;
  }};
}

Action ProfileDialogEscape() {
  return {[](Run& run, std::string& error) {
    HWND edit = NameEdit(run.program);
    if (!edit) {
      error = "no profile dialog";
      return false;
    }
    // The key goes to the box that has the typing, and the dialog's own keyboard handling turns
    // Escape into a cancel.
    PostKey(edit, VK_ESCAPE);
    if (WaitUntil([&] { return ProfileDialog(run.program) == nullptr; })) return true;
    error = "the profile dialog stayed open";
    return false;
  }};
}

}  // namespace e2e
