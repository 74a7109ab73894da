// kw9100-settings apply over an inventory: simulated devices on loopback addresses of their own,
// one that refuses a write in the middle and one that no longer runs. The devices changed (their
// journals), the summary, the exit status; a dry run sends no SET anywhere; a canary that fails
// and --stop-on-error leave the devices after it untouched; a device that fails is left as it was.
// Devices go side by side, each applied by a process of its own: their exchanges overlap, no
// pass phrase shows in a process's arguments. An interrupt rolls back the devices being written,
// starts no other and says where each stands; a run killed outright still ends its processes.
#include "settings/fleet_member.h"
#include "tests/settings/apply_fixture.h"

#include <algorithm>
#include <csignal>
#include <limits>
#include <map>
#include <QDir>
#include <QDirIterator>
#include <set>
#include <sys/prctl.h>
#include <sys/wait.h>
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

// The processes whose parent is `parent` (their /proc entries' fourth field).
std::vector<pid_t> childrenOf(qint64 parent) {
    std::vector<pid_t> children;
    QDirIterator it("/proc", QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        bool number = false;
        const pid_t pid = it.next().section('/', -1).toInt(&number);
        if (!number)
            continue;
        QFile stat(QString("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue; // ended meanwhile
        // "PID (NAME) STATE PPID ...": the name may hold blanks and parentheses.
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1].toLongLong() == parent)
            children.push_back(pid);
    }
    return children;
}

// A process's arguments as ps shows them, blank-separated; empty once it has ended.
QString argumentsOf(pid_t pid) {
    QFile f(QString("/proc/%1/cmdline").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll().replace('\0', ' ')).trimmed();
}

// The members of a fleet run: its children once they run the one-device apply.
std::map<pid_t, QString> membersOf(qint64 run) {
    std::map<pid_t, QString> members;
    for (pid_t pid : childrenOf(run)) {
        const QString arguments = argumentsOf(pid);
        if (arguments.contains("--fleet-member"))
            members[pid] = arguments;
    }
    return members;
}

// Orphaned descendants of the test come to it (and are waited for by it) while it lives.
class AdoptOrphans {
public:
    AdoptOrphans() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }
    ~AdoptOrphans() { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }
    AdoptOrphans(const AdoptOrphans&) = delete;
    AdoptOrphans& operator=(const AdoptOrphans&) = delete;
};

class SettingsFleetApply : public ::testing::Test {
protected:
    // A simulated device of `profile` on 127.0.0.`host`, its device file in the test's one
    // device-file directory: SNMPv2c, or SNMPv3 (`version` 3) as kwshades with the pass phrases
    // left for the inventory's line.
    kwtest::SimDevice& addDevice(const QString& profile, int host, double restartSeconds = 1,
                                 const QStringList& simArgs = {}, int version = 1) {
        kwtest::SimOptions options(profile, restartSeconds);
        options.address = QString("127.0.0.%1").arg(host);
        options.extraArgs = simArgs;
        sims.push_back(std::make_unique<kwtest::SimDevice>(options));
        kwtest::SimDevice& sim = *sims.back();
        EXPECT_TRUE(sim.ok()) << sim.error().toStdString();
        registry = sim.writeModuleFiles(dir.path() + "/files", version, "kwshades", false);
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
    // An inventory of the devices, each line with `switches` (the write community).
    QString inventory(const std::vector<kwtest::SimDevice*>& devices,
                      const QString& switches = QString("/W") +
                                                kwtest::SimDevice::kWriteCommunity) {
        QString text = "# the devices to change\n";
        for (const kwtest::SimDevice* d : devices)
            text += d->address() + " " + switches + "\n";
        return writeFile("inventory", text);
    }
    // The run started, not waited for.
    void start(QProcess& run, const QStringList& args) {
        for (const auto& sim : sims)
            sim->clearJournal();
        run.setProcessEnvironment(test::settingsEnvironment(registry));
        run.setWorkingDirectory(dir.path());
        run.start(test::settingsProgram(), args);
        ASSERT_TRUE(run.waitForStarted(10000));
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
                             "failed: 2, interrupted: 0, not attempted: 0");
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
         "devices: 1, would change: 0, unchanged: 1, refused: 0, failed: 0, interrupted: 0, not "
         "attempted: 0",
         {"unchanged " + same.address()}},
        {"something would",
         {&recent, &same},
         push,
         1,
         "devices: 2, would change: 1, unchanged: 1, refused: 0, failed: 0, interrupted: 0, not "
         "attempted: 0",
         {"== " + recent.address() + "\n", "write: System Contact = noc@example.net\n",
          "write: Dynamic Lease = 7200\n", "would change " + recent.address()}},
        {"a device refuses its plan",
         {&early, &recent},
         mode,
         2,
         "devices: 2, would change: 1, unchanged: 0, refused: 1, failed: 0, interrupted: 0, not "
         "attempted: 0",
         {"== " + early.address() + "\n", "write: adAPMode = PtP Bridge\n",
          "refused " + recent.address() + ": [Advanced \\ Mode]: the device has no such page"}},
        {"a device fails",
         {&recent, &gone},
         push,
         2,
         "devices: 2, would change: 1, unchanged: 0, refused: 0, failed: 1, interrupted: 0, not "
         "attempted: 0",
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
        {"--stop-on-error, one device at a time: no device after the first failure",
         {&a, &refusing, &b},
         {"--stop-on-error", "--jobs", "1"},
         1,
         {{&a, Ends::Applied}, {&refusing, Ends::Failed}, {&b, Ends::Untouched}},
         "stopped at the first device that failed (--stop-on-error)"},
        {"--stop-on-error among canaries side by side: the one running beside the failure "
         "finishes, no other starts",
         {&refusing, &a, &b},
         {"--stop-on-error", "--canary", "2"},
         1,
         {{&refusing, Ends::Failed}, {&a, Ends::Applied}, {&b, Ends::Untouched}},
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

TEST_F(SettingsFleetApply, DevicesGoSideBySideWithTheirPassPhrasesOffTheProcessList) {
    // Distant SNMPv3 devices: every answer late, the pass phrases only on the inventory's lines.
    // Each restarts for 5 s after its save, so a member started late on a loaded machine still
    // begins long before the first one ends.
    std::vector<kwtest::SimDevice*> devices;
    for (int host = 2; host <= 5; ++host)
        devices.push_back(&addDevice("recent", host, 5, {"--latency", "20"}, 3));
    const QString list = inventory(devices, QString("/A") + kwtest::SimDevice::kAuthPass + " /P" +
                                                kwtest::SimDevice::kPrivPass);
    QProcess run;
    start(run,
          {"apply", "--inventory", list, writeFile("push.txt", pushed("noc@example.net")), "-q"});
    std::map<pid_t, QString> members;
    ASSERT_TRUE(kwtest::SimDevice::waitUntil(
        [&] {
            members.merge(membersOf(run.processId()));
            return run.state() == QProcess::NotRunning;
        },
        120000));
    const QString out = QString::fromUtf8(run.readAllStandardOutput());
    EXPECT_EQ(run.exitCode(), 0) << out.toStdString() << run.readAllStandardError().toStdString();
    EXPECT_TRUE(out.startsWith("devices: 4, applied and verified: 4, ")) << out.toStdString();

    // Each member as ps shows it: the one-device apply, no device, no pass phrase.
    EXPECT_FALSE(members.empty());
    for (const auto& [pid, arguments] : members) {
        EXPECT_FALSE(arguments.contains(kwtest::SimDevice::kAuthPass)) << arguments.toStdString();
        EXPECT_FALSE(arguments.contains(kwtest::SimDevice::kPrivPass)) << arguments.toStdString();
        EXPECT_FALSE(arguments.contains("/I")) << arguments.toStdString();
    }
    // Side by side: the last device to begin did so before the first to end had ended.
    qint64 lastBegun = 0;
    qint64 firstEnded = std::numeric_limits<qint64>::max();
    for (kwtest::SimDevice* d : devices) {
        const QList<QJsonObject> requests = d->requests();
        ASSERT_FALSE(requests.isEmpty()) << d->address().toStdString();
        EXPECT_EQ(value(*d, kContactOid), "noc@example.net") << d->address().toStdString();
        // The pass phrases reached the member: it spoke SNMPv3.
        EXPECT_EQ(requests.last()["version"], "3") << d->address().toStdString();
        lastBegun = std::max(lastBegun, qint64(requests.first()["ms"].toDouble()));
        firstEnded = std::min(firstEnded, qint64(requests.last()["ms"].toDouble()));
    }
    EXPECT_LT(lastBegun, firstEnded);
}

TEST_F(SettingsFleetApply, AnInterruptRollsBackTheDevicesBeingWrittenAndStartsNoOther) {
    // Two devices written at once, every answer to a SET late (within the time-out), so the
    // interrupt lands during their writes; the third waits for a place.
    kwtest::SimDevice& a = addDevice("recent", 2);
    kwtest::SimDevice& b = addDevice("early", 3);
    kwtest::SimDevice& c = addDevice("recent", 4);
    std::map<kwtest::SimDevice*, std::pair<QString, QString>> before;
    for (kwtest::SimDevice* d : {&a, &b}) {
        ASSERT_TRUE(d->command("delay 1.3.6.1 600 set"));
        before[d] = {value(*d, kContactOid), value(*d, kLeaseOid)};
    }
    QProcess run;
    start(run, {"apply", "--inventory", inventory({&a, &b, &c}),
                writeFile("push.txt", pushed("noc@example.net")), "--jobs", "2", "-q"});
    ASSERT_TRUE(kwtest::SimDevice::waitUntil(
        [&] { return !a.requests("set").isEmpty() && !b.requests("set").isEmpty(); }, 60000))
        << run.readAllStandardError().toStdString();
    // As Ctrl-C does: the run alone gets it (its members are process groups of their own).
    ::kill(pid_t(run.processId()), SIGINT);
    ASSERT_TRUE(run.waitForFinished(120000));
    const test::SettingsResult r{run.exitStatus() == QProcess::NormalExit ? run.exitCode() : -1,
                                 QString::fromUtf8(run.readAllStandardOutput()),
                                 QString::fromUtf8(run.readAllStandardError())};
    EXPECT_EQ(r.exitCode, 1) << r.out.toStdString() << r.err.toStdString();
    const QStringList lines = summary(r);
    ASSERT_FALSE(lines.isEmpty()) << r.out.toStdString();
    EXPECT_EQ(lines.first(), "devices: 3, applied and verified: 0, unchanged: 0, refused: 0, "
                             "failed: 0, interrupted: 2, not attempted: 1");
    for (kwtest::SimDevice* d : {&a, &b}) {
        SCOPED_TRACE(d->address().toStdString());
        const QString entry = "interrupted " + d->address() + ": ";
        const auto line = std::find_if(lines.begin(), lines.end(),
                                       [&](const QString& l) { return l.startsWith(entry); });
        ASSERT_NE(line, lines.end()) << r.out.toStdString();
        EXPECT_TRUE(line->contains("interrupted during the writes; no further write"))
            << line->toStdString();
        EXPECT_TRUE(line->endsWith("; rolled back, as it was")) << line->toStdString();
        EXPECT_EQ(value(*d, kContactOid), before[d].first);
        EXPECT_EQ(value(*d, kLeaseOid), before[d].second);
        const QStringList sets = setsOf(*d);
        EXPECT_FALSE(sets.join("\n").contains(kLeaseOid + "=7200"))
            << sets.join("\n").toStdString();
    }
    EXPECT_TRUE(lines.contains("not attempted " + c.address())) << r.out.toStdString();
    EXPECT_TRUE(lines.contains("stopped by an interrupt")) << r.out.toStdString();
    EXPECT_TRUE(c.requests().isEmpty());
}

TEST_F(SettingsFleetApply, AnInterruptAfterTheWritesSaysWhatEachDeviceHasAndEndsItsMembers) {
    // Devices whose restart outlasts the test: each apply waits for its device to answer again.
    const auto restarting = [](kwtest::SimDevice& sim) {
        const QList<QJsonObject> lines = sim.journal();
        return std::any_of(lines.begin(), lines.end(),
                           [](const QJsonObject& l) { return l["event"] == "restart"; });
    };
    const AdoptOrphans adopt;
    // The run interrupted (SIGTERM) and then killed outright: its members end in order either
    // way, told by the run or by the system when their parent is gone.
    for (const int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(signal);
        const int host = signal == SIGTERM ? 2 : 4;
        kwtest::SimDevice& a = addDevice("early", host, 3600);
        kwtest::SimDevice& b = addDevice("early", host + 1, 3600);
        QProcess run;
        start(run, {"apply", "--inventory", inventory({&a, &b}),
                    writeFile("push.txt", pushed("noc@example.net")), "-q"});
        // Both devices restarting at once: neither waited for the other's apply to end.
        ASSERT_TRUE(
            kwtest::SimDevice::waitUntil([&] { return restarting(a) && restarting(b); }, 60000))
            << run.readAllStandardError().toStdString();
        const std::map<pid_t, QString> members = membersOf(run.processId());
        ASSERT_EQ(members.size(), 2u);
        ::kill(pid_t(run.processId()), signal);
        ASSERT_TRUE(run.waitForFinished(60000));
        if (signal == SIGTERM) {
            // The run waited for its members, which said where their devices stand.
            const QString out = QString::fromUtf8(run.readAllStandardOutput());
            EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(run.exitCode(), 1) << out.toStdString();
            EXPECT_TRUE(out.contains("failed: 0, interrupted: 2, not attempted: 0"))
                << out.toStdString();
            for (kwtest::SimDevice* d : {&a, &b})
                EXPECT_TRUE(out.contains("interrupted " + d->address() +
                                         ": interrupted after the writes: written, restarting, "
                                         "not verified"))
                    << out.toStdString();
            continue;
        }
        // Each member ends soon after the run, long before its device would answer, by its own
        // hand: the interrupt ended its wait (not the signal's default action).
        for (const auto& [pid, arguments] : members) {
            int status = 0;
            ASSERT_TRUE(kwtest::SimDevice::waitUntil(
                [&, pid = pid] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 60000))
                << arguments.toStdString();
            EXPECT_FALSE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
        }
    }
}

// What a member says of its end reaches the fleet run whole, after whatever its apply printed;
// a member that never said (killed, or ended before its apply) is told apart.
TEST(SettingsFleetMember, TheEndLineCarriesEveryEndPastTheApplysOwnText) {
    using settings::ApplyOutcome;
    using settings::MemberEnd;
    using End = ApplyOutcome::End;
    const struct {
        const char* what;
        MemberEnd end;
        QString cause; // as the summary gets it
    } cases[] = {
        {"unchanged", {MemberEnd::Kind::Outcome, {End::Unchanged, {}, false}, {}}, {}},
        {"would change", {MemberEnd::Kind::Outcome, {End::WouldChange, {}, false}, {}}, {}},
        {"verified", {MemberEnd::Kind::Outcome, {End::Verified, {}, false}, {}}, {}},
        {"elsewhere",
         {MemberEnd::Kind::Outcome, {End::Elsewhere, "answers at 10.0.0.9", false}, {}},
         "answers at 10.0.0.9"},
        {"unverified",
         {MemberEnd::Kind::Outcome, {End::Unverified, "System Contact reads x", false}, {}},
         "System Contact reads x"},
        {"rolled back, as it was",
         {MemberEnd::Kind::Outcome, {End::RolledBack, "refused\twrite", true}, {}},
         "refused\twrite"},
        {"rolled back, not as it was",
         {MemberEnd::Kind::Outcome, {End::RolledBack, "two\nlines", false}, {}},
         "two lines"},
        {"interrupted before a write",
         {MemberEnd::Kind::Outcome, {End::Interrupted, "nothing written", true, false}, {}},
         "nothing written"},
        {"interrupted, rolled back",
         {MemberEnd::Kind::Outcome, {End::Interrupted, "during the writes", true, true}, {}},
         "during the writes"},
        {"interrupted, half-written",
         {MemberEnd::Kind::Outcome, {End::Interrupted, "rollback cut short", false, true}, {}},
         "rollback cut short"},
        {"refused",
         {MemberEnd::Kind::Refused, {}, "[Advanced \\ Mode]: no such page"},
         "[Advanced \\ Mode]: no such page"},
        {"failed",
         {MemberEnd::Kind::Failed, {}, "(SNMPClass) SNMP request timed out!"},
         "(SNMPClass) SNMP request timed out!"},
    };
    for (const QString& printed :
         {QString(), QString("== plan\nwrite: a = b\n"), QString("no newline at its end")}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " after \"" + printed.toStdString() + "\"");
            const settings::MemberOutput said =
                settings::memberOutput(printed + settings::memberEndLine(c.end));
            EXPECT_EQ(said.text, printed);
            ASSERT_TRUE(said.end.has_value());
            EXPECT_EQ(said.end->kind, c.end.kind);
            if (c.end.kind == MemberEnd::Kind::Outcome) {
                EXPECT_EQ(said.end->outcome.end, c.end.outcome.end);
                EXPECT_EQ(said.end->outcome.restored, c.end.outcome.restored);
                EXPECT_EQ(said.end->outcome.written, c.end.outcome.written);
                EXPECT_EQ(said.end->outcome.cause, c.cause);
            } else {
                EXPECT_EQ(said.end->cause, c.cause);
            }
        }
    }
    // No end line: killed before it could say, or a line of another program.
    for (const QString& output : {QString(), QString("write: a = b\n"),
                                  QString("write: a = b\n#kw9100-settings-member-end gone\t\n")}) {
        const settings::MemberOutput said = settings::memberOutput(output);
        EXPECT_FALSE(said.end.has_value()) << output.toStdString();
        EXPECT_EQ(said.text, output);
    }
}

// The device's switches reach the member as given, whatever blank lines surround them; without
// an address first there is nothing to apply to.
TEST(SettingsFleetMember, SwitchesGoOneALineAndNeedTheAddressFirst) {
    const QStringList switches{"/I10.0.0.5", "/v3", "/nadmin", "/Asecret-1", "/Psecret-2"};
    EXPECT_EQ(settings::memberSwitches(settings::memberSwitchesText(switches)), switches);
    EXPECT_EQ(settings::memberSwitches("\n/i10.0.0.5\r\n\n/Rpublic\n"),
              QStringList({"/i10.0.0.5", "/Rpublic"}));
    for (const QByteArray& text : {QByteArray(), QByteArray("\n\n"), QByteArray("/Rpublic\n")})
        EXPECT_THROW(settings::memberSwitches(text), settings::FormatError) << text.toStdString();
}

} // namespace
