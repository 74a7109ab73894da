#include "rules/misc.h"

#include "rules/messages.h"

namespace rules::misc {

using namespace tables::misc;

namespace {
Refusal noChoice(const char* caption, const char* field) {
    return Refusal{msg::selectionMissing(QString::fromLatin1(caption)), msg::kError,
                   QString::fromLatin1(field)};
}
} // namespace

Apply apply(const Edit& edit) {
    Apply out;
    if (!edit.on) {
        out.refusal = noChoice("Status", "CB_Status");
        return out;
    }
    // A time-out the list does not hold is never written: with the console on the operator
    // chooses one; with it off the time-out does not matter and stays as it is.
    if (*edit.on && !edit.timeoutChosen) {
        out.refusal = noChoice("Timeout", "CB_Timeout");
        return out;
    }
    out.stages = console::stages(*edit.on ? edit.protocol : console::kNone);
    out.telnetSends = edit.timeoutChosen ? qv::VarSelection::all() : qv::VarSelection{kTelnetState};
    return out;
}

Refusal resetNeeded() {
    return Refusal{QStringLiteral("Set error!Please reset."), msg::kWarning};
}

} // namespace rules::misc
