/*
 * Turns the SNTP page's input into the server text to write, or into the first refusal: a bad
 * server address is checked before a missing zone. daylightLine judges one line of the
 * daylight-saving list.
 */
#include "rules/sntp.h"

#include "rules/address_checks.h"
#include "rules/messages.h"

namespace rules::sntp {

Apply apply(const Edit& edit) {
    Apply out;
    // An empty server passes the address check and is written as the free address. A bad server is
    // refused with its text emptied (clear set).
    if (!edit.server.isEmpty() && !isHostAddress(edit.server))
        out.refusal = Refusal{msg::kInvalidIpAddressLower, msg::kWaring,
                              QStringLiteral("Ed_WSNTPServ"), true};
    else if (edit.zone < 0)
        out.refusal = Refusal{msg::selectionMissing(kZoneCaption), msg::kError,
                              QStringLiteral("CB_WSNTPTimeZone")};
    else
        out.server = edit.server.isEmpty() ? msg::kFreeAddress : edit.server;
    return out;
}

bool daylightLine(const QByteArray& line) {
    return !line.isEmpty() && line[0] >= '1' && line[0] <= '9';
}

} // namespace rules::sntp
