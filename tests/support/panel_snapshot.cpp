/*
 * Gathers the control panel's state into one PanelSnapshot, and compares such records and puts
 * them into words. ReadPanel gets numbers and texts through the caller's send function, while
 * control handles and enabled states are asked of Windows directly. A control that gives no answer
 * does not stop the read.
 */
#include "panel_snapshot.h"

#include <commctrl.h>

#include "resource.h"

namespace testing_support {

namespace {

// The duty buttons in their order, and the controls that "PWM Enable"
// switches, as the control panel's template lays them out.
constexpr int kDutyButtons[] = {IDC_DUTY_0, IDC_DUTY_25, IDC_DUTY_50, IDC_DUTY_75, IDC_DUTY_100};
// Describe prints this list's length as a literal 9, so a change in length needs that text changed
// too.
constexpr int kEnableFollowers[] = {IDC_DUTY_0,      IDC_DUTY_25,    IDC_DUTY_50,   IDC_DUTY_75,  IDC_DUTY_100,
                                    IDC_DUTY_SLIDER, IDC_DUTY_LABEL, IDC_FREQ_LIST, IDC_PORT_LIST};

// kNoAnswer stays distinct from the -1 that CB_GETCURSEL gives for a list without a selection.
int Number(HWND panel, const SendToControl& send, int id, UINT message) {
  LRESULT result = 0;
  return send(GetDlgItem(panel, id), message, 0, 0, result) ? static_cast<int>(result) : kNoAnswer;
}

// WM_GETTEXT counts the NUL in the size it is given, so at most 255 characters come back; the
// answer is the length without it.
std::string Text(HWND panel, const SendToControl& send, int id) {
  char text[256] = "";
  LRESULT length = 0;
  if (!send(GetDlgItem(panel, id), WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), length)) {
    return "(no answer)";
  }
  return std::string(text, static_cast<size_t>(length));
}

bool Enabled(HWND panel, int id) { return IsWindowEnabled(GetDlgItem(panel, id)) != FALSE; }

std::string PresetText(int preset) {
  switch (preset) {
    case kNoPreset: return "none";
    case kSeveralPresets: return "several";
    default: return std::to_string(preset);
  }
}

}  // namespace

// A new field has to be added here and in Describe, or snapshots that differ in it compare equal.
bool operator==(const PanelSnapshot& a, const PanelSnapshot& b) {
  return a.portIndex == b.portIndex && a.freqIndex == b.freqIndex && a.box == b.box && a.boxEnabled == b.boxEnabled &&
         a.slider == b.slider && a.label == b.label && a.preset == b.preset && a.pwmEnable == b.pwmEnable &&
         a.followersEnabled == b.followersEnabled;
}

std::string Describe(const PanelSnapshot& s) {
  return "port list " + std::to_string(s.portIndex) + ", frequency list " + std::to_string(s.freqIndex) + ", box \"" +
         s.box + "\" " + (s.boxEnabled ? "enabled" : "disabled") + ", slider " + std::to_string(s.slider) +
         ", label \"" + s.label + "\", preset " + PresetText(s.preset) + ", PWM Enable " +
         (s.pwmEnable ? "ticked" : "clear") + ", " + std::to_string(s.followersEnabled) + " of 9 followers enabled";
}

PanelSnapshot ReadPanel(HWND panel, const SendToControl& send) {
  PanelSnapshot snapshot{};
  snapshot.portIndex = Number(panel, send, IDC_PORT_LIST, CB_GETCURSEL);
  snapshot.freqIndex = Number(panel, send, IDC_FREQ_LIST, CB_GETCURSEL);
  snapshot.box = Text(panel, send, IDC_CUSTOM_FREQ);
  snapshot.boxEnabled = Enabled(panel, IDC_CUSTOM_FREQ);
  snapshot.slider = Number(panel, send, IDC_DUTY_SLIDER, TBM_GETPOS);
  snapshot.label = Text(panel, send, IDC_DUTY_LABEL);
  snapshot.preset = kNoPreset;
  for (int place = 0; place < 5; ++place) {
    if (Number(panel, send, kDutyButtons[place], BM_GETCHECK) != BST_CHECKED) continue;
    // With places 1 and 3 checked, preset goes from -1 to 1 to -2; a further checked button leaves
    // it at -2, which is not kNoPreset either.
    snapshot.preset = snapshot.preset == kNoPreset ? place : kSeveralPresets;
  }
  // No answer counts as clear here, since kNoAnswer is not BST_CHECKED.
  snapshot.pwmEnable = Number(panel, send, IDC_PWM_ENABLE, BM_GETCHECK) == BST_CHECKED;
  snapshot.followersEnabled = 0;
  for (int id : kEnableFollowers) snapshot.followersEnabled += Enabled(panel, id) ? 1 : 0;
  return snapshot;
}

}  // namespace testing_support
