/*
 * Picks a random user or system action that fits the state the program is in, and packs it as a
 * label plus a function to run later. DrawAction asks Locate for the state, weighs the fitting
 * rows of kKinds and lets the chosen row draw its details from the random source. The helpers
 * above the table build the functions, which return false with an error text when the action
 * cannot be carried out. The tick of the last tray change is shared: NoteTrayChange sets it, and
 * the actions that type real keys check it before they begin.
 */
#include "soak_actions.h"

#include <commctrl.h>
#include <resource.h>
#include <shellapi.h>

#include <cstring>
#include <functional>

namespace e2e {

namespace {

// One kind of action: where it can happen, how often the soak picks it, and
// how to draw one.
struct ActionKind {
  // DrawAction hands this back as the kind, which the session uses as the key of its tally; the
  // text for the report is Drawn::what.
  const char* name;
  Where where;
  // Counts relative to the other rows open in the same place, Anywhere rows included. With the
  // About box open the weights are 2, 2, 3 and 1, so "power" comes up 3 times in 8.
  int weight;
  // None when the program offers no such action now (the control is disabled).
  std::function<std::optional<Drawn>(const Program&, Random&)> draw;
};

// The position gives the percentage: the "duty button" row labels entry i as i * 25 and draws i
// below 5, so order and length must stay as they are.
constexpr int kDutyButtons[] = {IDC_DUTY_0, IDC_DUTY_25, IDC_DUTY_50, IDC_DUTY_75, IDC_DUTY_100};
// Labels only; the index itself goes to TrayMenuChoose, so the order here must be that of the menu
// items.
constexpr const char* kTrayChoices[] = {"Duty Cycle 0%", "Duty Cycle 25%", "Duty Cycle 50%", "Duty Cycle 75%",
                                        "Duty Cycle 100%"};

// What value means depends on the table: a virtual key, a window message, a power event or a
// control id.
struct Named {
  UINT value;
  const char* name;
};

// F4 drops a list down and closes it again.
constexpr Named kListKeys[] = {{VK_UP, "Up"},     {VK_DOWN, "Down"},     {VK_HOME, "Home"},
                               {VK_END, "End"},   {VK_PRIOR, "Page Up"}, {VK_NEXT, "Page Down"},
                               {VK_LEFT, "Left"}, {VK_RIGHT, "Right"},   {VK_F4, "F4"}};
constexpr Named kSliderKeys[] = {{VK_LEFT, "Left"},     {VK_RIGHT, "Right"},    {VK_UP, "Up"},     {VK_DOWN, "Down"},
                                 {VK_PRIOR, "Page Up"}, {VK_NEXT, "Page Down"}, {VK_HOME, "Home"}, {VK_END, "End"}};
// Keys a user types without looking; Enter and Escape end the program when
// the panel is shown, so only the hidden panel gets them.
constexpr Named kStrayKeys[] = {{VK_RIGHT, "Right"},
                                {VK_LEFT, "Left"},
                                {VK_UP, "Up"},
                                {VK_DOWN, "Down"},
                                {VK_TAB, "Tab"},
                                {'7', "7"},
                                {'0', "0"},
                                {'Z', "Z"},
                                {VK_SPACE, "Space"},
                                {VK_BACK, "Backspace"},
                                {VK_DELETE, "Delete"},
                                {VK_HOME, "Home"},
                                {VK_END, "End"},
                                {VK_PRIOR, "Page Up"},
                                {VK_NEXT, "Page Down"}};
constexpr Named kEndingKeys[] = {{VK_ESCAPE, "Escape"}, {VK_RETURN, "Enter"}};
constexpr Named kTrayMouse[] = {{WM_MOUSEMOVE, "mouse over"},
                                {WM_LBUTTONDOWN, "left button down"},
                                {WM_LBUTTONUP, "left button up"},
                                {WM_RBUTTONUP, "right button up"},
                                {WM_MBUTTONDOWN, "middle button down"}};
constexpr Named kPowerEvents[] = {{PBT_APMSUSPEND, "suspend"},
                                  {PBT_APMRESUMESUSPEND, "resume by the user"},
                                  {PBT_APMRESUMEAUTOMATIC, "automatic resume"},
                                  {PBT_APMPOWERSTATUSCHANGE, "power status change"}};
constexpr Named kLists[] = {{IDC_PORT_LIST, "port list"}, {IDC_FREQ_LIST, "frequency list"}};

// Both ends of the distribution are included, hence count - 1. The count must be at least 1, since
// an empty range is not allowed.
int Below(Random& random, int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }

// N comes from the array type, so a table can grow without a count to update. The reference points
// into the table itself.
template <typename T, size_t N>
const T& Any(Random& random, const T (&table)[N]) {
  return table[Below(random, static_cast<int>(N))];
}

// Gives 1 to longest characters, never an empty text. A character repeated in the alphabet is
// drawn more often: in the custom box's 26 characters each digit stands twice and "-" once, so a 7
// is twice as likely as a minus.
std::string RandomText(Random& random, const char* alphabet, int longest) {
  const int length = 1 + Below(random, longest);
  std::string text;
  for (int i = 0; i < length; ++i) text += alphabet[Below(random, static_cast<int>(std::strlen(alphabet)))];
  return text;
}

// "\b" as a user reads it.
std::string Quoted(const std::string& text) {
  std::string shown;
  for (char c : text) shown += c == '\b' ? std::string("<Backspace>") : std::string(1, c);
  return "\"" + shown + "\"";
}

// A control that does not exist counts as disabled. IsWindowVisible also looks at the parents, so
// nothing on a hidden panel passes.
bool ControlEnabled(const Program& program, int id) {
  HWND control = GetDlgItem(program.panel, id);
  return control && IsWindowEnabled(control) && IsWindowVisible(control);
}

bool PanelInFront(const Program& program) { return GetForegroundWindow() == program.panel; }

// How long after an icon comes or goes the desktop may still move the
// foreground.
constexpr DWORD kTrayUnrestMs = 2000;
DWORD lastTrayChange = 0;

Action CalmDesktop() {
  return {[](Run& run, std::string& error) {
    // Judged when the action runs, not when it is drawn. With a change noted at tick 5000 and the
    // clock at 6500, 1500 is not above 2000 and the desktop is waited for. The unsigned difference
    // stays right when the tick count wraps to zero.
    return GetTickCount() - lastTrayChange > kTrayUnrestMs || DesktopSettles().perform(run, error);
  }};
}

// The icon goes and comes back with the hidden panel staying hidden: the
// session cannot see that change, so the action tells it.
Action TrayChanged() {
  return {[](Run&, std::string&) {
    NoteTrayChange();
    return true;
  }};
}

// The second action runs only if the first succeeded, and the error is that of the one that
// failed. Only perform is taken from the two; their other settings do not carry over to the pair.
Action Both(Action first, Action second) {
  return {[first, second](Run& run, std::string& error) {
    return first.perform(run, error) && second.perform(run, error);
  }};
}

std::string WindowName(HWND window) {
  if (!window) return "none";
  char title[64] = "";
  char className[64] = "";
  // For a window of another process this reads the stored caption without sending it a message, so
  // a program that hangs cannot hold up the report.
  GetWindowTextA(window, title, sizeof title);
  GetClassNameA(window, className, sizeof className);
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  return "\"" + std::string(title) + "\" (" + className + ", process " + std::to_string(processId) + ")";
}

// Where the program's input stands, for a report.
std::string InputState(const Program& program) {
  GUITHREADINFO info{};
  // GetGUIThreadInfo fails unless the size is filled in first.
  info.cbSize = sizeof info;
  // Without the information the report just lacks this part; the failure it is appended to still
  // stands.
  if (!GetGUIThreadInfo(program.process.dwThreadId, &info)) return "";
  return "; foreground " + WindowName(GetForegroundWindow()) + ", the program's active window " +
         WindowName(info.hwndActive) + ", focus " + WindowName(info.hwndFocus) + ", capture " +
         WindowName(info.hwndCapture) + ", menu owner " + WindowName(info.hwndMenuOwner) + ", flags " +
         std::to_string(info.flags);
}

// Real keys for the window in front. When another window takes the
// foreground before they arrive (the desktop moving it), they go there: no
// fault of the program. On a loaded machine Wine also loses a run of keys now
// and then between the injection and the program's queue (the key state says
// they were pressed; the program, reading its queue, never gets them): when a
// lone key pressed next does reach the program, the run counts as lost on the
// way, and the program as reading its input.
constexpr DWORD kKeysDeadlineMs = 5000;
// Counts runs, not single keys, over the life of the process; nothing resets it.
long lostKeyRuns = 0;

Action KeysToTheFront(std::vector<UINT> keys) {
  return {[keys](Run& run, std::string& error) {
    // The order matters: no key is pressed unless the panel is in front, because real keys go to
    // whichever window is.
    if (!PanelInFront(run.program) || PressKeys(run.program, keys, kKeysDeadlineMs)) return true;
    // Looks again because the state may have changed during the wait. A program that ended is not
    // reported here; the session's check after the action finds it.
    if (!Running(run.program) || !PanelInFront(run.program)) return true;
    // The empty list leaves just the lone key, which tells a lost run from a program that has
    // stopped reading.
    if (PressKeys(run.program, {}, kKeysDeadlineMs)) {
      ++lostKeyRuns;
      return true;
    }
    error = "the program did not read the keys" + InputState(run.program);
    return false;
  }};
}

// Posts what the shell would send for the icon: the icon's id in wParam and the mouse message in
// lParam. It returns before the panel has handled it.
Action TrayMessage(UINT message) {
  return {[message](Run& run, std::string&) {
    PostMessageA(run.program.panel, kTrayNotify, kTrayIconId, message);
    return true;
  }};
}

Action Paste(const std::string& text) {
  return {[text](Run& run, std::string& error) {
    // SetClipboardData wants a moveable block, and CF_TEXT ends at a null character, hence the
    // extra byte.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (!memory) {
      error = "no memory for the clipboard";
      return false;
    }
    std::memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
    bool set = false;
    if (OpenClipboard(nullptr)) {
      set = EmptyClipboard() && SetClipboardData(CF_TEXT, memory);
      CloseClipboard();
    }
    // Once SetClipboardData succeeds the system owns the block and it must not be freed here; on
    // every other path it is still ours.
    if (!set) {
      GlobalFree(memory);
      error = "cannot put text on the clipboard";
      return false;
    }
    // Sent after CloseClipboard, since the program cannot open the clipboard while this process
    // holds it.
    PostMessageA(GetDlgItem(run.program.panel, IDC_CUSTOM_FREQ), WM_PASTE, 0, 0);
    return true;
  }};
}

// A rectangle a control gives only through a pointer, in the program's own
// memory: the soak lends it a page there.
bool RectOf(const Program& program, HWND control, UINT message, RECT& rect) {
  void* remote =
      VirtualAllocEx(program.process.hProcess, nullptr, sizeof rect, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (!remote) return false;
  LRESULT ignored = 0;
  // The page is read only after the control has answered; before that it holds zeros. The answer's
  // own value is not used, only whether the query got through.
  bool ok = Query(control, message, 0, reinterpret_cast<LPARAM>(remote), ignored) &&
            ReadProcessMemory(program.process.hProcess, remote, &rect, sizeof rect, nullptr);
  // Runs whether or not the read worked, so repeated drags do not add pages to a program whose
  // memory growth is being measured.
  VirtualFreeEx(program.process.hProcess, remote, 0, MEM_RELEASE);
  return ok;
}

// The thumb pressed, moved along the channel to `share` of its length (a
// little past either end included), and let go.
Action SliderDrag(double share) {
  return {[share](Run& run, std::string& error) {
    HWND slider = GetDlgItem(run.program.panel, IDC_DUTY_SLIDER);
    RECT thumb{};
    RECT channel{};
    if (!RectOf(run.program, slider, TBM_GETTHUMBRECT, thumb) ||
        !RectOf(run.program, slider, TBM_GETCHANNELRECT, channel)) {
      error = "the slider gave no thumb or channel";
      return false;
    }
    const int y = (thumb.top + thumb.bottom) / 2;
    const int from = (thumb.left + thumb.right) / 2;
    // The range is the channel widened by 8 pixels at each end. For a channel from 10 to 210,
    // share 0 gives 2, share 0.5 gives 2 + 108 = 110, and a share close to 1 comes near 218, past
    // the right end.
    const int to = channel.left - 8 + static_cast<int>(share * (channel.right - channel.left + 16));
    PostMessageA(slider, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from, y));
    // A stop halfway makes the slider follow a movement rather than a single jump. All four
    // messages go to one queue and arrive in this order, so the release comes last.
    PostMessageA(slider, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM((from + to) / 2, y));
    PostMessageA(slider, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to, y));
    PostMessageA(slider, WM_LBUTTONUP, 0, MAKELPARAM(to, y));
    return true;
  }};
}

// Draws 1 to 6 keys. With endingToo each has a one in four chance of being Escape or Enter. The
// names are appended in the order of the keys, and must start empty or the list begins with a
// comma.
std::vector<UINT> DrawKeys(Random& random, bool endingToo, std::string& names) {
  std::vector<UINT> keys;
  const int count = 1 + Below(random, 6);
  for (int i = 0; i < count; ++i) {
    const Named& key = endingToo && Below(random, 4) == 0 ? Any(random, kEndingKeys) : Any(random, kStrayKeys);
    keys.push_back(key.value);
    names += (names.empty() ? "" : ", ") + std::string(key.name);
  }
  return keys;
}

std::optional<Drawn> Some(std::string what, Action action) { return Drawn{std::move(what), std::move(action)}; }

// Draws one entry of a table, and names the action after it.
template <size_t N>
std::function<std::optional<Drawn>(const Program&, Random&)> OneOf(const Named (&table)[N], std::string before,
                                                                   std::string after,
                                                                   std::function<Action(UINT)> make) {
  // The table is held by reference, so it must outlive the function; the tables above do, as they
  // last as long as the process. The entry is fixed at drawing time, so label and action agree.
  return [&table, before, after, make](const Program&, Random& random) {
    const Named& entry = Any(random, table);
    return Some(before + entry.name + after, make(entry.value));
  };
}

// The order and weights decide what a seed plays, so changing a row makes old seeds give other
// sessions. Each place needs a row that never returns nullopt, or DrawAction would not come to an
// end.
const std::vector<ActionKind> kKinds = {
    // The panel in the tray.
    {"tray double-click", Where::Hidden, 8,
     [](const Program&, Random&) { return Some("tray double-click", TrayDoubleClick()); }},
    {"tray menu choice", Where::Hidden, 8,
     [](const Program&, Random& random) {
       const int item = Below(random, 5);
       return Some(std::string("tray menu: ") + kTrayChoices[item], TrayMenuChoose(item));
     }},
    {"tray menu dismissed", Where::Hidden, 3,
     [](const Program&, Random&) {
       return Some("tray menu opened and dismissed", Both(TrayMenuOpen(), TrayMenuEscape()));
     }},
    {"keys after the tray menu", Where::Hidden, 5,
     [](const Program&, Random& random) {
       std::string names;
       std::vector<UINT> keys = DrawKeys(random, true, names);
       // Runs from the inside out: wait for the desktop, open the menu, dismiss it, then type. The
       // keys are drawn in a statement of their own because that fills the names used in this
       // label.
       return Some("tray menu dismissed, then keys: " + names,
                   Both(Both(CalmDesktop(), Both(TrayMenuOpen(), TrayMenuEscape())), KeysToTheFront(keys)));
     }},
    {"tray mouse", Where::Hidden, 4, OneOf(kTrayMouse, "tray icon: ", "", TrayMessage)},
    {"keys posted to the hidden panel", Where::Hidden, 2,
     OneOf(kEndingKeys, "", " posted to the hidden panel", PanelKey)},
    {"the shell restarts", Where::Hidden, 2,
     [](const Program&, Random&) {
       // The change is noted last, so the quiet time counts from the icon's return and not from
       // its loss.
       return Some("the taskbar goes and a new one starts", Both(TaskbarGone(), Both(TaskbarCreated(), TrayChanged())));
     }},

    // The panel shown.
    {"duty button", Where::Shown, 10,
     [](const Program& program, Random& random) -> std::optional<Drawn> {
       const int item = Below(random, 5);
       if (!ControlEnabled(program, kDutyButtons[item])) return std::nullopt;
       return Some("click " + std::to_string(item * 25) + "%", Click(kDutyButtons[item]));
     }},
    {"PWM Enable", Where::Shown, 4,
     [](const Program&, Random&) { return Some("click PWM Enable", Click(IDC_PWM_ENABLE)); }},
    {"list key", Where::Shown, 10,
     [](const Program& program, Random& random) -> std::optional<Drawn> {
       const Named& list = Any(random, kLists);
       const Named& key = Any(random, kListKeys);
       if (!ControlEnabled(program, static_cast<int>(list.value))) return std::nullopt;
       return Some(std::string(key.name) + " in the " + list.name, Key(static_cast<int>(list.value), key.value));
     }},
    {"typed into a list", Where::Shown, 3,
     [](const Program& program, Random& random) -> std::optional<Drawn> {
       const Named& list = Any(random, kLists);
       if (!ControlEnabled(program, static_cast<int>(list.value))) return std::nullopt;
       std::string text = RandomText(random, "0123456789 PortKHz-z\b", 4);
       return Some(Quoted(text) + " typed into the " + list.name, TypeIntoList(static_cast<int>(list.value), text));
     }},
    {"typed into the custom box", Where::Shown, 8,
     [](const Program& program, Random& random) -> std::optional<Drawn> {
       if (!ControlEnabled(program, IDC_CUSTOM_FREQ)) return std::nullopt;
       std::string text = RandomText(random, "01234567890123456789-+ a\b\b", 6);
       // Half of the draws replace the whole content, the other half edit what earlier actions
       // left in the box.
       if (Below(random, 2) == 0) {
         return Some("custom box: all selected, " + Quoted(text) + " typed",
                     Both(SelectAll(IDC_CUSTOM_FREQ), Type(IDC_CUSTOM_FREQ, text)));
       }
       return Some("custom box: " + Quoted(text) + " typed", Type(IDC_CUSTOM_FREQ, text));
     }},
    {"Delete in the custom box", Where::Shown, 2,
     [](const Program& program, Random&) -> std::optional<Drawn> {
       if (!ControlEnabled(program, IDC_CUSTOM_FREQ)) return std::nullopt;
       // Home puts the caret before the first character; at the end of the text Delete would
       // remove nothing.
       return Some("custom box: Home, Delete", Both(Key(IDC_CUSTOM_FREQ, VK_HOME), Key(IDC_CUSTOM_FREQ, VK_DELETE)));
     }},
    {"pasted into the custom box", Where::Shown, 2,
     [](const Program& program, Random& random) -> std::optional<Drawn> {
       if (!ControlEnabled(program, IDC_CUSTOM_FREQ)) return std::nullopt;
       std::string text = RandomText(random, "0123456789-+ x", 8);
       return Some("custom box: all selected, " + Quoted(text) + " pasted",
                   Both(SelectAll(IDC_CUSTOM_FREQ), Paste(text)));
     }},
    {"slider key", Where::Shown, 8,
     [](const Program& program, Random& random) -> std::optional<Drawn> {
       if (!ControlEnabled(program, IDC_DUTY_SLIDER)) return std::nullopt;
       const Named& key = Any(random, kSliderKeys);
       return Some(std::string("slider: ") + key.name, Key(IDC_DUTY_SLIDER, key.value));
     }},
    {"slider drag", Where::Shown, 4,
     [](const Program& program, Random& random) -> std::optional<Drawn> {
       if (!ControlEnabled(program, IDC_DUTY_SLIDER)) return std::nullopt;
       const double share = std::uniform_real_distribution<double>(0.0, 1.0)(random);
       // The label cuts off the fraction, so 0.756 reads 75%, and it refers to the widened range
       // SliderDrag uses.
       return Some("slider dragged to " + std::to_string(static_cast<int>(share * 100)) + "% of its length",
                   SliderDrag(share));
     }},
    {"keys on the panel", Where::Shown, 4,
     [](const Program&, Random& random) {
       std::string names;
       std::vector<UINT> keys = DrawKeys(random, false, names);
       return Some("keys: " + names, Both(CalmDesktop(), KeysToTheFront(keys)));
     }},
    {"close box", Where::Shown, 6, [](const Program&, Random&) { return Some("close box", SysCommand(SC_CLOSE)); }},
    {"minimise", Where::Shown, 1, [](const Program&, Random&) { return Some("minimise", SysCommand(SC_MINIMIZE)); }},
    {"About", Where::Shown, 2,
     [](const Program&, Random&) { return Some("system menu: About", SysCommand(IDM_ABOUTBOX)); }},
    {"a new taskbar", Where::Shown, 1,
     [](const Program&, Random&) { return Some("a new taskbar starts", TaskbarCreated()); }},

    // The About box open.
    {"About OK", Where::About, 2, [](const Program&, Random&) { return Some("About: OK", AboutOk()); }},
    {"About key", Where::About, 2, OneOf(kEndingKeys, "About: ", "", AboutKey)},

    // Wherever the program is.
    {"power", Where::Anywhere, 3, OneOf(kPowerEvents, "power: ", "", [](UINT event) { return Power(event); })},
    {"second start", Where::Anywhere, 1, [](const Program&, Random&) { return Some("second start", SecondStart()); }},
};

}  // namespace

Where Locate(const Program& program) {
  // Looked for first because the panel can still be visible behind the About box. A program that
  // has ended reads as Hidden, so callers that care must check Running too; Anywhere is never
  // returned.
  if (FindWindowOf(program, nullptr, kAboutTitle, false)) return Where::About;
  return IsWindowVisible(program.panel) ? Where::Shown : Where::Hidden;
}

void NoteTrayChange() { lastTrayChange = GetTickCount(); }

long LostKeyRuns() { return lostKeyRuns; }

Drawn DrawAction(const Program& program, Random& random, std::string& kind) {
  const Where where = Locate(program);
  std::vector<const ActionKind*> open;
  std::vector<int> weights;
  for (const ActionKind& candidate : kKinds) {
    if (candidate.where != where && candidate.where != Where::Anywhere) continue;
    open.push_back(&candidate);
    // Pushed together with the row, so that an index drawn from the weights names the same row in
    // open.
    weights.push_back(candidate.weight);
  }
  std::discrete_distribution<size_t> pick(weights.begin(), weights.end());
  // A row that cannot act now returns nullopt and the draw is repeated, which shares its chance
  // among the others by weight. The kind is written only for the row that succeeded.
  for (;;) {
    const ActionKind& chosen = *open[pick(random)];
    if (std::optional<Drawn> drawn = chosen.draw(program, random)) {
      kind = chosen.name;
      return std::move(*drawn);
    }
  }
}

}  // namespace e2e
