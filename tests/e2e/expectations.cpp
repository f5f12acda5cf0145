/*
 * Turns claims about a running program into pairs of texts: the wanted one, worded when the
 * expectation is built, and an observer that later reads the live windows, process, tray or task
 * files and words what it finds in the same form. A claim therefore holds when the two texts are
 * equal, and a mismatch already says what was seen instead. Opposite claims share an observer and
 * differ only in the wanted text, so the wording on both sides must change together. Observers run
 * after the factory has returned, so they capture their arguments by value.
 */
#include "expectations.h"

#include <commctrl.h>
#include <resource.h>
#include <shellapi.h>

#include "other_programs.h"

namespace e2e {

namespace {

// FollowersEnabled walks this array for both the wanted and the observed text, so the order here
// sets the positions in both.
constexpr int kEnableFollowers[] = {IDC_DUTY_0,      IDC_DUTY_25,    IDC_DUTY_50,   IDC_DUTY_75,  IDC_DUTY_100,
                                    IDC_DUTY_SLIDER, IDC_DUTY_LABEL, IDC_FREQ_LIST, IDC_PORT_LIST};

// Any third state keeps its number, as in "state 2", and so matches neither the checked nor the
// unchecked claim.
std::string CheckText(LRESULT state) {
  return state == BST_CHECKED ? "checked" : state == BST_UNCHECKED ? "unchecked" : "state " + std::to_string(state);
}

// Zero is a real answer to these messages, so a missing control or an unanswered query yields "(no
// answer)", which can equal no number.
std::string Observed(const Program& program, int id, UINT message) {
  LRESULT result = 0;
  HWND control = Control(program, id);
  if (!control || !Query(control, message, 0, 0, result)) return "(no answer)";
  return std::to_string(result);
}

std::string Named(int control) { return "control " + std::to_string(control); }

}  // namespace

// The count must not be negative: the cast would make a huge size of it. Zero gives an empty list.
std::vector<std::string> Calls(int count, const std::string& line) {
  return std::vector<std::string>(static_cast<size_t>(count), line);
}

// A count of 2 gives three lines, and a count of 0 still leaves the one for the library's start.
std::vector<std::string> StartCalls(int count, const std::string& line) {
  std::vector<std::string> calls{"ZETPWMInit"};
  calls.insert(calls.end(), static_cast<size_t>(count), line);
  return calls;
}

Expect Shown() {
  return {"window shown",
          [](const Program& p) { return std::string(IsWindowVisible(p.panel) ? "window shown" : "window hidden"); }};
}

// A destroyed panel also reads as hidden, because IsWindowVisible is FALSE for a dead handle.
// Exited is the claim that tells a closed program from a hidden window.
Expect Hidden() {
  return {"window hidden",
          [](const Program& p) { return std::string(IsWindowVisible(p.panel) ? "window shown" : "window hidden"); }};
}

Expect Exited() {
  return {"process ended",
          [](const Program& p) { return std::string(Running(p) ? "process running" : "process ended"); }};
}

Expect ExitCode(DWORD code) {
  return {"exit code " + std::to_string(code), [](const Program& p) {
            DWORD exitCode = 0;
            // The process handle must still be open after the process has ended, or there is no
            // code to read. STILL_ACTIVE is 259, so a program that really returned 259 would read
            // as still running.
            if (!GetExitCodeProcess(p.process.hProcess, &exitCode)) return std::string("no exit code");
            return exitCode == STILL_ACTIVE ? std::string("still running") : "exit code " + std::to_string(exitCode);
          }};
}

Expect StillRunning() {
  return {"process running, answering on its panel",
          [](const Program& p) {
            LRESULT ignored = 0;
            // The process is checked first so that an ended program and a hung one give different
            // texts. WM_NULL changes nothing, and an answer to it shows that the panel's thread
            // still handles messages.
            if (!Running(p)) return std::string("process ended");
            return std::string(Query(p.panel, WM_NULL, 0, 0, ignored) ? "process running, answering on its panel"
                                                                      : "process running, no answer on its panel");
          },
          true};
}

Expect Steady(Expect expect) {
  expect.steady = true;
  return expect;
}

Expect Checked(int control) {
  return {Named(control) + " checked", [control](const Program& p) {
            LRESULT state = 0;
            return Named(control) + " " +
                   (Query(Control(p, control), BM_GETCHECK, 0, 0, state) ? CheckText(state) : "(no answer)");
          }};
}

Expect Unchecked(int control) {
  // Only the observer is taken over: a ticked control 7 is seen as "control 7 checked", which
  // differs from the "control 7 unchecked" wanted here.
  Expect checked = Checked(control);
  return {Named(control) + " unchecked", checked.observe};
}

Expect Enabled(int control) {
  return {Named(control) + " enabled", [control](const Program& p) {
            // IsWindowEnabled is FALSE for a missing control as well, so an absent control reads
            // as disabled.
            return Named(control) + (IsWindowEnabled(Control(p, control)) ? " enabled" : " disabled");
          }};
}

Expect Disabled(int control) {
  Expect enabled = Enabled(control);
  return {Named(control) + " disabled", enabled.observe};
}

// Both texts hold one slot per control, its id when enabled and a dash when not, so a mismatch
// shows which control is out of step. With all disabled the text is "enabled:" and nine dashes.
Expect FollowersEnabled(bool enabled) {
  auto describe = [](const Program& p) {
    std::string text = "enabled:";
    for (int id : kEnableFollowers) text += IsWindowEnabled(Control(p, id)) ? " " + std::to_string(id) : " -";
    return text;
  };
  std::string wanted = "enabled:";
  for (int id : kEnableFollowers) wanted += enabled ? " " + std::to_string(id) : " -";
  return {wanted, describe};
}

Expect Text(int control, const std::string& text) {
  return {Named(control) + " \"" + text + "\"",
          [control](const Program& p) { return Named(control) + " \"" + TextOf(Control(p, control)) + "\""; }};
}

Expect Selection(int control, int index) {
  return {Named(control) + " selection " + std::to_string(index),
          [control](const Program& p) { return Named(control) + " selection " + Observed(p, control, CB_GETCURSEL); }};
}

Expect SliderAt(int position) {
  return {"slider at " + std::to_string(position),
          [](const Program& p) { return "slider at " + Observed(p, IDC_DUTY_SLIDER, TBM_GETPOS); }};
}

Expect AboutShown() {
  return {
      "About box shown", [](const Program& p) {
        // A box that exists but is hidden has a text of its own and satisfies neither AboutShown
        // nor AboutGone.
        HWND about = About(p);
        return std::string(!about ? "no About box" : IsWindowVisible(about) ? "About box shown" : "About box hidden");
      }};
}

Expect AboutGone() {
  return {"no About box", [](const Program& p) { return std::string(About(p) ? "About box there" : "no About box"); }};
}

Expect PanelEnabled(bool enabled) {
  return {enabled ? "panel enabled" : "panel disabled",
          [](const Program& p) { return std::string(IsWindowEnabled(p.panel) ? "panel enabled" : "panel disabled"); }};
}

// Another process can ask the shell about the icon: a change of nothing
// succeeds while it is there.
Expect IconInTray(bool shown) {
  return {shown ? "icon in the tray" : "no icon in the tray", [](const Program& p) {
            NOTIFYICONDATAA icon{};
            // The shell finds the icon by window and id together. The flags stay zero, so the call
            // applies no new image, tip or message.
            icon.cbSize = sizeof icon;
            icon.hWnd = p.panel;
            icon.uID = kTrayIconId;
            return std::string(Shell_NotifyIconA(NIM_MODIFY, &icon) ? "icon in the tray" : "no icon in the tray");
          }};
}

namespace {

// Any other window is named by caption and class, so a failed claim tells which window took the
// foreground. There can also be none for a moment while activation passes between windows.
std::string Foreground(const Program& p) {
  HWND front = GetForegroundWindow();
  if (!front) return "nothing in front";
  if (front == p.panel) return "panel in front";
  if (front == About(p)) return "About box in front";
  char className[64] = "";
  GetClassNameA(front, className, sizeof className);
  return "\"" + TextOf(front) + "\" (" + className + ") in front";
}

}  // namespace

Expect PanelInFront() { return {"panel in front", Foreground}; }
Expect AboutInFront() { return {"About box in front", Foreground}; }

Expect OnePanel() {
  return {"1 control panel", [](const Program&) {
            int panels = 0;
            // Each search resumes behind the window found last, and the loop ends when none is
            // left. No panel reads as "0 control panels", one as "1 control panel".
            for (HWND w = nullptr; (w = FindWindowExA(nullptr, w, R412_PANEL_CLASS, kPanelTitle)) != nullptr;) ++panels;
            return std::to_string(panels) + " control panel" + (panels == 1 ? "" : "s");
          }};
}

Expect NoMessageBox() {
  return {"no message box", [](const Program& p) {
            HWND box = MessageBoxOf(p);
            return box ? "message box \"" + TextOf(box) + "\"" : std::string("no message box");
          }};
}

Expect MessageBoxUp(const std::string& caption) {
  Expect none = NoMessageBox();
  return {"message box \"" + caption + "\"", none.observe};
}

Expect MessageBoxSays(const std::string& text, const std::vector<std::pair<std::string, std::string>>& stand) {
  return {"message box saying \"" + text + "\"", [stand](const Program& p) {
            HWND box = MessageBoxOf(p);
            if (!box) return std::string("no message box");
            std::string said = TextOf(GetDlgItem(box, 0xFFFF));
            for (const auto& [value, placeholder] : stand) {
              // The search restarts at the beginning after each replacement, so a placeholder must
              // not contain its own value, or the loop would not end; an empty value is skipped
              // because it would match forever. Pairs apply in order: a program's full path has to
              // come before its folder, or the folder's placeholder would break up the path first.
              for (size_t at; !value.empty() && (at = said.find(value)) != std::string::npos;) {
                said.replace(at, value.size(), placeholder);
              }
            }
            return "message box saying \"" + said + "\"";
          }};
}

Expect Shows(const testing_support::PanelSnapshot& snapshot) {
  // The wanted snapshot becomes text at once; the live panel is read through Query and described
  // by the same function, so the two differ only where the panels do.
  return {testing_support::Describe(snapshot),
          [](const Program& p) { return testing_support::Describe(testing_support::ReadPanel(p.panel, Query)); }};
}

Expect TaskFile(const std::string& path, bool there) {
  auto observe = [path](const Program&) {
    return (TaskFileThere(path) ? "the task file \"" : "no task file \"") + path + "\"";
  };
  return {(there ? "the task file \"" : "no task file \"") + path + "\"", observe};
}

Expect NoTaskIn(const std::string& folder) {
  return {"no task in \"" + folder + "\"", [folder](const Program&) {
            // An empty name means that no task was found; otherwise the text names the task that
            // is in the way.
            std::string task = TaskIn(folder);
            return task.empty() ? "no task in \"" + folder + "\"" : "the task \"" + task + "\" in \"" + folder + "\"";
          }};
}

}  // namespace e2e
