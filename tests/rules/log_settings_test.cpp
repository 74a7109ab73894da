// "Status \  Log Setting" rules: the refusals in their order (the log server, then the SMTP
// fields only with SMTP supported and on), the remote state that follows from the server, and
// what the SMTP write sends.
#include "rules/log_settings.h"
#include "tests/support/qt_printers.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace rules::log_settings;
namespace tl = tables::log_settings;

// Every case starts from this edit, which passes all checks: a log server, both SMTP flags true,
// an SMTP server address, a sender and a recipient. Each case's lambda then changes only what that
// case is about.
Edit good() {
    return {"192.168.0.9", true, true, "192.168.0.25", "ap@example.net", "noc@example.net"};
}

TEST(RulesLogSettings, RefusalsInTheirOrder) {
    struct Case {
        const char* name;
        std::function<void(Edit&)> change;
        // The text member left empty means apply must accept. The field member is the widget name
        // the refusal points at.
        QString text; // empty: accepted
        QString field;
    };
    const QString badIp = "Please input valid IP Address.";
    // Cases with two faults fix the order of checks. The log server is refused before the SMTP
    // fields, and the sender before the recipient.
    const Case cases[] = {
        {"all good", [](Edit&) {}, "", ""},
        {"a bad log server before bad SMTP fields",
         [](Edit& e) {
             e.logServer = "10.0.0.255";
             e.smtpServer = "";
             e.sender = "";
         },
         badIp, "LogServerEdit"},
        {"an empty log server is no refusal",
         [](Edit& e) {
             // An empty log server is not refused as an address. The next check to fail, the empty
             // sender, is the one reported.
             e.logServer = "";
             e.sender = "";
         },
         "You must input SMTP Sender!", "EDT_Sender"},
        {"an empty SMTP server", [](Edit& e) { e.smtpServer = ""; }, badIp, "EDT_Server"},
        {"an SMTP server that is a name", [](Edit& e) { e.smtpServer = "mail"; }, badIp,
         "EDT_Server"},
        {"no sender before no recipient",
         [](Edit& e) {
             e.sender = "";
             e.recipient = "";
         },
         "You must input SMTP Sender!", "EDT_Sender"},
        {"no recipient", [](Edit& e) { e.recipient = ""; }, "You must input SMTP Recipient!",
         "EDT_Recipient"},
        {"SMTP off: its fields are not checked",
         [](Edit& e) {
             // With SMTP off here, or unsupported in the case below, a bad server and an empty
             // sender still pass. The SMTP fields are checked only when both flags hold.
             e.smtpOn = false;
             e.smtpServer = "bad";
             e.sender = "";
         },
         "", ""},
        {"no SMTP on the device: its fields are not checked",
         [](Edit& e) {
             e.smtpSupported = false;
             e.smtpServer = "bad";
         },
         "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Edit e = good();
        c.change(e);
        const Apply outcome = apply(e);
        if (c.text.isEmpty()) {
            // gtest evaluates the streamed text only when the check fails, that is when a refusal
            // exists. So refusal is never dereferenced while empty.
            EXPECT_FALSE(outcome.refusal) << outcome.refusal->text.toStdString();
            continue;
        }
        ASSERT_TRUE(outcome.refusal);
        EXPECT_EQ(outcome.refusal->text, c.text);
        // In this test every refusal has the caption "Warning" and both clears and focuses its
        // field, whatever the failing check.
        EXPECT_EQ(outcome.refusal->caption, "Warning");
        EXPECT_EQ(outcome.refusal->field, c.field);
        EXPECT_TRUE(outcome.refusal->clear);
        EXPECT_TRUE(outcome.refusal->focus);
    }
}

TEST(RulesLogSettings, WhatAnApplyWrites) {
    struct Case {
        const char* name;
        std::function<void(Edit&)> change;
        bool remoteLog;
        QString logServer;
        bool writeSmtp;
        qv::VarSelection smtpSends;
    };
    const Case cases[] = {
        {"a server and SMTP on", [](Edit&) {}, true, "192.168.0.9", true, qv::VarSelection::all()},
        {"no server: remote logging off, sent as 0.0.0.0", [](Edit& e) { e.logServer = ""; }, false,
         "0.0.0.0", true, qv::VarSelection::all()},
        {"SMTP off: its state alone, whatever the fields hold",
         [](Edit& e) {
             // With SMTP off, even an empty recipient passes, and the SMTP write selects only
             // kSmtpStateVar.
             e.smtpOn = false;
             e.recipient = "";
         },
         true, "192.168.0.9", true, qv::VarSelection{tl::kSmtpStateVar}},
        {"no SMTP on the device: the log list alone", [](Edit& e) { e.smtpSupported = false; },
         true, "192.168.0.9", false, qv::VarSelection::all()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Edit e = good();
        c.change(e);
        const Apply outcome = apply(e);
        ASSERT_FALSE(outcome.refusal);
        EXPECT_EQ(outcome.remoteLog, c.remoteLog);
        EXPECT_EQ(outcome.logServer, c.logServer);
        EXPECT_EQ(outcome.writeSmtp, c.writeSmtp);
        // smtpSends is compared only when SMTP is written. With SMTP unsupported, writeSmtp is
        // false and the selection is not looked at.
        if (c.writeSmtp) {
            EXPECT_EQ(outcome.smtpSends, c.smtpSends);
        }
    }
}

} // namespace
