/*
 * Supplies what the restart page needs: the confirmation question, the SET for the chosen command,
 * the rule for reading that SET's result, and the count-down texts. Only factory defaults adds a
 * second text to the count-down.
 */
#include "rules/system.h"

#include "rules/messages.h"
#include "snmplib/error_codes.h"

namespace rules::system {

using namespace tables::system;

Question confirm() {
    return Question{QStringLiteral("Device will reboot, continue?"), msg::kWarning};
}

// The value is the label of the first kTrueFalse entry. It is sent in a selection that holds only
// this command's variable.
Write commandWrite(int command) {
    return Write{qv::VarSelection{command}, QLatin1String(kTrueFalse[0].label)};
}

bool commandTaken(int resultCode) {
    // A restart may cut the answer off: silence counts as taken.
    return resultCode == 0 || resultCode == qv::code::kTimedOut;
}

Countdown after(int command) {
    if (command == kFactoryDefault)
        return Countdown{QStringLiteral("System is rebooting, please waiting.....!"),
                         QStringLiteral("The system IP will be 192.168.0.50 !")};
    return Countdown{QStringLiteral("System is rebooting, please waiting.....")};
}

} // namespace rules::system
