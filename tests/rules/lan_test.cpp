// "Home \ LAN" rules: a static address's refusals in their order, the static leases, and what
// each address mode writes and what follows.
#include "rules/lan.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

using namespace rules::lan;
using rules::Check;
using rules::Refusal;
namespace tl = tables::lan;

Edit good() {
    return {kStatic, "192.168.0.50", "255.255.255.0", "192.168.0.254", "192.168.0.100", "20"};
}

// Every refusal has the caption "Warning". Pool refusals carry no field and set restore instead of
// clear.
TEST(RulesLan, StaticRefusalsInTheirOrder) {
    struct Case {
        const char* name;
        std::function<void(Edit&)> change;
        QString text; // empty: accepted
        QString field;
        bool clear;
        bool restore;
    };
    const QString badIp = "Please input valid IP Address.";
    const QString badMask = "Please input valid Subnet Mask.";
    const QString badGw = "Please input valid Gateway.";
    const QString inPool = "Reject: The IP conflicts with Dynamic DHCP Server IP";
    const Case cases[] = {
        {"all good", [](Edit&) {}, "", "", false, false},
        {"bad address before a bad mask",
         [](Edit& e) {
             e.address = "192.168.0.255";
             e.mask = "255.0.255.0";
         },
         badIp, "ED_IpAddr", true, false},
        {"bad mask before a bad gateway",
         [](Edit& e) {
             // An all-ones mask is refused before the empty gateway.
             e.mask = "255.255.255.255";
             e.gateway = "";
         },
         badMask, "ED_SubMask", true, false},
        {"empty gateway", [](Edit& e) { e.gateway = ""; }, badGw, "ED_DefGw", true, false},
        {"bad gateway before the pool",
         [](Edit& e) {
             // The gateway refusal comes before the pool check, so .100, the pool's first address,
             // is not reached.
             e.gateway = "10.0.0.0";
             e.address = "192.168.0.100";
         },
         badGw, "ED_DefGw", true, false},
        {"last address of the pool", [](Edit& e) { e.address = "192.168.0.119"; }, inPool, "",
         false, true},
        {"first address of the pool", [](Edit& e) { e.address = "192.168.0.100"; }, inPool, "",
         false, true},
        {"just past the pool", [](Edit& e) { e.address = "192.168.0.120"; }, "", "", false, false},
        {"just before the pool", [](Edit& e) { e.address = "192.168.0.99"; }, "", "", false, false},
        {"a pool of no addresses",
         [](Edit& e) {
             e.address = "192.168.0.100";
             // With range 0 the pool holds no addresses, so even its start address passes.
             e.poolRange = "0";
         },
         "", "", false, false},
        {"a pool above 2^31, compared without sign",
         [](Edit& e) {
             e.address = "200.0.0.5";
             e.gateway = "200.0.0.1";
             e.poolStart = "200.0.0.1";
             e.poolRange = "10";
         },
         inPool, "", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Edit e = good();
        c.change(e);
        const Check refusal = checkStatic(e);
        // Accepted cases stop here, so checkFields is compared only for refused cases.
        if (c.text.isEmpty()) {
            EXPECT_FALSE(refusal) << refusal->text.toStdString();
            continue;
        }
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->text, c.text);
        EXPECT_EQ(refusal->caption, "Warning");
        EXPECT_EQ(refusal->field, c.field);
        EXPECT_EQ(refusal->clear, c.clear);
        EXPECT_EQ(refusal->restore, c.restore);
        // The fields alone never refuse for the pool.
        EXPECT_EQ(checkFields(e).has_value(), !c.restore);
    }
}

TEST(RulesLan, ANewAddressIsCheckedAgainstTheNetworkAndTheStaticLeases) {
    Edit e = good();
    // Only an address different from the one given counts as changed.
    EXPECT_FALSE(addressChanged(e, "192.168.0.50"));
    EXPECT_TRUE(addressChanged(e, "192.168.0.51"));
    const Refusal used = addressInUse();
    EXPECT_EQ(used.text, "Reject: The IP already has been used.");
    EXPECT_EQ(used.field, "ED_IpAddr");
    EXPECT_TRUE(used.focus && used.restore && !used.clear);
    EXPECT_TRUE(staticLeasesUnread().restore);

    EXPECT_FALSE(checkStaticLeases("192.168.0.50", {"0.0.0.0", "192.168.0.5"}));
    EXPECT_FALSE(checkStaticLeases("192.168.0.50", {}));
    const Check lease = checkStaticLeases("192.168.0.50", {"0.0.0.0", "192.168.0.50"});
    ASSERT_TRUE(lease);
    EXPECT_EQ(lease->text, "Reject: The IP conflicts with Static DHCP Server IP");
    EXPECT_TRUE(lease->restore);
}

// restart is what the write itself triggers and restartAfter what follows it. A static write on a
// device that already has a static address needs neither.
TEST(RulesLan, WhatEachModeWritesAndWhatFollows) {
    struct Case {
        const char* name;
        Write write;
        QString restart;
        qv::VarSelection sends;
        bool portType;
        QString restartAfter;
    };
    const Case cases[] = {
        {"static on a static device", staticWrite(kStatic, true), "nothing",
         qv::VarSelection::all(), true, "nothing"},
        {"static on a device on DHCP", staticWrite(kDhcp, false), "reboot", qv::VarSelection::all(),
         false, "reboot"},
        // The address fields are never sent when the device takes its address by DHCP.
        {"DHCP", dhcpWrite(true), "reboot", qv::VarSelection{tl::kGetIpFrom, tl::kRestart}, true,
         "nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.write.restart, c.restart);
        EXPECT_EQ(c.write.lanSends, c.sends);
        EXPECT_EQ(c.write.portType, c.portType);
        EXPECT_EQ(c.write.restartAfter, c.restartAfter);
    }
    EXPECT_EQ(dhcpQuestion().text, "Device will reboot,continue?");

    // With the third argument true there is no countdown. Otherwise a static-to-static change
    // shows the new address for 5 seconds with no title, and a change from DHCP shows a restart
    // title with 0 seconds.
    const Countdown saved = afterStatic(kStatic, "10.0.0.5", true);
    EXPECT_FALSE(saved.shown);
    const Countdown toStatic = afterStatic(kStatic, "10.0.0.5", false);
    EXPECT_TRUE(toStatic.shown);
    EXPECT_EQ(toStatic.text, "The system IP will be 10.0.0.5");
    EXPECT_EQ(toStatic.seconds, 5);
    EXPECT_TRUE(toStatic.title.isEmpty());
    const Countdown fromDhcp = afterStatic(kDhcp, "10.0.0.5", false);
    EXPECT_EQ(fromDhcp.title, "The device is restarting.");
    EXPECT_EQ(fromDhcp.seconds, 0);
    // A DHCP change counts down only where save-and-activate is supported.
    EXPECT_TRUE(afterDhcp(true).shown);
    EXPECT_FALSE(afterDhcp(false).shown);
}

} // namespace
