// "Home \ Wireless" rules: an Apply's refusals in the page's order (SSID, remote addresses, mode,
// security, guests), what each mode and security kind writes, the guest clean-up and what the
// primary's security does to the secondary SSIDs.
#include "rules/wireless.h"
#include "tests/support/qt_printers.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace rules::wireless;
namespace tw = tables::wireless;

// An access point on the full layout, open system without encryption, everything valid.
Edit good() {
    // Every field here passes apply's checks for an access point on the full layout, so each case
    // below changes only what it names.
    Edit e;
    e.fullLayout = true;
    e.rogue = 1;
    e.newMulti = 1;
    e.ssid = "office";
    e.deviceMode = kAccessPoint;
    // auth 0 with encryption off leaves the WEP keys unchecked. The case names show auth 3, 5 and
    // 7 as personal kinds and 4, 6 and 8 as enterprise ones.
    e.auth = 0;
    e.keyType = 0;
    e.keySize = 0;
    e.validKey = 0;
    // Key 0 is ten hexadecimal digits, valid at keySize 0, which the WEP-on write case relies on.
    e.keys = {"0123456789", "", "", ""};
    // 3600 lies inside the 300 to 9999999 accepted for both group key intervals, and the
    // 13-character pass phrase inside the 8 to 63 accepted.
    e.groupKeyPsk = "3600";
    e.passPhrase = "correct horse";
    e.groupKey = "3600";
    // The secondary RADIUS and accounting servers are checked only when their switches are on, but
    // they are valid here so turning those switches on needs no other change.
    e.radiusServer = "10.0.0.5";
    e.radiusPort = "1812";
    e.secRadiusServer = "10.0.0.6";
    e.secRadiusPort = "1812";
    e.acntServer = "10.0.0.7";
    e.acntPort = "1813";
    e.secAcntServer = "10.0.0.8";
    e.secAcntPort = "1813";
    return e;
}

// Two addresses of twelve hexadecimal digits, the length the remote-address checks require. They
// differ only in their last two characters.
const QString kMac1 = "0011223344AA";
const QString kMac2 = "0011223344BB";

TEST(RulesWireless, RefusalsInThePagesOrder) {
    struct Case {
        const char* name;
        std::function<void(Edit&)> change;
        QString text; // empty: accepted
        QString caption{};
        QString field{};
        bool clear = false;
        bool focus = true;
    };
    const QString firstBlank = "Please input MAC address in first blank space!";
    const QString rootLength = "The length is 12 in IEEE802.11g Root AP MAC Address.";
    const QString groupKey = "Please input a number between 300 and 9999999.";
    const QString badRadius = "The Radius server's IP is illegal.";
    const QString badAccounting = "The Accountings server's IP is illegal";
    // Each case starts again from good(). Cases that break two things expect the earlier refusal,
    // which pins the order of the checks inside apply.
    const Case cases[] = {
        {"all good", [](Edit&) {}, ""},
        {"SSID of 33 characters before an empty one", [](Edit& e) { e.ssid = QString(33, 'x'); },
         "The Max Length of SSID is 32.!", "Warning", ""},
        {"the hidden tab's SSID counts too", [](Edit& e) { e.ssidG = QString(33, 'x'); },
         "The Max Length of SSID is 32.!", "Warning", ""},
        {"no SSID", [](Edit& e) { e.ssid.clear(); }, "Please Input SSID.", "Warning", ""},
        {"SSID starting with a blank, before a bad remote address",
         [](Edit& e) {
             // A PtP bridge with no remote address would be refused too, but the blank SSID is
             // reported first.
             e.ssid = " office";
             e.deviceMode = kPtpBridge;
         },
         "The first character can't be blank.", "Error", "Ed_SSIDa"},
        {"the primary SSID repeats an enabled secondary one, before a repeated address",
         [](Edit& e) {
             // The primary "office" repeats row 2, and the remote addresses also repeat. The SSID
             // clash is reported, and the message counts the rows from 0 as in e.ssids.
             e.deviceMode = kPtmpBridge;
             e.remotes = {kMac1, kMac1};
             e.multiSsidOn = true;
             e.ssids = {{"office", "Enable", "", "", ""},
                        {"guest", "Enable", "", "", ""},
                        {"office", "Enable", "", "", ""}};
         },
         "The 11g Primary SSID's SSID is same as Multi-SSID 2", "Warning", "Ed_SSIDa"},
        {"a repeated remote address, the last one named, case ignored, before a short one",
         [](Edit& e) {
             // Addresses 0 and 4 are equal, 1 and 3 are equal ignoring case, and 2 is short. The
             // refusal names Ed_ReMAddra4, so the repeat found last is named, and repeats are
             // checked before length.
             e.deviceMode = kPtmpBridge;
             e.remotes = {kMac1, kMac2, "0011", kMac2.toLower(), kMac1};
         },
         "Exist same MAC address.", "Warning", "Ed_ReMAddra4"},
        {"point-to-point without an address", [](Edit& e) { e.deviceMode = kPtpWithout; },
         firstBlank, "Warning", "Ed_ReMAddra0"},
        {"point-to-point address too short",
         [](Edit& e) {
             // A short PtP address gets the same root-address text as the repeater case, with no
             // field named.
             e.deviceMode = kPtpBridge;
             e.remotes[0] = "0011";
         },
         rootLength, "Error", ""},
        {"point-to-multipoint, first address too short: its text not kept",
         [](Edit& e) {
             // A short first address is emptied without focus. A short later one is neither
             // emptied nor focused, and the empty address 1 before it is not refused because
             // point-to-multipoint fills empty addresses.
             e.deviceMode = kP2mpWithout;
             e.remotes[0] = "0011";
         },
         "The length is 12 in IEEE802.11g MAC address.", "Error", "Ed_ReMAddra0", true, false},
        {"point-to-multipoint, a later address too short",
         [](Edit& e) {
             e.deviceMode = kPtmpBridge;
             e.remotes = {kMac1, "", "0011"};
         },
         "The length is 12 in IEEE802.11g MAC address.", "Error", "Ed_ReMAddra2", false, false},
        {"repeater without a root address", [](Edit& e) { e.deviceMode = kRepeater; },
         "Please input MAC address in blank space!", "Error", "Ed_RoMAddra0"},
        {"repeater root address too short",
         [](Edit& e) {
             e.deviceMode = kRepeater;
             e.rootMac = "00";
         },
         rootLength, "Error", ""},
        {"client without an SSID, before the security",
         [](Edit& e) {
             // A client without an SSID is refused before its short pass phrase, so the mode is
             // checked before the security.
             e.deviceMode = kClient;
             e.auth = 3;
             e.passPhrase = "short";
         },
         "Please input the SSID.", "Warning", "Ed_SSID"},
        {"client SSID starting with a blank",
         [](Edit& e) {
             e.deviceMode = kClient;
             e.clientSsid = " root";
         },
         "The first character can't be blank.", "Error", "Ed_SSID"},
        {"personal: group key interval below 300, before a short pass phrase",
         [](Edit& e) {
             // The interval below 300 is reported before the five-character pass phrase and
             // emptied.
             e.auth = 5;
             e.groupKeyPsk = "299";
             e.passPhrase = "short";
         },
         groupKey, "Error", "GroupKeyPSKEdit", true},
        {"personal: interval not a number",
         [](Edit& e) {
             e.auth = 3;
             e.groupKeyPsk = "abc";
         },
         groupKey, "Error", "GroupKeyPSKEdit", true},
        {"personal: pass phrase of 7", [](Edit& e) { e.auth = 7, e.passPhrase = "1234567"; },
         "The length of 802.11g PassPhrase is between 8 and 63.", "Error", "PassPhrasePSKEdit"},
        {"personal: pass phrase of 64",
         [](Edit& e) { e.auth = 3, e.passPhrase = QString(64, 'p'); },
         "The length of 802.11g PassPhrase is between 8 and 63.", "Error", "PassPhrasePSKEdit"},
        {"personal: the device's own pass phrase is not checked",
         [](Edit& e) { e.auth = 3, e.passPhrase = "", e.passPhraseKept = true; }, ""},
        {"enterprise: interval above 9999999", [](Edit& e) { e.auth = 4, e.groupKey = "10000000"; },
         groupKey, "Error", "GroupKeyEdit", true},
        {"enterprise: bad RADIUS server", [](Edit& e) { e.auth = 6, e.radiusServer = "0.0.0.0"; },
         badRadius, "Error", "RadiusServerEdit"},
        {"enterprise: no RADIUS port", [](Edit& e) { e.auth = 8, e.radiusPort = ""; },
         "Please input a number between 1 and 65535.", "Error", "RadiusportEdit"},
        {"enterprise: a bad secondary server is checked only when it is on",
         [](Edit& e) { e.auth = 4, e.secRadiusServer = "300.1.1.1"; }, ""},
        {"enterprise: bad secondary server",
         [](Edit& e) {
             // The comma operator runs both assignments in order. Only with secondaryRadiusOn set
             // below is the secondary server checked.
             e.auth = 4, e.secRadiusServer = "300.1.1.1";
             e.secondaryRadiusOn = true;
         },
         badRadius, "Error", "Ed_SecRadiusServer"},
        {"WEP: a key of the wrong length",
         [](Edit& e) {
             // Key size 1 requires 26 digits, so the ten-digit key in slot 1, which the text calls
             // the 2nd key, fails. No field is named, emptied or focused.
             e.encryptionOn = true;
             e.keySize = 1;
             e.validKey = 1;
             e.keys[1] = "0123456789";
         },
         "The Length of the 2nd key in IEEE802.11g must be 26!", "Warning", "", false, false},
        {"WEP: a bad key is not checked without encryption", [](Edit& e) { e.keys[0] = "12"; }, ""},
        {"WEP: a masked key is the device's own",
         [](Edit& e) {
             // Asterisks alone are taken as the device's key, so even two of them are not
             // length-checked.
             e.encryptionOn = true;
             e.keys[0] = "**";
         },
         ""},
        {"WEP: a hex key with other characters",
         [](Edit& e) {
             // The hex-digit refusal empties Ed_Key1a, has an empty caption and does not focus.
             e.encryptionOn = true;
             e.keys[0] = "01234567zz";
         },
         "Please input  Hexadecimal digits!", "", "Ed_Key1a", true, false},
        {"WEP: an ASCII key beyond Latin-1",
         [](Edit& e) {
             // keyType 1 is ASCII. The euro sign has no single byte, so the key cannot become hex
             // digits, and the same hex-digit refusal is given on the fourth key's field.
             e.encryptionOn = true;
             e.keyType = 1;
             e.validKey = 3;
             e.keys[3] = QString::fromUtf8("abc\u20ACd");
         },
         "Please input  Hexadecimal digits!", "", "Ed_Key4a", true, false},
        {"accounting: bad server",
         [](Edit& e) {
             // The accounting server is checked only when shown and on; an empty one is refused
             // under "Warning", unlike the RADIUS refusals.
             e.accountingShown = e.accountingOn = true;
             e.acntServer = "";
         },
         badAccounting, "Warning", "Ed_AcntServer"},
        {"accounting: no port",
         [](Edit& e) {
             e.accountingShown = e.accountingOn = true;
             e.acntPort = "";
         },
         "The range of Accounting Port is (1-65535)", "Warning", "Ed_AcntPort"},
        {"accounting: bad secondary server",
         [](Edit& e) {
             e.accountingShown = e.accountingOn = e.secondaryAccountingOn = true;
             e.secAcntServer = "1.2.3";
         },
         badAccounting, "Warning", "Ed_SecAccountServer"},
        {"accounting off: its servers are not checked",
         [](Edit& e) {
             // Shown but off, the empty accounting server passes.
             e.accountingShown = true;
             e.acntServer = "";
         },
         ""},
        {"guests: the primary's key index in use by an encrypted guest",
         [](Edit& e) {
             // guests[1] is enabled and encrypted on slot 2, the same as validKey 2, so the
             // master's slot clashes and the refusal names Guest SSID2.
             e.newMulti = 0;
             e.validKeyEnabled = true;
             e.validKey = 2;
             e.guests[1] = {true, true, 2};
         },
         "The 11g master SSID's key index is same as Guest SSID2", "Warning", "", false, false},
        {"guests: an unencrypted guest may share it",
         [](Edit& e) {
             // The same slot on an unencrypted guest is no clash.
             e.newMulti = 0;
             e.validKeyEnabled = true;
             e.validKey = 2;
             e.guests[1] = {true, false, 2};
         },
         ""},
        {"compact layout: the mode and security are not checked",
         [](Edit& e) {
             // On the compact layout a PtP bridge with no address and an empty WPA pass phrase
             // both pass.
             e.fullLayout = false;
             e.deviceMode = kPtpBridge;
             e.auth = 3;
             e.passPhrase = "";
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Edit e = good();
        c.change(e);
        const Apply out = apply(e);
        if (c.text.isEmpty()) {
            EXPECT_FALSE(out.refusal) << out.refusal->text.toStdString();
            continue;
        }
        ASSERT_TRUE(out.refusal);
        EXPECT_EQ(out.refusal->text, c.text);
        EXPECT_EQ(out.refusal->caption, c.caption);
        EXPECT_EQ(out.refusal->field, c.field);
        EXPECT_EQ(out.refusal->clear, c.clear);
        // Focus is compared only where the refusal names a field; no refusal here asks for a
        // restore.
        if (!c.field.isEmpty()) {
            EXPECT_EQ(out.refusal->focus, c.focus);
        }
        EXPECT_FALSE(out.refusal->restore);
    }
}

TEST(RulesWireless, WhatEachModeAndSecurityKindWrites) {
    using Sel = qv::VarSelection;
    // Repeater and client write radioNoSsid, the radio without its SSID.
    const Sel radioAll{tw::kRadioSsid, tw::kRadioSsidBroadcast, tw::kRadioChannel};
    const Sel radioNoSsid{tw::kRadioSsidBroadcast, tw::kRadioChannel};
    const Sel none(std::vector<int>{});
    struct Case {
        const char* name;
        std::function<void(Edit&)> change;
        Sel radio;
        Sel apMode;
        Sel security;
        Sel passPhrase;
        Sel radius;
        bool personal;
        bool enterprise;
    };
    const Sel auth{tw::kSecAuthentication, tw::kSecEncryption};
    const Case cases[] = {
        {"access point, open without encryption", [](Edit&) {}, radioAll, Sel{0}, auth, none, none,
         false, false},
        {"point-to-point: the first remote address",
         [](Edit& e) {
             // A PtP bridge writes the mode plus index 1, its one remote address.
             e.deviceMode = kPtpBridge;
             e.remotes[0] = kMac1;
         },
         radioAll, Sel{0, 1}, auth, none, none, false, false},
        {"point-to-multipoint: all eight",
         [](Edit& e) {
             // Point-to-multipoint writes all nine indices although only one address is typed,
             // because the empty ones are filled.
             e.deviceMode = kP2mpWithout;
             e.remotes[0] = kMac1;
         },
         radioAll, Sel{0, 1, 2, 3, 4, 5, 6, 7, 8}, auth, none, none, false, false},
        {"repeater: neither SSID nor addresses",
         [](Edit& e) {
             e.deviceMode = kRepeater;
             e.rootMac = kMac1;
         },
         radioNoSsid, Sel{0}, auth, none, none, false, false},
        {"client: neither SSID nor addresses",
         [](Edit& e) {
             e.deviceMode = kClient;
             e.clientSsid = "root";
         },
         radioNoSsid, Sel{0}, auth, none, none, false, false},
        {"WEP on: the valid key and its key",
         [](Edit& e) {
             e.encryptionOn = true;
             e.validKey = 0;
         },
         radioAll, Sel{0},
         Sel{tw::kSecAuthentication, tw::kSecEncryption, tw::kSecValidKey, tw::kSecFirstKey}, none,
         none, false, false},
        {"WEP on with a masked key: the valid key alone",
         [](Edit& e) {
             e.encryptionOn = true;
             e.validKey = 2;
             e.keys[2] = "**********";
         },
         radioAll, Sel{0}, Sel{tw::kSecAuthentication, tw::kSecEncryption, tw::kSecValidKey}, none,
         none, false, false},
        {"personal: the pass phrase list", [](Edit& e) { e.auth = 5; }, radioAll, Sel{0}, auth,
         Sel{0, 1, 2}, none, true, false},
        {"personal with the device's pass phrase: cipher and interval",
         [](Edit& e) { e.auth = 5, e.passPhraseKept = true; }, radioAll, Sel{0}, auth,
         Sel{tw::kPassPhraseCipher, tw::kPassPhraseGroupKey}, none, true, false},
        {"enterprise: the RADIUS list", [](Edit& e) { e.auth = 8; }, radioAll, Sel{0}, auth, none,
         Sel{0, 1, 2, 3, 4}, false, true},
        {"compact layout: the radio, SSID included", [](Edit& e) { e.fullLayout = false; },
         radioAll, Sel{0}, Sel{tw::kSecAuthentication}, none, none, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Edit e = good();
        c.change(e);
        const Apply out = apply(e);
        ASSERT_FALSE(out.refusal) << out.refusal->text.toStdString();
        EXPECT_EQ(out.writes.radio, c.radio);
        EXPECT_EQ(out.writes.apMode, c.apMode);
        // The security, pass-phrase and RADIUS lists are compared only on the full layout, so the
        // compact case's security list is not checked.
        if (e.fullLayout) {
            EXPECT_EQ(out.writes.security, c.security);
            EXPECT_EQ(out.writes.passPhrase, c.passPhrase);
            EXPECT_EQ(out.writes.radius, c.radius);
        }
        EXPECT_EQ(out.writes.personal, c.personal);
        EXPECT_EQ(out.writes.enterprise, c.enterprise);
    }
}

TEST(RulesWireless, WhatTheChecksChangeInTheFields) {
    // A bridge keeps only the security a bridge link can use: WEP, and on the later Super G
    // generation WPA-Personal too.
    struct Bridge {
        int rogue;
        int auth;
        int after;
    };
    // A bridge with rogue 1 drops enterprise 4 to 0 and keeps personal 5 and 3. Rogue 0 drops
    // personal 3 to 0 and keeps 2. Rogue 2 keeps enterprise 8.
    for (const Bridge b : {Bridge{1, 4, 0}, Bridge{1, 5, 5}, Bridge{1, 3, 3}, Bridge{0, 3, 0},
                           Bridge{0, 2, 2}, Bridge{2, 8, 8}}) {
        SCOPED_TRACE(testing::Message() << "rogue " << b.rogue << " auth " << b.auth);
        Edit e = good();
        e.deviceMode = kPtpBridge;
        e.remotes[0] = kMac1;
        e.rogue = b.rogue;
        e.auth = b.auth;
        // apply returns the edit after its changes alongside any refusal, so the changes stay
        // visible even when refused.
        EXPECT_EQ(apply(e).edit.auth, b.after);
    }
    // An access point keeps any.
    Edit ap = good();
    ap.auth = 4;
    EXPECT_EQ(apply(ap).edit.auth, 4);

    // WPA turns the encryption on, even when a later check refuses.
    Edit wpa = good();
    wpa.auth = 3;
    wpa.passPhrase = "short";
    // The short pass phrase is refused, yet the returned edit already has encryption on.
    const Apply refused = apply(wpa);
    EXPECT_TRUE(refused.refusal);
    EXPECT_TRUE(refused.edit.encryptionOn);

    // Point-to-multipoint fills the empty addresses with the free one, even when refused.
    Edit multi = good();
    multi.deviceMode = kPtmpBridge;
    multi.remotes = {kMac1, "", "0011"};
    const Apply filled = apply(multi);
    // Empty addresses become twelve zeros up to the last slot, 7, while the short "0011" stays as
    // typed and is refused.
    EXPECT_EQ(filled.edit.remotes[1], "000000000000");
    EXPECT_EQ(filled.edit.remotes[2], "0011");
    EXPECT_EQ(filled.edit.remotes[7], "000000000000");

    // An ASCII key goes out as its digits.
    Edit ascii = good();
    ascii.encryptionOn = true;
    ascii.keyType = 1;
    ascii.validKey = 1;
    ascii.keys[1] = "abcde";
    const Apply converted = apply(ascii);
    ASSERT_FALSE(converted.refusal);
    // The five ASCII characters go out as ten hexadecimal digits.
    EXPECT_EQ(converted.edit.keys[1], "6162636465");
}

TEST(RulesWireless, GuestsThatCannotGoWithTheModeOrSecurity) {
    struct Case {
        QString auth;
        bool superGOff;
        int mode;
        GuestCleanup expected;
    };
    // The three expected flags are write, guestsOff and encryptionOff. Open or Shared in mode 0
    // with Super G off needs nothing. WPA-Personal turns the encryption off but keeps the guests.
    // Mode 1 turns the guests off but keeps the encryption. Mode 2 with WPA, or Super G on, sets
    // all three.
    const Case cases[] = {
        {"Open System", true, 0, {}},
        {"Shared Key", true, 0, {}},
        {"WPA-Personal", true, 0, {true, false, true}},
        {"Open System", true, 1, {true, true, false}},
        {"WPA-Personal", true, 2, {true, true, true}},
        {"Open System", false, 0, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.auth.toStdString() + " mode " + std::to_string(c.mode));
        const GuestCleanup got = guestCleanup(c.auth, c.superGOff, c.mode);
        EXPECT_EQ(got.write, c.expected.write);
        EXPECT_EQ(got.guestsOff, c.expected.guestsOff);
        EXPECT_EQ(got.encryptionOff, c.expected.encryptionOff);
    }
}

TEST(RulesWireless, ThePrimarySecurityAndTheSecondarySsids) {
    // The primary row always comes first, so the given rows follow it in e.ssids.
    const auto withRows = [](int auth, std::vector<SsidRow> secondary) {
        Edit e = good();
        e.multiSsidOn = true;
        e.auth = auth;
        e.ssids = {{"office", "Enable", "Open System", "Disable", "First"}};
        e.ssids.insert(e.ssids.end(), secondary.begin(), secondary.end());
        return e;
    };
    const QString strippedText = "To change authentication type of Primary SSID will change "
                                 "WPA-Enterprise of Secondary SSID to non security.";

    // Leaving enterprise strips the secondary SSIDs on it, and warns once.
    const Edit leaving = withRows(0, {{"a", "Enable", "WPA-Personal", "Enable", "First"},
                                      {"b", "Enable", "WPA2-Enterprise", "Enable", "First"},
                                      {"c", "Disable", "WPA-Enterprise", "Enable", "First"}});
    // Only row "b" is both enabled and on an enterprise kind ("a" is personal and "c" disabled),
    // and the stripped list holds one index with one warning. With the third argument false the
    // stripping is silent.
    const Consistency first = consistency(leaving, "3600", true);
    EXPECT_EQ(first.stripped, std::vector<int>{1});
    EXPECT_EQ(first.encryptionSends, qv::VarSelection{1});
    EXPECT_EQ(first.authenticationSends, qv::VarSelection{tw::kSecondarySsids + 1});
    EXPECT_EQ(first.warnings, QStringList{strippedText});
    EXPECT_FALSE(first.multiSsidAtLoad);
    EXPECT_TRUE(consistency(leaving, "3600", false).warnings.isEmpty());
    // Staying on enterprise strips nothing.
    EXPECT_TRUE(consistency(withRows(4, {{"b", "Enable", "WPA2-Enterprise", "Enable", "First"}}),
                            "3600", true)
                    .stripped.empty());

    // A WEP key another SSID uses, a shared group key interval, the key slots WPA takes.
    Edit wep = withRows(0, {{"a", "Enable", "Shared Key", "Enable", "Second"}});
    // Valid key 1 matches the secondary row's slot "Second", which brings the key warning.
    wep.encryptionOn = true;
    wep.validKey = 1;
    EXPECT_EQ(consistency(wep, "3600", true).warnings,
              QStringList{"Key value is used by SSID! \nTo change Key value affects other SSID "
                          "settings."});
    Edit interval = withRows(3, {{"a", "Enable", "WPA-Personal", "Enable", "First"}});
    interval.groupKeyPsk = "7200";
    // The edit's interval 7200 differs from the 3600 passed in while a secondary SSID uses
    // WPA-Personal, so it is reported as shared. Passing 7200 gives no sharing.
    const Consistency shared = consistency(interval, "3600", true);
    EXPECT_TRUE(shared.groupKeyShared);
    ASSERT_EQ(shared.warnings.size(), 1);
    EXPECT_TRUE(shared.warnings[0].startsWith("Group Key Update Interval is used by SSID!"));
    EXPECT_FALSE(consistency(interval, "7200", true).groupKeyShared);
    const Edit keySlots = withRows(3, {{"a", "Enable", "Open System", "Enable", "Third"}});
    // WPA on the primary with an enabled secondary on slot "Third" brings the slot warning.
    const Consistency slotWarning = consistency(keySlots, "3600", true);
    ASSERT_EQ(slotWarning.warnings.size(), 1);
    EXPECT_TRUE(slotWarning.warnings[0].startsWith("WPA-Enterprise or WPA-Personal will use"));
    // Not at load: nothing said, but the interval is still shared.
    EXPECT_TRUE(consistency(interval, "3600", false).warnings.isEmpty());
    // With the third argument false the warnings go, but groupKeyShared is still set.
    EXPECT_TRUE(consistency(interval, "3600", false).groupKeyShared);
    // The multi-SSID off: nothing at all.
    Edit off = leaving;
    off.multiSsidOn = false;
    // With the multi-SSID off, no row is stripped even though "b" is enterprise.
    EXPECT_TRUE(consistency(off, "3600", true).stripped.empty());

    // Valid keys: WPA on an enabled secondary SSID takes the second and third.
    EXPECT_EQ(validKeyItems(leaving), QStringList({"First", "Fourth"}));
    EXPECT_EQ(validKeyItems(wep), QStringList({"First", "Second", "Third", "Fourth"}));
}

} // namespace

namespace {

// A survey row chosen fills the first empty remote address; one listed in any letter case is
// refused and fills nothing; with every address taken nothing happens.
TEST(RulesWireless, ASurveyRowFillsTheFirstEmptyRemoteAddressOnce) {
    using Remotes = std::array<QString, tw::kRemoteMacs>;
    struct Case {
        const char* what;
        Remotes remotes;
        bool refused;
        int slot;
    };
    // A table where every slot already holds kMac2, with no empty slot left.
    Remotes full;
    full.fill(kMac2);
    // kMac1 goes into slot 0 of an empty table, or into slot 1 after kMac2. Its lowercase form
    // already listed is refused with slot -1, and a full table gives -1 without a refusal.
    const Case cases[] = {
        {"all empty", Remotes{}, false, 0},
        {"a gap after one", Remotes{kMac2, "", kMac2}, false, 1},
        {"listed in lower case", Remotes{"", kMac1.toLower()}, true, -1},
        {"every address taken", full, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SurveyPick pick = surveyPick(kMac1, c.remotes);
        EXPECT_EQ(pick.refusal.has_value(), c.refused);
        if (pick.refusal) {
            EXPECT_EQ(pick.refusal->text, "The same MAC address has been added!");
        }
        EXPECT_EQ(pick.slot, c.slot);
    }
}

} // namespace

namespace {

// The notices while the multi-SSID is on: a mode past Access Point (past the WDS mode where the
// device keeps SSIDs beside WDS), a Super G other than Disable (its place depends on the rogue
// AP support); none with the multi-SSID off or on devices without the flag.
TEST(RulesWireless, MultiSsidNoticesFollowTheModeAndSuperG) {
    const QString apOnly = "If AP Mode is not \"Access Point\",\nThe Multi-SSID should be set to "
                           "\"Disabled\".";
    const QString withWds = "If AP Mode is not \"Access Point,WDS with AP\",\nThe Multi-SSID "
                            "should be set to \"Disabled\".";
    struct ModeCase {
        int newMulti, mssidAndWds, slot;
        bool on;
        std::optional<QString> notice;
    };
    // Slot 0 never gives a notice. Slot 1 gives apOnly when mssidAndWds is 0, for newMulti 0 or 1.
    // With mssidAndWds 1, slot 1 passes and slot 2 gives withWds. Multi-SSID off, or newMulti 2,
    // gives none.
    const ModeCase modes[] = {
        {1, 0, 0, true, std::nullopt}, {1, 0, 1, true, apOnly},  {0, 0, 1, true, apOnly},
        {1, 1, 1, true, std::nullopt}, {1, 1, 2, true, withWds}, {1, 0, 3, false, std::nullopt},
        {2, 0, 3, true, std::nullopt},
    };
    for (const ModeCase& c : modes) {
        SCOPED_TRACE(testing::Message() << c.newMulti << c.mssidAndWds << c.slot << c.on);
        EXPECT_EQ(modeNotice(c.newMulti, c.mssidAndWds, c.slot, c.on), c.notice);
    }
    struct SuperGCase {
        int newMulti, rogue, superG;
        bool on, notice;
    };
    // The Super G notice follows the entry, not the index: for rogue 0 index 3 is silent and 2
    // warns, and for rogue 1 index 2 is silent and 0 warns. Unlike the mode notice, newMulti 0
    // gives none.
    const SuperGCase superGs[] = {
        {1, 0, 3, true, false}, {1, 0, 2, true, true},   {1, 1, 2, true, false},
        {1, 1, 0, true, true},  {1, 1, 0, false, false}, {0, 1, 0, true, false},
    };
    for (const SuperGCase& c : superGs) {
        SCOPED_TRACE(testing::Message() << c.newMulti << c.rogue << c.superG << c.on);
        EXPECT_EQ(superGNotice(c.newMulti, c.rogue, c.superG, c.on).has_value(), c.notice);
    }
}

} // namespace
