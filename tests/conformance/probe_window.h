// What the probes share: dialogs built in memory from a DLGTEMPLATEEX, run on
// the tests' recording dialog procedure (recording_dialog.h), which writes the
// notifications they receive as readable lines; and typing into a control.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "recording_dialog.h"

namespace probe {

using testing_support::ClassOf;
using testing_support::Pump;
using testing_support::Record;
using testing_support::Recorded;
using testing_support::RecordingDialogProc;
using testing_support::SetDialogHandler;
using testing_support::StartRecording;
using testing_support::StopRecording;
using testing_support::TextOf;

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

// Characters as the keyboard gives them to the focused control: WM_CHAR each.
void Type(HWND control, const std::string& characters);

}  // namespace probe
