// "Advanced \ Wireless MAC ACL" rules: when an Apply adds an address, the address's refusals in
// their order, the slot it goes into, and the slot a deletion finds.
#include "rules/mac_acl.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

using namespace rules::mac_acl;

// An all-zero entry marks a free slot. Here the listed addresses sit at 0 and 2, and the first
// free slot is 1.
const QStringList kSlots = {"000F3D0000C1", "000000000000", "000F3D0000C3", "000000000000"};

TEST(RulesMacAcl, AddressRefusalsInTheirOrderAndTheSlotWritten) {
    struct Case {
        const char* name;
        QString address;
        QStringList macs;
        QString text; // empty: accepted
        QString caption;
        QString field;
        // row -1 means no slot is written. Every refused case expects it.
        int row;
    };
    const QString tooShort = "The length is 12 in MAC Address.";
    const QString exists = "Reject: The MAC already exists ";
    // Length is checked before the all-zero and hex checks. Duplicates match regardless of case. A
    // listed address is reported before a full list. A one-entry list with no zero entry counts as
    // full.
    const Case cases[] = {
        {"into the first free slot", "00112233AABB", kSlots, "", "", "", 1},
        {"eleven characters", "00112233AAB", kSlots, tooShort, "Error", "Ed_MacAdd", -1},
        {"all zeros", "000000000000", kSlots, "Please input a valid MAC Address.", "Warning",
         "Ed_MacAdd", -1},
        {"not hex", "00112233AAGG", kSlots, "Please input  Hexadecimal digits!", "Warning",
         "Ed_MacAdd", -1},
        {"listed already", "000F3D0000C3", kSlots, exists, "Warning", "", -1},
        {"listed in upper case, typed in lower case", "000f3d0000c1", kSlots, exists, "Warning", "",
         -1},
        {"a listed address before a full list", "000F3D0000C1", QStringList{"000F3D0000C1"}, exists,
         "Warning", "", -1},
        {"a full list", "00112233AABB", QStringList{"000F3D0000C1"},
         "The MAC address list is full.", "Warning", "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row is compared for every case, refused or not, so a refusal must also leave row at
        // -1.
        const SlotAdd add = addSlot(c.address, c.macs);
        EXPECT_EQ(add.row, c.row);
        if (c.text.isEmpty()) {
            // The streamed text dereferences refusal only if the check fails, when a refusal is
            // present.
            EXPECT_FALSE(add.refusal) << add.refusal->text.toStdString();
            continue;
        }
        ASSERT_TRUE(add.refusal);
        EXPECT_EQ(add.refusal->text, c.text);
        EXPECT_EQ(add.refusal->caption, c.caption);
        EXPECT_EQ(add.refusal->field, c.field);
    }
}

TEST(RulesMacAcl, WhenAnApplyAddsAndWhichSlotADeletionFinds) {
    // adds is true for "Accept" and "Reject" with any non-empty address, even "x". It is false for
    // "Disable" or an empty address.
    EXPECT_TRUE(adds("Accept", "00112233AABB"));
    EXPECT_TRUE(adds("Reject", "x"));
    EXPECT_FALSE(adds("Disable", "00112233AABB"));
    EXPECT_FALSE(adds("Accept", ""));
    // Without a filter choice the refusal names CB_FilterCtrl. With one, checkFilter returns
    // nothing.
    const rules::Check noChoice = checkFilter(false);
    ASSERT_TRUE(noChoice);
    EXPECT_EQ(noChoice->text, "Please select a value for Access Control.");
    EXPECT_EQ(noChoice->field, "CB_FilterCtrl");
    EXPECT_FALSE(checkFilter(true));

    EXPECT_EQ(findSlot(kSlots, "000F3D0000C3"), 2);
    // Searching for the all-zero address finds the first free slot, 1, not the later one at 3. An
    // unlisted address gives -1.
    EXPECT_EQ(findSlot(kSlots, "000000000000"), 1);
    EXPECT_EQ(findSlot(kSlots, "00112233AABB"), -1);
}

} // namespace
