// Invariant 9: the program's icons, loaded once at the display's icon sizes.
#include <rapidcheck.h>

#include <sstream>
#include <string>

#include "invariants.h"

namespace properties {

namespace {

// One place an icon is shown, with the side measured there and the side it should have, in pixels.
struct ShownIcon {
  const char* where;
  int side;
  int wanted;
};

}  // namespace

// Collects the first mismatch in how and fails once at the end; a wrong number of icons takes
// precedence over a wrong size.
void CheckIcons(const std::string& event, const Observation& now, const Facts& facts) {
  const char* invariant = "9 (the program holds its three icons, shown at the display's sizes)";
  std::ostringstream how;
  if (now.liveIcons != 3) how << "it holds " << now.liveIcons << " icons";
  const int small = GetSystemMetrics(SM_CXSMICON);
  const int big = GetSystemMetrics(SM_CXICON);
  // The tray's size is judged only while the icon is there and its last change was accepted.
  // Otherwise the row below compares small with itself and passes.
  const bool trayCurrent = now.panelIcons == 1 && !TrayShowsAnEarlierCall(facts);
  // A closed About box must report 0 for both sides, so an icon size still seen there is a
  // mismatch too.
  const ShownIcon shown[] = {
      {"the panel's big icon", now.panelBigIconSide, big},
      {"the panel's small icon", now.panelSmallIconSide, small},
      {"the About box's big icon", now.aboutBigIconSide, now.aboutOpen ? big : 0},
      {"the About box's small icon", now.aboutSmallIconSide, now.aboutOpen ? small : 0},
      {"the tray icon", trayCurrent ? now.trayIconSide : small, small},
  };
  for (const ShownIcon& icon : shown) {
    if (icon.side != icon.wanted && how.str().empty()) {
      how << icon.where << " is " << icon.side << " pixels, not " << icon.wanted;
    }
  }
  if (!how.str().empty()) {
    std::ostringstream message;
    message << "invariant " << invariant << " broken by \"" << event << "\": " << how.str();
    RC_FAIL(message.str());
  }
}

}  // namespace properties
