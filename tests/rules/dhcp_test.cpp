// "Advanced \ DHCP Server" rules: the dynamic pool's refusals in their order, a static entry's
// refusals, and which slot row an entry is written to.
#include "rules/dhcp.h"
#include "tests/support/qt_printers.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace rules::dhcp;
using rules::Check;
using rules::Refusal;

DynamicEdit goodPool() {
    return {true,         "192.168.0.10",  "5",     "255.255.255.0", "192.168.0.254",
            "0.0.0.0",    "192.168.0.253", "86400", "192.168.0.1",   {"192.168.1.20"},
            "192.168.1.1"};
}

// The refusal a case wants. The defaults (no clearing, focus on the field) match the plain-field
// refusals, so only the exceptions need to spell out clear and focus.
struct Expected {
    QString text; // empty: accepted
    QString caption;
    QString field;
    bool clear = false;
    bool focus = true;
};

// Compares one Check with what a case wants. The streamed text dereferences got, and gtest
// evaluates it only when the expectation fails, which is only when got holds a refusal.
void expectRefusal(const Check& got, const Expected& want) {
    if (want.text.isEmpty()) {
        EXPECT_FALSE(got) << got->text.toStdString();
        return;
    }
    // ASSERT stops the helper here, so the comparisons below never dereference an empty Check.
    ASSERT_TRUE(got);
    EXPECT_EQ(got->text, want.text);
    EXPECT_EQ(got->caption, want.caption);
    EXPECT_EQ(got->field, want.field);
    EXPECT_EQ(got->clear, want.clear);
    EXPECT_EQ(got->focus, want.focus);
}

// Each case spoils one or two fields of the good pool. A case that spoils two shows which check
// runs first, because only the first refusal comes back.
TEST(RulesDhcp, DynamicPoolRefusalsInTheirOrder) {
    const QString range = "Please input a number between 1 and 255.";
    const QString lease = "Please input a number between 60 and 31536000.";
    struct Case {
        const char* name;
        std::function<void(DynamicEdit&)> change;
        Expected refusal;
    };
    // The first case pins the good pool as accepted. The ".14 refused, .15 accepted" pair and the
    // "range 255 / lease 60 / lease 31536000 accepted" cases mark the exact bounds of each check.
    const Case cases[] = {
        {"all good", [](DynamicEdit&) {}, {}},
        {"empty start before an empty range",
         [](DynamicEdit& e) { e.start = e.range = ""; },
         {"Please input valid IP address", "Warning", "Ed_IPAF"}},
        {"empty range", [](DynamicEdit& e) { e.range = ""; }, {range, "Warning", "Ed_PoolRan"}},
        // 192.168.0.10 with 5 addresses covers .10 to .14.
        {"covers the system address",
         [](DynamicEdit& e) { e.systemAddress = "192.168.0.14"; },
         {"Reject: The DHCP dynamic IP pool will cover system IP.", "Warning", "", false, false}},
        {"system address just past the pool",
         [](DynamicEdit& e) { e.systemAddress = "192.168.0.15"; },
         {}},
        {"covers a static entry, before the lease is judged",
         [](DynamicEdit& e) {
             e.staticAddresses = {"10.0.0.1", "192.168.0.12"};
             e.lease = "";
         },
         {"Reject: The DHCP dynamic IP pool will cover Static IP.", "Warning", "", false, false}},
        {"range 0", [](DynamicEdit& e) { e.range = "0"; }, {range, "Error", "Ed_PoolRan", true}},
        {"range 256",
         [](DynamicEdit& e) { e.range = "256"; },
         {range, "Error", "Ed_PoolRan", true}},
        {"range no number",
         [](DynamicEdit& e) { e.range = "x"; },
         {range, "Error", "Ed_PoolRan", true}},
        {"range 255", [](DynamicEdit& e) { e.range = "255"; }, {}},
        {"empty lease", [](DynamicEdit& e) { e.lease = ""; }, {lease, "Warning", "Ed_Lease"}},
        {"lease 59", [](DynamicEdit& e) { e.lease = "59"; }, {lease, "Error", "Ed_Lease", true}},
        {"lease a second too long",
         [](DynamicEdit& e) { e.lease = "31536001"; },
         {lease, "Error", "Ed_Lease", true}},
        {"lease 60", [](DynamicEdit& e) { e.lease = "60"; }, {}},
        {"lease 31536000", [](DynamicEdit& e) { e.lease = "31536000"; }, {}},
        {"bad start before a bad gateway",
         [](DynamicEdit& e) {
             e.start = "192.168.0.255";
             e.range = "1";
             e.gateway = "x";
         },
         {"Please input valid IP address", "Waring", "Ed_IPAF", true}},
        {"empty gateway fails as 0.0.0.0",
         [](DynamicEdit& e) { e.gateway = ""; },
         {"Please input valid Gateway.", "Waring", "Ed_Gateway", true}},
        {"empty WINS and DNS pass", [](DynamicEdit& e) { e.wins = e.dns = ""; }, {}},
        {"bad WINS before a bad DNS",
         [](DynamicEdit& e) {
             // Both are three-part addresses. The WINS refusal comes back, so WINS is checked
             // before DNS.
             e.wins = "1.2.3";
             e.dns = "1.2.3";
         },
         {"Please input valid Wins.", "Waring", "Ed_Wins", true}},
        {"bad DNS",
         [](DynamicEdit& e) { e.dns = "1.2.3"; },
         {"Please input valid DNS.", "Waring", "Ed_DNS", true}},
        {"empty mask fails as 0.0.0.0",
         [](DynamicEdit& e) { e.mask = ""; },
         {"Please input valid SubMask.", "Waring", "Ed_SubMask", true}},
        {"start is the managed address",
         [](DynamicEdit& e) {
             // A start equal to the managed address is refused on the start field, with clear set
             // and focus off.
             e.start = "192.168.1.1";
             e.managedAddress = "192.168.1.1";
         },
         {"Reject:DHCPS dynamic IP pool will cover system IP", "Waring", "Ed_IPAF", true, false}},
    };
    // Each case works on a fresh copy of the good pool, so no change leaks into the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DynamicEdit e = goodPool();
        c.change(e);
        const DynamicApply out = applyDynamic(e);
        expectRefusal(out.refusal, c.refusal);
        // The pool is written whether or not the server is enabled. The refusal is expected
        // alongside the write, refused or not.
        EXPECT_TRUE(out.writePool);
    }
}

TEST(RulesDhcp, BlankAddressesBecomeZeroOnlyOnceTheirStepIsReached) {
    DynamicEdit e = goodPool();
    e.wins = e.dns = "";
    // Both calls see the blank fields, so applyDynamic must leave e unchanged and return its
    // result in edit.
    EXPECT_EQ(applyDynamic(e).edit.wins, "0.0.0.0");
    EXPECT_EQ(applyDynamic(e).edit.dns, "0.0.0.0");
    // A lease of 1 is below 60 and is refused at the lease step, which comes before WINS. So the
    // blank WINS is returned as it was.
    e.lease = "1"; // refused before
    EXPECT_EQ(applyDynamic(e).edit.wins, "");
    // With the server off nothing is checked and only the function is written.
    DynamicEdit off;
    const DynamicApply out = applyDynamic(off);
    EXPECT_FALSE(out.refusal);
    EXPECT_FALSE(out.writePool);
}

SlotEdit entry(const QString& ip, const QString& mac, bool add = true) {
    return {Slot{ip, mac, "", "", "", "", "", "ON"}, 2, add, "192.168.0.30", "00AABBCCDD01"};
}

TEST(RulesDhcp, StaticEntryRefusalsInTheirOrder) {
    const QStringList taken{"192.168.0.30", "0.0.0.0", "192.168.0.31"};
    struct Case {
        const char* name;
        std::function<void(SlotEdit&)> change;
        Expected fields; // steps 1-6
        Expected place;  // steps 8-10
    };
    const Case cases[] = {
        {"all good", [](SlotEdit&) {}, {}, {}},
        {"address of another slot",
         [](SlotEdit& e) { e.slot.ip = "192.168.0.31"; },
         {"Reject: The IP has already existed. ", "Warning", "", false, false},
         {}},
        {"its own slot's address",
         [](SlotEdit& e) {
             e.slot.ip = "192.168.0.30";
             e.index = 1;
         },
         {},
         {}},
        {"bad mask before a bad gateway",
         [](SlotEdit& e) {
             // An all-zero mask is refused before the gateway "x" is looked at.
             e.slot.mask = "0.0.0.0";
             e.slot.gateway = "x";
         },
         {"Please input valid SubMask.", "Waring", "Ed_SubMask", true},
         {}},
        {"gateway 0.0.0.0",
         [](SlotEdit& e) { e.slot.gateway = "0.0.0.0"; },
         {"Please input valid Gateway.", "Waring", "Ed_Gatway", true},
         {}},
        {"WINS and DNS 0.0.0.0 pass",
         [](SlotEdit& e) { e.slot.wins = e.slot.dns = "0.0.0.0"; },
         {},
         {}},
        {"bad DNS",
         [](SlotEdit& e) { e.slot.dns = "1"; },
         {"Please input valid DNS.", "Waring", "Ed_DNS", true},
         {}},
        {"bad address",
         [](SlotEdit& e) { e.slot.ip = "0.0.0.0"; },
         {"Please input valid IP address", "Waring", "Ed_AsgIP", true},
         {}},
        {"short MAC",
         [](SlotEdit& e) { e.slot.mac = "00AABB"; },
         {},
         {"Please input valid MAC.", "Warning", "", false, false}},
        {"free MAC",
         [](SlotEdit& e) { e.slot.mac = "000000000000"; },
         {},
         {"Please input valid MAC.", "Warning", "", false, false}},
        {"in the dynamic pool",
         [](SlotEdit& e) { e.slot.ip = "192.168.0.14"; },
         {},
         {"Reject: The IP has already existed in IP Dynamic pool.", "Warning", "", false, false}},
        {"the system address",
         [](SlotEdit& e) { e.slot.ip = "192.168.0.1"; },
         {},
         {"Reject: The IP is the system IP.", "Warning", "", false, false}},
    };
    // Both checks run on every case. A fields-step refusal is expected to leave the placement
    // accepted, and the reverse.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SlotEdit e = entry("192.168.0.40", "00AABBCCDD02");
        c.change(e);
        expectRefusal(checkSlotFields(e, taken), c.fields);
        // The pool and system address passed here mean pool .10 to .14 and system .1. So .14 is
        // the pool's last address and .1 is refused as the system IP.
        expectRefusal(checkSlotPlace(e, "192.168.0.10", "5", "192.168.0.1"), c.place);
    }
    // A probe is needed when adding, or when the address differs from 192.168.0.30. Editing
    // without changing the address needs none.
    EXPECT_TRUE(probeNeeded(entry("192.168.0.30", "x", true)));
    EXPECT_FALSE(probeNeeded(entry("192.168.0.30", "x", false)));
    EXPECT_TRUE(probeNeeded(entry("192.168.0.31", "x", false)));
    EXPECT_EQ(slotAddressInUse().field, "Ed_AsgIP");
}

// Which row gets written, and whether it is emptied first. This is decided by the add flag, the
// slot chosen and a case-insensitive match of the MAC against macs. Here macs[1] is the free slot
// and macs[2] matches 00aabbccdd0f.
TEST(RulesDhcp, WhichRowAnEntryIsWrittenTo) {
    const QStringList macs{"00AABBCCDD01", "000000000000", "00AABBCCDD0F"};
    struct Case {
        const char* name;
        SlotEdit edit;
        int chosen;
        bool refused;
        int row;
        bool clearFirst;
    };
    const Case cases[] = {
        {"add a new MAC: the free slot chosen", entry("192.168.0.40", "00AABBCCDD02"), 1, false, 1,
         false},
        {"add a MAC that has a slot: that slot, emptied first",
         entry("192.168.0.40", "00aabbccdd0f"), 1, false, 2, true},
        {"change only the MAC: refused", entry("192.168.0.30", "00AABBCCDD02", false), 0, true, -1,
         false},
        {"change the MAC in other case: the same MAC", entry("192.168.0.30", "00aabbccdd01", false),
         0, false, 0, true},
        {"change address and MAC: the chosen slot, emptied first",
         entry("192.168.0.41", "00AABBCCDD02", false), 0, false, 0, true},
        {"change to a MAC another slot has: that slot",
         entry("192.168.0.41", "00AABBCCDD0F", false), 0, false, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SlotWrite w = slotWrite(c.edit, macs, c.chosen);
        EXPECT_EQ(w.refusal.has_value(), c.refused);
        // A refused write is checked only for its text, since no row or clearFirst is expected.
        if (c.refused) {
            EXPECT_EQ(w.refusal->text,
                      "Reject: DHCPS static IP already exists in static DHCP server!");
            continue;
        }
        EXPECT_EQ(w.row, c.row);
        EXPECT_EQ(w.clearFirst, c.clearFirst);
    }
    // freeSlot returns the first index holding 0.0.0.0. With no such index it returns nullopt, and
    // the caller then has the pool-full refusal.
    EXPECT_EQ(freeSlot({"1.1.1.1", "0.0.0.0", "0.0.0.0"}), 1);
    EXPECT_EQ(freeSlot({"1.1.1.1"}), std::nullopt);
    EXPECT_EQ(poolFull().text, "The static pool is full!");
    EXPECT_EQ(emptySlot(), (Slot{"0.0.0.0", "000000000000", "0.0.0.0", "0.0.0.0", "0.0.0.0",
                                 "0.0.0.0", "", "OFF"}));
    // Only blank address fields become 0.0.0.0. The seventh field stays blank and the MAC and
    // state are kept as given.
    EXPECT_EQ(withBlanksFilled(Slot{"1.1.1.1", "m", "", "2.2.2.2", "", "", "", "ON"}),
              (Slot{"1.1.1.1", "m", "0.0.0.0", "2.2.2.2", "0.0.0.0", "0.0.0.0", "", "ON"}));
}

} // namespace
