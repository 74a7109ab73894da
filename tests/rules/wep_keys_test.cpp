// WEP key texts: the hex and ASCII forms of a key, the device's mask.
#include "rules/wep_keys.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

TEST(RulesWepKeys, HexAndAsciiForms) {
    EXPECT_EQ(rules::hexToAscii("6b77393130"), "kw910");
    EXPECT_EQ(rules::hexToAscii("6B77"), "kw");
    EXPECT_EQ(rules::hexToAscii("6b7"), "k");                      // odd last digit dropped
    EXPECT_EQ(rules::hexToAscii("zz41"), QString(QChar(0)) + "A"); // not a digit counts as 0
    EXPECT_EQ(rules::asciiToHex("kw910"), QString("6b77393130"));
    EXPECT_EQ(rules::asciiToHex(QString::fromUtf8("caf\xc3\xa9")), QString("636166e9"));
    EXPECT_EQ(rules::asciiToHex(QString::fromUtf8("\xe2\x82\xac")), std::nullopt); // no byte
    EXPECT_EQ(rules::asciiToHex(""), QString(""));
}

TEST(RulesWepKeys, MaskAndDigitTests) {
    EXPECT_TRUE(rules::isMaskedKey("**********"));
    EXPECT_FALSE(rules::isMaskedKey(""));
    EXPECT_FALSE(rules::isMaskedKey("****1*****"));
    EXPECT_TRUE(rules::isHexText("0123456789abcdefABCDEF"));
    EXPECT_FALSE(rules::isHexText("12345g7890"));
    EXPECT_FALSE(rules::isHexText("*****"));
}

} // namespace
