// kw9100-settings apply on the radio pages against the simulated device: each page's refusal from
// a file gives the page's own text and writes nothing; a changed setting is written, the device
// restarted or saved as the page would, and verified.
#include "tests/settings/apply_fixture.h"

namespace {

using namespace test;

const QString kGrouping = QStringLiteral("Advanced \\ Grouping");
const QString kEncryption = QStringLiteral("Advanced \\ Encryption");
const QString kPerformance = QStringLiteral("Advanced \\ Performance");
const QString kUserLimitOid = QString(qv::kDevMib) + ".2.6.2.0";
const QString kValidKeyOid = QString(qv::kDevMib) + ".2.5.1.1.3.1";
const QString kDtimOid = QString(qv::kDevMib) + ".2.3.1.7.1";
const QString kRateOid = QString(qv::kDevMib) + ".2.13.1.2.1.";

TEST_F(SettingsApply, GroupingUserLimitOutOfRangeIsTheGroupPagesRefusal) {
    startDevice("recent");
    Export e = only(exportOf(), {kGrouping});
    set(e, kGrouping, "UserLimit(0-64)", "65");
    sim->clearJournal();
    const test::SettingsResult r = apply(write(e));
    EXPECT_EQ(r.exitCode, 2) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains("[Advanced \\ Grouping] UserLimit(0-64)")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Error: Please input a number between 0 and 64."))
        << r.err.toStdString();
    EXPECT_TRUE(setTexts().isEmpty()) << setTexts().join("\n").toStdString();
}

TEST_F(SettingsApply, GroupingUserLimitIsWrittenWithItsListAndVerified) {
    for (const QString profile : {"recent", "early-grouping"}) {
        SCOPED_TRACE(profile.toStdString());
        startDevice(profile);
        const Export device = only(exportOf(), {kGrouping});
        // With load balancing off the page writes the limit back as it read it.
        Export off = device;
        set(off, kGrouping, "UserLimit(0-64)", "12");
        sim->clearJournal();
        const test::SettingsResult notSent = apply(write(off));
        EXPECT_EQ(notSent.exitCode, 2) << notSent.out.toStdString();
        EXPECT_TRUE(notSent.err.contains("UserLimit(0-64)")) << notSent.err.toStdString();
        EXPECT_TRUE(setTexts().isEmpty()) << setTexts().join("\n").toStdString();

        Export e = device;
        set(e, kGrouping, "LoadBalance", "Enable");
        set(e, kGrouping, "UserLimit(0-64)", "12");
        sim->clearJournal();
        const test::SettingsResult r = apply(write(e));
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
        const QStringList sets = setTexts();
        ASSERT_FALSE(sets.isEmpty());
        // The page's one SET: load balance, user limit, link integrity.
        EXPECT_EQ(sets[0].count(','), 2) << sets[0].toStdString();
        EXPECT_TRUE(sets[0].contains(kUserLimitOid + "=12")) << sets[0].toStdString();
        EXPECT_EQ(sets.size(), 2) << sets.join("\n").toStdString(); // then save or restart
        EXPECT_EQ(deviceValue(kUserLimitOid), "12");
    }
}

TEST_F(SettingsApply, RadioPagesRefusalsFromTheFileAreThePagesOwnAndWriteNothing) {
    startDevice("early");
    const Export device = exportOf();
    struct Case {
        const char* what;
        QString section;
        std::vector<std::pair<QString, QString>> lines;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"a pass phrase too short for WPA-Personal",
         kEncryption,
         {{"adSecAuthentication-a", "WPA-Personal"}, {"adSecPassPhrase", "short"}},
         {"[Advanced \\ Encryption] adSecPassPhrase",
          "Error: The length of 802.11g PassPhrase is between 8 and 63."}},
        {"a group key interval below its range, before the pass phrase",
         kEncryption,
         {{"adSecAuthentication-a", "WPA-Personal"},
          {"adSecGroupKeyUpdateInterval", "299"},
          {"adSecPassPhrase", "short"}},
         {"adSecGroupKeyUpdateInterval", "Please input a number between 300 and 9999999."}},
        {"a WEP key of the wrong length",
         kEncryption,
         {{"adSecEncryption-a", "Enable"}, {"adSecKey-80211a-2", "12345"}},
         {"adSecKey-80211a-2", "Warning: The Length of the 2nd key in IEEE802.11g must be 10!"}},
        {"a beacon interval below its range",
         kPerformance,
         {{"adBeaconInterval", "19"}, {"adDTIM", "0"}},
         {"[Advanced \\ Performance] adBeaconInterval",
          "Error: Please input a number between 20 and 1000."}},
        {"an RTS length above its range",
         kPerformance,
         {{"adRTSLength", "2347"}},
         {"adRTSLength", "Please input a number between 256 and 2346."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Export e = only(device, {c.section});
        for (const auto& [name, value] : c.lines)
            set(e, c.section, name, value);
        sim->clearJournal();
        const test::SettingsResult r = apply(write(e));
        EXPECT_EQ(r.exitCode, 2) << r.out.toStdString();
        for (const QString& text : c.expected)
            EXPECT_TRUE(r.err.contains(text)) << text.toStdString() << "\n" << r.err.toStdString();
        EXPECT_TRUE(setTexts().isEmpty()) << setTexts().join("\n").toStdString();
    }
}

TEST_F(SettingsApply, EncryptionValidKeyGoesWithItsSecurityListAndKeysStayTheDevices) {
    startDevice("early");
    Export e = only(exportOf(), {kEncryption});
    set(e, kEncryption, "adSecValidKey-a", "Second");
    sim->clearJournal();
    const test::SettingsResult r = apply(write(e));
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList sets = setTexts();
    ASSERT_EQ(sets.size(), 2) << sets.join("\n").toStdString(); // then the restart
    // Authentication, encryption and valid key; no key: the device keeps its secrets.
    EXPECT_EQ(sets[0].count(','), 2) << sets[0].toStdString();
    EXPECT_TRUE(sets[0].contains(kValidKeyOid + "=2")) << sets[0].toStdString();
    EXPECT_EQ(deviceValue(kValidKeyOid), "2");
}

TEST_F(SettingsApply, PerformanceDtimIsWrittenInThePagesOrderAndVerified) {
    startDevice("early");
    Export e = only(exportOf(), {kPerformance});
    set(e, kPerformance, "adDTIM", "3");
    sim->clearJournal();
    const test::SettingsResult r = apply(write(e));
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList sets = setTexts();
    // The radio list in one SET, the DTIM with it; each optional setting in a SET of its own.
    int radio = -1;
    for (int i = 0; i < sets.size(); ++i)
        if (sets[i].contains(kDtimOid + "=3"))
            radio = i;
    ASSERT_GE(radio, 0) << sets.join("\n").toStdString();
    EXPECT_EQ(sets[radio].count(','), 6) << sets[radio].toStdString();
    EXPECT_GT(sets.size(), radio + 1);
    EXPECT_EQ(deviceValue(kDtimOid), "3");
}

TEST_F(SettingsApply, PerformanceRateRowsGoOneASetAsTheListsShowThem) {
    startDevice("recent");
    const Export device = only(exportOf(), {kPerformance});
    // Mixed b/g mode: 24 Mb/s is the operator's to choose; 1 Mb/s stays basic.
    Export e = device;
    set(e, kPerformance, "adDataRateStatus[9]", "Disable");
    sim->clearJournal();
    const test::SettingsResult r = apply(write(e));
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList sets = setTexts();
    QStringList rateSets;
    for (const QString& set : sets)
        if (set.startsWith(kRateOid))
            rateSets << set;
    ASSERT_EQ(rateSets.size(), 12) << sets.join("\n").toStdString();
    EXPECT_EQ(rateSets[8], kRateOid + "9=0");
    EXPECT_EQ(rateSets[0], kRateOid + "1=2");
    EXPECT_EQ(deviceValue(kRateOid + "9"), "0");

    Export basic = device;
    set(basic, kPerformance, "adDataRateStatus[1]", "Disable");
    sim->clearJournal();
    const test::SettingsResult refused = apply(write(basic));
    EXPECT_EQ(refused.exitCode, 2) << refused.out.toStdString();
    EXPECT_TRUE(refused.err.contains("adDataRateStatus[1]")) << refused.err.toStdString();
    EXPECT_TRUE(setTexts().isEmpty()) << setTexts().join("\n").toStdString();
}

} // namespace
