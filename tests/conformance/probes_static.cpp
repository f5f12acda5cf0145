// The static control: a text change tells nobody.
#include "probe.h"
#include "probe_window.h"

// Each case builds a dialog of its own with one static control, sets the same new text twice and
// expects that text with an empty record, so a repeated text is covered as well.
PROBE(static, TextChangeNotifiesNothing) {
  struct Case {
    const char* name;
    DWORD style;
  };
  const Case kCases[] = {
      {"the program's duty label", WS_VISIBLE | SS_CENTER | WS_BORDER | WS_GROUP},
      {"a plain label", WS_VISIBLE | SS_LEFT},
  };
  for (const Case& c : kCases) {
    probe::CaseScope scope(c.name);
    probe::ProbeDialog dialog(probe::BuildTemplate(
        probe::kDialogStyle, "static probe", {probe::ControlItem{"Static", c.style, 1019, "100%", 12, 60, 38, 11, 0}}));
    HWND label = dialog.Item(1019);
    // Started once the dialog exists, so that messages from its creation stay out.
    probe::StartRecording();
    CHECK(SetWindowTextA(label, "75%"));
    CHECK(SetWindowTextA(label, "75%"));
    probe::Pump();
    CHECK_EQ(std::string("75%"), probe::TextOf(label));
    CHECK_SEQUENCE(std::vector<std::string>{}, probe::Recorded());
  }
}
