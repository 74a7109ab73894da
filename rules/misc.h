#pragma once
// "Tools \ Misc.": the console and its idle time-out. An Apply refuses, in this order, a status
// that shows no choice and, with the console on, a time-out that shows none; it writes the
// console's stages (rules::console), each the Telnet list then the SSH list where the device has
// one. A failed first stage asks the operator to reset; the restart count-down follows a
// successful Apply whatever the save support.
#include "rules/console.h"
#include "rules/refusal.h"
#include "snmplib/var_selection.h"
#include "tables/misc.h"

#include <optional>
#include <vector>

namespace rules::misc {

// What the operator gives.
struct Edit {
    std::optional<bool> on;       // CB_Status; none while it shows no choice
    console::Protocol protocol{}; // CB_Telnet or CB_SSH checked
    bool timeoutChosen = false;   // CB_Timeout shows a value of its list
};

struct Apply {
    Check refusal;
    std::vector<console::Stage> stages;
    qv::VarSelection telnetSends; // of tables::misc::kTelnet: the time-out only when chosen
};
Apply apply(const Edit& edit);

// A stage before the last failed: both protocols may be off on the device.
Refusal resetNeeded();

} // namespace rules::misc
