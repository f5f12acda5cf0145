// What the control panel shows, read through the messages a user's eyes
// stand for: one record with named fields for host tests (in the process, on
// winsim) and for the end-to-end driver (from another process, under Wine).
#pragma once

#include <windows.h>

#include <functional>
#include <ostream>
#include <string>

namespace testing_support {

// The checked duty button, as PanelSnapshot::preset gives it.
constexpr int kNoPreset = -1;        // none is checked
constexpr int kSeveralPresets = -2;  // more than one is checked
// A number the panel did not answer for.
constexpr int kNoAnswer = -1000;

struct PanelSnapshot {
  int portIndex;         // the port list's selection, -1 for none
  int freqIndex;         // the frequency list's selection, -1 for none
  std::string box;       // the custom-frequency box's text
  bool boxEnabled;       // whether the box takes input
  int slider;            // the slider's position
  std::string label;     // the duty label's text
  int preset;            // the checked duty button's place among the five (0..4), or kNoPreset
  bool pwmEnable;        // "PWM Enable" ticked
  int followersEnabled;  // how many of the nine controls that "PWM Enable" switches are enabled
};

bool operator==(const PanelSnapshot& a, const PanelSnapshot& b);
inline bool operator!=(const PanelSnapshot& a, const PanelSnapshot& b) { return !(a == b); }
// One line naming every field.
std::string Describe(const PanelSnapshot& snapshot);
inline std::ostream& operator<<(std::ostream& out, const PanelSnapshot& snapshot) { return out << Describe(snapshot); }

// Sends a message to one of the panel's controls and gives back the answer,
// false when none came.
using SendToControl = std::function<bool(HWND control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)>;

PanelSnapshot ReadPanel(HWND panel, const SendToControl& send);

}  // namespace testing_support
