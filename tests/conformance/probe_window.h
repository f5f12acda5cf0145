// What the probes share: dialogs built in memory from a DLGTEMPLATEEX, a
// dialog procedure that records the notifications it receives as readable
// lines, and a way to run the posted messages.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace probe {

struct ControlItem {
  const char* className;  // "Button", "Edit", "Static", "ComboBox" (written as ordinals) or a class name
  DWORD style;            // WS_CHILD is added
  int id;
  const char* text;
  short x, y, cx, cy;
  DWORD exStyle;
};

// The style of the probes' dialogs: a visible popup with caption, as the
// program's control panel.
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME;

// A DLGTEMPLATEEX with the font the program's dialogs use ("MS Shell Dlg", 8).
std::vector<WORD> BuildTemplate(DWORD style, const char* title, const std::vector<ControlItem>& controls);
inline LPCDLGTEMPLATEA AsTemplate(const std::vector<WORD>& words) {
  return reinterpret_cast<LPCDLGTEMPLATEA>(words.data());
}

// A modeless dialog on RecordingDialogProc, destroyed with the object.
class ProbeDialog {
 public:
  explicit ProbeDialog(const std::vector<WORD>& words);
  ~ProbeDialog();
  ProbeDialog(const ProbeDialog&) = delete;
  ProbeDialog& operator=(const ProbeDialog&) = delete;
  HWND hwnd() const { return hwnd_; }
  HWND Item(int id) const { return GetDlgItem(hwnd_, id); }

 private:
  HWND hwnd_;
};

// The recording. While it runs, RecordingDialogProc writes a line for every
// control notification (WM_COMMAND, focus changes left out) and scroll
// message; `state`, when set, adds what the controls hold at that moment.
void StartRecording(std::function<std::string()> state = nullptr);
void StopRecording();
void Record(const std::string& line);
std::vector<std::string> Recorded();

// A dialog procedure of the probe's own, consulted before the recording one
// (nonzero: handled); ProbeDialog clears it when it goes.
void SetDialogHandler(std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> handler);
INT_PTR CALLBACK RecordingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

std::string ClassOf(HWND hwnd);
std::string TextOf(HWND hwnd);

// Dispatches what is queued for the thread (posted messages, input, paint).
void Pump();

}  // namespace probe
