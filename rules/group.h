#pragma once
// "Advanced \ Grouping": load balancing between the access points of a group (with its user
// limit) and link integrity, which the device honours only in the "Access Point" mode. An Apply
// checks the user limit (0-64, whether load balancing is on or not), then writes the grouping
// settings in one SET, the link status after it where the page shows it; without
// save-and-activate the restart count-down follows.
#include "rules/refusal.h"
#include "snmplib/var_selection.h"

#include <QString>

namespace rules::group {

inline constexpr int kUserLimitMax = 64;
inline constexpr int kUserLimitLength = 2; // digits Ed_UsrL takes

// What the operator gives.
struct Edit {
    QString userLimit; // Ed_UsrL
};

// The user limit counts only with load balancing on (CB_LoadB at any position but the first).
bool userLimitApplies(int loadBalance);
// Load balancing and link integrity are the "Access Point" mode's (ED_APModeComboBox first).
bool groupingApplies(int apMode);

Check check(const Edit& edit);

// What an accepted Apply writes: the grouping list (tables::group::kGrouping), then the link
// status where shown; then the count-down, unless save-and-activate is supported.
struct Write {
    qv::VarSelection groupingSends;
    bool linkStatus = false;
    int ticksBeforeReboot = 5;
};
Write write(bool linkStatusShown);

// The status line after the writes.
QString status(bool written);

} // namespace rules::group
