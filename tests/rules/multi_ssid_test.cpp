// "Advanced\Multi-SSID" rules of earlier firmware: Apply's refusals in their order (guests'
// SSIDs, VLAN group IDs, key-slot and SSID conflicts, keys) and what each guest's row sends.
#include "rules/multi_ssid.h"
#include "tests/support/qt_printers.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace rules::multi_ssid;
using namespace tables::multi_ssid;

// VLAN on; guest 1 on with WEP in slot "second" and a new HEX key; guest 2 on without
// encryption; guest 3 off. The master uses WEP in slot "first".
Edit site() {
    // Every value here passes apply's checks, so each case below changes only what it needs to
    // reach one refusal or to show that one is lifted.
    Edit e{"corp", true, "first", "1", true, {}};
    // Guest 1's key is ten hexadecimal digits and is accepted at the size this row sets; the case
    // "a key of the wrong length" moves the size to 1, where 26 digits are required.
    e.guests[0] = {true, true, "guest", true, "second", true, false, 0, "0123456789", true, "10"};
    e.guests[1] = {true, false, "lobby", true, "first", false, false, 0, "", false, "20"};
    // Guest 3 is off, yet its empty SSID is still refused in the second case, while a repeat of
    // another guest's SSID in it is allowed.
    e.guests[2] = {false, false, "spare", false, "third", false, false, 0, "", false, "30"};
    return e;
}

TEST(RulesMultiSsid, ApplyRefusalsInTheirOrder) {
    struct Case {
        const char* name;
        std::function<void(Edit&)> change;
        QString text; // empty: accepted
        QString caption{};
        QString field{};
        bool clear = false;
    };
    // Each case starts again from site(), so the order of this array does not matter. The order
    // being tested is the order of the checks inside apply, and cases that break two things expect
    // the earlier refusal.
    const Case cases[] = {
        {"all good", [](Edit&) {}, ""},
        {"a disabled guest's empty SSID still counts, before the IDs",
         [](Edit& e) {
             // Both the SSID and the master's group ID are broken here; the SSID refusal is
             // expected, so SSIDs are checked before any ID.
             e.guests[2].ssid = "";
             e.masterGroupId = "";
         },
         "Please Input SSID in Guest SSID3.", "Warning", "GuestSSIDEdit3"},
        {"33 characters", [](Edit& e) { e.guests[0].ssid = QString(33, 'g'); },
         "The Max Length of Guest SSID1's SSID is 32.!", "Warning", "GuestSSIDEdit1"},
        {"blank first", [](Edit& e) { e.guests[1].ssid = " lobby"; },
         "The first character can't be blank in Guest SSID2.", "Error", "GuestSSIDEdit2"},
        {"master's ID before the guests'",
         [](Edit& e) { e.masterGroupId = e.guests[0].groupId = ""; },
         "The 11g master SSID's ID is invalid.The range of ID is 1 to 4095.", "Warning",
         "GroupIDBox"},
        {"a guest's ID", [](Edit& e) { e.guests[2].groupId = ""; },
         "The 11g guest SSID3's ID is invalid.The range of ID is 1 to 4095.", "Warning",
         "GuestGroupID3"},
        {"the master's key slot", [](Edit& e) { e.guests[0].keyIndex = "first"; },
         "The 11g Guest SSID1's key index is same as master SSID", "Warning", "GuestKey1"},
        {"the master's slot is free while it does not encrypt",
         [](Edit& e) {
             // This is the previous case's change with masterEncrypted cleared as well, so the
             // key-slot clash with the master depends on the master encrypting.
             e.guests[0].keyIndex = "first";
             e.masterEncrypted = false;
         },
         ""},
        {"another guest's slot",
         [](Edit& e) {
             // Guest 2 does not encrypt in site(), yet enabling its key index on slot "second" is
             // enough to clash with guest 1. The refusal names guest 1, the earlier row.
             e.guests[1].keyIndexEnabled = true;
             e.guests[1].keyIndex = "second";
         },
         "The 11g Guest SSID1's key index is same as Guest SSID2", "Warning", "GuestKey1"},
        {"the master's SSID while it encrypts", [](Edit& e) { e.guests[1].ssid = "corp"; },
         "The 11g Guest SSID2's SSID is same as master SSID", "Warning", "GuestSSIDEdit2"},
        {"the master's SSID without encryption",
         [](Edit& e) {
             // This is the SSID clash of the previous case with the master's encryption off, which
             // lifts the refusal in the same way as for the key slot.
             e.guests[1].ssid = "corp";
             e.masterEncrypted = false;
         },
         ""},
        {"another enabled guest's SSID", [](Edit& e) { e.guests[1].ssid = "guest"; },
         "The 11g Guest SSID1's SSID is same as SSID2's SSID", "Warning", "GuestSSIDEdit1"},
        {"a disabled guest's SSID may repeat", [](Edit& e) { e.guests[2].ssid = "guest"; }, ""},
        {"a key of the wrong length", [](Edit& e) { e.guests[0].keySize = 1; },
         "The Length of Guest SSID1's key in IEEE802.11g must be 26!", "Warning",
         "GuestKeyvalueEdit1"},
        {"ASCII 152 bits, the device's spelling",
         [](Edit& e) {
             // ASCII at size 2 requires 16 characters, so the ten-character key is refused.
             e.guests[0].asciiKey = true;
             e.guests[0].keySize = 2;
         },
         "The Lengh of Guest SSID1's key in IEEE802.11g must be 16!", "Warning",
         "GuestKeyvalueEdit1"},
        {"no hexadecimal digits: emptied", [](Edit& e) { e.guests[0].key = "01234567zz"; },
         "Please input  Hexadecimal digits!", "", "GuestKeyvalueEdit1", true},
        {"a key field not enabled is not checked", [](Edit& e) { e.guests[0].keyEnabled = false; },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Edit e = site();
        c.change(e);
        const Apply got = apply(e);
        if (c.text.isEmpty()) {
            // The streamed text dereferences the refusal, but gtest evaluates it only when the
            // expectation fails, that is only when a refusal exists.
            EXPECT_FALSE(got.refusal) << got.refusal->text.toStdString();
            continue;
        }
        // ASSERT_TRUE returns from the whole test, so a missing refusal also stops the cases after
        // this one.
        ASSERT_TRUE(got.refusal);
        EXPECT_EQ(got.refusal->text, c.text);
        EXPECT_EQ(got.refusal->caption, c.caption);
        EXPECT_EQ(got.refusal->field, c.field);
        EXPECT_EQ(got.refusal->clear, c.clear);
    }
}

TEST(RulesMultiSsid, EachGuestSendsWhatItsStateAsks) {
    // Guest 1 encrypts with a key, guest 2 is on without encryption and guest 3 is off. Their
    // sends shrink from seven indices to four to two, and even the off guest still sends its state
    // and VLAN tag.
    const Apply got = apply(site());
    ASSERT_FALSE(got.refusal);
    EXPECT_TRUE(got.radioMode);
    EXPECT_TRUE(got.masterTag);
    EXPECT_EQ(got.guestSends[0].indices(),
              (std::vector<int>{kGuestState, kGuestVlanTag, kGuestSsid, kGuestEncryption,
                                kGuestAuth, kGuestKeyIndexValue, kGuestKey}));
    // The key goes out as typed because it is already hexadecimal.
    EXPECT_EQ(got.keys[0], QString("0123456789"));
    EXPECT_EQ(got.guestSends[1].indices(),
              (std::vector<int>{kGuestState, kGuestVlanTag, kGuestSsid, kGuestEncryption}));
    EXPECT_EQ(got.guestSends[2].indices(), (std::vector<int>{kGuestState, kGuestVlanTag}));
}

TEST(RulesMultiSsid, KeysGoAsHexDigitsAndMaskedKeysNotAtAll) {
    Edit e = site();
    // At size 1 an ASCII key of 13 characters gives the required 26 hexadecimal digits. Each
    // character becomes two lowercase digits, from "a" as 61 up to "m" as 6d.
    e.guests[0].asciiKey = true;
    e.guests[0].keySize = 1;
    e.guests[0].key = "abcdefghijklm";
    Apply got = apply(e);
    ASSERT_FALSE(got.refusal);
    EXPECT_EQ(got.keys[0], QString("6162636465666768696a6b6c6d"));

    // A key made only of asterisks is taken as the device's masked key. No key is produced, and
    // the key index is still sent without the key.
    e.guests[0].key = "*************";
    got = apply(e);
    ASSERT_FALSE(got.refusal);
    EXPECT_FALSE(got.keys[0]);
    EXPECT_FALSE(got.guestSends[0].names(kGuestKey));
    EXPECT_TRUE(got.guestSends[0].names(kGuestKeyIndexValue));
}

TEST(RulesMultiSsid, RadioModeAndMasterTagOnlyWithVlanOrAGuest) {
    Edit e = site();
    // With VLAN off and every guest off, neither the radio mode nor the master tag is written, and
    // a guest sends only its state.
    e.vlanOn = false;
    for (Guest& g : e.guests)
        g.on = false;
    Apply got = apply(e);
    ASSERT_FALSE(got.refusal);
    EXPECT_FALSE(got.radioMode);
    EXPECT_FALSE(got.masterTag);
    EXPECT_EQ(got.guestSends[1].indices(), std::vector<int>{kGuestState});

    // One guest on is enough for the radio mode, but the master tag stays off while VLAN is off.
    e.guests[1].on = true;
    got = apply(e);
    EXPECT_TRUE(got.radioMode);
    EXPECT_FALSE(got.masterTag);
}

TEST(RulesMultiSsid, MasterLocksTheGuestsSecurity) {
    // "Open System / Shared Key" locks only with the flag true, "WPA2-Personal" locks even with it
    // false, and plain "Shared Key" does not lock even with it true.
    EXPECT_TRUE(masterLocksGuestSecurity("Open System / Shared Key", true));
    EXPECT_FALSE(masterLocksGuestSecurity("Open System / Shared Key", false));
    EXPECT_TRUE(masterLocksGuestSecurity("WPA2-Personal", false));
    EXPECT_FALSE(masterLocksGuestSecurity("Shared Key", true));
}

} // namespace
