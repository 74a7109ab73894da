// kw9100-settings apply against the simulated device (and the Information page against a real
// snmpd): a device's own export changes nothing, a changed setting is written and verified, the
// dry run lists exactly what the run sends, the pages' refusals write nothing, and a write the
// device refuses in the middle leaves it as it was, with and without save-and-activate; so does
// an interrupt during the writes, and one while reading sends nothing.
#include "tests/settings/apply_fixture.h"

#include <csignal>
#include <QRegularExpression>

namespace {

using namespace test;

// Applies a one-page export with only the contact changed and expects exactly two SETs, the
// contact and then the save. Any extra write, such as an unchanged Information setting sent again,
// would fail the list comparison.
TEST_F(SettingsApply, ChangedContactIsWrittenSavedAndVerified) {
    startDevice("recent");
    // only keeps the Information section alone, so the file holds nothing else the run could send.
    Export e = only(exportOf(), {kInformation});
    set(e, kInformation, "System Contact", "noc@example.net");
    const QString file = write(e);
    // The journal is emptied after the export and the file are made, so setTexts afterwards
    // reflects the apply run alone.
    sim->clearJournal();
    const test::SettingsResult r = apply(file);
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(setTexts(), QStringList({kContactOid + "=noc@example.net", kSaveOid + "=1"}));
    EXPECT_EQ(deviceValue(kContactOid), "noc@example.net");
    // Exit 0 alone is not enough: the run must also report that it read the values back.
    EXPECT_TRUE(r.out.contains("applied and verified")) << r.out.toStdString();
}

// Three changes across the Information and Mode pages. A dry run comes first and the real run
// follows on the same file, so what the dry run lists can be compared with what is sent.
TEST_F(SettingsApply, DryRunListsExactlyTheWritesTheRunSends) {
    startDevice("early");
    Export e = only(exportOf(), {kInformation, kMode});
    set(e, kInformation, "System Location", "rack 7");
    set(e, kMode, "adAPMode", "PtP Bridge");
    set(e, kMode, "adPtPRemoteAPMACAddress[1]", "0011223344AA");
    const QString file = write(e);
    sim->clearJournal();
    const test::SettingsResult dry = apply(file, {"--dry-run"});
    // The test expects exit 1 from a dry run, unlike the 0 of the full run below, and no SET at
    // all in the journal.
    EXPECT_EQ(dry.exitCode, 1) << dry.err.toStdString();
    EXPECT_TRUE(setTexts().isEmpty());
    // MultilineOption lets ^ and $ match at each line of the output, so every listed write is
    // captured. For example, "write: System Location = rack 7" becomes "System Location=rack 7".
    static const QRegularExpression writeLine("^write: (.*) = (.*)$",
                                              QRegularExpression::MultilineOption);
    QStringList planned;
    // Matches are taken in output order, so the comparison below also checks the order the writes
    // are listed in.
    for (auto m = writeLine.globalMatch(dry.out); m.hasNext();) {
        const auto match = m.next();
        planned << match.captured(1) + "=" + match.captured(2);
    }
    EXPECT_EQ(planned, QStringList({"System Location=rack 7", "adAPMode=PtP Bridge",
                                    "adPtPRemoteAPMACAddress[1]=0011223344AA"}))
        << dry.out.toStdString();
    // Besides the write lines, the dry run shows the changed line in diff form, prefixed by +.
    EXPECT_TRUE(dry.out.contains("+adAPMode = PtP Bridge")) << dry.out.toStdString();
    EXPECT_TRUE(dry.out.contains("then: restart")) << dry.out.toStdString();

    // The dry run listed three settings, and the run also sends three SETs, but shaped
    // differently. The mode and the remote address travel together in one SET, and the third is
    // the restart the dry run announced as "then: restart".
    const test::SettingsResult r = apply(file);
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList sets = setTexts();
    ASSERT_EQ(sets.size(), 3) << sets.join("\n").toStdString();
    EXPECT_EQ(sets[0], kLocationOid + "=rack 7");
    // The mode goes out as its value 2 followed by a comma-separated address list. One comma, as
    // in "=2,0011223344AA", means exactly one address was sent.
    EXPECT_TRUE(sets[1].startsWith(kApModeOid + "=2,")) << sets[1].toStdString();
    EXPECT_EQ(sets[1].count(','), 1) << sets[1].toStdString(); // the mode and one address
    EXPECT_EQ(sets[2], kRestartOid + "=4");
    // PtP Bridge reads back from the device as 2.
    EXPECT_EQ(deviceValue(kApModeOid), "2");
}

// Each case pairs a description with a change made to the export and the texts the refusal must
// contain. The list before the cases names the Mode, LAN and DHCP server pages the cases touch.
TEST_F(SettingsApply, RefusalsFromTheFileWriteNothing) {
    startDevice("early");
    const Export device = exportOf();
    expectRefusals(
        device, {kMode, "Home \\ LAN", "Advanced \\ DHCP Server"},
        {
            {"a repeated remote address: the page's own text",
             [](Export& e) {
                 set(e, kMode, "adPtPRemoteAPMACAddress[1]", "0011223344AA");
                 set(e, kMode, "adPtPRemoteAPMACAddress[2]", "0011223344AA");
             },
             {"[Advanced \\ Mode] adPtPRemoteAPMACAddress[2]", "Exsit same MAC address."}},
            {"a short address in bridge mode",
             [](Export& e) {
                 set(e, kMode, "adAPMode", "PtP Bridge");
                 set(e, kMode, "adPtPRemoteAPMACAddress[1]", "0011");
             },
             {"adPtPRemoteAPMACAddress[1]",
              "The length is 12 in IEEE802.11g Root AP MAC Address."}},
            {"a DHCP pool gateway that is no address: the DHCP page's own text",
             [](Export& e) { set(e, "Advanced \\ DHCP Server", "Dynamic Gateway", "300.1.1.1"); },
             {"[Advanced \\ DHCP Server] Dynamic Gateway", "Please input valid Gateway."}},
            {"a LAN mask that is no mask: the LAN page's own text",
             [](Export& e) { set(e, "Home \\ LAN", "hSubnetMask", "255.0.255.0"); },
             {"[Home \\ LAN] hSubnetMask", "Please input valid Subnet Mask."}},
            {"a change the page does not send",
             [](Export& e) { set(e, kMode, "adPtPRemoteAPMACAddress[5]", "0011223344AA"); },
             {"adPtPRemoteAPMACAddress[5]", "does not write"}},
            {"an unknown name, with its line",
             [](Export& e) {
                 // Appends a line whose name no page knows to the Mode section. The refusal must
                 // cite its line in the file, hence the "(line " fragment.
                 for (Section& s : e.sections)
                     if (s.path == kMode)
                         s.lines.push_back({"adNoSuchThing", "1", {}});
             },
             {"adNoSuchThing", "no such setting", "(line "}},
            {"a page the device does not have",
             [](Export& e) {
                 // Appends a whole section for a page the device lacks. The refusal must point at
                 // --skip-missing, which the next test uses.
                 e.sections.push_back({"Advanced \\ Nowhere", "TFM_Nowhere", {}});
             },
             {"[Advanced \\ Nowhere]", "--skip-missing"}},
        });
}

// The Nowhere section carries one line. With --skip-missing it is left out, and the System Name
// change beside it still goes through, read back from the standard sysName OID.
TEST_F(SettingsApply, SkipMissingLeavesOutAPageTheDeviceLacks) {
    startDevice("recent");
    Export e = only(exportOf(), {kInformation});
    e.sections.push_back({"Advanced \\ Nowhere", "TFM_Nowhere", {{"x", "1", {}}}});
    set(e, kInformation, "System Name", "ap-7");
    const test::SettingsResult r = apply(write(e), {"--skip-missing"});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(deviceValue("1.3.6.1.2.1.1.5.0"), "ap-7");
}

// Four runs in turn, one per profile and fault pair: a write refused with an error, and a write
// left unanswered, on each profile. Every time, the device must end as it was before the run.
TEST_F(SettingsApply, AWriteRefusedOrUnansweredInTheMiddleLeavesTheDeviceAsItWas) {
    for (const auto& [profile, fault] :
         {std::pair{"recent", "error %1 5 set"}, std::pair{"early", "error %1 5 set"},
          std::pair{"recent", "silence %1 set"}, std::pair{"early", "silence %1 set"}}) {
        SCOPED_TRACE(std::string(profile) + ": " + fault);
        startDevice(profile);
        const Export device = exportOf();
        // The old contact and lease are read before the fault is installed, so they can be
        // compared after the rollback.
        const QString contact = deviceValue(kContactOid);
        // The lease OID lies beneath the prefix the fault is aimed at below (kDevMib followed by
        // .2.7.2), so its write is the one that fails. The contact's write falls outside that
        // prefix.
        const QString leaseOid = QString(qv::kDevMib) + ".2.7.2.8.0";
        const QString lease = deviceValue(leaseOid);
        Export e = only(device, {kInformation, kDhcp});
        set(e, kInformation, "System Contact", "changed first");
        // The DHCP page writes its server function, then its pool: the pool is refused.
        set(e, kDhcp, "Dynamic Lease", "7200");
        const QString backup = dir.path() + "/backup.txt";
        // %1 becomes that DHCP prefix, so the first fault reads "error <kDevMib>.2.7.2 5 set". The
        // assertion stops the iteration if the simulator does not take the command.
        ASSERT_TRUE(sim->command(QString(fault).arg(QString(qv::kDevMib) + ".2.7.2")));
        sim->clearJournal();
        // --backup names a file for the device's settings from before the run. The end of the
        // iteration applies it.
        const test::SettingsResult r = apply(write(e), {"--backup", backup});
        EXPECT_EQ(r.exitCode, 1) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains("the device is as it was")) << r.out.toStdString();
        EXPECT_EQ(deviceValue(kContactOid), contact);
        EXPECT_EQ(deviceValue(leaseOid), lease);
        const QStringList sets = setTexts();
        // Four is the least the test accepts. The contact, the DHCP server function and the
        // refused pool write come first, and the contact written back last makes four even on the
        // early profile, which sends no discard.
        ASSERT_GE(sets.size(), 4) << sets.join("\n").toStdString();
        EXPECT_EQ(sets[0], kContactOid + "=changed first");
        // The device's discard first where it has one; what it does not undo (the system group
        // takes its values at once) is written back, the last write the old contact.
        EXPECT_EQ(sets.contains(kDiscardOid + "=1"), QString(profile) == "recent");
        EXPECT_EQ(sets.last(), kContactOid + "=" + contact);
        // "clear" removes the fault, so the backup is applied against a device that answers
        // normally.
        ASSERT_TRUE(sim->command("clear"));
        // The backup is the device before the run: applying it changes nothing.
        sim->clearJournal();
        // Exit 0 with no SET shows that the backup matches the device after the rollback: nothing
        // the run touched stayed changed.
        EXPECT_EQ(apply(backup).exitCode, 0);
        EXPECT_TRUE(setTexts().isEmpty()) << setTexts().join("\n").toStdString();
    }
}

// The apply run in the background, so that it can be interrupted.
class SettingsApplyInterrupted : public SettingsApply {
protected:
    // A change on the Information page and one on the DHCP server page written after it; every
    // answer of the kind `held` ("set", "get") comes late, so the interrupt lands mid-way.
    QString changeTwoPages(const QString& held) {
        // Both changes go into one file, with the Information page ahead of the DHCP page, so the
        // contact is the first write and the lease comes after it.
        Export e = only(exportOf(), {kInformation, kDhcp});
        set(e, kInformation, "System Contact", "changed first");
        set(e, kDhcp, "Dynamic Lease", "7200");
        // Late, but within the session's time-out: each answer still comes.
        EXPECT_TRUE(sim->command("delay 1.3.6.1 600 " + held));
        return write(e);
    }
    // Empties the journal, then launches the program without waiting for it: the test's
    // environment and temporary directory, "apply" with the file, the shared switches and -q.
    void start(const QString& file) {
        sim->clearJournal();
        running.setProcessEnvironment(test::settingsEnvironment(registry));
        running.setWorkingDirectory(dir.path());
        running.start(test::settingsProgram(),
                      QStringList{"apply", file} + switches() + QStringList{"-q"});
        ASSERT_TRUE(running.waitForStarted(10000));
    }
    // Waits until the device has had `count` SETs (any request with `op` empty).
    bool received(int count, const QString& op = "set") {
        // Polls the simulator's request list for op until it holds count entries. Returns false if
        // that does not happen within 60000 ms.
        return kwtest::SimDevice::waitUntil([&] { return sim->requests(op).size() >= count; },
                                            60000);
    }
    // SIGINT, the signal Ctrl-C sends, goes straight to the child's process id. What happens next
    // is the program's own handling.
    void interrupt() { ::kill(pid_t(running.processId()), SIGINT); }
    // Waits up to 120 s. On a time-out it returns the result default-constructed, with no output
    // read. A crash maps to exit code -1, so it never matches an expected 0, 1 or 2.
    test::SettingsResult ended() {
        test::SettingsResult r;
        if (!running.waitForFinished(120000))
            return r;
        r.exitCode = running.exitStatus() == QProcess::NormalExit ? running.exitCode() : -1;
        r.out = QString::fromUtf8(running.readAllStandardOutput());
        r.err = QString::fromUtf8(running.readAllStandardError());
        return r;
    }

    // Holds the program started by start until ended has seen it finish. A loop starts it again
    // for each profile.
    QProcess running;
};

// With held "set", every SET's answer is delayed. Once received(1) holds, the first write has been
// sent but not yet answered when the interrupt arrives.
TEST_F(SettingsApplyInterrupted, DuringTheWritesTheDeviceIsRolledBackAndReadsAsBefore) {
    for (const QString profile : {"recent", "early"}) {
        SCOPED_TRACE(profile.toStdString());
        startDevice(profile);
        const QString contact = deviceValue(kContactOid);
        const QString leaseOid = QString(qv::kDevMib) + ".2.7.2.8.0";
        const QString lease = deviceValue(leaseOid);
        start(changeTwoPages("set"));
        // The first write is in flight: it completes, and none follows it.
        ASSERT_TRUE(received(1));
        interrupt();
        const test::SettingsResult r = ended();
        EXPECT_EQ(r.exitCode, 1) << r.out.toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.out.contains("interrupted during the writes; no further write"))
            << r.out.toStdString();
        EXPECT_TRUE(r.out.contains("rolled back: the device is as it was")) << r.out.toStdString();
        EXPECT_EQ(deviceValue(kContactOid), contact);
        EXPECT_EQ(deviceValue(leaseOid), lease);
        const QStringList sets = setTexts();
        ASSERT_FALSE(sets.isEmpty());
        EXPECT_EQ(sets.first(), kContactOid + "=changed first");
        // The lease's 7200 never appears, showing no write followed the one in flight.
        EXPECT_FALSE(sets.join("\n").contains(leaseOid + "=7200")) << sets.join("\n").toStdString();
        // Discard where the device has it; the contact (taken at once) written back last.
        EXPECT_EQ(sets.contains(kDiscardOid + "=1"), profile == "recent");
        EXPECT_EQ(sets.last(), kContactOid + "=" + contact);
        // Neither save nor restart is sent by a run interrupted during its writes.
        EXPECT_FALSE(sets.contains(kSaveOid + "=1"));
        EXPECT_FALSE(sets.contains(kRestartOid + "=1"));
    }
}

// With answers to reads delayed, the interrupt lands while the run is still reading, before any
// write. The test expects exit 2 here, the code a refusal before writing gets, and an empty
// journal.
TEST_F(SettingsApplyInterrupted, WhileReadingNothingIsWritten) {
    startDevice("recent");
    start(changeTwoPages("get"));
    // An empty op counts any request, so the first read is enough.
    ASSERT_TRUE(received(1, {}));
    interrupt();
    const test::SettingsResult r = ended();
    EXPECT_EQ(r.exitCode, 2) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("interrupted before the first write: nothing written"))
        << r.out.toStdString();
    EXPECT_TRUE(setTexts().isEmpty()) << setTexts().join("\n").toStdString();
}

// The first interrupt starts the rollback. The test waits until the discard appears in the
// journal, and since its answer is delayed like every SET, the second interrupt arrives while it
// is in flight.
TEST_F(SettingsApplyInterrupted, ASecondInterruptCutsTheRollbackShortAndSaysWhatIsLeft) {
    startDevice("recent");
    const QString contact = deviceValue(kContactOid);
    start(changeTwoPages("set"));
    ASSERT_TRUE(received(1));
    interrupt();
    // The discard is the rollback's first step: interrupted again while it is in flight.
    ASSERT_TRUE(kwtest::SimDevice::waitUntil(
        [&] { return setTexts().contains(kDiscardOid + "=1"); }, 60000));
    interrupt();
    const test::SettingsResult r = ended();
    EXPECT_EQ(r.exitCode, 1) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("rollback cut short by a further interrupt: the device may be "
                               "half-written"))
        << r.out.toStdString();
    // What may be left: the contact written, which the discard does not undo.
    EXPECT_TRUE(r.out.contains("[" + kInformation + "] System Contact = changed first"))
        << r.out.toStdString();
    // The discard is the last SET, so the contact is never written back and still reads "changed
    // first". The check after it shows that value really differs from the old one.
    EXPECT_EQ(setTexts().last(), kDiscardOid + "=1");
    EXPECT_EQ(deviceValue(kContactOid), "changed first");
    EXPECT_NE(contact, "changed first");
}

// Three LAN changes that can move the device away from this host. Each is refused with exit 2,
// naming --allow-disconnect and the setting, and nothing is sent. A dry run with
// --allow-disconnect then states where the device will answer.
TEST_F(SettingsApply, ChangesThatCutThisHostOffNeedAllowDisconnect) {
    startDevice("early");
    const QString lan = "Home \\ LAN";
    const Export device = only(exportOf(), {lan});
    struct Case {
        const char* what;
        const char* setting;
        const char* value;
        QString answersAt; // what the run says at its end
        // Empty when the change asks nothing. Otherwise it is the page's confirmation text, which
        // the dry run must repeat.
        QString question;
    };
    const std::vector<Case> cases = {
        {"a new address", "hIPAddress", "192.0.2.77", "answer SNMP at 192.0.2.77", {}},
        {"a new gateway", "hDefaultGateway", "192.0.2.1", "gateway 192.0.2.1", {}},
        {"an address from DHCP", "hGetIPFrom", "Dynamic (DHCP)", "a DHCP server gives it",
         "question: Warning: Device will reboot,continue?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the unchanged LAN export, so exactly one setting differs.
        Export e = device;
        set(e, lan, c.setting, c.value);
        const QString file = write(e);
        sim->clearJournal();
        const test::SettingsResult refused = apply(file);
        EXPECT_EQ(refused.exitCode, 2) << refused.out.toStdString();
        EXPECT_TRUE(refused.err.contains("--allow-disconnect")) << refused.err.toStdString();
        EXPECT_TRUE(refused.err.contains(QString("[%1] %2").arg(lan, c.setting)))
            << refused.err.toStdString();
        EXPECT_TRUE(setTexts().isEmpty()) << setTexts().join("\n").toStdString();

        const test::SettingsResult dry = apply(file, {"--allow-disconnect", "--dry-run"});
        EXPECT_EQ(dry.exitCode, 1) << dry.err.toStdString();
        EXPECT_TRUE(dry.out.contains(c.answersAt)) << dry.out.toStdString();
        // An empty question passes without looking at the output.
        EXPECT_TRUE(c.question.isEmpty() || dry.out.contains(c.question)) << dry.out.toStdString();
        EXPECT_TRUE(setTexts().isEmpty()) << setTexts().join("\n").toStdString();
    }
    // Let through, it is written and the run says where the device will answer.
    Export e = device;
    set(e, lan, "hIPAddress", "192.0.2.77");
    const test::SettingsResult r = apply(write(e), {"--allow-disconnect"});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("answer SNMP at 192.0.2.77")) << r.out.toStdString();
    EXPECT_TRUE(setTexts().join("\n").contains(QString(qv::kDevMib) + ".1.2.2.0=192.0.2.77"))
        << setTexts().join("\n").toStdString();
}

// The static DHCP entries are rows of fixed slots: the file changes a slot's cells, and apply
// writes them as the entry dialog does (checks first, the row emptied by a SET of its own before
// a changed entry, the server function, then the entry), verifies them, and refuses a row the
// device does not have.
TEST_F(SettingsApply, StaticDhcpEntriesAreWrittenAsTheEntryDialogWritesThem) {
    startDevice("recent");
    const Export device = only(exportOf(), {kDhcp});
    const QString slotOid = QString(qv::kDevMib) + ".2.7.3.1.";
    // cell("IP", 4) gives "IP[4]", the name the export uses for that slot's cell.
    const auto cell = [&](const char* column, int row) {
        return QString("%1[%2]").arg(column).arg(row);
    };
    // A free slot takes a new entry.
    int free = 0;
    // Picks the first row whose IP is 0.0.0.0. mid strips "IP[" and "]": "IP[12]" has size 6, so
    // mid(3, 2) is "12". free stays 0 if every slot is taken, and the assertion then prints the
    // export's text.
    for (const Line& l : device.sections[0].lines)
        if (free == 0 && l.name.startsWith("IP[") && l.value == "0.0.0.0")
            free = l.name.mid(3, l.name.size() - 4).toInt();
    ASSERT_GT(free, 0) << settings::toText(device).toStdString();
    Export e = device;
    set(e, kDhcp, cell("IP", free), "192.168.1.201");
    set(e, kDhcp, cell("MAC", free), "0011223344CC");
    set(e, kDhcp, cell("Status", free), "ON");
    sim->clearJournal();
    // The dry run must list the IP cell's write and send nothing.
    const test::SettingsResult dry = apply(write(e), {"--dry-run"});
    EXPECT_EQ(dry.exitCode, 1) << dry.out.toStdString() << dry.err.toStdString();
    EXPECT_TRUE(dry.out.contains(QString("write: %1 = 192.168.1.201").arg(cell("IP", free))))
        << dry.out.toStdString();
    EXPECT_TRUE(setTexts().isEmpty());
    const test::SettingsResult r = apply(write(e));
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(deviceValue(slotOid + "1." + QString::number(free)), "192.168.1.201");
    const QStringList sets = setTexts();
    ASSERT_GE(sets.size(), 2) << sets.join("\n").toStdString();
    // The server function goes first, then the whole entry in one SET, blanks as 0.0.0.0.
    EXPECT_TRUE(sets[0].startsWith(QString(qv::kDevMib) + ".2.7.1")) << sets[0].toStdString();
    EXPECT_TRUE(sets[1].contains(slotOid + "1." + QString::number(free) + "=192.168.1.201"))
        << sets[1].toStdString();
    EXPECT_TRUE(sets[1].contains(slotOid + "3." + QString::number(free) + "=0.0.0.0"))
        << sets[1].toStdString();

    // Refusals from the file, in the dialog's words, with the cell and its line; nothing sent.
    const Export now = only(exportOf(), {kDhcp});
    struct Case {
        const char* what;
        std::vector<std::pair<QString, QString>> cells;
        const char* text;
        QString setting;
    };
    const std::vector<Case> cases = {
        {"a bad mask",
         {{cell("Mask", free), "255.0.255.0"}},
         "Please input valid SubMask.",
         cell("Mask", free)},
        {"an address another slot holds",
         {{cell("IP", free % 2 + 1), "192.168.1.201"}, {cell("MAC", free % 2 + 1), "0011223344DD"}},
         "Reject: The IP has already existed.",
         cell("IP", free % 2 + 1)},
        {"the MAC alone changed",
         {{cell("MAC", free), "0011223344EE"}},
         "Reject: DHCPS static IP already exists in static DHCP server!",
         cell("MAC", free)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the export taken after the write, so the entry at free is the
        // device's current one.
        Export bad = now;
        for (const auto& [name, value] : c.cells)
            set(bad, kDhcp, name, value);
        sim->clearJournal();
        const test::SettingsResult refused = apply(write(bad));
        EXPECT_EQ(refused.exitCode, 2) << refused.out.toStdString() << refused.err.toStdString();
        EXPECT_TRUE(refused.err.contains(c.text)) << refused.err.toStdString();
        EXPECT_TRUE(refused.err.contains(QString("[%1] %2").arg(kDhcp, c.setting)))
            << refused.err.toStdString();
        EXPECT_TRUE(setTexts().isEmpty()) << setTexts().join("\n").toStdString();
    }

    // Emptying the slot deletes the entry; a row the device lacks is refused by name.
    Export deleted = now;
    // Every cell of the slot is set to its empty value. The run must succeed, and the IP must read
    // back as 0.0.0.0.
    for (const auto& [column, value] :
         std::vector<std::pair<const char*, QString>>{{"IP", "0.0.0.0"},
                                                      {"MAC", "000000000000"},
                                                      {"Mask", "0.0.0.0"},
                                                      {"Gateway", "0.0.0.0"},
                                                      {"Wins", "0.0.0.0"},
                                                      {"DNS", "0.0.0.0"},
                                                      {"Domain", ""},
                                                      {"Status", "OFF"}})
        set(deleted, kDhcp, cell(column, free), value);
    EXPECT_EQ(apply(write(deleted)).exitCode, 0);
    EXPECT_EQ(deviceValue(slotOid + "1." + QString::number(free)), "0.0.0.0");
    Export extra = now;
    // Row 99 is one the device lacks. The refusal must name the cell and its line, with exit 2 and
    // nothing sent.
    extra.sections[0].lines.push_back({"IP[99]", "192.168.1.99", {}, 0});
    sim->clearJournal();
    const test::SettingsResult noRow = apply(write(extra));
    EXPECT_EQ(noRow.exitCode, 2);
    EXPECT_TRUE(noRow.err.contains("IP[99] (line ") &&
                noRow.err.contains("the device has no such row"))
        << noRow.err.toStdString();
    EXPECT_TRUE(setTexts().isEmpty());
}

// Runs against a real snmpd on this host rather than the simulator. It writes a per-host config
// with the agent's port and a registry file pointing the program at that directory, then exports.
// It keeps only the Information section with three values changed, applies it, and diffs the same
// file.
TEST(SettingsApplySnmpd, InformationSettingsAreAppliedAndVerified) {
    testagent::SnmpdAgent agent;
    agent.location.clear();
    ASSERT_TRUE(agent.start()) << agent.error().toStdString();
    QTemporaryDir dir;
    const QString base = dir.path() + "/";
    // The config is named after the host the /I switch gives, so the program finds it for
    // 127.0.0.1.
    QFile cfg(base + "127.0.0.1.cfg");
    ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
    cfg.write(QString("[Program Information]\nAgentPort=%1\nVersion=1\nContextName=\n"
                      "ContextEngineID=\nSecurityModel=3\nSecurityLevel=0\nSecurityName=\n"
                      "AuthProtocol=0\nPrivProtocol=0\nAuthPassword=\nPrivPassword=\n")
                  .arg(agent.port())
                  .toUtf8());
    cfg.close();
    QFile reg(base + "registry.ini");
    ASSERT_TRUE(reg.open(QIODevice::WriteOnly));
    // The registry entry's Path is the temporary directory, where the per-host config was just
    // written.
    reg.write(QString("[\\SOFTWARE\\Velkor\\Halvren5.1\\MibFile]\nPath=%1\n").arg(base).toUtf8());
    reg.close();
    // The host switch and two others, passed to every run below.
    const QStringList sw{"/I127.0.0.1", "/Rfenrow", "/Wquillet"};
    const auto run = [&](const QStringList& args) {
        return test::runSettings(args, base + "registry.ini", dir.path());
    };
    const test::SettingsResult exported = run(QStringList{"export"} + sw + QStringList{"-q"});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    // The export's text is parsed back into an Export so its sections can be filtered and edited.
    Export e = settings::fromText(exported.out);
    Export info = e;
    info.sections.clear();
    for (const Section& s : e.sections)
        if (s.path == kInformation)
            info.sections.push_back(s);
    // Exactly one Information section must come from the export.
    ASSERT_EQ(info.sections.size(), 1u);
    for (Line& l : info.sections[0].lines) {
        if (l.name == "System Contact")
            l.value = "ops desk";
        else if (l.name == "System Name")
            l.value = "ap-lobby";
        else if (l.name == "System Location")
            l.value = "lobby ceiling";
    }
    QFile file(base + "info.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(settings::toText(info).toUtf8());
    file.close();
    const test::SettingsResult r =
        run(QStringList{"apply", base + "info.txt"} + sw + QStringList{"-q"});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("applied and verified")) << r.out.toStdString();
    // A diff of the applied file against the device. Neither changed contact nor location appears,
    // because the device now holds what the file says.
    const test::SettingsResult again =
        run(QStringList{"diff", base + "info.txt"} + sw + QStringList{"-q"});
    EXPECT_FALSE(again.out.contains("System Contact")) << again.out.toStdString();
    EXPECT_FALSE(again.out.contains("System Location")) << again.out.toStdString();
}

} // namespace
