// The build runs each group of these probes as a test of its own, by the
// list R412_PROBE_GROUPS of CMakeLists.txt beside this file.
#include "probe.h"

static const probe::BuildGroupsRegistrar buildGroups(R412_PROBE_GROUPS);
