// "Advanced \ Grouping" rules: the user limit's range and its refusal, which controls the AP mode
// and load balancing leave open, and what an Apply writes.
#include "rules/group.h"
#include "tests/support/refusal_printer.h"

#include <gtest/gtest.h>

namespace {

using namespace rules::group;

// Only whole numbers from 0 to 64 pass, leading zeros included ("032"). Empty text, a sign, a
// trailing letter and 65 are refused, and the refusal clears the field.
TEST(RulesGroup, UserLimitOutsideZeroToSixtyFourIsRefusedAndEmptied) {
    const rules::Refusal refused{"Please input a number between 0 and 64.", "Error", "Ed_UsrL",
                                 true};
    const struct {
        const char* limit;
        bool accepted;
    } cases[] = {{"", false}, {"x", false}, {"-1", false}, {"65", false}, {"6x", false},
                 {"0", true}, {"1", true},  {"64", true},  {"032", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        const rules::Check out = check({c.limit});
        if (c.accepted)
            EXPECT_FALSE(out);
        else
            EXPECT_EQ(out, refused);
    }
}

TEST(RulesGroup, WritesTheGroupingThenTheLinkStatusWhereShown) {
    for (bool shown : {false, true}) {
        // The grouping list is sent in full either way. The link status follows the shown flag,
        // and the reboot countdown is 5 ticks in both cases.
        const Write w = write(shown);
        EXPECT_TRUE(w.groupingSends.sendsAll());
        EXPECT_EQ(w.linkStatus, shown);
        EXPECT_EQ(w.ticksBeforeReboot, 5);
    }
    EXPECT_EQ(status(true), "Setting OK!");
    EXPECT_EQ(status(false), "Setting Error!");
}

TEST(RulesGroup, GroupingOnlyInAccessPointModeAndLimitOnlyWithLoadBalancing) {
    // Grouping applies only in mode 0 among the modes tried. The user limit applies with load
    // balancing 1 and not with 0.
    EXPECT_TRUE(groupingApplies(0));
    EXPECT_FALSE(groupingApplies(1));
    EXPECT_FALSE(groupingApplies(-1));
    EXPECT_FALSE(userLimitApplies(0));
    EXPECT_TRUE(userLimitApplies(1));
}

} // namespace
