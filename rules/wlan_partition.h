#pragma once
// "Advanced \ WLAN Partition": switching Ethernet-to-WLAN access off asks first (Cancel leaves it
// on); an Apply writes both settings in one SET and the restart count-down follows unless
// save-and-activate is supported.
#include "rules/refusal.h"

namespace rules::wlan_partition {

// Asked when "Ethernet to WLAN Access" (CB_WLANAccessa) is switched off.
Question ethernetToWlanOff();
// Whether that change asks: only switching off does.
bool asks(bool accessBefore, bool accessAfter);

} // namespace rules::wlan_partition
