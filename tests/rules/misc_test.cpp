// "Tools \ Misc." rules and the console they share with the administrator page: the refusals in
// their order, the stages a protocol change writes (both off first), the time-out left out while
// it shows no choice, and the protocol shown for the device's states.
#include "rules/misc.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

using namespace rules::misc;
using rules::console::Stage;
namespace rc = rules::console;
namespace tm_ = tables::misc;

// Each Stage holds the Telnet state and then the SSH state, as kTelnetOn and kSshOn show.
const Stage kOff{"Disable", "Disable"};
const Stage kTelnetOn{"Enable", "Disable"};
const Stage kSshOn{"Disable", "Enable"};

TEST(RulesMisc, RefusalsInTheirOrderAndTheStagesWritten) {
    struct Case {
        const char* name;
        // The edit's first member is the status, nullopt when none is chosen. Then comes the
        // protocol, then whether a time-out is chosen.
        Edit edit;
        QString refusal; // empty: accepted
        QString field;
        std::vector<Stage> stages;
        qv::VarSelection telnetSends;
    };
    const QString noStatus = "Please select a value for Status.";
    const QString noTimeout = "Please select a value for Timeout.";
    // Status is checked before the time-out. Each refusal has the caption "Error" and produces no
    // stages.
    const Case cases[] = {
        {"no status before no time-out",
         {std::nullopt, rc::kTelnet, false},
         noStatus,
         "CB_Status",
         {},
         {}},
        {"on without a time-out", {true, rc::kSsh, false}, noTimeout, "CB_Timeout", {}, {}},
        {"Telnet: both off, then Telnet on",
         {true, rc::kTelnet, true},
         "",
         "",
         {kOff, kTelnetOn},
         qv::VarSelection::all()},
        {"SSH: both off, then SSH on",
         {true, rc::kSsh, true},
         "",
         "",
         {kOff, kSshOn},
         qv::VarSelection::all()},
        {"off: both off once, with the time-out",
         {false, rc::kTelnet, true},
         "",
         "",
         {kOff},
         qv::VarSelection::all()},
        {"off without a time-out: it stays as it is",
         {false, rc::kSsh, false},
         "",
         "",
         {kOff},
         qv::VarSelection{tm_::kTelnetState}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Apply outcome = apply(c.edit);
        if (!c.refusal.isEmpty()) {
            ASSERT_TRUE(outcome.refusal);
            EXPECT_EQ(outcome.refusal->text, c.refusal);
            EXPECT_EQ(outcome.refusal->caption, "Error");
            EXPECT_EQ(outcome.refusal->field, c.field);
            // A refused apply must leave stages empty, so nothing is written.
            EXPECT_TRUE(outcome.stages.empty());
            continue;
        }
        ASSERT_FALSE(outcome.refusal) << outcome.refusal->text.toStdString();
        // Turning on always expects two stages: both off, then the chosen protocol. Turning off
        // expects the single both-off stage.
        EXPECT_EQ(outcome.stages, c.stages);
        // Off without a time-out selects only kTelnetState, so the stored time-out is left
        // unwritten.
        EXPECT_EQ(outcome.telnetSends, c.telnetSends);
    }
    EXPECT_EQ(resetNeeded().text, "Set error!Please reset.");
    EXPECT_EQ(resetNeeded().caption, "Warning");
}

TEST(RulesMisc, TheProtocolShownForTheDevicesStates) {
    // Telnet is shown unless the first flag is false and the second true. With both false, Telnet
    // is still shown.
    EXPECT_EQ(rc::shownProtocol(true, false), rc::kTelnet);
    EXPECT_EQ(rc::shownProtocol(true, true), rc::kTelnet);
    EXPECT_EQ(rc::shownProtocol(false, true), rc::kSsh);
    EXPECT_EQ(rc::shownProtocol(false, false), rc::kTelnet);
    // kNone maps to the single both-off stage.
    EXPECT_EQ(rc::stages(rc::kNone), std::vector<Stage>{kOff});
}

} // namespace
