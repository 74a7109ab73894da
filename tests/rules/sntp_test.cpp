// "Tools \ SNTP" rules: the server's refusal before the zone's, an empty server sent as 0.0.0.0,
// and which lines of the daylight-saving list offer daylight saving.
#include "rules/sntp.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

using namespace rules::sntp;

TEST(RulesSntp, RefusalsInTheirOrderAndTheServerWritten) {
    struct Case {
        const char* name;
        Edit edit;
        QString text; // empty: accepted
        QString caption;
        QString field;
        bool clear;
        QString server; // written, when accepted
    };
    const QString badIp = "Please input valid IP address";
    const QString noZone = "Please select a value for SNTP/NTP Server Time Zone.";
    const Case cases[] = {
        {"a server and a zone", {"192.168.0.7", 4}, "", "", "", false, "192.168.0.7"},
        {"no server: sent as 0.0.0.0", {"", 0}, "", "", "", false, "0.0.0.0"},
        {"a broadcast server before no zone",
         {"10.0.0.255", -1},
         badIp,
         "Waring",
         "Ed_WSNTPServ",
         true,
         ""},
        {"a server that is a name", {"ntp", 3}, badIp, "Waring", "Ed_WSNTPServ", true, ""},
        {"0.0.0.0 typed is no host", {"0.0.0.0", 3}, badIp, "Waring", "Ed_WSNTPServ", true, ""},
        {"no zone", {"", -1}, noZone, "Error", "CB_WSNTPTimeZone", false, ""},
    };
    // A broadcast server with no zone gets the server refusal, so the server is checked before the
    // zone. Server refusals clear the field under caption "Waring"; the zone refusal keeps its
    // choice under "Error".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Apply outcome = apply(c.edit);
        if (c.text.isEmpty()) {
            // ASSERT_FALSE returns from the test, and its message is built only when a refusal
            // exists.
            ASSERT_FALSE(outcome.refusal) << outcome.refusal->text.toStdString();
            EXPECT_EQ(outcome.server, c.server);
            continue;
        }
        ASSERT_TRUE(outcome.refusal);
        EXPECT_EQ(outcome.refusal->text, c.text);
        EXPECT_EQ(outcome.refusal->caption, c.caption);
        EXPECT_EQ(outcome.refusal->field, c.field);
        EXPECT_EQ(outcome.refusal->clear, c.clear);
        // Every refusal in this table moves the focus to its field.
        EXPECT_TRUE(outcome.refusal->focus);
    }
}

TEST(RulesSntp, DaylightSavingFromTheFirstCharacterOfTheZonesLine) {
    // Only the first character decides. 1 and 9 give daylight saving; 0, a letter, an empty line
    // and a bare newline do not, even when a digit follows.
    const std::pair<QByteArray, bool> cases[] = {
        {"1\n", true},   {"9 rest", true}, {"0\n", false},
        {"a1\n", false}, {"", false},      {"\n", false},
    };
    for (const auto& [line, daylight] : cases)
        EXPECT_EQ(daylightLine(line), daylight) << line.toStdString();
}

} // namespace
