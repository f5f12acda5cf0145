// Invariant 11: a profile saved holds the board's last call; a profile chosen
// is one call with its values, then one save.
#include <rapidcheck.h>

#include <sstream>
#include <string>

#include "invariants.h"
#include "profiles.h"

namespace properties {

namespace {

std::string Text(const DeviceCall& call) {
  std::ostringstream out;
  out << call;
  return out.str();
}

}  // namespace

void CheckProfileSave(const std::string& event, const Happening& save, const std::optional<DeviceCall>& lastCall) {
  const std::string what = "\"" + event + "\" saved a profile ";
  int values[4] = {};
  for (size_t i = 0; i < save.writes.size(); ++i) {
    const Write& write = save.writes[i];
    if (i >= 4 || write.name != kProfileValues[i].name || write.type != "REG_DWORD") {
      RC_FAIL(what + "out of shape: " + Describe(save));
    }
    // A refused write ends the save; the dialog says so.
    if (!write.written) return;
    values[i] = std::stoi(write.data);
  }
  if (save.writes.size() != 4) RC_FAIL(what + "with other than four values: " + Describe(save));
  if (!lastCall) RC_FAIL(what + "before any device call: " + Describe(save));
  const DeviceCall saved{values[0], values[3], values[1], values[2]};
  if (saved != *lastCall)
    RC_FAIL(what + "that is not the last device call, " + Text(*lastCall) + ": " + Describe(save));
}

void CheckProfileApplied(const std::string& event, const std::vector<Happening>& happenings,
                         const std::optional<DeviceCall>& profile) {
  std::string seen;
  std::string order;
  for (const Happening& happening : happenings) {
    switch (happening.kind) {
      case Happening::Kind::Call:
        if (profile && happening.call != *profile) {
          RC_FAIL("\"" + event + "\" called the board with other values than the profile's " + Text(*profile) + ": " +
                  happening.text);
        }
        order += "c";
        seen += " " + happening.text + ";";
        break;
      // A save the registry refused is a save all the same.
      case Happening::Kind::Save:
      case Happening::Kind::StoreRefused:
        order += "s";
        seen += " " + Describe(happening) + ";";
        break;
      default: break;
    }
  }
  const std::string expected = profile ? "cs" : "";
  if (order != expected) {
    RC_FAIL("\"" + event + "\" made" + (seen.empty() ? " no call and no save" : seen) + " where " +
            (profile ? "one call with the profile's " + Text(*profile) + ", then one save," : "nothing") + " was due");
  }
}

}  // namespace properties
