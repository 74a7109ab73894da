// "Advanced \ Encryption" rules: the refusals in the page's order for each authentication, ASCII
// keys turned into digits, masked keys left out, and which lists each authentication writes.
#include "rules/encrypt.h"
#include "tests/support/refusal_printer.h"

#include <gtest/gtest.h>

namespace {

using namespace rules::encrypt;
namespace te = tables::encrypt;

// A masked 10-digit HEX key. The ASCII mask used in wep() is five asterisks, the length the
// key-length refusals below ask for at key size 0.
const QString kMasked10 = QStringLiteral("**********");

// A valid edit of each kind, which the cases spoil one field at a time.
Edit wpaEnterprise() {
    Edit e;
    e.authentication = kWpaEnterprise;
    e.groupKeyInterval = "3600";
    e.dnsAddress = "0.0.0.0";
    e.radiusServer = "192.0.2.10";
    e.radiusPort = "1812";
    return e;
}
Edit wpaPersonal() {
    Edit e;
    e.authentication = kWpaPersonal;
    e.groupKeyInterval = "300";
    e.passPhrase = "12345678";
    return e;
}
Edit wep(bool hex = true) {
    Edit e;
    e.authentication = kOpenSystem;
    e.encryption = true;
    e.hex = hex;
    // The key type follows the HEX flag, 0 for HEX and 1 for ASCII. Every key starts masked, so
    // nothing is typed until a case changes one.
    e.keyType = hex ? 0 : 1;
    e.keySize = 0;
    e.hexKeys.fill(kMasked10);
    e.asciiKeys.fill("*****");
    return e;
}
// Takes the edit by value, so each case spoils a copy of a fresh valid edit.
template <class F> Edit with(Edit e, F change) {
    change(e);
    return e;
}

// Every case must be refused, and the one refusal returned is the first in the page's order. Cases
// with two faults show it: DNS before RADIUS, RADIUS before port and interval, interval before
// pass phrase, and key lengths before key digits.
TEST(RulesEncrypt, RefusalsInThePagesOrder) {
    struct Case {
        const char* name;
        Edit given;
        rules::Refusal refusal;
    };
    const rules::Refusal badRadius{"The Radius server's IP is illegal.", "Error", "Ed_RadiusSrv2"};
    const rules::Refusal badInterval{"Please input a number between 300 and 9999999.", "Error",
                                     "Ed_GKUIa", true};
    const Case cases[] = {
        {"DNS address not an address, before the RADIUS server",
         with(wpaEnterprise(),
              [](Edit& e) {
                  e.dnsAddress = "300.1.1.1";
                  e.radiusServer = "x";
              }),
         {"Please input valid IP Address", "Waring", "Ed_DNSIP", true}},
        {"DNS not checked where not shown",
         with(wpaEnterprise(),
              [](Edit& e) {
                  // With DNS hidden, the bad DNS address is not judged, so the empty RADIUS server
                  // is the refusal that comes back.
                  e.dnsShown = false;
                  e.dnsAddress = "300.1.1.1";
                  e.radiusServer = "";
              }),
         badRadius},
        {"RADIUS server before the port and the interval",
         with(wpaEnterprise(),
              [](Edit& e) {
                  e.radiusServer = "1.2.3";
                  e.radiusPort = "";
                  // An interval of 1 would be refused, but the RADIUS server refusal comes first.
                  e.groupKeyInterval = "1";
              }),
         badRadius},
        {"RADIUS port empty",
         with(wpaEnterprise(), [](Edit& e) { e.radiusPort = ""; }),
         {"Please input a number between 1 and 65535.", "Error", "Ed_RadiusPort"}},
        {"enterprise interval below its range",
         with(wpaEnterprise(), [](Edit& e) { e.groupKeyInterval = "299"; }), badInterval},
        {"personal interval above its range, before the pass phrase",
         with(wpaPersonal(),
              [](Edit& e) {
                  // 10000000 is one above the 9999999 limit, and the short pass phrase after it is
                  // not reached.
                  e.groupKeyInterval = "10000000";
                  e.passPhrase = "short";
              }),
         badInterval},
        {"personal interval not a number",
         with(wpaPersonal(), [](Edit& e) { e.groupKeyInterval = "abc"; }), badInterval},
        {"pass phrase too short",
         with(wpaPersonal(), [](Edit& e) { e.passPhrase = "1234567"; }),
         {"The length of 802.11g PassPhrase is between 8 and 63.", "Error", "Ed_PassPha", false,
          false}},
        {"pass phrase too long",
         with(wpaPersonal(), [](Edit& e) { e.passPhrase = QString(64, 'p'); }),
         {"The length of 802.11g PassPhrase is between 8 and 63.", "Error", "Ed_PassPha", false,
          false}},
        {"second HEX key of the wrong length, before a bad digit in the first",
         with(wep(),
              [](Edit& e) {
                  // The length of every key is checked before the digits of any key. So the 2nd
                  // key's length is refused although the 1st key has non-HEX letters.
                  e.hexKeys[0] = "12345678zz";
                  e.hexKeys[1] = "123";
              }),
         {"The Length of the 2nd key in IEEE802.11g must be 10!", "Warning", "Ed_Key2a", false,
          false}},
        {"ASCII key lengths count the ASCII fields",
         with(wep(false), [](Edit& e) { e.asciiKeys[3] = "abcdef"; }),
         {"The Length of the 4th key in IEEE802.11g must be 5!", "Warning", "Ed_Key4t", false,
          false}},
        {"HEX key with a letter beyond F",
         with(wep(), [](Edit& e) { e.hexKeys[2] = "12345678zz"; }),
         {"Please input  Hexadecimal digits!", "", "Ed_Key3a", true, false}},
        {"ASCII key beyond one byte",
         with(wep(false), [](Edit& e) { e.asciiKeys[1] = QString::fromUtf8("ab\u20accd"); }),
         {"Please input  Hexadecimal digits!", "", "Ed_Key2t", true, false}},
    };
    // ASSERT stops the loop body before the empty Check would be dereferenced.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Apply out = apply(c.given);
        ASSERT_TRUE(out.refusal);
        EXPECT_EQ(*out.refusal, c.refusal);
    }
}

// Every edit here is valid. The cases differ only in which lists are sent and whether the pass
// phrase and server groups are written at all.
TEST(RulesEncrypt, EachAuthenticationWritesItsLists) {
    using qv::VarSelection;
    struct Case {
        const char* name;
        Edit given;
        VarSelection security;
        bool passPhrase;
        VarSelection passPhraseSends;
        bool server;
        VarSelection serverSends;
    };
    // Always sent for WEP. A key item is added only for a typed key, as kFirstKey plus the key's
    // index.
    const VarSelection wepItems{te::kAuthentication, te::kEncryption, te::kValidKey};
    const Case cases[] = {
        {"WEP off: no keys",
         with(wep(), [](Edit& e) { e.encryption = false; }),
         wepItems,
         false,
         {},
         false,
         {}},
        {"WEP with every key masked: no keys", wep(), wepItems, false, {}, false, {}},
        {"WEP with keys 1 and 3 typed",
         with(wep(),
              [](Edit& e) {
                  // Keys 0 and 2 are typed and 1 and 3 stay masked. So kFirstKey and kFirstKey + 2
                  // are sent and the masked keys are left out.
                  e.hexKeys[0] = "0123456789";
                  e.hexKeys[2] = "ABCDEFabcd";
              }),
         VarSelection(wepItems).add(te::kFirstKey).add(te::kFirstKey + 2),
         false,
         {},
         false,
         {}},
        {"WEP keys of a refused length are never checked when encryption is off",
         with(wep(),
              [](Edit& e) {
                  e.encryption = false;
                  // A one-digit key would fail the length check. With encryption off it is neither
                  // refused nor sent.
                  e.hexKeys[0] = "1";
              }),
         wepItems,
         false,
         {},
         false,
         {}},
        {"WPA-Personal: the pass phrase with its cipher and interval",
         wpaPersonal(),
         VarSelection{te::kAuthentication},
         true,
         VarSelection{te::kPassPhrase, te::kCipher, te::kGroupKeyInterval},
         false,
         {}},
        {"WPA-Enterprise: no pass phrase, the server with its DNS", wpaEnterprise(),
         VarSelection{te::kAuthentication}, true, VarSelection{te::kCipher, te::kGroupKeyInterval},
         true, VarSelection::all()},
        {"WPA-Enterprise without the DNS settings",
         with(wpaEnterprise(), [](Edit& e) { e.dnsShown = false; }),
         VarSelection{te::kAuthentication}, true, VarSelection{te::kCipher, te::kGroupKeyInterval},
         true, VarSelection{te::kRadiusServer, te::kRadiusPort, te::kRadiusSecret}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Apply out = apply(c.given);
        EXPECT_FALSE(out.refusal);
        // On a mismatch the sent list is printed as text, to show which items differ.
        EXPECT_EQ(out.securitySends, c.security) << out.securitySends.text().toStdString();
        EXPECT_EQ(out.passPhraseWritten, c.passPhrase);
        EXPECT_EQ(out.passPhraseSends, c.passPhraseSends);
        EXPECT_EQ(out.serverWritten, c.server);
        EXPECT_EQ(out.serverSends, c.serverSends) << out.serverSends.text().toStdString();
    }
}

TEST(RulesEncrypt, AsciiKeysGoOutAsTheirDigitsAndMaskedOnesStay) {
    // Each ASCII character becomes the two HEX digits of its byte: A 41, b 62, C 43, 1 31, 2 32.
    // Together they give 4162433132.
    const Apply out = apply(with(wep(false), [](Edit& e) { e.asciiKeys[1] = "AbC12"; }));
    ASSERT_FALSE(out.refusal);
    EXPECT_EQ(out.edit.hexKeys[1], "4162433132");
    // The masked first key is returned as it was and is not among the sent items.
    EXPECT_EQ(out.edit.hexKeys[0], kMasked10);
    EXPECT_EQ(out.securitySends,
              qv::VarSelection({te::kAuthentication, te::kEncryption, te::kValidKey})
                  .add(te::kFirstKey + 1));
}

TEST(RulesEncrypt, AuthenticationsAndTheirEncryption) {
    // With true there are five choices. With false only the three non-WPA ones are offered.
    EXPECT_EQ(authentications(true).size(), 5);
    EXPECT_EQ(authentications(false),
              QStringList({"Open System", "Shared Key", "Open System / Shared Key"}));
    EXPECT_EQ(authenticationClass("WPA-Enterprise"), kWpaEnterprise);
    // Names not among the page's choices fall back to kOpenSystem, "WPA2" and the empty name among
    // them.
    EXPECT_EQ(authenticationClass("WPA2"), kOpenSystem);
    EXPECT_EQ(authenticationClass(""), kOpenSystem);
    for (int a : {kSharedKey, kWpaPersonal, kWpaEnterprise}) {
        EXPECT_TRUE(encryptionForced(a));
        EXPECT_FALSE(encryptionChoosable(a));
    }
    for (int a : {kOpenSystem, kOpenOrShared}) {
        EXPECT_FALSE(encryptionForced(a));
        EXPECT_TRUE(encryptionChoosable(a));
    }
    EXPECT_EQ(status(true), "Setting Success!");
    EXPECT_EQ(status(false), "Setting error!");
}

// An authentication the mode does not offer is refused with both names quoted in the text. An
// empty mode here still offers Shared Key.
TEST(RulesEncrypt, AnAuthenticationTheApModeDoesNotOfferIsRefused) {
    struct Case {
        const char* authentication;
        const char* apMode;
        bool offered;
    };
    const Case cases[] = {
        {"WPA-Personal", "Access Point", true},
        {"Open System / Shared Key", "PtP Bridge", true},
        {"WPA-Personal", "PtP Bridge", false},
        {"WPA-Enterprise", "PtMP Bridge", false},
        {"WPA2-Personal", "Access Point", false}, // the device's, not the page's
        {"Shared Key", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.authentication) + " in " + c.apMode);
        const rules::Check r = offered(c.authentication, c.apMode);
        // An empty Check means offered, so !r must equal the offered flag.
        ASSERT_EQ(!r, c.offered);
        if (r) {
            EXPECT_EQ(*r, (rules::Refusal{QStringLiteral("Please select a value for "
                                                         "Authentication. (\"%1\" is not among "
                                                         "its choices in the \"%2\" mode.)")
                                              .arg(c.authentication, c.apMode),
                                          "Error", "CB_SecAutha"}));
        }
    }
}

} // namespace
