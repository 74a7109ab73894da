// "Advanced \ Mode" rules: the refusals in their order (repeated address first, then lengths),
// which addresses each mode writes, and how empty entries go out.
#include "rules/mode.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

using namespace rules::mode;
namespace tm_ = tables::mode;

const QString kA = QStringLiteral("00AABBCC0001");
const QString kB = QStringLiteral("00AABBCC0002");
// kNone aliases the rules' kNoAddress. shown turns entries equal to it back into empty fields.
const QString& kNone = kNoAddress;

// Addresses not given stay empty strings in the eight-entry array.
Edit edit(int mode, std::array<QString, 8> addresses = {}) {
    return Edit{mode, std::move(addresses)};
}

// modeAnd(n) is the expected selection: kApMode plus n variables starting at kRemoteMac1. For
// example, modeAnd(0) is the mode alone and modeAnd(8) covers all eight remote addresses.
qv::VarSelection modeAnd(int addresses) {
    return qv::VarSelection{tm_::kApMode}.addRange(tm_::kRemoteMac1, addresses);
}

TEST(RulesMode, RefusalsInTheirOrder) {
    struct Case {
        const char* name;
        Edit given;
        rules::Refusal refusal;
        QString status;
    };
    // A repeat refusal sets no status text and names the later entry. In {kA, "", kB, kA} that is
    // entry 3, so the field is Ed_ReMAddra3.
    const rules::Refusal repeated{"Exsit same MAC address.", "Warning", "Ed_ReMAddra3"};
    // {kA, kB, kB, kA} also reports Ed_ReMAddra3, the pair at 0 and 3 rather than 1 and 2.
    // Short-address refusals carry the status "IEEE802.11g Setting Error!". Point to point uses
    // the "Root AP" wording. The first and third entries of point to multipoint differ in their
    // clear flag.
    const Case cases[] = {
        // Repeats count in every mode and before any length; the later field is named.
        {"repeat in access point mode", edit(kAccessPoint, {kA, "", kB, kA}), repeated, ""},
        {"repeat before a short address", edit(kPtmpBridge, {"12", "", kB, "12"}), repeated, ""},
        {"last repeat found first", edit(kPtmpBridge, {kA, kB, kB, kA}), repeated, ""},
        {"short root address",
         edit(kPtpBridge, {"00AABB"}),
         {"The length is 12 in IEEE802.11g Root AP MAC Address.", "Error", "Ed_ReMAddra0", false,
          false},
         "IEEE802.11g Setting Error!"},
        {"short first of several",
         edit(kPtmpBridge, {"00AABBCC000"}),
         {"The length is 12 in IEEE802.11g MAC address.", "Error", "Ed_ReMAddra0", true, false},
         "IEEE802.11g Setting Error!"},
        {"short third keeps its text",
         edit(kPtmpBridge, {kA, kB, "00AA"}),
         {"The length is 12 in IEEE802.11g MAC address.", "Error", "Ed_ReMAddra2", false, false},
         "IEEE802.11g Setting Error!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Apply out = apply(c.given);
        ASSERT_TRUE(out.refusal);
        EXPECT_EQ(out.refusal->text, c.refusal.text);
        EXPECT_EQ(out.refusal->caption, c.refusal.caption);
        EXPECT_EQ(out.refusal->field, c.refusal.field);
        EXPECT_EQ(out.refusal->clear, c.refusal.clear);
        EXPECT_EQ(out.refusal->focus, c.refusal.focus);
        EXPECT_EQ(out.status, c.status);
    }
}

TEST(RulesMode, EachModeWritesItsAddressesWithEmptyOnesAsNoAddress) {
    struct Case {
        const char* name;
        Edit given;
        qv::VarSelection sends;
        std::array<QString, 8> sent;
    };
    // Unsent entries are left as typed and are not length-checked. "123" in access point mode and
    // "12" as the second point to point entry cause no refusal. Only the sent entries have empty
    // ones replaced by kNone.
    const Case cases[] = {
        {"access point: the mode alone",
         edit(kAccessPoint, {kA, "", "123"}),
         modeAnd(0),
         {kA, "", "123"}},
        {"no mode: nothing but the mode", edit(kNoMode, {"1"}), modeAnd(0), {"1"}},
        {"point to point: the first entry", edit(kPtpBridge, {kA, "12"}), modeAnd(1), {kA, "12"}},
        {"point to point, empty first", edit(kPtpBridge), modeAnd(1), {kNone}},
        {"point to multipoint: all eight",
         edit(kPtmpBridge, {kA, "", kB}),
         modeAnd(8),
         {kA, kNone, kB, kNone, kNone, kNone, kNone, kNone}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Apply out = apply(c.given);
        EXPECT_FALSE(out.refusal);
        EXPECT_EQ(out.sends, c.sends) << out.sends.text().toStdString();
        EXPECT_EQ(out.edit.addresses, c.sent);
        EXPECT_TRUE(out.status.isEmpty());
    }
}

TEST(RulesMode, ShownFieldsAndWritableAddresses) {
    // For display, kNone entries become empty fields and real addresses stay.
    EXPECT_EQ(shown(edit(kPtmpBridge, {kNone, kA, kNone})).addresses,
              (std::array<QString, 8>{"", kA, ""}));
    // A lower-case "no address" is an address the operator typed: kept.
    EXPECT_EQ(shown(edit(kPtmpBridge, {"000000000000", "00aabbcc0001"})).addresses[1],
              "00aabbcc0001");
    EXPECT_EQ(writableAddresses(kAccessPoint), 0);
    EXPECT_EQ(writableAddresses(kPtpBridge), 1);
    EXPECT_EQ(writableAddresses(kPtmpBridge), 8);
    EXPECT_EQ(writableAddresses(kNoMode), std::nullopt);
    // Any value outside the three bridge and access point modes, kNoMode or 3, has no writable
    // count.
    EXPECT_EQ(writableAddresses(3), std::nullopt);
}

} // namespace
