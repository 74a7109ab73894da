// kw9100-settings apply on the multi-SSID pages: a file's SSID row goes as the editor's Save
// writes it (a switched-off row as Delete writes it), the earlier page's guests as its Apply
// writes them, each page's own refusals write nothing, and switching off what the management
// VLAN needs is a change that cuts this host off.
#include "tests/settings/apply_fixture.h"

namespace {

using namespace test;

const QString kMultiSsid = QStringLiteral("Advanced \\ Multi-SSID");
const QString kSsidTable = QString(qv::kDevMib) + ".2.9.2.1";
const QString kMultiStateOid = QString(qv::kDevMib) + ".2.9.3.1.1.0";
const QString kVlanStateOid = QString(qv::kDevMib) + ".2.9.1.1.1.0";
const QString kManagerVlanOid = QString(qv::kDevMib) + ".3.1.8.1.0";

// Column `arc` of SSID `ssid` (1 the primary or master) of the 802.11g radio.
QString cellOid(int arc, int ssid) {
    return kSsidTable + QString(".%1.1.%2").arg(arc).arg(ssid);
}

TEST_F(SettingsApply, MultiSsidRefusalsFromTheFileWriteNothing) {
    struct Case {
        const char* what;
        const char* profile;
        std::vector<std::pair<QString, QString>> lines;
        QString setting;
        QString text;
    };
    const std::vector<Case> cases = {
        {"an SSID starting with a blank",
         "recent",
         {{"adMSSIDState", "Enable"},
          {"adMSSIDIdvState[1.2]", "Enable"},
          {"adMSSIDSSID[1.2]", " Lobby"}},
         "adMSSIDSSID[1.2]",
         "Warning: The first character can't be blank!"},
        {"the primary SSID's name",
         "recent",
         {{"adMSSIDState", "Enable"},
          {"adMSSIDIdvState[1.3]", "Enable"},
          {"adMSSIDSSID[1.3]", "KW9100"}},
         "adMSSIDSSID[1.3]",
         "The 11g Multi-SSID 2's SSID is same as Primary SSID"},
        {"a WEP key of the wrong length",
         "recent",
         {{"adMSSIDState", "Enable"},
          {"adMSSIDIdvState[1.2]", "Enable"},
          {"adMSSIDEncryption[1.2]", "Enable"},
          {"adMSSIDKey[1.2]", "0123"}},
         "adMSSIDKey[1.2]",
         "The Length of key value must be 10!"},
        {"an earlier guest without SSID, switched off or not",
         "multissid-early",
         {{"adMSSIDSSID[3]", ""}},
         "adMSSIDSSID[3]",
         "Warning: Please Input SSID in Guest SSID2."},
        {"an earlier guest repeating another's SSID",
         "multissid-early",
         {{"adMSSIDState[2]", "Enable"},
          {"adMSSIDState[3]", "Enable"},
          {"adMSSIDSSID[3]", "Guest-2"}},
         "adMSSIDSSID[2]",
         "The 11g Guest SSID1's SSID is same as SSID2's SSID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startDevice(c.profile);
        Export e = only(exportOf(), {kMultiSsid});
        for (const auto& [name, value] : c.lines)
            set(e, kMultiSsid, name, value);
        const QString file = write(e);
        sim->clearJournal();
        const test::SettingsResult r = apply(file);
        EXPECT_EQ(r.exitCode, 2) << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(QString("[%1] %2").arg(kMultiSsid, c.setting)))
            << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.text)) << r.err.toStdString();
        EXPECT_TRUE(setTexts().isEmpty()) << setTexts().join("\n").toStdString();
    }
}

TEST_F(SettingsApply, MultiSsidRowIsWrittenAsSaveWritesItAndDeletedAsDeleteDoes) {
    startDevice("recent");
    Export e = only(exportOf(), {kMultiSsid});
    set(e, kMultiSsid, "adMSSIDState", "Enable");
    set(e, kMultiSsid, "adMSSIDIdvState[1.2]", "Enable");
    set(e, kMultiSsid, "adMSSIDSSID[1.2]", "Lobby");
    set(e, kMultiSsid, "adMSSIDEncryption[1.2]", "Enable");
    set(e, kMultiSsid, "adMSSIDKey[1.2]", "a1b2c3d4e5");
    sim->clearJournal();
    test::SettingsResult r = apply(write(e));
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(deviceValue(kMultiStateOid), "1");
    EXPECT_EQ(deviceValue(cellOid(3, 2)), "Lobby");
    EXPECT_EQ(deviceValue(cellOid(2, 2)), "1");
    EXPECT_EQ(deviceValue(cellOid(5, 2)), "1");
    // The switch before the row; the row's SET carries the new key with its type and slot, and
    // none of the other rows.
    const QStringList sets = setTexts();
    ASSERT_GE(sets.size(), 2) << sets.join("\n").toStdString();
    EXPECT_EQ(sets.first(), kMultiStateOid + "=1");
    QString rowSet;
    for (const QString& s : sets)
        if (s.contains(cellOid(3, 2)))
            rowSet = s;
    EXPECT_TRUE(rowSet.contains(cellOid(7, 2) + "=a1b2c3d4e5")) << rowSet.toStdString();
    EXPECT_TRUE(rowSet.contains(cellOid(13, 2) + "=2")) << rowSet.toStdString(); // HEX
    EXPECT_FALSE(rowSet.contains(".1.3=")) << rowSet.toStdString();

    // Switched off again: the state of that row alone.
    e = only(exportOf(), {kMultiSsid});
    set(e, kMultiSsid, "adMSSIDIdvState[1.2]", "Disable");
    sim->clearJournal();
    r = apply(write(e));
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(setTexts().contains(cellOid(2, 2) + "=0")) << setTexts().join("\n").toStdString();
    EXPECT_EQ(deviceValue(cellOid(2, 2)), "0");
    EXPECT_EQ(deviceValue(cellOid(3, 2)), "Lobby");
}

TEST_F(SettingsApply, EarlierMultiSsidGuestIsWrittenWithTheRadioInAccessPointMode) {
    startDevice("multissid-early");
    Export e = only(exportOf(), {kMultiSsid});
    set(e, kMultiSsid, "adMSSIDState[2]", "Enable");
    set(e, kMultiSsid, "adMSSIDSSID[2]", "Visitors");
    const QString file = write(e);
    sim->clearJournal();
    const test::SettingsResult dry = apply(file, {"--dry-run"});
    EXPECT_EQ(dry.exitCode, 1) << dry.err.toStdString();
    EXPECT_TRUE(dry.out.contains("write: adAPMode = Access Point")) << dry.out.toStdString();
    EXPECT_TRUE(setTexts().isEmpty());

    const test::SettingsResult r = apply(file);
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(deviceValue(cellOid(2, 2)), "1");
    EXPECT_EQ(deviceValue(cellOid(3, 2)), "Visitors");
    // The other guests' states go as the page sends them; their names do not.
    const QString sent = setTexts().join("\n");
    EXPECT_TRUE(sent.contains(cellOid(2, 3) + "=0")) << sent.toStdString();
    EXPECT_FALSE(sent.contains(cellOid(3, 3))) << sent.toStdString();
}

TEST_F(SettingsApply, SwitchingOffWhatTheManagementVlanNeedsCutsThisHostOff) {
    startDevice("recent");
    for (const QString& oid : {kMultiStateOid, kVlanStateOid, kManagerVlanOid})
        ASSERT_TRUE(sim->command("set " + oid + " 1"));
    const Export device = only(exportOf(), {kMultiSsid});

    // Kept on by the file while VLAN goes off: the page would switch it off.
    Export e = device;
    set(e, kMultiSsid, "adVlanState", "Disable");
    sim->clearJournal();
    test::SettingsResult r = apply(write(e), {"--allow-disconnect"});
    EXPECT_EQ(r.exitCode, 2) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains("admManagerVLANIDStatus")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("The manage vlan status will be disabled")) << r.err.toStdString();

    set(e, kMultiSsid, "admManagerVLANIDStatus", "Disable");
    const QString file = write(e);
    r = apply(file);
    EXPECT_EQ(r.exitCode, 2) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains("--allow-disconnect")) << r.err.toStdString();
    EXPECT_TRUE(setTexts().isEmpty()) << setTexts().join("\n").toStdString();

    r = apply(file, {"--allow-disconnect"});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QStringList sets = setTexts();
    ASSERT_FALSE(sets.isEmpty());
    EXPECT_EQ(sets.first(), kManagerVlanOid + "=0"); // first: the device refuses the rest before
    EXPECT_EQ(deviceValue(kVlanStateOid), "0");
    EXPECT_TRUE(r.out.contains("management VLAN")) << r.out.toStdString();
}

} // namespace
