// "Tools \ System" rules: each command is written alone as "True", the count-down follows a
// taken or unanswered command only, with each command's own captions.
#include "rules/system.h"
#include "snmplib/error_codes.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

using namespace rules::system;
namespace ts = tables::system;

TEST(RulesSystem, EachCommandAloneWithItsCountdown) {
    struct Case {
        int command;
        qv::VarSelection sends;
        QString caption;
        QString text;
    };
    const Case cases[] = {
        {ts::kRestart, qv::VarSelection{ts::kRestart}, "System is rebooting, please waiting.....",
         ""},
        {ts::kFactoryDefault, qv::VarSelection{ts::kFactoryDefault},
         "System is rebooting, please waiting.....!", "The system IP will be 192.168.0.50 !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const Write w = commandWrite(c.command);
        EXPECT_EQ(w.sends, c.sends);
        EXPECT_EQ(w.value, "True");
        EXPECT_EQ(after(c.command).caption, c.caption);
        EXPECT_EQ(after(c.command).text, c.text);
    }
    EXPECT_EQ(confirm().text, "Device will reboot, continue?");
    EXPECT_EQ(confirm().caption, "Warning");
}

TEST(RulesSystem, TheCountdownFollowsATakenOrUnansweredCommandOnly) {
    EXPECT_TRUE(commandTaken(0));
    EXPECT_TRUE(commandTaken(qv::code::kTimedOut));
    EXPECT_FALSE(commandTaken(qv::code::kNoSuchName)); // the device refused it
    EXPECT_FALSE(commandTaken(-110));                  // a write refused as bad value
}

} // namespace
