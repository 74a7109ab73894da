// The export's text, the same whether tables are read in bulk or row by row.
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
    QTemporaryDir dir;
    std::vector<std::unique_ptr<kwtest::SimDevice>> sims;
    QString registry;
};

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
