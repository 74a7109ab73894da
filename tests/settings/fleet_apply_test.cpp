// kw9100-settings apply over an inventory: simulated devices on loopback addresses of their own,
// one that refuses a write in the middle and one that no longer runs. The devices changed (their
// journals), the summary, the exit status; a dry run sends no SET anywhere; a canary that fails
// and --stop-on-error leave the devices after it untouched; a device that fails is left as it was.
#include "tests/settings/apply_fixture.h"

#include <map>
#include <QDir>
#include <vector>

namespace {

using namespace test;

const QString kLeaseOid = QString(qv::kDevMib) + ".2.7.2.8.0";

// The settings a site pushes: one on the Information page, one on the DHCP server page (written
// after it, so a DHCP write the device refuses has a change before it to roll back).
QString pushed(const QString& contact) {
    return "# kw9100-settings export\n[Home \\ Information]\nSystem Contact = " + contact +
           "\n\n[Advanced \\ DHCP Server]\nDynamic Lease = 7200\n";
}

class SettingsFleetApply : public ::testing::Test {
protected:
    // A simulated device of `profile` on 127.0.0.`host`, its device file in the test's one
    // device-file directory.
    kwtest::SimDevice& addDevice(const QString& profile, int host) {
        kwtest::SimOptions options(profile, 1);
        options.address = QString("127.0.0.%1").arg(host);
        sims.push_back(std::make_unique<kwtest::SimDevice>(options));
        kwtest::SimDevice& sim = *sims.back();
        EXPECT_TRUE(sim.ok()) << sim.error().toStdString();
        registry = sim.writeModuleFiles(dir.path() + "/files", 1);
        return sim;
    }
    // A device that refuses every SET of the DHCP server's dynamic pool.
    kwtest::SimDevice& addRefusingDevice(const QString& profile, int host) {
        kwtest::SimDevice& sim = addDevice(profile, host);
        EXPECT_TRUE(sim.command(QString("error %1.2.7.2 5 set").arg(qv::kDevMib)));
        return sim;
    }
    QString writeFile(const QString& name, const QString& text) {
        const QString path = dir.path() + "/" + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
        return path;
    }
    // An inventory of the devices, each line with the write community.
    QString inventory(const std::vector<kwtest::SimDevice*>& devices) {
        QString text = "# the devices to change\n";
        for (const kwtest::SimDevice* d : devices)
            text += d->address() + " /W" + kwtest::SimDevice::kWriteCommunity + "\n";
        return writeFile("inventory", text);
    }
    test::SettingsResult apply(const QString& list, const QString& file,
                               const QStringList& extra = {}) {
        for (const auto& sim : sims)
            sim->clearJournal();
        return test::runSettings(QStringList{"apply", "--inventory", list, file} + extra, registry,
                                 dir.path());
    }
    static QString value(kwtest::SimDevice& sim, const QString& oid) {
        return sim.value(oid)["value"].toString();
    }
    // The summary's lines (after the devices' own texts).
    static QStringList summary(const test::SettingsResult& r) {
        const qsizetype at = r.out.indexOf("devices: ");
        return at < 0 ? QStringList() : r.out.mid(at).split('\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir dir;
    std::vector<std::unique_ptr<kwtest::SimDevice>> sims;
    QString registry;
};

TEST_F(SettingsFleetApply, AppliesEveryDeviceRollsBackOneThatFailsAndGoesOn) {
    kwtest::SimDevice& a = addDevice("recent", 2);
    kwtest::SimDevice& b = addDevice("early", 3);
    kwtest::SimDevice& same = addDevice("recent", 4);
    ASSERT_TRUE(same.command("set " + kContactOid + " noc@example.net"));
    ASSERT_TRUE(same.command("set " + kLeaseOid + " 7200"));
    // Without save-and-activate: what it took is written back.
    kwtest::SimDevice& refusing = addRefusingDevice("early", 5);
    const QString contactBefore = value(refusing, kContactOid);
    const QString leaseBefore = value(refusing, kLeaseOid);
    kwtest::SimDevice& gone = addDevice("recent", 6);
    gone.stop();
    const QString backups = dir.path() + "/backups";
    ASSERT_TRUE(QDir().mkpath(backups));

    const test::SettingsResult r =
        apply(inventory({&a, &b, &same, &refusing, &gone}),
              writeFile("push.txt", pushed("noc@example.net")), {"--backup", backups});
    EXPECT_EQ(r.exitCode, 1) << r.out.toStdString() << r.err.toStdString();
    const QStringList lines = summary(r);
    ASSERT_FALSE(lines.isEmpty()) << r.out.toStdString();
    EXPECT_EQ(lines.first(), "devices: 5, applied and verified: 2, unchanged: 1, refused: 0, "
                             "failed: 2, not attempted: 0");
    EXPECT_TRUE(lines.contains("applied " + a.address())) << r.out.toStdString();
    EXPECT_TRUE(lines.contains("applied " + b.address())) << r.out.toStdString();
    EXPECT_TRUE(lines.contains("unchanged " + same.address())) << r.out.toStdString();
    // The write refused with the device's cause, then the rollback's outcome.
    const QStringList refusal =
        lines.filter("failed " + refusing.address() +
                     ": [Advanced \\ DHCP Server]: the device refused the write: ");
    ASSERT_EQ(refusal.size(), 1) << r.out.toStdString();
    EXPECT_TRUE(refusal.first().endsWith("; rolled back, as it was")) << r.out.toStdString();
    EXPECT_TRUE(
        lines.contains("failed " + gone.address() + ": (SNMPClass) SNMP request timed out!"))
        << r.out.toStdString();
    // The failed device's rollback under its name.
    EXPECT_TRUE(r.out.contains("== " + refusing.address() +
                               "\n[Advanced \\ DHCP Server]: the device refused the write"))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("rolled back: the device is as it was")) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains("kw9100-settings: 3 done, 2 failed, 0 left")) << r.err.toStdString();

    // The devices changed, the one already so untouched, the refusing one as it was.
    for (kwtest::SimDevice* d : {&a, &b}) {
        EXPECT_EQ(value(*d, kContactOid), "noc@example.net") << d->address().toStdString();
        EXPECT_EQ(value(*d, kLeaseOid), "7200") << d->address().toStdString();
        EXPECT_EQ(setsOf(*d).first(), kContactOid + "=noc@example.net");
    }
    EXPECT_TRUE(setsOf(same).isEmpty()) << setsOf(same).join("\n").toStdString();
    EXPECT_EQ(value(refusing, kContactOid), contactBefore);
    EXPECT_EQ(value(refusing, kLeaseOid), leaseBefore);
    EXPECT_EQ(setsOf(refusing).last(), kContactOid + "=" + contactBefore);
    // Each device's export from before the run, the refusing one's as it was.
    const Export kept = settings::readExportFile(backups + "/" + refusing.address() + ".txt");
    EXPECT_EQ(kept.address, refusing.address());
    EXPECT_TRUE(settings::toText(kept).contains("System Contact = " + contactBefore + "\n"));
    EXPECT_TRUE(QFileInfo::exists(backups + "/" + a.address() + ".txt"));
    EXPECT_FALSE(QFileInfo::exists(backups + "/" + gone.address() + ".txt"));
}

TEST_F(SettingsFleetApply, DryRunSendsNoSetAndExitsByTheWorstPlan) {
    kwtest::SimDevice& recent = addDevice("recent", 2);
    kwtest::SimDevice& same = addDevice("recent", 3);
    ASSERT_TRUE(same.command("set " + kContactOid + " noc@example.net"));
    ASSERT_TRUE(same.command("set " + kLeaseOid + " 7200"));
    kwtest::SimDevice& early = addDevice("early", 4);
    kwtest::SimDevice& gone = addDevice("recent", 5);
    gone.stop();
    const QString push = writeFile("push.txt", pushed("noc@example.net"));
    // The Mode page: an early device has it, a recent one does not (a refusal of its plan).
    const QString mode = writeFile("mode.txt", pushed("noc@example.net") +
                                                   "\n[Advanced \\ Mode]\nadAPMode = PtP Bridge\n"
                                                   "adPtPRemoteAPMACAddress[1] = 0011223344AA\n");
    const struct {
        const char* what;
        std::vector<kwtest::SimDevice*> devices;
        QString file;
        int exitCode;
        QString summary;
        QStringList says;
    } cases[] = {
        {"nothing would change",
         {&same},
         push,
         0,
         "devices: 1, would change: 0, unchanged: 1, refused: 0, failed: 0, not attempted: 0",
         {"unchanged " + same.address()}},
        {"something would",
         {&recent, &same},
         push,
         1,
         "devices: 2, would change: 1, unchanged: 1, refused: 0, failed: 0, not attempted: 0",
         {"== " + recent.address() + "\n", "write: System Contact = noc@example.net\n",
          "write: Dynamic Lease = 7200\n", "would change " + recent.address()}},
        {"a device refuses its plan",
         {&early, &recent},
         mode,
         2,
         "devices: 2, would change: 1, unchanged: 0, refused: 1, failed: 0, not attempted: 0",
         {"== " + early.address() + "\n", "write: adAPMode = PtP Bridge\n",
          "refused " + recent.address() + ": [Advanced \\ Mode]: the device has no such page"}},
        {"a device fails",
         {&recent, &gone},
         push,
         2,
         "devices: 2, would change: 1, unchanged: 0, refused: 0, failed: 1, not attempted: 0",
         {"failed " + gone.address() + ": (SNMPClass) SNMP request timed out!"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const test::SettingsResult r = apply(inventory(c.devices), c.file, {"--dry-run", "-q"});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out.toStdString() << r.err.toStdString();
        EXPECT_EQ(summary(r).value(0), c.summary) << r.out.toStdString();
        for (const QString& text : c.says)
            EXPECT_TRUE(r.out.contains(text)) << text.toStdString() << "\n" << r.out.toStdString();
        EXPECT_FALSE(r.out.contains("== " + same.address())) << r.out.toStdString();
        EXPECT_EQ(r.err, "");
        for (const auto& sim : sims)
            EXPECT_TRUE(setsOf(*sim).isEmpty())
                << sim->address().toStdString() << ": " << setsOf(*sim).join("\n").toStdString();
    }
}

TEST_F(SettingsFleetApply, ACanaryThatFailsOrStopOnErrorLeavesTheRestUntouched) {
    kwtest::SimDevice& a = addDevice("recent", 2);
    kwtest::SimDevice& b = addDevice("early", 3);
    // With save-and-activate: the device's discard undoes what it did not take at once.
    kwtest::SimDevice& refusing = addRefusingDevice("recent", 4);
    enum class Ends { Applied, Failed, Untouched };
    const struct {
        const char* what;
        std::vector<kwtest::SimDevice*> devices;
        QStringList options;
        int exitCode;
        std::map<kwtest::SimDevice*, Ends> ends;
        QString stopped;
    } cases[] = {
        {"a canary that fails: no other device is touched",
         {&refusing, &a, &b},
         {"--canary", "1"},
         1,
         {{&refusing, Ends::Failed}, {&a, Ends::Untouched}, {&b, Ends::Untouched}},
         "stopped after the canary devices, not all of which passed (--canary 1)"},
        {"canaries that pass: the rest follow",
         {&a, &b, &refusing},
         {"--canary", "2"},
         1,
         {{&a, Ends::Applied}, {&b, Ends::Applied}, {&refusing, Ends::Failed}},
         {}},
        {"a failure after the canaries: the run goes on",
         {&a, &refusing, &b},
         {"--canary", "1"},
         1,
         {{&a, Ends::Applied}, {&refusing, Ends::Failed}, {&b, Ends::Applied}},
         {}},
        {"--stop-on-error: no device after the first failure",
         {&a, &refusing, &b},
         {"--stop-on-error"},
         1,
         {{&a, Ends::Applied}, {&refusing, Ends::Failed}, {&b, Ends::Untouched}},
         "stopped at the first device that failed (--stop-on-error)"},
        {"every canary and device passes",
         {&a, &b},
         {"--canary", "1", "--stop-on-error"},
         0,
         {{&a, Ends::Applied}, {&b, Ends::Applied}},
         {}},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A value of the run's own, so that every run changes what it reaches.
        const QString contact = QString("noc-%1@example.net").arg(++run);
        std::map<kwtest::SimDevice*, QString> before;
        for (const auto& [sim, end] : c.ends)
            before[sim] = value(*sim, kContactOid);
        const test::SettingsResult r =
            apply(inventory(c.devices), writeFile("push.txt", pushed(contact)), c.options);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out.toStdString() << r.err.toStdString();
        const QStringList lines = summary(r);
        for (const auto& [sim, end] : c.ends) {
            const QString address = sim->address();
            SCOPED_TRACE(address.toStdString());
            switch (end) {
            case Ends::Applied:
                EXPECT_TRUE(lines.contains("applied " + address)) << r.out.toStdString();
                EXPECT_EQ(value(*sim, kContactOid), contact);
                break;
            case Ends::Failed:
                EXPECT_TRUE(r.out.contains("failed " + address + ": ")) << r.out.toStdString();
                EXPECT_EQ(value(*sim, kContactOid), before[sim]);
                EXPECT_FALSE(setsOf(*sim).isEmpty());
                break;
            case Ends::Untouched:
                EXPECT_TRUE(lines.contains("not attempted " + address)) << r.out.toStdString();
                EXPECT_TRUE(sim->requests().isEmpty());
                break;
            }
        }
        if (c.stopped.isEmpty())
            EXPECT_FALSE(r.out.contains("\nstopped ")) << r.out.toStdString();
        else
            EXPECT_TRUE(lines.contains(c.stopped)) << r.out.toStdString();
    }
}

TEST_F(SettingsFleetApply, OptionsThatCannotBeUsedAreTroubleBeforeAnythingIsSent) {
    kwtest::SimDevice& sim = addDevice("recent", 2);
    const QString list = inventory({&sim});
    const QString push = writeFile("push.txt", pushed("noc@example.net"));
    const struct {
        const char* what;
        QStringList args;
        const char* says;
    } cases[] = {
        {"no settings file", {"apply", "--inventory", list}, "needs one settings file"},
        {"a device besides",
         {"apply", "--inventory", list, push, "/I127.0.0.9"},
         "needs one settings file"},
        {"a canary of none", {"apply", "--inventory", list, push, "--canary", "0"}, "--canary"},
        {"a canary without an inventory",
         {"apply", push, "/I" + sim.address(), "--canary", "1"},
         "go with apply --inventory"},
        {"--stop-on-error with export",
         {"export", "--inventory", list, "--into", dir.path(), "--stop-on-error"},
         "go with apply --inventory"},
        {"a settings file that cannot be read",
         {"apply", "--inventory", list, dir.path() + "/none.txt"},
         "none.txt"},
        {"a backup that is no directory",
         {"apply", "--inventory", list, push, "--backup", push},
         "not a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim.clearJournal();
        const test::SettingsResult r = test::runSettings(c.args, registry, dir.path());
        EXPECT_EQ(r.exitCode, 2) << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
        EXPECT_TRUE(sim.requests().isEmpty());
    }
}

} // namespace
