// kw9100-settings apply on the radio pages against the simulated device: each page's refusal from
// a file gives the page's own text and writes nothing; a changed setting is written, the device
// restarted or saved as the page would, and verified.
#include "tests/settings/apply_fixture.h"

namespace {

using namespace test;

// Section paths as the export writes them; each test narrows an export to one of these with only()
// and then changes lines in it by their setting names.
const QString kGrouping = QStringLiteral("Advanced \\ Grouping");
const QString kEncryption = QStringLiteral("Advanced \\ Encryption");
const QString kPerformance = QStringLiteral("Advanced \\ Performance");
// These OIDs sit below qv::kDevMib and are read back with deviceValue after an apply; kRateOid
// ends in a dot so that a rate row's index can be appended, as in kRateOid + "9" for
// adDataRateStatus[9].
const QString kUserLimitOid = QString(qv::kDevMib) + ".2.6.2.0";
const QString kValidKeyOid = QString(qv::kDevMib) + ".2.5.1.1.3.1";
const QString kDtimOid = QString(qv::kDevMib) + ".2.3.1.7.1";
const QString kRateOid = QString(qv::kDevMib) + ".2.13.1.2.1.";

// One past the top of the field's range, 65 against 0 to 64, is refused with the page's own text
// before anything goes out.
TEST_F(SettingsApply, GroupingUserLimitOutOfRangeIsTheGroupPagesRefusal) {
    startDevice("recent");
    Export e = only(exportOf(), {kGrouping});
    set(e, kGrouping, "UserLimit(0-64)", "65");
    // Clearing the journal just before apply leaves setTexts holding only the SETs this apply
    // sent, so the emptiness check below is about this run alone.
    sim->clearJournal();
    const test::SettingsResult r = apply(write(e));
    // These tests expect exit code 2 for a refusal; the message names the section in brackets and
    // then the setting.
    EXPECT_EQ(r.exitCode, 2) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains("[Advanced \\ Grouping] UserLimit(0-64)")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Error: Please input a number between 0 and 64."))
        << r.err.toStdString();
    EXPECT_TRUE(setTexts().isEmpty()) << setTexts().join("\n").toStdString();
}

TEST_F(SettingsApply, GroupingUserLimitIsWrittenWithItsListAndVerified) {
    // The same check runs on two profiles, and SCOPED_TRACE puts the profile's name into any
    // failure so the two runs can be told apart.
    for (const QString profile : {"recent", "early-grouping"}) {
        SCOPED_TRACE(profile.toStdString());
        startDevice(profile);
        // The narrowed device export stays unchanged and is copied into each variant, so the
        // second file does not inherit the first file's edits.
        const Export device = only(exportOf(), {kGrouping});
        // With load balancing off the page writes the limit back as it read it.
        Export off = device;
        set(off, kGrouping, "UserLimit(0-64)", "12");
        sim->clearJournal();
        // Without LoadBalance switched on, the changed limit is refused with exit code 2 and no
        // SET, and the refusal names UserLimit(0-64).
        const test::SettingsResult notSent = apply(write(off));
        EXPECT_EQ(notSent.exitCode, 2) << notSent.out.toStdString();
        EXPECT_TRUE(notSent.err.contains("UserLimit(0-64)")) << notSent.err.toStdString();
        EXPECT_TRUE(setTexts().isEmpty()) << setTexts().join("\n").toStdString();

        // With LoadBalance set to Enable in the same file, the limit of 12 is accepted and
        // written.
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
        // Read back from the simulated device, the limit holds 12 after the apply.
        EXPECT_EQ(deviceValue(kUserLimitOid), "12");
    }
}

// The device is started once for all cases. That holds only while every case is a refusal that
// sends nothing, because a case that wrote would change the device the later cases export from.
TEST_F(SettingsApply, RadioPagesRefusalsFromTheFileAreThePagesOwnAndWriteNothing) {
    startDevice("early");
    const Export device = exportOf();
    struct Case {
        const char* what;
        QString section;
        std::vector<std::pair<QString, QString>> lines;
        QStringList expected;
    };
    // Each expected entry is a fragment the error output must contain. The second case gives both
    // an interval of 299, one below its range, and a five-letter pass phrase, and it expects the
    // interval's message.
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
        // Each case copies its section from the one device export, so changes from an earlier case
        // never reach a later file.
        Export e = only(device, {c.section});
        for (const auto& [name, value] : c.lines)
            set(e, c.section, name, value);
        sim->clearJournal();
        const test::SettingsResult r = apply(write(e));
        EXPECT_EQ(r.exitCode, 2) << r.out.toStdString();
        // Every expected fragment must appear; on failure the output prints the missing fragment
        // above the whole error text.
        for (const QString& text : c.expected)
            EXPECT_TRUE(r.err.contains(text)) << text.toStdString() << "\n" << r.err.toStdString();
        EXPECT_TRUE(setTexts().isEmpty()) << setTexts().join("\n").toStdString();
    }
}

// Only the valid key changes: the file's "Second" must go out as 2 inside the page's security SET.
TEST_F(SettingsApply, EncryptionValidKeyGoesWithItsSecurityListAndKeysStayTheDevices) {
    startDevice("early");
    Export e = only(exportOf(), {kEncryption});
    set(e, kEncryption, "adSecValidKey-a", "Second");
    sim->clearJournal();
    const test::SettingsResult r = apply(write(e));
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList sets = setTexts();
    // ASSERT_EQ stops the test before sets[0] is read if the count is off; the first SET is the
    // page's and the second is the restart.
    ASSERT_EQ(sets.size(), 2) << sets.join("\n").toStdString(); // then the restart
    // Authentication, encryption and valid key; no key: the device keeps its secrets.
    EXPECT_EQ(sets[0].count(','), 2) << sets[0].toStdString();
    // The value 2 for "Second" is checked both in the SET text and on the device after the apply.
    EXPECT_TRUE(sets[0].contains(kValidKeyOid + "=2")) << sets[0].toStdString();
    EXPECT_EQ(deviceValue(kValidKeyOid), "2");
}

TEST_F(SettingsApply, PerformanceDtimIsWrittenInThePagesOrderAndVerified) {
    startDevice("early");
    Export e = only(exportOf(), {kPerformance});
    set(e, kPerformance, "adDTIM", "3");
    // Turbo modes with Super G off at its fourth entry hold the data rate at "Auto".
    set(e, kPerformance, "adDataRate", "Auto");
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
    // Six commas mean seven assignments: the whole radio list goes out in that one SET together
    // with the DTIM.
    EXPECT_EQ(sets[radio].count(','), 6) << sets[radio].toStdString();
    // At least one SET must follow the radio list's, since the optional settings each go after it.
    EXPECT_GT(sets.size(), radio + 1);
    EXPECT_EQ(deviceValue(kDtimOid), "3");
}

TEST_F(SettingsApply, PerformanceRateRowsGoOneASetAsTheListsShowThem) {
    startDevice("recent");
    // The device export is kept so that the refused case below starts again from the device's own
    // values, not from the accepted file's.
    const Export device = only(exportOf(), {kPerformance});
    // Mixed b/g mode with the data-rate control on: 24 Mb/s is the operator's to choose (the
    // data rate then "Auto"); 1 Mb/s stays basic.
    Export e = device;
    set(e, kPerformance, "adDatarateControlstatus", "Enable");
    set(e, kPerformance, "adDataRate", "Auto");
    set(e, kPerformance, "adDataRateStatus[9]", "Disable");
    sim->clearJournal();
    const test::SettingsResult r = apply(write(e));
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList sets = setTexts();
    // Only the rate rows' SETs are kept, recognized by the kRateOid prefix; the page's other SETs
    // stay out of the counts.
    QStringList rateSets;
    for (const QString& set : sets)
        if (set.startsWith(kRateOid))
            rateSets << set;
    // There are twelve rate rows, each in a SET of its own and in row order, so rateSets[8] is row
    // 9 and rateSets[0] is row 1. Row 9 set to Disable goes out as 0, and row 1, which stays
    // basic, goes out as 2.
    ASSERT_EQ(rateSets.size(), 12) << sets.join("\n").toStdString();
    EXPECT_EQ(rateSets[8], kRateOid + "9=0");
    EXPECT_EQ(rateSets[0], kRateOid + "1=2");
    EXPECT_EQ(deviceValue(kRateOid + "9"), "0");

    // Row 1 is basic in this mode, so a file asking to disable it is refused with the value the
    // page would write, and nothing is sent.
    Export basic = device;
    set(basic, kPerformance, "adDataRateStatus[1]", "Disable");
    sim->clearJournal();
    const test::SettingsResult refused = apply(write(basic));
    EXPECT_EQ(refused.exitCode, 2) << refused.out.toStdString();
    EXPECT_TRUE(refused.err.contains("adDataRateStatus[1]")) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains("the page would write Basic here, not Disable"))
        << refused.err.toStdString();
    EXPECT_TRUE(setTexts().isEmpty()) << setTexts().join("\n").toStdString();
}

// What the page's rules hold in a state of the device or of the file is what the page writes: a
// file giving another value is refused with both, before any write; a file giving the held value
// is written and verified. Early firmware has turbo modes and no rogue AP support (its Super G
// "Disable" is the fourth entry); recent firmware has rogue AP support ("Disable" third) and the
// multi-SSID priority.
TEST_F(SettingsApply, PerformanceValuesThePagesRulesHoldAreWrittenAsItHoldsThem) {
    // Local OIDs below qv::kDevMib, used both in control commands that set the device up and as
    // the values read back afterwards.
    const QString kPriorityOid = QString(qv::kDevMib) + ".2.9.4.1.1.1";
    const QString kWmmOid = QString(qv::kDevMib) + ".2.3.1.17.0";
    const QString kDataRateOid = QString(qv::kDevMib) + ".2.3.1.4.1";
    const QString kRateControlOid = QString(qv::kDevMib) + ".2.14.1.2.1";
    const QString kPreambleOid = QString(qv::kDevMib) + ".2.3.1.19.0";
    const QString kSuperGOid = QString(qv::kDevMib) + ".2.3.1.11.0";
    using Lines = std::vector<std::pair<QString, QString>>;
    // 802.11b alone: 54 Mb/s is not listed, 5.5 and 11 Mb/s are never basic.
    const Lines only11b = {{"adbgMode", "11b only"},
                           {"adDataRate", "11"},
                           {"adDataRateStatus[3]", "Enable"},
                           {"adDataRateStatus[4]", "Enable"}};
    // lines is taken by value, so plus returns a longer copy and only11b stays the same for every
    // case built on it.
    const auto plus = [](Lines lines, const Lines& more) {
        lines.insert(lines.end(), more.begin(), more.end());
        return lines;
    };
    // A case with an empty refusal is a write case and must name oid and value; a refusal case
    // leaves both at their empty defaults.
    struct Case {
        const char* what;
        QString profile;
        QStringList device;  // control commands setting the device up
        Lines lines;         // the file's changes
        QStringList dropped; // lines the file leaves out
        QStringList refusal; // in the message; none: written
        QString oid{};       // verified afterwards
        QString value{};
    };
    // A case whose name starts with "..." continues the one above it on the same profile and gives
    // the value the page holds, so that file is written. For example, on early firmware with 11b
    // only, a Super G of Disable is refused, while "Super G with Dynamic Turbo" is written and
    // reads back as 3.
    const std::vector<Case> cases = {
        {"a turbo mode with Super G off holds the data rate at Auto",
         "early",
         {},
         {{"adDTIM", "3"}},
         {},
         {"[Advanced \\ Performance] adDataRate (line",
          "the page would write Auto here, not 54 as the file gives it"}},
        {"... and says so for a data rate the file leaves out",
         "early",
         {},
         {{"adDTIM", "3"}},
         {"adDataRate"},
         {"adDataRate: the page would also write Auto here, where the device has 54; give it in "
          "the file to change it"}},
        {"... given Auto",
         "early",
         {},
         {{"adDTIM", "3"}, {"adDataRate", "Auto"}},
         {},
         {},
         kDataRateOid,
         "Auto"},
        {"a turbo mode with Super G off keeps the data-rate control off",
         "early",
         {},
         {{"adDatarateControlstatus", "Enable"}, {"adDataRate", "Auto"}},
         {},
         {"adDatarateControlstatus", "the page would write Disable here, not Enable"}},
        {"the data-rate control on in the Access Point mode holds the data rate at Auto",
         "recent",
         {},
         {{"adDatarateControlstatus", "Enable"}},
         {},
         {"adDataRate", "the page would write Auto here, not 54"}},
        {"... given Auto",
         "recent",
         {},
         {{"adDatarateControlstatus", "Enable"}, {"adDataRate", "Auto"}},
         {},
         {},
         kRateControlOid,
         "1"},
        {"a data rate the list does not have is Auto",
         "recent",
         {},
         {{"adDataRate", "7"}},
         {},
         {"adDataRate", "the page would write Auto here, not 7"}},
        {"11b only holds the preamble at Long Only",
         "recent",
         {},
         only11b,
         {},
         {"adPreamble", "the page would write Long Only here, not Short and Long"}},
        {"... given Long Only",
         "recent",
         {},
         plus(only11b, {{"adPreamble", "Long Only"}}),
         {},
         {},
         kPreambleOid,
         "0"},
        {"11b only holds Super G at its third entry",
         "early",
         {},
         plus(only11b, {{"adPreamble", "Long Only"}}),
         {},
         {"adSuperMode", "the page would write Super G with Dynamic Turbo here, not Disable"}},
        {"... given it",
         "early",
         {},
         plus(only11b,
              {{"adPreamble", "Long Only"}, {"adSuperMode", "Super G with Dynamic Turbo"}}),
         {},
         {},
         kSuperGOid,
         "3"},
        {"priority on holds WMM on",
         "recent",
         {"set " + kPriorityOid + " 1", "set " + kWmmOid + " 0"},
         {{"adDTIM", "3"}},
         {},
         {"adWMM", "the page would write Enable here, not Disable"}},
        {"... given on",
         "recent",
         {"set " + kPriorityOid + " 1", "set " + kWmmOid + " 0"},
         {{"adWMM", "Enable"}},
         {},
         {},
         kWmmOid,
         "1"},
        {"the rate lists are closed with the data-rate control off",
         "recent",
         {},
         {{"adDataRateStatus[9]", "Disable"}},
         {},
         {"adDataRateStatus[9]", "the page would write Enable here, not Disable"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Here the device is started for each case, unlike in the refusal test above, because
        // write cases change the device and the control commands set it up per case.
        startDevice(c.profile);
        // The commands run before the export, so the file starts from the state they set, such as
        // priority 1 with WMM 0; a failing command stops the test.
        for (const QString& command : c.device)
            ASSERT_TRUE(sim->command(command)) << command.toStdString();
        Export e = only(exportOf(), {kPerformance});
        for (const auto& [name, value] : c.lines)
            set(e, kPerformance, name, value);
        // After only() the export has a single section, so sections[0] is the performance page.
        // Dropping adDataRate makes the tool report the device's 54 that the page would overwrite,
        // instead of refusing a line of the file.
        std::erase_if(e.sections[0].lines,
                      [&](const Line& l) { return c.dropped.contains(l.name); });
        sim->clearJournal();
        const test::SettingsResult r = apply(write(e));
        // Refusal case: exit 2, every fragment in the error output, no SET, and no read-back,
        // since nothing was written.
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(r.exitCode, 2) << r.out.toStdString();
            for (const QString& text : c.refusal)
                EXPECT_TRUE(r.err.contains(text)) << text.toStdString() << "\n"
                                                  << r.err.toStdString();
            EXPECT_TRUE(setTexts().isEmpty()) << setTexts().join("\n").toStdString();
            continue;
        }
        // Write case: exit 0, at least one SET, and the named OID reads back the expected value.
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
        EXPECT_FALSE(setTexts().isEmpty());
        EXPECT_EQ(deviceValue(c.oid), c.value);
    }
}

// In the PtP Bridge mode WPA-Personal is not among the authentication choices. A file asking for
// it is refused, and so is a file that leaves a WPA device's authentication as it is.
TEST_F(SettingsApply, EncryptionInABridgeModeOffersNoWpa) {
    const QString kAuthenticationOid = QString(qv::kDevMib) + ".2.5.1.1.1.1";
    startDevice("early");
    ASSERT_TRUE(sim->command("set " + kApModeOid + " 2")); // PtP Bridge
    const Export device = only(exportOf(), {kEncryption});
    // The refusal text is built once and checked in both refused runs below.
    const QString notOffered = "Error: Please select a value for Authentication. "
                               "(\"WPA-Personal\" is not among its choices in the \"PtP "
                               "Bridge\" mode.)";
    Export wpa = device;
    set(wpa, kEncryption, "adSecAuthentication-a", "WPA-Personal");
    set(wpa, kEncryption, "adSecPassPhrase", "long enough");
    sim->clearJournal();
    // The file gives a pass phrase long enough for WPA, so the only refusal left is the
    // authentication.
    const test::SettingsResult r = apply(write(wpa));
    EXPECT_EQ(r.exitCode, 2) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains("[Advanced \\ Encryption] adSecAuthentication-a (line"))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(notOffered)) << r.err.toStdString();
    EXPECT_TRUE(setTexts().isEmpty()) << setTexts().join("\n").toStdString();

    // A device already at WPA between bridges shows no authentication: nothing of the page goes
    // out until the file chooses one the page offers.
    ASSERT_TRUE(sim->command("set " + kAuthenticationOid + " 4"));
    // The export is taken again after the command, so it reflects the device now at WPA.
    Export kept = only(exportOf(), {kEncryption});
    set(kept, kEncryption, "adSecGroupKeyUpdateInterval", "600");
    sim->clearJournal();
    // Changing only the group key interval still brings the same refusal, and nothing of the page
    // is sent.
    const test::SettingsResult still = apply(write(kept));
    EXPECT_EQ(still.exitCode, 2) << still.out.toStdString();
    EXPECT_TRUE(still.err.contains(notOffered)) << still.err.toStdString();
    EXPECT_TRUE(setTexts().isEmpty()) << setTexts().join("\n").toStdString();

    // Starting from kept, the file picks Shared Key, which the bridge mode offers, with encryption
    // on; the page is then written and the authentication reads back 2.
    Export shared = kept;
    set(shared, kEncryption, "adSecAuthentication-a", "Shared Key");
    set(shared, kEncryption, "adSecGroupKeyUpdateInterval", "3600");
    set(shared, kEncryption, "adSecEncryption-a", "Enable");
    sim->clearJournal();
    const test::SettingsResult offered = apply(write(shared));
    EXPECT_EQ(offered.exitCode, 0) << offered.out.toStdString() << offered.err.toStdString();
    EXPECT_EQ(deviceValue(kAuthenticationOid), "2");
}

} // namespace
