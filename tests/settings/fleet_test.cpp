// kw9100-settings over an inventory, as a site runs it from cron: a simulated device of every
// shipped profile on a loopback address of its own, one that does not answer and one that refuses
// the credentials; the devices' files, the summary and the exit status; a second run that finds
// nothing changed; a changed setting committed once. And the export's text, the same whether
// tables are read in bulk or row by row.
#include "settings/compare.h"
#include "settings/settings_file.h"
#include "tests/settings/settings_run.h"

#include <gtest/gtest.h>

#include <memory>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <vector>

namespace {

using settings::Export;

// Runs git in `dir`; its output.
QString git(const QString& dir, const QStringList& args) {
    QProcess p;
    p.setWorkingDirectory(dir);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("git", args);
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << args.join(' ').toStdString();
    return QString::fromUtf8(p.readAll());
}

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The lines of an export as a setting list: the same names in the same order, the same values
// but for the volatile ones.
void expectSameSettings(const Export& a, const Export& b, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(settings::differencesText(settings::compare(a, b, false)), "");
    ASSERT_EQ(a.sections.size(), b.sections.size());
    for (size_t s = 0; s < a.sections.size(); ++s) {
        ASSERT_EQ(a.sections[s].lines.size(), b.sections[s].lines.size()) << s;
        for (size_t l = 0; l < a.sections[s].lines.size(); ++l)
            EXPECT_EQ(a.sections[s].lines[l].name, b.sections[s].lines[l].name);
    }
}

class SettingsFleet : public ::testing::Test {
protected:
    // A simulated device of `profile` on 127.0.0.`host`, its device file (SNMP version as the
    // host codes it) in the test's one device-file directory.
    kwtest::SimDevice& addDevice(const QString& profile, int host, int version = 1) {
        kwtest::SimOptions options(profile, 1);
        options.address = QString("127.0.0.%1").arg(host);
        sims.push_back(std::make_unique<kwtest::SimDevice>(options));
        kwtest::SimDevice& sim = *sims.back();
        EXPECT_TRUE(sim.ok()) << sim.error().toStdString();
        registry = sim.writeModuleFiles(dir.path() + "/files", version, "kwshades");
        return sim;
    }
    test::SettingsResult run(const QStringList& args) {
        return test::runSettings(args, registry, dir.path());
    }
    QString writeInventory(const QString& text) {
        const QString path = dir.path() + "/inventory";
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
        return path;
    }

    QTemporaryDir dir;
    std::vector<std::unique_ptr<kwtest::SimDevice>> sims;
    QString registry;
};

TEST_F(SettingsFleet, ExportsEveryDeviceIntoItsFileAndCommitsOnlyChanges) {
    // A device of every shipped profile over SNMPv2c, one over SNMPv3 whose line gives a wrong
    // pass phrase, and one that no longer runs (nothing answers at its address and port).
    const QStringList profiles = test::shippedProfiles();
    QString inventory = "# the test's fleet\n\n";
    QStringList readable;
    int host = 2;
    for (const QString& profile : profiles) {
        const kwtest::SimDevice& sim = addDevice(profile, host++);
        inventory += sim.address() + QString("   # %1\n").arg(profile);
        readable << sim.address();
    }
    const kwtest::SimDevice& refusing = addDevice("recent", host++, 3);
    inventory += refusing.address() + " /Awrong-pass-phrase\n";
    kwtest::SimDevice& gone = addDevice("recent", host++);
    gone.stop();
    inventory += gone.address() + "\n";
    const QString list = writeInventory(inventory);

    const QString into = dir.path() + "/fleet";
    ASSERT_TRUE(QDir().mkpath(into));
    git(into, {"init", "-q"});
    git(into, {"config", "user.name", "Site Backup"});
    git(into, {"config", "user.email", "backup@example.invalid"});
    git(into, {"commit", "-q", "--allow-empty", "-m", "start"});

    const QStringList args{"export", "--inventory", list, "--into", into, "--git", "--jobs", "6"};
    const test::SettingsResult first = run(args);
    ASSERT_EQ(first.exitCode, 1) << first.err.toStdString() << first.out.toStdString();
    const QStringList summary = first.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(summary.isEmpty());
    EXPECT_EQ(summary.first(),
              QString("devices: %1, read: %2, changed: %2, unchanged: 0, failed: 2")
                  .arg(profiles.size() + 2)
                  .arg(profiles.size()));
    for (const QString& address : readable) {
        EXPECT_TRUE(summary.contains("changed " + address)) << address.toStdString();
        const Export e = settings::readExportFile(into + "/" + address + ".txt");
        EXPECT_EQ(e.address, address);
        EXPECT_FALSE(e.sections.empty());
    }
    // The failures with their devices and the library's texts; no files for them.
    EXPECT_TRUE(
        summary.contains("failed " + refusing.address() + ": (SNMPv3USM) Authentication failure!"))
        << first.out.toStdString();
    EXPECT_TRUE(
        summary.contains("failed " + gone.address() + ": (SNMPClass) SNMP request timed out!"))
        << first.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(into + "/" + refusing.address() + ".txt"));
    EXPECT_FALSE(QFileInfo::exists(into + "/" + gone.address() + ".txt"));
    // Progress, one plain line per device (standard error is no terminal here).
    EXPECT_TRUE(first.err.contains(
        QString("kw9100-settings: %1 done, 2 failed, 0 left").arg(profiles.size())))
        << first.err.toStdString();
    // One commit for the run, naming the devices.
    EXPECT_EQ(git(into, {"rev-list", "--count", "HEAD"}).trimmed(), "2");
    const QString firstCommit = git(into, {"log", "-1", "--format=%B"});
    for (const QString& address : readable)
        EXPECT_TRUE(firstCommit.contains(address)) << address.toStdString();
    EXPECT_EQ(git(into, {"status", "--porcelain"}).trimmed(), "");

    // Nothing changed on the devices (their counters and clocks did): no file rewritten, no
    // commit; -q: no progress.
    std::vector<QByteArray> before;
    for (const QString& address : readable)
        before.push_back(contents(into + "/" + address + ".txt"));
    const test::SettingsResult second = run(args + QStringList{"-q"});
    ASSERT_EQ(second.exitCode, 1) << second.err.toStdString();
    EXPECT_TRUE(second.out.startsWith(
        QString("devices: %1, read: %2, changed: 0, unchanged: %2, failed: 2\n")
            .arg(profiles.size() + 2)
            .arg(profiles.size())))
        << second.out.toStdString();
    EXPECT_EQ(second.err, "");
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(contents(into + "/" + readable[qsizetype(i)] + ".txt"), before[i]);
    EXPECT_EQ(git(into, {"rev-list", "--count", "HEAD"}).trimmed(), "2");

    // A setting changed on one device: its file alone, in one commit naming it.
    kwtest::SimDevice& changedDevice = *sims[1];
    ASSERT_TRUE(changedDevice.command("set 1.3.6.1.2.1.1.6.0 roof-north"));
    const test::SettingsResult third = run(args + QStringList{"-q"});
    ASSERT_EQ(third.exitCode, 1) << third.err.toStdString();
    EXPECT_TRUE(third.out.contains("changed " + changedDevice.address() + "\n"));
    EXPECT_TRUE(
        third.out.contains(QString(", changed: 1, unchanged: %1,").arg(profiles.size() - 1)))
        << third.out.toStdString();
    EXPECT_EQ(git(into, {"rev-list", "--count", "HEAD"}).trimmed(), "3");
    EXPECT_EQ(git(into, {"show", "--name-only", "--format=%s", "HEAD"}).trimmed(),
              "Settings changed on " + changedDevice.address() + "\n\n" + changedDevice.address() +
                  ".txt");
    EXPECT_TRUE(contents(into + "/" + changedDevice.address() + ".txt")
                    .contains("System Location = roof-north\n"));

    // Without the unreachable and refusing devices, every device read: exit 0.
    QString reachable;
    for (const QString& address : readable)
        reachable += address + "\n";
    writeInventory(reachable);
    const test::SettingsResult all = run({"export", "--inventory", list, "--into", into, "-q"});
    EXPECT_EQ(all.exitCode, 0) << all.out.toStdString() << all.err.toStdString();
}

TEST_F(SettingsFleet, DiffsEveryDeviceAgainstABaseline) {
    const kwtest::SimDevice& a = addDevice("recent", 2);
    kwtest::SimDevice& b = addDevice("recent", 3);
    const kwtest::SimDevice& other = addDevice("early", 4);
    const QString baseline = dir.path() + "/baseline.txt";
    const test::SettingsResult exported =
        run(QStringList{"export"} + test::deviceSwitches(a) + QStringList{"-q", "-o", baseline});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    ASSERT_TRUE(b.command("set 1.3.6.1.2.1.1.6.0 roof-north"));
    const QString list =
        writeInventory(a.address() + "\n" + b.address() + "\n" + other.address() + "\n");

    const test::SettingsResult r = run({"diff", "--inventory", list, baseline, "-q"});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    // The device like the baseline is not listed; the changed one shows its setting alone (its
    // uptime and counters are left out); the other profile differs in many.
    EXPECT_FALSE(r.out.contains("== " + a.address() + "\n"));
    const qsizetype at = r.out.indexOf("== " + b.address() + "\n");
    ASSERT_GE(at, 0) << r.out.toStdString();
    const QString bPart = r.out.mid(at).section("\n== ", 0, 0);
    EXPECT_TRUE(bPart.startsWith("== " + b.address() +
                                 "\n[Home \\ Information]\n"
                                 "-System Location = "))
        << bPart.toStdString();
    EXPECT_TRUE(bPart.contains("\n+System Location = roof-north")) << bPart.toStdString();
    EXPECT_EQ(bPart.count("\n+"), 1) << bPart.toStdString();
    EXPECT_TRUE(r.out.contains("== " + other.address() + "\n"));
    EXPECT_TRUE(r.out.endsWith("# devices: 3, like the baseline: 1, differing: 2, failed: 0\n"))
        << r.out.toStdString();

    // Every device like the baseline: exit 0.
    writeInventory(a.address() + "\n");
    EXPECT_EQ(run({"diff", "--inventory", list, baseline, "-q"}).exitCode, 0);
}

TEST_F(SettingsFleet, InventoriesAndOptionsThatCannotBeUsedAreTroubleBeforeAnythingIsRead) {
    const kwtest::SimDevice& sim = addDevice("recent", 2);
    const QString into = dir.path() + "/into";
    ASSERT_TRUE(QDir().mkpath(into));
    const QString baseline = dir.path() + "/baseline.txt";
    QFile(baseline).open(QIODevice::WriteOnly);
    const struct {
        const char* what;
        QString inventory;
        QStringList args; // after the inventory's path
        const char* says;
    } cases[] = {
        {"no --into", sim.address() + "\n", {}, "export --inventory needs --into DIR"},
        {"a device besides", sim.address() + "\n", {"--into", into, "/I127.0.0.9"}, "no device"},
        {"not a directory", sim.address() + "\n", {"--into", baseline}, "not a directory"},
        {"not a git work tree",
         sim.address() + "\n",
         {"--into", into, "--git"},
         "not a git work tree"},
        {"a switch for an address",
         "/Rpublic 10.0.0.5\n",
         {"--into", into},
         "line 1: \"/Rpublic\" is not a device address"},
        {"listed twice",
         "# fleet\n" + sim.address() + "\n" + sim.address() + " /v1\n",
         {"--into", into},
         "line 3: 127.0.0.2 is listed on line 2 already"},
        {"a switch value the module refuses",
         sim.address() + " /vx\n",
         {"--into", into},
         "line 1: "},
        {"jobs", sim.address() + "\n", {"--into", into, "--jobs", "0"}, "--jobs needs a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sims.front()->clearJournal();
        const test::SettingsResult r =
            run(QStringList{"export", "--inventory", writeInventory(c.inventory)} + c.args);
        EXPECT_EQ(r.exitCode, 2) << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
        EXPECT_TRUE(sims.front()->requests().isEmpty());
    }
    EXPECT_TRUE(QDir(into).isEmpty());
    // --into and --git belong to an inventory; diff takes one baseline.
    EXPECT_EQ(run({"export", "/I" + sim.address(), "--into", into}).exitCode, 2);
    EXPECT_EQ(
        run({"diff", "--inventory", writeInventory(sim.address()), baseline, baseline}).exitCode,
        2);
}

TEST_F(SettingsFleet, BulkAndRowByRowReadsGiveTheSameText) {
    // Over SNMPv2c tables are read in bulk; --no-bulk and SNMPv1 read them row by row.
    for (const QString profile : {"recent", "early"}) {
        SCOPED_TRACE(profile.toStdString());
        sims.clear();
        kwtest::SimDevice& sim = addDevice(profile, 2, 1);
        const QStringList exportArgs =
            QStringList{"export"} + test::deviceSwitches(sim) + QStringList{"-q"};
        sim.clearJournal();
        const test::SettingsResult bulk = run(exportArgs);
        ASSERT_EQ(bulk.exitCode, 0) << bulk.err.toStdString();
        const auto bulkRequests = sim.requests();
        EXPECT_FALSE(sim.requests("getbulk").isEmpty());
        EXPECT_TRUE(sim.requests("getnext").isEmpty());

        sim.clearJournal();
        const test::SettingsResult rows = run(exportArgs + QStringList{"--no-bulk"});
        ASSERT_EQ(rows.exitCode, 0) << rows.err.toStdString();
        EXPECT_TRUE(sim.requests("getbulk").isEmpty());
        EXPECT_FALSE(sim.requests("getnext").isEmpty());
        // The tables' rows come many to an answer in bulk.
        EXPECT_LT(bulkRequests.size(), sim.requests().size());
        expectSameSettings(settings::fromText(bulk.out), settings::fromText(rows.out), "--no-bulk");

        registry = sim.writeModuleFiles(dir.path() + "/files", 0); // SNMPv1
        sim.clearJournal();
        const test::SettingsResult v1 = run(exportArgs);
        ASSERT_EQ(v1.exitCode, 0) << v1.err.toStdString();
        EXPECT_TRUE(sim.requests("getbulk").isEmpty());
        expectSameSettings(settings::fromText(bulk.out), settings::fromText(v1.out), "SNMPv1");
    }
}

} // namespace
