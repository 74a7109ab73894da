// kw9100-settings apply on the service pages against the simulated device: per page a refusal
// from the file gives the page's own text and writes nothing, and a changed setting is written as
// the page writes it and verified.
#include "tests/settings/apply_fixture.h"

namespace {

using namespace test;

// Section paths as the export writes them; kAdmin covers both kinds of administrator page.
const QString kLogSettings = QStringLiteral("Status \\ Log \\ Log Setting");
const QString kSntp = QStringLiteral("Tools \\ SNTP");
const QString kPartition = QStringLiteral("Advanced \\ Filter \\ WLAN Partition");
const QString kMisc = QStringLiteral("Tools \\ Miscellaneous");
// The administrator page of either kind (TFM_Admin, or TFM_Admin2 on firmware with limits).
const QString kAdmin = QStringLiteral("Tools \\ Admin");
const QString kMacAcl = QStringLiteral("Advanced \\ Filter \\ Wireless MAC ACL");

// One setting, by its name in the section, and the value the file should give it.
struct Change {
    QString setting;
    QString value;
};

class ServiceApply : public SettingsApply {
protected:
    // The page's section alone, with the changes over the device's own values.
    static Export changed(const Export& device, const QString& path,
                          const std::vector<Change>& changes) {
        // The export is narrowed to the one section first, so the file holds no other page's lines
        // and the changes are all that differ from the device.
        Export e = only(device, {path});
        for (const Change& c : changes)
            set(e, path, c.setting, c.value);
        return e;
    }
};

// Each case starts its profile and exports it afresh, so the file's other lines carry that
// profile's own values; the address-limit case runs on admin-singles.
TEST_F(ServiceApply, ServicePagesRefuseWithTheirOwnTexts) {
    struct Case {
        const char* what;
        const char* profile;
        QString path;
        std::vector<Change> changes;
        QStringList expected; // in the message
    };
    // Expected entries are fragments matched exactly, case and spelling included, as the pages
    // give them.
    const std::vector<Case> cases = {
        {"a log server that is no host address",
         "recent",
         kLogSettings,
         {{"adLogServerIP", "10.0.0.255"}},
         {"[Status \\ Log \\ Log Setting] adLogServerIP",
          "Warning: Please input valid IP Address."}},
        {"SMTP on without a sender",
         "recent",
         kLogSettings,
         {{"smtpState", "Enable"}, {"smtpServerIP", "192.168.0.25"}, {"smtpSender", ""}},
         {"smtpSender", "You must input SMTP Sender!"}},
        {"a time server that is a broadcast address",
         "recent",
         kSntp,
         {{"sntpServerIP", "10.0.0.255"}},
         {"[Tools \\ SNTP] sntpServerIP", "Waring: Please input valid IP address"}},
        {"a time-out the console does not offer",
         "early",
         kMisc,
         {{"timeout", "2 Mins"}},
         {"[Tools \\ Miscellaneous] timeout", "Error: Please select a value for Timeout."}},
        {"a user name with a blank",
         "early",
         kAdmin,
         {{"UserName", "the admin"}},
         {"[Tools \\ Admin] UserName", "Warning: Invaild UserName!"}},
        {"a management VLAN number out of range",
         "recent",
         kAdmin,
         {{"admManagerVLANID", "4096"}},
         {"admManagerVLANID", "Please input a number between 0 and 4095.!"}},
        {"a limit without a single address",
         "admin-singles",
         kAdmin,
         {{"admlimitIPStatus", "Enable"}},
         {"admManagerIP", "You at least must input one IP address!"}},
        {"an access control the page does not offer",
         "recent",
         kMacAcl,
         {{"adAccSettingWirelessAccessControl", "Maybe"}},
         {"adAccSettingWirelessAccessControl", "Please select a value for Access Control."}},
        {"a station listed in another slot already",
         "recent",
         kMacAcl,
         {{"adEthernetFilterMACAddr[4]", "000f3d0000c1"}},
         {"adEthernetFilterMACAddr[4]", "Warning: Reject: The MAC already exists "}},
        {"an address range that ends before it starts",
         "recent",
         kAdmin,
         {{"From[2]", "10.0.0.9"}, {"To[2]", "10.0.0.1"}},
         {"[Tools \\ Admin] From[2]", "Invalid IP address range for Administrator!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startDevice(c.profile);
        // The changes go over the export just taken, so only the listed settings differ from the
        // device.
        const QString file = write(changed(exportOf(), c.path, c.changes));
        sim->clearJournal();
        const test::SettingsResult r = apply(file);
        // A refusal exits with 2, and the journal shows no SET.
        EXPECT_EQ(r.exitCode, 2) << r.out.toStdString() << r.err.toStdString();
        for (const QString& text : c.expected)
            EXPECT_TRUE(r.err.contains(text)) << text.toStdString() << "\n" << r.err.toStdString();
        EXPECT_TRUE(setTexts().isEmpty()) << setTexts().join("\n").toStdString();
    }
}

TEST_F(ServiceApply, ServicePagesWriteAChangeAndVerifyIt) {
    // oid is a suffix below qv::kDevMib; the loop below prefixes it before reading the value back.
    struct Value {
        const char* oid; // below devMib
        QString value;
    };
    struct Case {
        const char* what;
        const char* profile;
        QString path;
        std::vector<Change> changes;
        std::vector<Value> device; // what the device holds afterwards
    };
    // Each case lists what the device must hold afterwards. For "SSH for Telnet" that is Telnet 0,
    // SSH 1 and the timeout 2; in the user-name case the password cell reads empty after the
    // apply.
    const std::vector<Case> cases = {
        {"a remote log server",
         "recent",
         kLogSettings,
         {{"adRemoteLogState", "Enable"}, {"adLogServerIP", "192.168.0.9"}},
         {{".2.11.8.0", "1"}, {".2.11.9.0", "192.168.0.9"}}},
        {"remote logging off, sent as 0.0.0.0, and notices on",
         "recent",
         kLogSettings,
         {{"adRemoteLogState", "Disable"},
          {"adLogServerIP", "0.0.0.0"},
          {"adNoticeLevel", "Enable"}},
         {{".2.11.8.0", "0"}, {".2.11.9.0", "0.0.0.0"}, {".2.11.3.0", "1"}}},
        {"a time server",
         "recent",
         kSntp,
         {{"sntpServerIP", "192.168.0.7"}},
         {{".3.5.1.0", "192.168.0.7"}}},
        {"Ethernet to WLAN access off",
         "early",
         kPartition,
         {{"adEthernet2WLANAccess", "Disable"}},
         {{".2.4.3.1.2.1", "0"}, {".2.4.3.1.1.1", "1"}}},
        {"SSH for Telnet",
         "early",
         kMisc,
         {{"telnet", "Disable"}, {"ssh", "Enable"}},
         {{".3.4.1.0", "0"}, {".3.4.3.0", "1"}, {".3.4.2.0", "2"}}},
        {"a user name, the password kept",
         "early",
         kAdmin,
         {{"UserName", "operator"}},
         {{".3.1.1.0", "operator"}, {".3.1.2.0", ""}}},
        {"ping control off",
         "recent",
         kAdmin,
         {{"pingcontrol", "Disable"}},
         {{".3.1.6.1.0", "0"}, {".3.4.1.0", "1"}}},
        {"accepting the listed stations",
         "recent",
         kMacAcl,
         {{"adAccSettingWirelessAccessControl", "Accept"}},
         {{".2.4.1.1.1.0", "1"}}},
        {"a station into a free slot, another moved to it from its slot",
         "recent",
         kMacAcl,
         {{"adEthernetFilterMACAddr[2]", "00112233AABB"},
          {"adEthernetFilterMACAddr[1]", "000000000000"},
          {"adEthernetFilterMACAddr[4]", "000F3D0000C1"}},
         // Apply's own read-back verifies the slots (the device holds them as bytes).
         {}},
        {"an address range into its row",
         "recent",
         kAdmin,
         {{"From[3]", "10.0.0.1"}, {"To[3]", "10.0.0.9"}},
         {{".3.1.9.1.2.3", "10.0.0.1"}, {".3.1.9.1.3.3", "10.0.0.9"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startDevice(c.profile);
        const QString file = write(changed(exportOf(), c.path, c.changes));
        sim->clearJournal();
        const test::SettingsResult r = apply(file);
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
        // On failure the output names the suffix that differed.
        for (const Value& v : c.device)
            EXPECT_EQ(deviceValue(QString(qv::kDevMib) + v.oid), v.value) << v.oid;
        // The journal must not be empty, so a case whose values the device already held cannot
        // pass without a write.
        EXPECT_FALSE(setTexts().isEmpty());
    }
}

// One early export serves both parts, and neither part's changes reach the other part's file.
TEST_F(ServiceApply, ServicePagesAskAndWriteInTheirOrder) {
    startDevice("early");
    const Export device = exportOf();
    // Switching Ethernet-to-WLAN access off asks, as the page does; the plan lists the question.
    const test::SettingsResult partition = apply(
        write(changed(device, kPartition, {{"adEthernet2WLANAccess", "Disable"}})), {"--dry-run"});
    // A dry run with a change exits with 1, lists the page's question in its plan and sends
    // nothing.
    EXPECT_EQ(partition.exitCode, 1) << partition.err.toStdString();
    EXPECT_TRUE(partition.out.contains("question: Warning: AP will block all multicast/broadcast "
                                       "packets from Ethernet to Wireless, except DHCP's"))
        << partition.out.toStdString();
    EXPECT_TRUE(setTexts().isEmpty());

    // A console protocol: both off first, then the chosen one on, each the Telnet list then SSH.
    const QString file = write(changed(device, kMisc, {{"telnet", "Disable"}, {"ssh", "Enable"}}));
    // The journal is cleared before the real apply, so the order checked below starts with this
    // apply's first SET.
    sim->clearJournal();
    ASSERT_EQ(apply(file).exitCode, 0);
    const QString telnet = QString(qv::kDevMib) + ".3.4.1.0";
    const QString timeout = QString(qv::kDevMib) + ".3.4.2.0";
    const QString ssh = QString(qv::kDevMib) + ".3.4.3.0";
    const QStringList sets = setTexts();
    // ASSERT_GE guards sets.mid against a list shorter than four.
    ASSERT_GE(sets.size(), 4) << sets.join("\n").toStdString();
    // The timeout rides in the Telnet list's SET, so it appears with each of the two Telnet SETs,
    // while SSH's SETs carry SSH alone.
    EXPECT_EQ(sets.mid(0, 4), QStringList({telnet + "=0," + timeout + "=2", ssh + "=0",
                                           telnet + "=0," + timeout + "=2", ssh + "=1"}))
        << sets.join("\n").toStdString();
}

// Limiting management to one address that is not this host's would cut this host off, so the dry
// run refuses it without --allow-disconnect; naming this host passes.
TEST_F(ServiceApply, AManagementLimitThatLeavesThisHostOutNeedsAllowDisconnect) {
    startDevice("admin-singles");
    const Export device = exportOf();
    struct Case {
        const char* what;
        QString manager;
        bool cutOff;
    };
    // The simulated device is reached from the loopback address.
    for (const Case& c :
         {Case{"another manager", "192.0.2.7", true}, Case{"this host", "127.0.0.1", false}}) {
        SCOPED_TRACE(c.what);
        // Each case builds its own file from the one export, changing only the limit switch and
        // the first manager address.
        const QString file = write(changed(
            device, kAdmin, {{"admlimitIPStatus", "Enable"}, {"admManagerIP[1]", c.manager}}));
        sim->clearJournal();
        const test::SettingsResult r = apply(file, {"--dry-run"});
        // Cut off: exit 2, and the message names --allow-disconnect. This host: exit 1 as a dry
        // run with changes, with no such mention.
        EXPECT_EQ(r.exitCode, c.cutOff ? 2 : 1) << r.out.toStdString() << r.err.toStdString();
        EXPECT_EQ(r.err.contains("--allow-disconnect"), c.cutOff) << r.err.toStdString();
        if (c.cutOff) {
            // With --allow-disconnect the same file plans normally with exit 1, and the plan
            // states the limit to 192.0.2.7.
            const test::SettingsResult let = apply(file, {"--dry-run", "--allow-disconnect"});
            EXPECT_EQ(let.exitCode, 1) << let.err.toStdString();
            EXPECT_TRUE(let.out.contains("answer management only from 192.0.2.7"))
                << let.out.toStdString();
        }
        // Every run here is a dry run, so the journal stays empty.
        EXPECT_TRUE(setTexts().isEmpty());
    }
}

} // namespace
