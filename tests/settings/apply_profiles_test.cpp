// kw9100-settings apply across devices: every shipped profile takes its own export without a
// write, and one device's export put on another of the same firmware generation makes it read as
// the first, as a fresh export and diff show.
#include "tests/settings/apply_fixture.h"

namespace {

using namespace test;

class SettingsApplyProfile : public SettingsApply, public ::testing::WithParamInterface<QString> {};

TEST_P(SettingsApplyProfile, OwnExportSendsNoSet) {
    startDevice(GetParam());
    const QString file = write(exportOf());
    sim->clearJournal();
    const test::SettingsResult r = apply(file);
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(setTexts().isEmpty()) << setTexts().join("\n").toStdString();
    const test::SettingsResult dry = apply(file, {"--dry-run"});
    EXPECT_EQ(dry.exitCode, 0) << dry.out.toStdString() << dry.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Shipped, SettingsApplyProfile, ::testing::ValuesIn(shippedProfiles()),
                         [](const ::testing::TestParamInfo<QString>& info) {
                             return QString(info.param).replace(u'-', u'_').toStdString();
                         });

TEST_F(SettingsApply, AnotherDevicesExportMakesThisOneReadAsThatOne) {
    struct Case {
        const char* from;
        const char* onto;
    };
    for (const Case c : {Case{"recent", "site-b"}, Case{"site-b", "recent"},
                         Case{"early", "early-site-b"}, Case{"early-site-b", "early"}}) {
        SCOPED_TRACE(std::string(c.from) + " onto " + c.onto);
        startDevice(c.from);
        const QString standard = write(exportOf(), "standard.txt");
        startDevice(c.onto);
        const QStringList device = switches();
        const auto diffWithStandard = [&] {
            return run(QStringList{"diff", standard} + device + QStringList{"-q"});
        };
        const test::SettingsResult before = diffWithStandard();
        EXPECT_EQ(before.exitCode, 1) << before.out.toStdString() << before.err.toStdString();
        const test::SettingsResult r = apply(standard);
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
        EXPECT_FALSE(setTexts().isEmpty());
        const test::SettingsResult after = diffWithStandard();
        EXPECT_EQ(after.exitCode, 0) << after.out.toStdString() << after.err.toStdString();
        // Applied again, the standard finds nothing left to change.
        sim->clearJournal();
        EXPECT_EQ(apply(standard).exitCode, 0);
        EXPECT_TRUE(setTexts().isEmpty()) << setTexts().join("\n").toStdString();
    }
}

} // namespace
