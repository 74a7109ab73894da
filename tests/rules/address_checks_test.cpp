/*
 * Checks dotted IPv4 texts against the rules helpers: which strings count as a host address, which
 * as a subnet mask, and how an address turns into a 32-bit number and back. Each table lists a
 * text with the answer expected, and the loop names the failing text.
 */
#include "rules/address_checks.h"

#include <gtest/gtest.h>

namespace {

// One row of a table: the text handed to a check and whether that check should accept it.
struct Case {
    const char* text;
    bool expected;
};

// Only host addresses pass: the cases refuse a last field of 0 or 255, a first field of 0 or 224,
// signs, blanks, stray dots and fields above 255, yet accept zero-padded fields.
TEST(RulesAddressChecks, HostAddress) {
    const Case cases[] = {
        {"192.168.0.50", true},      {"223.255.255.254", true}, {"1.0.0.1", true},
        {"10.0.0.255", false},       {"224.0.0.1", false},      {"0.1.2.3", false},
        {".1.2.3", false},           {"1.2.3", false},          {"1.2.3.4.5", false},
        {"10.0.0.0", false},         {"10..0.1", false},        {"10.0.0.1.", false},
        {"10.0.0.x", false},         {"10.0.0.-1", false},      {"10.0.0.+1", false},
        {" 10.0.0.1", false},        {"10.256.0.1", false},     {"", false},
        {"4294967306.0.0.1", false}, {"010.000.000.001", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rules::isHostAddress(c.text), c.expected) << c.text;
}

TEST(RulesAddressChecks, SubnetMask) {
    const Case cases[] = {
        {"255.255.255.0", true},   {"255.255.128.0", true},   {"192.0.0.0", true},
        {"255.255.255.254", true}, {"255.255.255.252", true}, {"255.255.255.255", false},
        {"128.0.0.0", false},      {"3.0.0.0", false},        {"255.0.255.0", false},
        {"255.255.1.0", false},    {"0.0.0.0", false},        {"255.255.255", false},
        {"255.255.0.255", false},  {"254.0.0.0", true},       {"255.255.255.0.", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rules::isSubnetMask(c.text), c.expected) << c.text;
}

TEST(RulesAddressChecks, NumbersCompareWithoutSign) {
    const auto high = rules::addressToNumber("200.0.0.1");
    const auto low = rules::addressToNumber("100.0.0.1");
    ASSERT_TRUE(high && low);
    EXPECT_GT(*high, *low); // above 2^31 still greater
    EXPECT_EQ(*high, 0xC8000001u);
    EXPECT_EQ(rules::numberToAddress(*high), "200.0.0.1");
    EXPECT_FALSE(rules::addressToNumber("1.2.3.256"));
    EXPECT_FALSE(rules::addressToNumber("1.2.3"));
    EXPECT_EQ(rules::addressToNumber("0.0.0.0"), 0u);
}

} // namespace
