// The LAN page against the simulated device: what it checks before it hands a new address to the
// device (field checks, the DHCP pool compared without sign, the echo probe, the static leases),
// what it writes and in which order, and the restart that follows.
#include "pages/radio/lan.h"
#include "platform/events.h"
#include "tests/support/page_window.h"
#include "tests/support/scripted_echo.h"
#include "tests/support/wait_watcher.h"

#include <QComboBox>
#include <QJsonArray>
#include <QStatusBar>
#include <QTreeWidget>

namespace {

using platform::ProbeOutcome;
using test::devMibOid;

// The varbinds of every SET as "oid=value", one string per PDU, for the LAN objects.
QString lanSet(const QString& from, const QString& ip, const QString& mask, const QString& gw,
               const QString& restart) {
    // The LAN list always opens with the address mode. Address, mask and gateway follow only when
    // an address is given, and the restart variable closes the PDU. For example, lanSet("2", "",
    // "", "", "1") yields just the mode and restart binds, joined by a comma as sets() reports one
    // PDU.
    QStringList binds{devMibOid("1.2.1.0=" + from)};
    if (!ip.isEmpty())
        binds << devMibOid("1.2.2.0=" + ip) << devMibOid("1.2.3.0=" + mask)
              << devMibOid("1.2.4.0=" + gw);
    binds << devMibOid("3.2.1.0=" + restart);
    return binds.join(",");
}
// The port type goes out as a PDU of its own after the LAN list. This is the value written while
// the combo still shows Auto.
const QString kPortTypeAuto = devMibOid("1.2.5.0=0");

// Each test gets a LAN page on the simulated device. It holds a scripted echo probe, whose
// outcomes a test sets and whose probed list records each address asked about, and a watcher that
// records every wait dialog shown.
class LanPage : public test::PageWindow<TFM_LanCfg> {
protected:
    void open(const QString& profile = "recent") {
        // A test that opens a second time must first drop the page, the window and the device, as
        // the reopening tests do.
        start(profile);
        openPage();
    }
    // A page on the running device, once its asynchronous pool read has arrived.
    void openPage() {
        // The pool start is read asynchronously, so the page counts as open only once Ed_IPAF has
        // text. The journal and the prompter are then emptied, so each check sees only the traffic
        // and boxes caused after opening.
        showPage();
        ASSERT_TRUE(kwtest::SimDevice::waitUntil(
            [&] { return !page->ui->Ed_IPAF->text().isEmpty(); }, 5000));
        sim->clearJournal();
        prompter.shown.clear();
    }
    void enterAddress(const QString& ip, const QString& mask = "255.255.255.0",
                      const QString& gw = "10.1.1.254") {
        page->ui->ED_IpAddr->setText(ip);
        page->ui->ED_SubMask->setText(mask);
        page->ui->ED_DefGw->setText(gw);
    }
    QString status() const { return page->ui->StatusBar->currentMessage(); }
    // Whether the page read the static DHCP table since the journal was cleared.
    bool walkedStaticTable() const {
        for (const QJsonObject& pdu : sim->requests("getnext"))
            for (const auto& vb : pdu["varbinds"].toArray())
                if (vb.toObject()["oid"].toString().startsWith(devMibOid("2.7.3.1")))
                    return true;
        return false;
    }
    // Whether the page read its LAN list again since the journal was cleared.
    bool rereadLan() const {
        for (const QJsonObject& pdu : sim->requests("get"))
            for (const auto& vb : pdu["varbinds"].toArray())
                if (vb.toObject()["oid"].toString() == devMibOid("1.2.2.0"))
                    return true;
        return false;
    }

    // Tests that install another probe restore this one with setEchoProbe(&probe) before checking
    // results.
    test::ScriptedEchoProbe probe;
    test::WaitWatcher waits;
};

TEST_F(LanPage, OpensWithTheDeviceSettingsAndLeavesOutAPortTypeTheDeviceLacks) {
    open("recent");
    EXPECT_EQ(page->windowTitle(), "Home \\ LAN");
    EXPECT_EQ(page->ui->CB_IPFrom->currentText(), "Static (Manual)");
    EXPECT_EQ(page->ui->ED_IpAddr->text(), sim->address());
    EXPECT_EQ(page->storedAddress(), sim->address());
    EXPECT_EQ(page->ui->ED_SubMask->text(), "255.0.0.0");
    EXPECT_EQ(page->ui->ED_DefGw->text(), "127.0.0.254");
    EXPECT_EQ(page->ui->Ed_IPAF->text(), "192.168.0.100");
    EXPECT_EQ(page->ui->Ed_PoolRan->text(), "20");
    EXPECT_TRUE(page->portTypeRead());
    EXPECT_FALSE(page->ui->CB_PortType->isHidden());
    EXPECT_EQ(page->ui->CB_PortType->currentText(), "Auto");
    EXPECT_EQ(page->ui->Label1->buddy(), page->ui->CB_PortType);
    EXPECT_EQ(page->ui->LA_IPAddress->buddy(), page->ui->ED_IpAddr);

    // The device is replaced with one whose profile has no port type. The combo and its label must
    // then be hidden, while the address is still read.
    page.reset();
    form.reset();
    sim.reset();
    open("no-port-type");
    EXPECT_FALSE(page->portTypeRead());
    EXPECT_TRUE(page->ui->CB_PortType->isHidden());
    EXPECT_TRUE(page->ui->Label1->isHidden());
    EXPECT_EQ(page->ui->ED_IpAddr->text(), sim->address());
}

TEST_F(LanPage, FieldChecksRefuseInOrderAndClearTheFaultyField) {
    open();
    struct Case {
        const char* ip;
        const char* mask;
        const char* gw;
        const char* message;
        QLineEdit* Ui::TFM_LanCfg::*field;
    };
    // The checks run in the order address, mask, gateway, and only the first failure is reported.
    // The third case has a bad mask and an empty gateway, yet only the address is refused and
    // cleared.
    const Case cases[] = {
        {"", "255.255.255.0", "10.1.1.254", "Please input valid IP Address.",
         &Ui::TFM_LanCfg::ED_IpAddr},
        {"10.1.1.0.5", "255.255.255.0", "10.1.1.254", "Please input valid IP Address.",
         &Ui::TFM_LanCfg::ED_IpAddr},
        {"10.1.1.255", "0.0.0.0", "", "Please input valid IP Address.", &Ui::TFM_LanCfg::ED_IpAddr},
        {"10.1.1.5", "255.0.255.0", "", "Please input valid Subnet Mask.",
         &Ui::TFM_LanCfg::ED_SubMask},
        {"10.1.1.5", "", "10.1.1.254", "Please input valid Subnet Mask.",
         &Ui::TFM_LanCfg::ED_SubMask},
        {"10.1.1.5", "255.255.255.0", "", "Please input valid Gateway.", &Ui::TFM_LanCfg::ED_DefGw},
        {"10.1.1.5", "255.255.255.0", "10.1.1.0", "Please input valid Gateway.",
         &Ui::TFM_LanCfg::ED_DefGw},
    };
    for (const Case& c : cases) {
        enterAddress(c.ip, c.mask, c.gw);
        prompter.shown.clear();
        page->BT_LanCfgOkClick();
        ASSERT_EQ(prompter.shown.size(), 1) << c.ip << " " << c.mask << " " << c.gw;
        EXPECT_EQ(prompter.shown[0].caption, "Warning");
        EXPECT_EQ(prompter.shown[0].text, c.message) << c.ip << " " << c.mask << " " << c.gw;
        // The member pointer selects which edit of the form must have been emptied for this case.
        EXPECT_TRUE((page->ui.get()->*c.field)->text().isEmpty()) << c.message;
    }
    // A refusal by a field check comes before the probe and before any write.
    EXPECT_TRUE(probe.probed.isEmpty());
    EXPECT_TRUE(sets().isEmpty());
}

TEST_F(LanPage, PoolConflictComparesAddressesAsUnsignedNumbers) {
    start("recent");
    struct Case {
        const char* start;
        const char* range;
        const char* address;
        bool inPool;
    };
    const Case cases[] = {
        {"192.168.0.100", "20", "192.168.0.119", true},
        {"192.168.0.100", "20", "192.168.0.100", true},
        {"192.168.0.100", "20", "192.168.0.120", false},
        {"192.168.0.100", "20", "192.168.0.99", false},
        {"192.168.0.100", "0", "192.168.0.100", false},
        // Across 2^31: a signed comparison sees the end of the pool below its start.
        {"127.255.255.250", "10", "128.0.0.2", true},
        {"127.255.255.250", "10", "127.255.255.249", false},
        {"127.255.255.250", "10", "128.0.0.4", false},
        {"10.0.0.1", "255", "200.0.0.1", false},
    };
    for (const Case& c : cases) {
        const std::string label =
            QString("%1+%2: %3").arg(c.start, c.range, c.address).toStdString();
        // The pool start and range are set on the device before each openPage, so the page reads
        // the values of this case.
        ASSERT_TRUE(sim->command(QString("set devMib.2.7.2.1.0 %1").arg(c.start)));
        ASSERT_TRUE(sim->command(QString("set devMib.2.7.2.2.0 %1").arg(c.range)));
        openPage();
        probe.probed.clear();
        // An address that passes the pool check stops at the probe.
        probe.outcomes = {ProbeOutcome::InUse};
        enterAddress(c.address, "255.0.0.0", "10.1.1.254");
        page->BT_LanCfgOkClick();
        ASSERT_EQ(prompter.shown.size(), 1) << label;
        EXPECT_EQ(prompter.shown[0].text,
                  c.inPool ? "Reject: The IP conflicts with Dynamic DHCP Server IP"
                           : "Reject: The IP already has been used.")
            << label;
        // An address inside the pool is refused before the probe runs. Only an address outside it
        // is probed.
        EXPECT_EQ(probe.probed, c.inPool ? QStringList() : QStringList{c.address}) << label;
        // Either way the fields return to the device's values.
        EXPECT_TRUE(rereadLan()) << label;
        EXPECT_EQ(page->ui->ED_IpAddr->text(), sim->address()) << label;
        EXPECT_TRUE(sets().isEmpty()) << label;
    }
}

TEST_F(LanPage, AnApplyBeforeThePoolHasArrivedWaitsForIt) {
    start("recent");
    // The pool read is delayed by 1.5 seconds, so Apply is pressed while Ed_IPAF is still empty.
    // The click must wait for the read and then find .105 inside 100 to 119.
    ASSERT_TRUE(sim->command("delay devMib.2.7.2 1500 get"));
    showPage();
    ASSERT_TRUE(page->ui->Ed_IPAF->text().isEmpty());
    sim->clearJournal();
    enterAddress("192.168.0.105");
    page->BT_LanCfgOkClick();
    EXPECT_EQ(page->ui->Ed_IPAF->text(), "192.168.0.100");
    EXPECT_EQ(prompter.texts(),
              QStringList{"Reject: The IP conflicts with Dynamic DHCP Server IP"});
    EXPECT_TRUE(probe.probed.isEmpty());
    EXPECT_TRUE(sets().isEmpty());
}

TEST_F(LanPage, UnchangedAddressIsWrittenWithoutProbeOrStaticTableRead) {
    // With only the gateway changed, the address equals the stored one. No probe, table walk or
    // wait dialog occurs, and the restart variable is written as 0.
    open("recent"); // save-and-activate: no restart count-down
    page->ui->ED_DefGw->setText("127.0.0.253");
    page->BT_LanCfgOkClick();
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_TRUE(probe.probed.isEmpty());
    EXPECT_FALSE(walkedStaticTable());
    EXPECT_TRUE(waits.seen.isEmpty());
    EXPECT_EQ(sets(), (QStringList{lanSet("1", sim->address(), "255.0.0.0", "127.0.0.253", "0"),
                                   kPortTypeAuto}));
    EXPECT_EQ(status(), "Set Success!");
}

TEST_F(LanPage, NewAddressIsProbedCheckedAgainstStaticLeasesWrittenAndTheDeviceRestarts) {
    open("early"); // no save-and-activate: the change takes effect by a restart
    // The real probe logic over a fake socket: only a reply to somebody else's ping comes back,
    // which must not count.
    size_t sends = 0;
    // The probe logic runs over a scripted transport that records its sends in sends. Three sends
    // with no counted reply make the address free.
    platform::TransportEchoProbe foreignOnly(
        [&](QString*) {
            return std::make_unique<test::ScriptedTransport>(
                std::vector<std::vector<QByteArray>>(3, {test::echoReply(0, 1111, 0, false)}),
                QHostAddress("10.1.1.5"), sends);
        },
        3, 20);
    platform::setEchoProbe(&foreignOnly);
    enterAddress("10.1.1.5");
    page->ui->CB_PortType->setCurrentIndex(1);
    page->BT_LanCfgOkClick();
    platform::setEchoProbe(&probe);

    EXPECT_EQ(sends, 3u);
    EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.texts().join("; ").toStdString();
    EXPECT_TRUE(walkedStaticTable());
    // The table walk keeps all eight lease slots, empty ones included.
    EXPECT_EQ(page->staticLeases().count(), 8); // every slot, free ones included
    // The first wait covers the probe and table check for 12 seconds without a reboot. The second
    // counts 5 seconds and sends the restart.
    ASSERT_EQ(waits.seen.size(), 2);
    EXPECT_EQ(waits.seen[0].label2, "Please wait...");
    EXPECT_EQ(waits.seen[0].label3, "Judge the IP whether can be used.");
    EXPECT_EQ(waits.seen[0].secondsLeft, 12);
    EXPECT_FALSE(waits.seen[0].sendReboot);
    EXPECT_EQ(waits.seen[1].label3, "The system IP will be 10.1.1.5");
    EXPECT_EQ(waits.seen[1].secondsLeft, 5);
    EXPECT_TRUE(waits.seen[1].sendReboot);
    EXPECT_EQ(status(), "Set Success!");
    // The LAN list, the port type, then the wait dialog's restart command.
    EXPECT_EQ(sets(), (QStringList{lanSet("1", "10.1.1.5", "255.255.255.0", "10.1.1.254", "0"),
                                   devMibOid("1.2.5.0=1"), devMibOid("3.3.5.0=4")}));

    // The restarted device runs with the new address and still answers where it did.
    ASSERT_TRUE(kwtest::SimDevice::waitUntil(
        [&] { return sim->value("devMib.1.2.2.0")["active"].toString() == "10.1.1.5"; }, 8000));
    // After the restart the device must report the new address as active and answer an snmpget
    // with it at its old endpoint.
    ASSERT_TRUE(kwtest::SimDevice::waitUntil(
        [&] {
            auto r = kwtest::runSnmpTool("snmpget", sim->toolArgs(kwtest::SimDevice::v2c(), 0.3)
                                                        << devMibOid("4.1.1.4.0"));
            return r.exitCode == 0 && r.out.contains("10.1.1.5");
        },
        8000));
}

TEST_F(LanPage, AddressOfAStaticLeaseOrAnUnreadableLeaseTableIsRefused) {
    open("recent");
    struct Case {
        const char* name;
        const char* address;
        const char* fault; // injected into the static table read
        const char* message;
    };
    const Case cases[] = {
        {"static lease", "192.168.0.30", nullptr,
         "Reject: The IP conflicts with Static DHCP Server IP"},
        {"table unreadable", "10.1.1.5", "error devMib.2.7.3 5 get",
         "Reject: The static DHCP table could not be read."},
    };
    for (const Case& c : cases) {
        if (c.fault) {
            ASSERT_TRUE(sim->command(c.fault));
        }
        sim->clearJournal();
        prompter.shown.clear();
        waits.seen.clear();
        enterAddress(c.address, "255.255.255.0", "192.168.0.1");
        page->BT_LanCfgOkClick();
        // Each case shows the 12-second wait for the table read, even when that read fails.
        EXPECT_EQ(waits.seen.size(), 1) << c.name; // the twelve seconds for the table
        ASSERT_FALSE(prompter.shown.isEmpty()) << c.name;
        EXPECT_EQ(prompter.shown.last().text, c.message) << c.name;
        EXPECT_EQ(prompter.shown.last().caption, "Warning") << c.name;
        EXPECT_TRUE(sets().isEmpty()) << c.name;
        EXPECT_EQ(page->ui->ED_IpAddr->text(), sim->address()) << c.name;
        // Clearing the injected fault keeps it from reaching the next case.
        ASSERT_TRUE(sim->command("clear"));
    }
}

TEST_F(LanPage, AnAddressThatAnswersIsRefusedBeforeTheTableIsRead) {
    open("recent");
    // An address reported in use stops the apply before the lease table is read, restores the
    // device address and puts the focus on the address field.
    probe.outcomes = {ProbeOutcome::InUse};
    enterAddress("10.1.1.5");
    page->BT_LanCfgOkClick();
    EXPECT_EQ(probe.probed, QStringList{"10.1.1.5"});
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text, "Reject: The IP already has been used.");
    EXPECT_EQ(prompter.shown[0].caption, "Warning");
    EXPECT_FALSE(walkedStaticTable());
    EXPECT_TRUE(sets().isEmpty());
    EXPECT_EQ(page->ui->ED_IpAddr->text(), sim->address());
    EXPECT_EQ(page->focusWidget(), page->ui->ED_IpAddr);
}

TEST_F(LanPage, TheRealProbeFindsALoopbackAddressInUse) {
    QString error;
    // The test is skipped where an echo transport cannot be opened, and error holds the reason.
    if (!platform::openEchoTransport(&error))
        GTEST_SKIP() << error.toStdString();
    open("recent");
    // With nullptr the system probe is used. The scripted probe is put back before the assertions,
    // so a failure below cannot leave the system probe installed.
    platform::setEchoProbe(nullptr); // the system probe
    enterAddress("127.0.0.1", "255.0.0.0", "127.0.0.254");
    page->BT_LanCfgOkClick();
    platform::setEchoProbe(&probe);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].text, "Reject: The IP already has been used.");
    EXPECT_TRUE(sets().isEmpty());
}

TEST_F(LanPage, SwitchingToDhcpAsksFirstAndWritesNoAddress) {
    struct Case {
        const char* profile;
        bool waitDialog; // the wait dialog with its defaults, only with save-and-activate
    };
    for (const Case& c : {Case{"recent", true}, Case{"early", false}}) {
        open(c.profile);
        // Combo index 1 reads back as address mode 1 but is written to the device as "2". Address,
        // mask and gateway are hidden and left out of the PDU.
        page->ui->CB_IPFrom->setCurrentIndex(1);
        page->CB_IPFromChange();
        EXPECT_TRUE(page->ui->ED_IpAddr->isHidden());
        EXPECT_TRUE(page->ui->LA_DefGW->isHidden());
        EXPECT_EQ(page->addressMode(), 1);

        // The first answer cancels the reboot question and nothing is sent. The second click finds
        // no scripted answer and goes ahead as OK.
        prompter.answers = {platform::Answer::Cancel};
        page->BT_LanCfgOkClick();
        ASSERT_EQ(prompter.shown.size(), 1);
        EXPECT_EQ(prompter.shown[0].text, "Device will reboot,continue?");
        EXPECT_EQ(prompter.shown[0].caption, "Warning");
        EXPECT_EQ(prompter.shown[0].buttons, platform::Buttons::OkCancel);
        EXPECT_TRUE(sets().isEmpty()) << c.profile;

        page->BT_LanCfgOkClick(); // OK
        // The LAN list carries restart 1 itself, so the device restarts without the wait dialog's
        // command. The dialog appears only with save-and-activate, for 25 seconds.
        EXPECT_EQ(sets(), (QStringList{lanSet("2", "", "", "", "1"), kPortTypeAuto})) << c.profile;
        EXPECT_EQ(status(), "Set Success!");
        EXPECT_EQ(page->ui->ED_Restart->currentText(), "nothing");
        ASSERT_EQ(waits.seen.size(), c.waitDialog ? 1 : 0) << c.profile;
        if (c.waitDialog) {
            EXPECT_EQ(waits.seen[0].label3, "The device is restarting.");
            EXPECT_EQ(waits.seen[0].secondsLeft, 25);
        }
        // The device restarts on its own (the restart variable went with the LAN list).
        EXPECT_TRUE(kwtest::SimDevice::waitUntil(
            [&] {
                for (const QJsonObject& line : sim->journal())
                    if (line["event"].toString() == "restart")
                        return true;
                return false;
            },
            3000))
            << c.profile;
        // Each profile needs a fresh device, so everything is dropped before the next round.
        page.reset();
        form.reset();
        sim.reset();
        waits.seen.clear();
    }
}

TEST_F(LanPage, AFailedDhcpApplyLeavesNoRestartForTheNextStaticApply) {
    open("recent");
    // The refused DHCP write must not leave its restart request behind. The later static apply
    // must write restart 0 with the device's own address.
    ASSERT_TRUE(sim->command("error devMib.1.2 5 set"));
    page->ui->CB_IPFrom->setCurrentIndex(1);
    page->CB_IPFromChange();
    page->BT_LanCfgOkClick();
    EXPECT_EQ(status(), "Set Error!");

    ASSERT_TRUE(sim->command("clear"));
    sim->clearJournal();
    page->ui->CB_IPFrom->setCurrentIndex(0);
    page->CB_IPFromChange();
    page->BT_LanCfgOkClick();
    EXPECT_EQ(status(), "Set Success!");
    ASSERT_FALSE(sets().isEmpty());
    EXPECT_EQ(sets().first(), lanSet("1", sim->address(), "255.0.0.0", "127.0.0.254", "0"));
}

TEST_F(LanPage, APortTypeTheDeviceLacksIsNotWrittenSoTheRestartStillFollows) {
    open("no-port-type");
    page->ui->ED_DefGw->setText("127.0.0.253");
    page->BT_LanCfgOkClick();
    EXPECT_EQ(status(), "Set Success!");
    EXPECT_EQ(sets(), (QStringList{lanSet("1", sim->address(), "255.0.0.0", "127.0.0.253", "0"),
                                   devMibOid("3.3.5.0=4")}));
    ASSERT_EQ(waits.seen.size(), 1);
    EXPECT_EQ(waits.seen[0].label3, "The system IP will be " + sim->address());
    EXPECT_EQ(waits.seen[0].secondsLeft, 5);
}

TEST_F(LanPage, AProbeThatCannotRunIsReportedAndTheChangeGoesOn) {
    open("recent");
    struct Case {
        ProbeOutcome outcome;
        const char* message;
        const char* caption;
    };
    // An unresolved address is reported with an empty caption. An unavailable probe is reported as
    // a warning. In both cases the address counts as free, so the lease table is walked and the
    // change is written.
    const Case cases[] = {
        {ProbeOutcome::Unresolved, "Unable to resolve 10.1.1.5", ""},
        {ProbeOutcome::Unavailable, "The address could not be probed: ", "Warning"},
    };
    for (const Case& c : cases) {
        sim->clearJournal();
        prompter.shown.clear();
        probe.outcomes = {c.outcome};
        enterAddress("10.1.1.5");
        page->BT_LanCfgOkClick();
        ASSERT_FALSE(prompter.shown.isEmpty());
        EXPECT_EQ(prompter.shown[0].text, c.message);
        EXPECT_EQ(prompter.shown[0].caption, c.caption);
        // Counted as not in use: the static leases are read and the change is written.
        EXPECT_TRUE(walkedStaticTable());
        ASSERT_FALSE(sets().isEmpty());
        EXPECT_EQ(sets().first(), lanSet("1", "10.1.1.5", "255.255.255.0", "10.1.1.254", "0"));
        EXPECT_EQ(status(), "Set Success!");
    }
}

} // namespace
