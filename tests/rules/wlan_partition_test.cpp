// "Advanced \ WLAN Partition" rules: only switching Ethernet-to-WLAN access off asks, with the
// page's own text.
#include "rules/wlan_partition.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

using namespace rules::wlan_partition;

// Each of the four before/after pairs is checked, so only switching from true to false may ask,
// and SCOPED_TRACE tags a failing check with its pair.
TEST(RulesWlanPartition, OnlySwitchingEthernetToWlanAccessOffAsks) {
    struct Case {
        bool before;
        bool after;
        bool asks;
    };
    for (const Case& c : {Case{true, false, true}, Case{false, true, false},
                          Case{true, true, false}, Case{false, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.before << " -> " << c.after);
        EXPECT_EQ(asks(c.before, c.after), c.asks);
    }
    // The question's text and caption must match exactly, punctuation included.
    const rules::Question q = ethernetToWlanOff();
    EXPECT_EQ(q.text, "AP will block all multicast/broadcast packets from Ethernet to Wireless, "
                      "except DHCP's");
    EXPECT_EQ(q.caption, "Warning");
}

} // namespace
