#pragma once
// "Tools \ System": restart, or factory defaults and restart. Either asks first; the SET carries
// the chosen command alone ("True"), never the other. The count-down (no restart command of its
// own: the device restarts by itself) follows once the device took the command or gave no answer,
// as a device already restarting does not.
#include "rules/refusal.h"
#include "snmplib/var_selection.h"
#include "tables/system.h"

#include <QString>

namespace rules::system {

// Asked before either command; Cancel writes nothing.
Question confirm();

// What a command writes: "True" into its variable (tables::system::kRestart or kFactoryDefault),
// the SET carrying it alone.
struct Write {
    qv::VarSelection sends;
    QString value;
};
Write commandWrite(int command);

// Whether the count-down follows the write's result (its library code).
bool commandTaken(int resultCode);

// The count-down after the command.
struct Countdown {
    QString caption; // the wait dialog's window caption
    QString text{};  // Label3, empty: the dialog's own
};
Countdown after(int command);

} // namespace rules::system
