/*
 * Turns the notifications a dialog receives into readable lines and keeps them in a list.
 * RecordingDialogProc offers each message to the test's own handler first, then words commands and
 * scrolls through the name tables and hands the line to Record, which drops it unless recording is
 * on. The state is global to the process, since a dialog procedure carries no context, so two
 * recordings cannot run side by side. Recorded lines outlast StopRecording and are cleared by the
 * next StartRecording.
 */
#include "recording_dialog.h"

#include <commctrl.h>

#include <cctype>
#include <cstring>

namespace testing_support {

namespace {

bool recording = false;
std::vector<std::string> lines;
std::function<std::string()> annotate;
std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> dialogHandler;

// Ignores case, because window class names are case-insensitive and may come back in another
// spelling, such as "EDIT".
bool SameName(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

struct CodeName {
  int code;
  const char* name;
};

// Null means the code is not in the table; callers then print the bare number.
const char* NameOf(const CodeName* table, size_t count, int code) {
  for (size_t i = 0; i < count; ++i) {
    if (table[i].code == code) return table[i].name;
  }
  return nullptr;
}

constexpr CodeName kEditCodes[] = {{0x0100, "EN_SETFOCUS"}, {0x0200, "EN_KILLFOCUS"}, {0x0300, "EN_CHANGE"},
                                   {0x0400, "EN_UPDATE"},   {0x0500, "EN_ERRSPACE"},  {0x0501, "EN_MAXTEXT"},
                                   {0x0601, "EN_HSCROLL"},  {0x0602, "EN_VSCROLL"}};
constexpr CodeName kComboCodes[] = {{-1, "CBN_ERRSPACE"},  {1, "CBN_SELCHANGE"},    {2, "CBN_DBLCLK"},
                                    {3, "CBN_SETFOCUS"},   {4, "CBN_KILLFOCUS"},    {5, "CBN_EDITCHANGE"},
                                    {6, "CBN_EDITUPDATE"}, {7, "CBN_DROPDOWN"},     {8, "CBN_CLOSEUP"},
                                    {9, "CBN_SELENDOK"},   {10, "CBN_SELENDCANCEL"}};
constexpr CodeName kButtonCodes[] = {{0, "BN_CLICKED"}, {1, "BN_PAINT"},  {2, "BN_HILITE"},   {3, "BN_UNHILITE"},
                                     {4, "BN_DISABLE"}, {5, "BN_DBLCLK"}, {6, "BN_SETFOCUS"}, {7, "BN_KILLFOCUS"}};
constexpr CodeName kStaticCodes[] = {{0, "STN_CLICKED"}, {1, "STN_DBLCLK"}, {2, "STN_ENABLE"}, {3, "STN_DISABLE"}};
constexpr CodeName kScrollCodes[] = {{TB_LINEUP, "TB_LINEUP"},
                                     {TB_LINEDOWN, "TB_LINEDOWN"},
                                     {TB_PAGEUP, "TB_PAGEUP"},
                                     {TB_PAGEDOWN, "TB_PAGEDOWN"},
                                     {TB_THUMBPOSITION, "TB_THUMBPOSITION"},
                                     {TB_THUMBTRACK, "TB_THUMBTRACK"},
                                     {TB_TOP, "TB_TOP"},
                                     {TB_BOTTOM, "TB_BOTTOM"},
                                     {TB_ENDTRACK, "TB_ENDTRACK"}};

template <size_t N>
const char* Lookup(const CodeName (&table)[N], int code) {
  return NameOf(table, N, code);
}

// Focus moves as windows come and go, differently on every desktop; the
// probes are about the other notifications.
bool IsFocusNotification(const std::string& name) {
  // Searches the finished line, so one test covers the EN_, CBN_ and BN_ forms alike.
  return name.find("SETFOCUS") != std::string::npos || name.find("KILLFOCUS") != std::string::npos;
}

std::string DescribeCommand(WPARAM wParam, LPARAM lParam) {
  int id = LOWORD(wParam);
  // The cast through short restores the sign: CBN_ERRSPACE arrives as 65535 in the high word and
  // becomes -1, as its table has it.
  int code = static_cast<short>(HIWORD(wParam));
  HWND control = reinterpret_cast<HWND>(lParam);
  // Menu items and accelerators send WM_COMMAND without a control window, so there is no class to
  // choose a table by.
  if (!control) return "WM_COMMAND " + std::to_string(id) + " code " + std::to_string(code) + " (no control)";
  std::string className = ClassOf(control);
  // The class has to decide, since codes overlap: 1 is CBN_SELCHANGE from a combo box but BN_PAINT
  // from a button.
  const char* name = nullptr;
  if (SameName(className, "Edit")) name = Lookup(kEditCodes, code);
  if (SameName(className, "ComboBox")) name = Lookup(kComboCodes, code);
  if (SameName(className, "Button")) name = Lookup(kButtonCodes, code);
  if (SameName(className, "Static")) name = Lookup(kStaticCodes, code);
  if (!name) return "WM_COMMAND " + std::to_string(id) + " code " + std::to_string(code) + " from " + className;
  return std::string(name) + " " + std::to_string(id);
}

std::string DescribeScroll(UINT message, WPARAM wParam) {
  const char* name = Lookup(kScrollCodes, LOWORD(wParam));
  std::string line = std::string(message == WM_HSCROLL ? "WM_HSCROLL " : "WM_VSCROLL ") +
                     (name ? name : "code " + std::to_string(LOWORD(wParam)));
  // The high word holds the slider's position for these two codes alone; for the others it carries
  // nothing worth recording.
  if (LOWORD(wParam) == TB_THUMBTRACK || LOWORD(wParam) == TB_THUMBPOSITION) {
    line += " " + std::to_string(HIWORD(wParam));
  }
  return line;
}

}  // namespace

void StartRecording(std::function<std::string()> state) {
  lines.clear();
  annotate = std::move(state);
  recording = true;
}

// Dropping the callback releases whatever it captured from the test. The lines stay for Recorded.
void StopRecording() {
  recording = false;
  annotate = nullptr;
}

void Record(const std::string& line) {
  if (!recording) return;
  // With a state callback returning "50", the line "BN_CLICKED 7" is stored as "BN_CLICKED 7
  // [50]". The callback runs at the moment of the notification, so it sees the controls as they
  // are then.
  lines.push_back(annotate ? line + " [" + annotate() + "]" : line);
}

std::vector<std::string> Recorded() { return lines; }

void SetDialogHandler(std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> handler) {
  dialogHandler = std::move(handler);
}

std::string ClassOf(HWND hwnd) {
  char name[64] = "";
  GetClassNameA(hwnd, name, sizeof name);
  return name;
}

std::string TextOf(HWND hwnd) {
  char text[256] = "";
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

INT_PTR CALLBACK RecordingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (dialogHandler) {
    // A nonzero result ends the handling, so that message is not recorded. Zero lets it go on to
    // the recording below.
    if (INT_PTR handled = dialogHandler(dialog, message, wParam, lParam)) return handled;
  }
  switch (message) {
    case WM_INITDIALOG: return TRUE;
    case WM_COMMAND: {
      std::string line = DescribeCommand(wParam, lParam);
      // Focus changes are left out of the record but still count as handled.
      if (!IsFocusNotification(line)) Record(line);
      return TRUE;
    }
    case WM_HSCROLL:
    case WM_VSCROLL: Record(DescribeScroll(message, wParam)); return TRUE;
    default: return FALSE;
  }
}

void Pump() {
  MSG msg;
  // The cap ends the loop even when handling a message keeps queuing another. It is tested before
  // PeekMessageA, so no message is removed without being dispatched.
  for (int i = 0; i < 10000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

}  // namespace testing_support
