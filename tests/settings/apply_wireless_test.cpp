// kw9100-settings apply of the wireless page against the simulated device: the page's refusals
// from a file write nothing, a changed SSID is written in the page's order and verified, and a
// pass phrase given in clear is written but never printed.
#include "tests/settings/apply_fixture.h"

namespace {

using namespace test;

// Section path of the wireless page as it appears in the export.
const QString kWireless = QStringLiteral("Home \\ Wireless");
// The SSID and pass phrase OIDs, both under kDevMib. The tests compare journal entries and
// read-backs against them.
const QString kSsidOid = QString(qv::kDevMib) + ".1.1.1.1.1";
const QString kPassPhraseOid = QString(qv::kDevMib) + ".2.5.1.1.4.1";

// Five changes the wireless page itself refuses, each checked for the page's own text, the setting
// named and nothing sent.
TEST_F(SettingsApply, WirelessRefusalsFromTheFileWriteNothing) {
    startDevice("recent");
    const Export device = exportOf();
    expectRefusals(
        device, {kWireless},
        {
            {"no SSID",
             [](Export& e) { set(e, kWireless, "hSSID[1]", ""); },
             {"[Home \\ Wireless] hSSID[1]", "Warning: Please Input SSID."}},
            {"a pass phrase too short for WPA-Personal",
             [](Export& e) {
                 set(e, kWireless, "adSecAuthentication-a", "WPA-Personal");
                 set(e, kWireless, "adSecPassPhrase", "short");
             },
             {"adSecPassPhrase", "Error: The length of 802.11g PassPhrase is between 8 and 63."}},
            {"a RADIUS server that is no address",
             [](Export& e) {
                 set(e, kWireless, "adSecAuthentication-a", "WPA2-Enterprise");
                 set(e, kWireless, "Sec RADIUS Server", "0.0.0.0");
             },
             {"Sec RADIUS Server", "The Radius server's IP is illegal."}},
            {"a WEP key of the wrong length",
             [](Export& e) {
                 set(e, kWireless, "adSecEncryption-a", "Enable");
                 set(e, kWireless, "adSecValidKey-a", "First");
                 set(e, kWireless, "adSecKey-80211a-1", "0123");
             },
             {"adSecKey-80211a-1",
              "Warning: The Length of the 1st key in IEEE802.11g must be 10!"}},
            {"a bridge without its remote access point",
             [](Export& e) { set(e, kWireless, "adAPMode", "PtP Bridge"); },
             {"adPtPRemoteAPMACAddress[1]", "Please input MAC address in first blank space!"}},
        });
}

TEST_F(SettingsApply, ChangedSsidIsWrittenInThePagesOrderAndVerified) {
    // The same SSID change on two device profiles. Both must send the radio list first and the
    // save last.
    for (const QString profile : {"recent", "wireless-compact"}) {
        SCOPED_TRACE(profile.toStdString());
        startDevice(profile);
        Export e = only(exportOf(), {kWireless});
        set(e, kWireless, "hSSID[1]", "lab-ap");
        const QString file = write(e);
        sim->clearJournal();
        const test::SettingsResult r = apply(file);
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
        EXPECT_EQ(deviceValue(kSsidOid), "lab-ap");
        const QStringList sets = setTexts();
        // The radio list first, its SSID with it; the device keeps its secrets.
        ASSERT_FALSE(sets.isEmpty());
        // The SSID goes out as the first value of a comma-separated list, as in "=lab-ap,...". The
        // check after it shows that no "<secret>" placeholder reaches the device.
        EXPECT_TRUE(sets.front().startsWith(kSsidOid + "=lab-ap,")) << sets.front().toStdString();
        EXPECT_FALSE(sets.join("\n").contains("<secret>")) << sets.join("\n").toStdString();
        EXPECT_EQ(sets.back(), kSaveOid + "=1");
    }
}

// The first apply is refused because the file keeps encryption at Disable while WPA2-Personal
// makes the page write Enable: exit 2, the line cited, nothing sent.
TEST_F(SettingsApply, APassPhraseInClearIsWrittenButNeverPrinted) {
    startDevice("recent");
    Export e = only(exportOf(), {kWireless});
    set(e, kWireless, "adSecAuthentication-a", "WPA2-Personal");
    set(e, kWireless, "adSecPassPhrase", "a long pass phrase");
    // WPA encrypts: the page turns encryption on, and the file must say so.
    {
        sim->clearJournal();
        const test::SettingsResult forced = apply(write(e));
        EXPECT_EQ(forced.exitCode, 2) << forced.out.toStdString();
        EXPECT_TRUE(forced.err.contains("adSecEncryption-a (line ") &&
                    forced.err.contains("the page would write Enable here, not Disable"))
            << forced.err.toStdString();
        EXPECT_TRUE(setTexts().isEmpty()) << setTexts().join("\n").toStdString();
    }
    set(e, kWireless, "adSecEncryption-a", "Enable");
    const QString file = write(e);
    const test::SettingsResult dry = apply(file, {"--dry-run"});
    EXPECT_EQ(dry.exitCode, 1) << dry.err.toStdString();
    // The phrase must be absent from both output streams of the dry run and of the real run, yet
    // present in the SET sent to kPassPhraseOid.
    EXPECT_FALSE((dry.out + dry.err).contains("a long pass phrase")) << dry.out.toStdString();
    sim->clearJournal();
    const test::SettingsResult r = apply(file);
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_FALSE((r.out + r.err).contains("a long pass phrase")) << r.out.toStdString();
    EXPECT_TRUE(setTexts().join("\n").contains(kPassPhraseOid + "=a long pass phrase"))
        << setTexts().join("\n").toStdString();
    // After the run, the value at kDevMib followed by .2.5.1.1.1.1 reads back as 6.
    EXPECT_EQ(deviceValue(QString(qv::kDevMib) + ".2.5.1.1.1.1"), "6");
}

// The commands fill row suffix .1.3, which the export names [1.3], as in adMSSIDAuth[1.3] and
// adMSSIDEncryption[1.3].
TEST_F(SettingsApply, SecondarySsidsLoseWpaEnterpriseBeforeThePrimaryIsWritten) {
    startDevice("recent");
    // The multi-SSID on, SSID 3 on WPA-Enterprise with encryption.
    for (const char* command : {"set devMib.2.9.3.1.1.0 1", "set devMib.2.9.2.1.2.1.3 1",
                                "set devMib.2.9.2.1.4.1.3 5", "set devMib.2.9.2.1.5.1.3 1"})
        ASSERT_TRUE(sim->command(command));
    Export e = only(exportOf(), {kWireless});
    set(e, kWireless, "hSSID[1]", "lab-ap");
    // The page takes WPA-Enterprise from a secondary SSID whose primary has none: a file that
    // keeps it there is refused, naming what the page would write, and nothing is sent.
    sim->clearJournal();
    // Changing only the primary SSID while SSID 3 keeps WPA-Enterprise is refused with exit 2,
    // naming the value the page would write instead.
    const test::SettingsResult kept = apply(write(e));
    EXPECT_EQ(kept.exitCode, 2) << kept.out.toStdString();
    EXPECT_TRUE(kept.err.contains("adMSSIDAuth[1.3] (line ") &&
                kept.err.contains("the page would write Open System here, not WPA-Enterprise"))
        << kept.err.toStdString();
    EXPECT_TRUE(setTexts().isEmpty()) << setTexts().join("\n").toStdString();
    // Given in the file as the page writes them, they go first.
    set(e, kWireless, "adMSSIDEncryption[1.3]", "Disable");
    set(e, kWireless, "adMSSIDAuth[1.3]", "Open System");
    const QString file = write(e);
    const test::SettingsResult dry = apply(file, {"--dry-run"});
    EXPECT_TRUE(dry.out.contains("WPA-Enterprise of Secondary SSID to non security"))
        << dry.out.toStdString();
    sim->clearJournal();
    const test::SettingsResult r = apply(file);
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList sets = setTexts();
    ASSERT_GE(sets.size(), 3);
    const QString mib = QString(qv::kDevMib);
    // The secondary's .5 column goes to 0, then its .4 column to 1, replacing the 1 and 5 set at
    // the start. Only then does the primary's SSID list follow as the third SET.
    EXPECT_EQ(sets[0], mib + ".2.9.2.1.5.1.3=0");
    EXPECT_EQ(sets[1], mib + ".2.9.2.1.4.1.3=1");
    EXPECT_TRUE(sets[2].startsWith(kSsidOid + "=lab-ap,")) << sets[2].toStdString();
    // The secondary's .4 column keeps the 1 written in the run.
    EXPECT_EQ(deviceValue(mib + ".2.9.2.1.4.1.3"), "1");
}

} // namespace
