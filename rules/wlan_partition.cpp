/*
 * Gives the WLAN Partition page's warning and decides when switching Ethernet-to-WLAN access asks
 * for it.
 */
#include "rules/wlan_partition.h"

#include "rules/messages.h"

namespace rules::wlan_partition {

Question ethernetToWlanOff() {
    return Question{QStringLiteral("AP will block all multicast/broadcast packets from Ethernet "
                                   "to Wireless, except DHCP's"),
                    msg::kWarning};
}

// Only on-to-off asks; switching on or leaving the setting unchanged asks nothing.
bool asks(bool accessBefore, bool accessAfter) {
    return accessBefore && !accessAfter;
}

} // namespace rules::wlan_partition
