// The administrator pages' rules: the login's refusals in their order (both pages), the
// administrator settings' checks before it, the console's stages, the empty range list's notice,
// and the address ranges Add writes or refuses.
#include "rules/admin2.h"
#include "tables/misc.h"
#include "tests/support/qt_printers.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace rules::admin2;
using rules::Check;
namespace rc = rules::console;
namespace tm_ = tables::misc;

// The password the device holds; each check compares the edited old password with it.
const QString kStored = "secret1";

// User "admin", old password equal to kStored, new password and confirmation empty: a login every
// check accepts.
rules::login::Edit goodLogin() {
    return {"admin", kStored, "", ""};
}

// Each case changes one thing in the good login and names the first refusal expected, so its order
// shows: old password, user length (64 passes, 65 fails), characters in the user name, password
// length (12 at most), then confirmation. clear tells whether the field is emptied.
TEST(RulesLogin, RefusalsInTheirOrderAndThePasswordWritten) {
    struct Case {
        const char* name;
        std::function<void(rules::login::Edit&)> change;
        QString text; // empty: accepted
        QString field;
        bool clear;
    };
    const Case cases[] = {
        {"unchanged", [](auto&) {}, "", "", false},
        {"the empty user name passes", [](auto& e) { e.user = ""; }, "", "", false},
        {"a wrong old password before a bad name",
         [](auto& e) {
             e.oldPassword = "guess";
             e.user = "a b";
         },
         "Please input the current password correctly!", "Ed_OPwd", false},
        {"65 characters", [](auto& e) { e.user = QString(65, 'a'); },
         "Please limit user name to 64 characters!", "Ed_Usr", true},
        {"64 characters pass", [](auto& e) { e.user = QString(64, 'a'); }, "", "", false},
        {"a blank in the name before a long password",
         [](auto& e) {
             e.user = "a b";
             e.newPassword = QString(13, 'x');
         },
         "Invaild UserName!", "Ed_Usr", true},
        {"the name's allowed marks", [](auto& e) { e.user = "a-b_c.d@e9"; }, "", "", false},
        {"13 characters of password", [](auto& e) { e.newPassword = e.confirm = QString(13, 'x'); },
         "Please limit password to 12 characters!", "Ed_NPwd", true},
        {"a confirmation that differs", [](auto& e) { e.newPassword = "new"; },
         "Please input the confirm new password correctly!", "Ed_NPwd", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rules::login::Edit e = goodLogin();
        c.change(e);
        const Check refusal = rules::login::check(e, kStored);
        if (c.text.isEmpty()) {
            // The message is streamed only when the expectation fails, that is when a refusal
            // exists, so the dereference never meets an empty result.
            EXPECT_FALSE(refusal) << refusal->text.toStdString();
            continue;
        }
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->text, c.text);
        EXPECT_EQ(refusal->caption, "Warning");
        EXPECT_EQ(refusal->field, c.field);
        EXPECT_EQ(refusal->clear, c.clear);
    }
    // An empty new password keeps the device's: the password is not sent.
    EXPECT_EQ(rules::login::write(goodLogin()).sends, qv::VarSelection{tables::admin::kUserName});
    rules::login::Edit changed = goodLogin();
    changed.newPassword = changed.confirm = "new";
    // A new password confirmed sends every variable and carries the new text as the password.
    EXPECT_EQ(rules::login::write(changed).sends, qv::VarSelection::all());
    EXPECT_EQ(rules::login::write(changed).password, "new");
}

// Settings every check accepts: VLAN part shown with number 0, multi-SSID and VLAN on, Telnet with
// a time-out, and each shown choice made.
Edit goodSettings() {
    Edit e;
    e.vidShown = true;
    e.vid = "0";
    e.mssidOn = e.vlanOn = true;
    e.protocol = rc::kTelnet;
    e.timeoutChosen = true;
    e.wlanShown = e.wlanChosen = e.pingShown = e.pingChosen = e.trapsShown = e.trapChosen = true;
    e.login = goodLogin();
    return e;
}

// As with the login, each case breaks the good settings so that the refusal named first reveals
// the order of the checks.
TEST(RulesAdmin2, RefusalsInTheirOrder) {
    struct Case {
        const char* name;
        std::function<void(Edit&)> change;
        QString text; // empty: accepted
        QString field;
        bool clear;
    };
    const QString badVid = "Please input a number between 0 and 4095.!";
    const Case cases[] = {
        {"all good", [](Edit&) {}, "", "", false},
        {"a VLAN limit without multi-SSID, before a bad number",
         [](Edit& e) {
             // The VLAN limit needs both multi-SSID and VLAN on, and that is checked before the
             // bad number "x" would be.
             e.vidOn = true;
             e.mssidOn = false;
             e.vid = "x";
         },
         "Please enable Multi-SSID and VLAN first!", "CheckBox_VID", true},
        {"a VLAN limit without VLAN",
         [](Edit& e) {
             e.vidOn = true;
             e.vlanOn = false;
         },
         "Please enable Multi-SSID and VLAN first!", "CheckBox_VID", true},
        {"VLAN off: multi-SSID off does not matter", [](Edit& e) { e.mssidOn = false; }, "", "",
         false},
        {"4096", [](Edit& e) { e.vid = "4096"; }, badVid, "Ed_VID", true},
        {"a sign", [](Edit& e) { e.vid = "+5"; }, badVid, "Ed_VID", true},
        {"-1", [](Edit& e) { e.vid = "-1"; }, badVid, "Ed_VID", true},
        {"empty", [](Edit& e) { e.vid = ""; }, badVid, "Ed_VID", true},
        {"4095", [](Edit& e) { e.vid = "4095"; }, "", "", false},
        {"no VLAN part on the device: its number is not checked",
         [](Edit& e) {
             // With the VLAN part hidden, even a VLAN number of "x" is accepted.
             e.vidShown = false;
             e.vid = "x";
         },
         "", "", false},
        {"no time-out with a protocol, before the WLAN choice",
         [](Edit& e) {
             // The time-out is checked before the WLAN choice, and only while a console protocol
             // is chosen.
             e.timeoutChosen = false;
             e.wlanChosen = false;
         },
         "Please select a value for Timeout.", "CB_Timeout", false},
        {"no time-out with no protocol",
         [](Edit& e) {
             e.timeoutChosen = false;
             e.protocol = rc::kNone;
         },
         "", "", false},
        {"no WLAN choice", [](Edit& e) { e.wlanChosen = false; },
         "Please select a value for Administrate AP with WLAN.", "CB_WLAN", false},
        {"no ping choice", [](Edit& e) { e.pingChosen = false; },
         "Please select a value for Ping Control.", "CB_Ping", false},
        {"no trap status", [](Edit& e) { e.trapChosen = false; },
         "Please select a value for Trap Status.", "RG_TrapStatus", false},
        {"no trap part: no choice needed", [](Edit& e) { e.trapsShown = e.trapChosen = false; }, "",
         "", false},
        {"single limits without an address, before the login",
         [](Edit& e) {
             // Single-address limits need a first address, and that check comes before the login's
             // old password.
             e.singleLimits = true;
             e.login.oldPassword = "";
         },
         "You at least must input one IP address!", "Ed_IP1", false},
        {"a bad second address",
         [](Edit& e) {
             e.singleLimits = true;
             e.manager1 = "10.0.0.1";
             e.manager2 = "10.0.0.0";
         },
         "Invalid IP address!", "Ed_IP2", false},
        {"one address is enough",
         [](Edit& e) {
             e.singleLimits = true;
             // With only the second address filled, the check passes.
             e.manager2 = "10.0.0.1";
         },
         "", "", false},
        {"the login last", [](Edit& e) { e.login.oldPassword = ""; },
         "Please input the current password correctly!", "Ed_OPwd", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Edit e = goodSettings();
        c.change(e);
        const Check refusal = check(e, kStored);
        if (c.text.isEmpty()) {
            EXPECT_FALSE(refusal) << refusal->text.toStdString();
            continue;
        }
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->text, c.text);
        EXPECT_EQ(refusal->field, c.field);
        EXPECT_EQ(refusal->clear, c.clear);
    }
}

// No console yields one stage, both parts disabled, and sends only the Telnet state; SSH adds a
// second stage enabling the second part, sends every variable, and runs its first stage early.
TEST(RulesAdmin2, TheConsoleTheLimitAndTheSingleAddressesWritten) {
    const rc::Stage off{"Disable", "Disable"};
    const ConsoleWrite none = consoleWrite(rc::kNone);
    EXPECT_EQ(none.stages, std::vector<rc::Stage>{off});
    EXPECT_EQ(none.telnetSends, qv::VarSelection{tm_::kTelnetState});
    EXPECT_FALSE(none.firstStageEarly);
    const ConsoleWrite ssh = consoleWrite(rc::kSsh);
    EXPECT_EQ(ssh.stages, (std::vector<rc::Stage>{off, {"Disable", "Enable"}}));
    EXPECT_EQ(ssh.telnetSends, qv::VarSelection::all());
    EXPECT_TRUE(ssh.firstStageEarly);

    // An empty manager address is written as 0.0.0.0.
    EXPECT_EQ(managerAddress(""), "0.0.0.0");
    EXPECT_EQ(managerAddress("10.0.0.1"), "10.0.0.1");

    // The notice is expected only when both flags hold and the list has no rows.
    EXPECT_FALSE(emptyRangeList(true, true, 1));
    EXPECT_FALSE(emptyRangeList(true, false, 0));
    EXPECT_FALSE(emptyRangeList(false, true, 0));
    const auto notice = emptyRangeList(true, true, 0);
    ASSERT_TRUE(notice);
    EXPECT_EQ(
        notice->text,
        "The IP Range List is empty.\nThe Limit Administrator IP function will be disabled!!");
}

TEST(RulesAdmin2, AddingARange) {
    using Rows = std::vector<std::pair<QString, QString>>;
    // A row whose start and end are both this address is free.
    const QString free = "0.0.0.0";
    // Used, free, used, free: an accepted range goes into row 1.
    const Rows rows = {
        {"10.0.0.10", "10.0.0.20"}, {free, free}, {"10.0.1.1", "10.0.1.1"}, {free, free}};
    struct Case {
        const char* name;
        QString from;
        QString to;
        int shown;
        Rows rows;
        QString text; // empty: accepted
        QString field;
        int row;
    };
    const QString badRange = "Invalid IP address range for Administrator!";
    const QString badIp = "Please input valid IP address";
    // row is -1 for every refusal. The range around row 0 passes because only its ends are tested
    // against used rows, and the end inside row 2 is found even though a free row lies between.
    const Case cases[] = {
        {"into the first free row", "10.0.2.1", "10.0.2.9", 2, rows, "", "", 1},
        {"four shown", "10.0.2.1", "10.0.2.9", 4, rows, "Maximum number of IP Range List is 4!!",
         "", -1},
        {"a bad start before a bad end", "10.0.2.0", "x", 2, rows, badIp, "Ed_FromIP", -1},
        {"a bad end", "10.0.2.1", "10.0.2.255", 2, rows, badIp, "Ed_ToIP", -1},
        {"the end before the start", "10.0.2.9", "10.0.2.1", 2, rows, badRange, "Ed_FromIP", -1},
        {"a start inside a used row", "10.0.0.20", "10.0.0.30", 2, rows, badRange, "Ed_FromIP", -1},
        {"an end inside a used row after a free one", "10.0.0.200", "10.0.1.1", 2, rows, badRange,
         "Ed_FromIP", -1},
        {"a range around a used row is not refused", "10.0.0.1", "10.0.0.200", 2, rows, "", "", 1},
        {"no free row", "10.0.2.1", "10.0.2.9", 2, Rows{{"10.0.0.10", "10.0.0.20"}},
         "There is no free row for another IP range.", "", -1},
        {"compared without sign", "200.0.0.6", "200.0.0.9", 1,
         Rows{{"200.0.0.5", "200.0.0.6"}, {free, free}}, badRange, "Ed_FromIP", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RangeAdd add = addRange(c.from, c.to, c.shown, c.rows);
        EXPECT_EQ(add.row, c.row);
        if (c.text.isEmpty()) {
            EXPECT_FALSE(add.refusal) << add.refusal->text.toStdString();
            continue;
        }
        ASSERT_TRUE(add.refusal);
        EXPECT_EQ(add.refusal->text, c.text);
        EXPECT_EQ(add.refusal->field, c.field);
        // Both fields are cleared only for the full list; a case with 4 shown is full, and the
        // cases with 1 or 2 shown are not.
        EXPECT_EQ(add.clearBoth, c.shown >= kMaxRanges);
    }
}

} // namespace
