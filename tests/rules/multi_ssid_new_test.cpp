// "Advanced \ Multi-SSID" rules of current firmware: Save's refusals in their order, the columns
// a row write sends, the list of enabled SSIDs, the warnings about shared settings, and Apply's
// management VLAN rule.
#include "rules/multi_ssid_new.h"
#include "snmplib/varlist.h"
#include "tests/support/qt_printers.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace rules::multi_ssid_new;
using namespace tables::multi_ssid_new;

// One SSID table row as tableOf writes it. The defaults are an enabled open SSID without
// encryption, key slot "First", VLAN tag "1" and a manual dynamic VLAN.
struct Ssid {
    QString ssid;
    QString state = "Enable";
    QString auth = "Open System";
    QString encryption = "Disable";
    QString keyIndex = "First";
    QString vlanTag = "1";
    QString dyVlan = "Manual";
};

// The SSID table as walked: row r has index r + 1.
qv::TableRows tableOf(const std::vector<Ssid>& ssids) {
    // One var list is reused for all rows, and each pass sets all eight columns before adding the
    // row.
    QvSNMPVarList vars(kSsidTable18, MVT_UMV, kSsidKeys);
    qv::TableRows rows;
    for (size_t r = 0; r < ssids.size(); ++r) {
        const Ssid& s = ssids[r];
        vars.item(kSsidIndex).value = QString::number(r + 1);
        vars.item(kSsid).value = s.ssid;
        vars.item(kIdvState).value = s.state;
        vars.item(kAuth).value = s.auth;
        vars.item(kEncryption).value = s.encryption;
        vars.item(kKeyIndex).value = s.keyIndex;
        vars.item(kVlanTag).value = s.vlanTag;
        vars.item(kDyVlanState).value = s.dyVlan;
        rows.add(vars);
    }
    return rows;
}

// Primary "corp", Multi-SSID 1 "guest" (being edited), 2 disabled "old", 3 "lab" with WPA,
// 4 "cam" with WEP in slot "Second".
qv::TableRows site() {
    // Brace lists fill Ssid members in order. "cam" gets auth "Shared Key", encryption "Enable",
    // slot "Second" and tag "20". Its dynamic VLAN keeps the default.
    return tableOf({{"corp", "Enable", "WPA2-Personal", "Enable"},
                    {"guest"},
                    {"old", "Disable"},
                    {"lab", "Enable", "WPA-Personal", "Enable"},
                    {"cam", "Enable", "Shared Key", "Enable", "Second", "20"}});
}

// Multi-SSID 1 with WEP (open system) and a new 64-bit key in hexadecimal digits.
Edit wepEdit() {
    // This edit passes every Save check against site(). Its key is ten hex digits, the length
    // required for HEX at key size 0.
    Edit e;
    e.row = 1;
    e.multiOn = true;
    e.vlanOn = true;
    e.vlanId = "10";
    e.ssid = "guest";
    e.security = kOpenSystem;
    e.keyGroup = true;
    e.key = "0123456789";
    return e;
}

// The group key 3600 lies within 300 to 9999999. The pass phrase "eight chars" has 11 characters,
// within 8 to 63. The RADIUS values serve the enterprise cases.
Edit pskEdit(int security) {
    Edit e = wepEdit();
    e.security = security;
    e.keyGroup = false;
    e.pskGroup = true;
    e.groupKey = "3600";
    e.passPhrase = "eight chars";
    e.radiusServer = "192.168.0.5";
    e.radiusPort = "1812";
    return e;
}

struct Expected {
    QString text; // empty: accepted
    QString caption;
    QString field;
    // clear true means the refused field is emptied.
    bool clear = false;
};

TEST(RulesMultiSsidNew, SaveRefusalsInTheirOrder) {
    const QString keyText = "The Length of key value must be %1!";
    struct Case {
        const char* name;
        std::function<void(Edit&, Features&)> change;
        Expected refusal;
    };
    // The checks run in this order: the VLAN ID, then the SSID text, then duplicates, then the
    // key.
    const Case cases[] = {
        {"all good", [](Edit&, Features&) {}, {}},
        {"VLAN ID missing, before the SSID",
         [](Edit& e, Features&) { e.vlanId = e.ssid = ""; },
         {"Please input VLAN ID!", "Warning", "Ed_WLANID"}},
        {"no VLAN ID needed with VLAN off",
         [](Edit& e, Features&) {
             // With VLAN off, an empty VLAN ID passes.
             e.vlanId = "";
             e.vlanOn = false;
         },
         {}},
        {"no VLAN ID needed for a dynamic VLAN",
         [](Edit& e, Features& f) {
             // With dynamic VLAN supported and not manual, no VLAN ID is needed. The next case
             // keeps the Edit default for dyVlanManual, and the ID is demanded.
             e.vlanId = "";
             f.dyVlan = true;
             e.dyVlanManual = false;
         },
         {}},
        {"a manual VLAN needs one",
         [](Edit& e, Features& f) {
             e.vlanId = "";
             f.dyVlan = true;
         },
         {"Please input VLAN ID!", "Warning", "Ed_WLANID"}},
        {"the primary SSID's text is not checked",
         [](Edit& e, Features&) {
             // Row 0, the primary SSID, skips the SSID text checks and, with an empty key, the key
             // check too.
             e.row = 0;
             e.ssid = "";
             e.key = "";
         },
         {}},
        {"empty SSID",
         [](Edit& e, Features&) { e.ssid = ""; },
         {"Please input SSID!", "Warning", "Ed_SSID"}},
        {"blank first",
         [](Edit& e, Features&) { e.ssid = " guest"; },
         {"The first character can't be blank!", "Warning", "Ed_SSID"}},
        {"33 characters",
         [](Edit& e, Features&) { e.ssid = QString(33, 'x'); },
         {"The Max Length of SSID is 32!", "Warning", "Ed_SSID"}},
        {"32 characters", [](Edit& e, Features&) { e.ssid = QString(32, 'x'); }, {}},
        {"SSID text unchecked with multiple SSIDs off",
         [](Edit& e, Features&) {
             // With multiple SSIDs off, a leading blank passes, because the SSID text goes
             // unchecked.
             e.multiOn = false;
             e.ssid = " x";
         },
         {}},
        {"same as the primary SSID",
         [](Edit& e, Features&) { e.ssid = "corp"; },
         {"The 11g Multi-SSID 1's SSID is same as Primary SSID", "Warning", "Ed_SSID"}},
        {"same as another additional SSID",
         [](Edit& e, Features&) { e.ssid = "cam"; },
         {"The 11g Multi-SSID 1's SSID is same as Multi-SSID 4", "Warning", "Ed_SSID"}},
        {"same as a disabled SSID", [](Edit& e, Features&) { e.ssid = "old"; }, {}},
        {"HEX key too short",
         [](Edit& e, Features&) { e.key = "012345678"; },
         {keyText.arg(10), "Warning", "Ed_KeyValue"}},
        {"HEX 128 bits",
         [](Edit& e, Features&) { e.keySize = 1; },
         {keyText.arg(26), "Warning", "Ed_KeyValue"}},
        {"ASCII 152 bits, the device's spelling",
         [](Edit& e, Features&) {
             // The 16 here is ASCII at key size 2. This message's wording differs from keyText, so
             // it is written out in full.
             e.asciiKey = true;
             e.keySize = 2;
         },
         {"The Lengh of key value must be 16!", "Warning", "Ed_KeyValue"}},
        {"ASCII 64 bits",
         [](Edit& e, Features&) { e.asciiKey = true; },
         {keyText.arg(5), "Warning", "Ed_KeyValue"}},
        {"no hexadecimal digits: emptied, no caption",
         [](Edit& e, Features&) { e.key = "012345678g"; },
         {"Please input  Hexadecimal digits!", "", "Ed_KeyValue", true}},
        {"duplicate SSID before the key",
         [](Edit& e, Features&) {
             // Multi-SSID numbers follow the vector position, not the table index. "lab", the
             // fourth entry with index 4, is named Multi-SSID 3.
             e.ssid = "lab";
             e.key = "x";
         },
         {"The 11g Multi-SSID 1's SSID is same as Multi-SSID 3", "Warning", "Ed_SSID"}},
        {"no key check without security",
         [](Edit& e, Features&) {
             // Without security, even a one-character key passes.
             e.security = kNoSecurity;
             e.key = "x";
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Edit e = wepEdit();
        Features f;
        c.change(e, f);
        // Duplicates are found against the enabled rows of site(). "old" is disabled, so reusing
        // it passes.
        const Save got = save(e, f, site());
        if (c.refusal.text.isEmpty()) {
            EXPECT_FALSE(got.refusal) << got.refusal->text.toStdString();
            continue;
        }
        ASSERT_TRUE(got.refusal);
        EXPECT_EQ(got.refusal->text, c.refusal.text);
        EXPECT_EQ(got.refusal->caption, c.refusal.caption);
        EXPECT_EQ(got.refusal->field, c.refusal.field);
        EXPECT_EQ(got.refusal->clear, c.refusal.clear);
    }
}

TEST(RulesMultiSsidNew, PassPhraseGroupRefusalsInTheirOrder) {
    const QString between = "Please input a number between %1 and %2.";
    struct Case {
        const char* name;
        int security;
        std::function<void(Edit&)> change;
        Expected refusal;
    };
    // The group key range is checked before the pass phrase, with the caption "Warning". Pass
    // phrase and RADIUS refusals have the caption "Error". Enterprise skips the pass phrase and
    // checks the RADIUS server, then the port against 1 to 65535.
    const Case cases[] = {
        {"personal good", kWpaPersonal, [](Edit&) {}, {}},
        {"empty group key before the pass phrase",
         kWpa2Personal,
         [](Edit& e) { e.groupKey = e.passPhrase = ""; },
         {between.arg(300).arg(9999999), "Warning", "Ed_GrpKey"}},
        {"pass phrase of 7",
         kWpaAutoPersonal,
         [](Edit& e) { e.passPhrase = "1234567"; },
         {"The length of 802.11g PassPhrase is between 8 and 63.", "Error", "Ed_PassPhrase"}},
        {"pass phrase of 64",
         kWpaPersonal,
         [](Edit& e) { e.passPhrase = QString(64, 'p'); },
         {"The length of 802.11g PassPhrase is between 8 and 63.", "Error", "Ed_PassPhrase"}},
        {"enterprise ignores the pass phrase",
         kWpaEnterprise,
         [](Edit& e) { e.passPhrase = ""; },
         {}},
        {"RADIUS server no host address",
         kWpa2Enterprise,
         [](Edit& e) { e.radiusServer = "192.168.0.255.1"; },
         {"The Radius server's IP is illegal.", "Error", "Ed_RiduisServ"}},
        {"RADIUS port empty",
         kWpaAutoEnterprise,
         [](Edit& e) { e.radiusPort = ""; },
         {between.arg(1).arg(65535), "Error", "Ed_RadiusPort"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Edit e = pskEdit(c.security);
        c.change(e);
        // A default Features value: no optional capability is on here.
        const Save got = save(e, {}, site());
        if (c.refusal.text.isEmpty()) {
            EXPECT_FALSE(got.refusal) << got.refusal->text.toStdString();
            continue;
        }
        ASSERT_TRUE(got.refusal);
        EXPECT_EQ(got.refusal->text, c.refusal.text);
        EXPECT_EQ(got.refusal->caption, c.refusal.caption);
        EXPECT_EQ(got.refusal->field, c.refusal.field);
    }
}

TEST(RulesMultiSsidNew, SaveSendsTheColumnsOfTheChange) {
    const Features none;
    // All five Features flags on, adding the dynamic VLAN, untagged Ethernet, priority, account
    // mode, suppress and WMM columns where the row allows them.
    const Features all{true, true, true, true, true};
    struct Case {
        const char* name;
        Edit edit;
        Features features;
        std::vector<int> sends;
        std::optional<QString> hexKey{};
        bool groupKey = false;
        bool radius = false;
    };
    Edit primary = wepEdit();
    primary.row = 0;
    Edit masked = wepEdit();
    // A key of asterisks sends only the slot. kKey and kKeyType are left out and hexKey stays
    // empty.
    masked.key = "**********";
    Edit ascii = wepEdit();
    ascii.asciiKey = true;
    // An ASCII key goes out as hex digits, each character as two digits of its code. "12345"
    // becomes "3132333435".
    ascii.key = "12345";
    Edit plain = wepEdit();
    plain.security = kNoSecurity;
    Edit off = wepEdit();
    off.multiOn = false;
    // The primary sends only VLAN columns. Personal sends the pass phrase and enterprise does not.
    // Both set groupKey, and only enterprise sets radius.
    const Case cases[] = {
        {"primary: its VLAN tag alone", primary, none, {kVlanTag}},
        {"primary with every column",
         primary,
         all,
         {kVlanTag, kDyVlanState, kEthernetWithoutTag, kPriority}},
        {"a new HEX key with its type and slot",
         wepEdit(),
         none,
         {kIdvState, kKey, kKeyType, kKeyIndex, kSsid, kAuth, kEncryption, kVlanTag},
         "0123456789"},
        {"a masked key: its slot only",
         masked,
         none,
         {kIdvState, kKeyIndex, kSsid, kAuth, kEncryption, kVlanTag}},
        {"an ASCII key as hexadecimal digits",
         ascii,
         none,
         {kIdvState, kKey, kKeyType, kKeyIndex, kSsid, kAuth, kEncryption, kVlanTag},
         "3132333435"},
        {"no security: no key",
         plain,
         all,
         {kIdvState, kSsid, kAuth, kEncryption, kVlanTag, kDyVlanState, kEthernetWithoutTag,
          kPriority, kAccountMode, kSuppress, kWmm}},
        {"personal: cipher and pass phrase, the group key",
         pskEdit(kWpa2Personal),
         none,
         {kIdvState, kCipherType, kPassPhrase, kSsid, kAuth, kEncryption, kVlanTag},
         std::nullopt,
         true},
        {"enterprise: the cipher, group key and RADIUS",
         pskEdit(kWpaEnterprise),
         none,
         {kIdvState, kCipherType, kSsid, kAuth, kEncryption, kVlanTag},
         std::nullopt,
         true,
         true},
        {"multiple SSIDs off: the capability columns alone",
         off,
         all,
         {kAccountMode, kSuppress, kWmm}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Save got = save(c.edit, c.features, site());
        ASSERT_FALSE(got.refusal) << got.refusal->text.toStdString();
        // indices() is compared as an ordered vector, so the column order matters as well as the
        // set.
        EXPECT_EQ(got.rowSends.indices(), c.sends);
        EXPECT_EQ(got.hexKey, c.hexKey);
        EXPECT_EQ(got.groupKey, c.groupKey);
        EXPECT_EQ(got.radius, c.radius);
    }
}

TEST(RulesMultiSsidNew, ListShowsTheEnabledSsidsWithTheirEncryptionAndVlan) {
    const qv::TableRows rows =
        tableOf({{"corp", "Enable", "WPA-Enterprise", "Enable", "First", "5", "Dynamic"},
                 {"guest"},
                 {"old", "Disable"},
                 {"lab", "Enable", "Open System / Shared Key", "Enable", "First", "7", "Dynamic"}});
    // listed's second argument turns VLAN display on and its third allows dynamic VLAN. Disabled
    // "old" is dropped and positions are kept. An encryption of "Disable" shows "OFF". Open System
    // or Shared Key with encryption shows "WEP". A "Dynamic" state shows "Dynamic".
    EXPECT_EQ(listed(rows, true, true),
              (std::vector<Listed>{{0, "Primary", "corp", "WPA-Enterprise", "Dynamic", "11g"},
                                   {1, "Multi-SSID1", "guest", "OFF", "1", "11g"},
                                   {3, "Multi-SSID3", "lab", "WEP", "7", "11g"}}));
    // VLAN off: no tags; without dynamic VLAN: the tag.
    const std::vector<Listed> off = listed(rows, false, true);
    // Three, because the disabled row is left out whatever the VLAN flags.
    ASSERT_EQ(off.size(), 3u);
    EXPECT_EQ(off[0].vlan, "OFF");
    EXPECT_EQ(listed(rows, true, false)[0].vlan, "5");
}

TEST(RulesMultiSsidNew, WarningsAboutSettingsTheSsidsShare) {
    const qv::TableRows rows = site();
    // Built without dynamic VLAN, so the list carries plain tags.
    const std::vector<Listed> list = listed(rows, true, false);
    const Edit wep = wepEdit();
    // Slot "Second" is already used by "cam", so the WEP edit warns. "Third" is unused, "cam"
    // editing itself does not count, and no security never warns.
    EXPECT_TRUE(sharedWepKeyWarning(wep, "Second", list, rows));
    EXPECT_FALSE(sharedWepKeyWarning(wep, "Third", list, rows));
    // The SSID's own slot is no conflict: Multi-SSID 4 itself.
    Edit cam = wepEdit();
    cam.row = 4;
    EXPECT_FALSE(sharedWepKeyWarning(cam, "Second", list, rows));
    Edit none = wepEdit();
    none.security = kNoSecurity;
    EXPECT_FALSE(sharedWepKeyWarning(none, "Second", list, rows));

    Edit personal = pskEdit(kWpaPersonal);
    personal.groupKey = "600";
    // The second argument is compared with the edit's "600". A different non-empty value warns
    // while other WPA SSIDs exist. An equal or empty value does not, and enterprise never does
    // here.
    EXPECT_TRUE(groupKeyWarning(personal, "3600", list, rows)); // the primary and "lab" use WPA
    EXPECT_FALSE(groupKeyWarning(personal, "600", list, rows));
    EXPECT_FALSE(groupKeyWarning(personal, "", list, rows));
    EXPECT_FALSE(groupKeyWarning(pskEdit(kWpaEnterprise), "3600", list, rows));

    EXPECT_TRUE(keySlotWarning(personal, list, rows)); // "cam" uses slot "Second"
    EXPECT_FALSE(keySlotWarning(cam, list, rows));
}

TEST(RulesMultiSsidNew, KeySlotsLeftByWpaElsewhere) {
    const qv::TableRows rows = site();
    // site() has WPA on the primary and "lab", so from row 1 it is elsewhere.
    EXPECT_TRUE(wpaInUseElsewhere(rows, 1));
    const qv::TableRows wepOnly =
        tableOf({{"corp"}, {"guest", "Enable", "WPA-Personal", "Enable"}});
    EXPECT_TRUE(wpaInUseElsewhere(wepOnly, 0));
    EXPECT_FALSE(wpaInUseElsewhere(wepOnly, 1)); // its own WPA does not count
    // With the first argument true, only "First" and "Fourth" are offered. With it false, four
    // slots are offered.
    EXPECT_EQ(keyIndexItems(true), QStringList({"First", "Fourth"}));
    EXPECT_EQ(keyIndexItems(false).size(), 4);
}

TEST(RulesMultiSsidNew, EnablingWarningNamesWhatTheRadioGivesUp) {
    struct Case {
        int apMode;
        bool superG;
        bool mssidAndWds;
        const char* text; // nullptr: none
    };
    // Super G on adds the Super G text. Mode 1 warns about AP mode only when mssidAndWds is false.
    // Mode 3 warns about both with a line break, while mode 2 gives the Super G text alone.
    const Case cases[] = {
        {0, false, false, nullptr},
        {0, true, false, "If you enable Multi-SSID,Super G will be Disabled!"},
        {1, false, false, "If you enable Multi-SSID,AP Mode will be Access Point!"},
        {1, false, true, nullptr},
        {2, true, true, "If you enable Multi-SSID,Super G will be Disabled!"},
        {3, true, true,
         "If you enable Multi-SSID,\nAP Mode will be Access Point and Super G will be Disabled!"},
    };
    for (const Case& c : cases) {
        // The trace writes the three inputs run together, e.g. "0truefalse", to tell cases apart.
        SCOPED_TRACE(testing::Message() << c.apMode << c.superG << c.mssidAndWds);
        const std::optional<QString> got = enablingWarning(c.apMode, c.superG, c.mssidAndWds);
        if (c.text == nullptr)
            EXPECT_FALSE(got);
        else
            EXPECT_EQ(got, QString(c.text));
    }
}

TEST(RulesMultiSsidNew, ApplySwitchesTheManagementVlanOffWhenItWouldLoseItsSwitches) {
    // It is true only when the first two flags hold and not both of the last two. With the first
    // flag false, nothing changes.
    EXPECT_TRUE(managerVlanOff(true, true, true, false));
    EXPECT_TRUE(managerVlanOff(true, true, false, true));
    EXPECT_FALSE(managerVlanOff(true, true, true, true));
    EXPECT_FALSE(managerVlanOff(false, true, false, false)); // never read: left alone
    EXPECT_FALSE(managerVlanOff(true, false, false, false));
    // Row 0, the primary, cannot be deleted. A deletion writes only kIdvState.
    EXPECT_FALSE(deletable(0));
    EXPECT_TRUE(deletable(3));
    EXPECT_EQ(deleteSends().indices(), std::vector<int>{kIdvState});
}

TEST(RulesMultiSsidNew, KeyLimitFollowsTypeAndSize) {
    // HEX at size 1 needs 26 characters and ASCII at size 2 needs 16. An empty type or a negative
    // size gives a message instead.
    EXPECT_EQ(keyLimit("HEX", 1).length, 26);
    EXPECT_EQ(keyLimit("ASCII", 2).length, 16);
    EXPECT_EQ(keyLimit("", 0).message, "Key type is NULL!");
    EXPECT_EQ(keyLimit("HEX", -1).message, "Please select key size!");
    // A stored length of 32 maps to key size 2, and 5 maps to size 0.
    EXPECT_EQ(keySizeOfStoredKey(32), 2);
    EXPECT_EQ(keySizeOfStoredKey(5), 0);
}

} // namespace
