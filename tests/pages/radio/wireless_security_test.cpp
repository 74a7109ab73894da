// The security section of the wireless page (full layout): the checks of Apply, what each
// authentication type writes, WEP keys, RADIUS and accounting, and the secondary SSIDs kept
// consistent with the primary one.
#include "tests/pages/radio/wireless_fixture.h"

namespace {

using test::WirelessPage;

// Every PDU sent, its varbinds' OIDs joined: for "was it sent at all" checks.
QString everything(const QStringList& sets) {
    // Joining every entry of sets() lets one contains() search all writes at once, so a match in
    // any PDU counts.
    return sets.join(" | ");
}

// Every test here starts with the page open on the "recent" profile in the full layout. Opening
// must raise no prompt, and a failed ASSERT in SetUp stops the test.
class WirelessSecurity : public WirelessPage {
protected:
    void SetUp() override {
        WirelessPage::SetUp();
        open("recent");
        ASSERT_TRUE(page->fullLayout);
        ASSERT_TRUE(prompter.shown.isEmpty()) << prompter.texts().join("; ").toStdString();
    }
    // The prompts and the journal are cleared first, so only this Apply's output is judged. It
    // passes when exactly one prompt carries the given caption and text, and no set was sent at
    // all: the check must refuse before any write.
    void applyExpectingRefusal(const QString& caption, const QString& text) {
        prompter.shown.clear();
        sim->clearJournal();
        page->Bt_ApplyClick();
        ASSERT_EQ(prompter.shown.size(), 1) << prompter.texts().join("; ").toStdString();
        EXPECT_EQ(prompter.shown[0].caption, caption);
        EXPECT_EQ(prompter.shown[0].text, text);
        EXPECT_TRUE(sets().isEmpty()) << everything(sets()).toStdString();
    }
    // Checks only that no prompt appeared and that the status bar reports success. Callers inspect
    // sets() afterwards, which then holds just this Apply's writes because the journal was
    // cleared.
    void applyExpectingSuccess() {
        prompter.shown.clear();
        sim->clearJournal();
        page->Bt_ApplyClick();
        EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.texts().join("; ").toStdString();
        EXPECT_EQ(status(), "Setting Success!");
    }
};

// The page opens on the profile's security: Open System with encryption disabled, so only
// GroupBox4 of the three security boxes is shown.
TEST_F(WirelessSecurity, OpensWithTheDeviceSecurityAndAllNineTypes) {
    EXPECT_EQ(page->ui->Ed_SecAuthaTemp->count(), 9);
    EXPECT_EQ(page->ui->Ed_SecAuthaTemp->currentText(), "Open System");
    EXPECT_TRUE(page->ui->GroupBox4->isVisible());
    EXPECT_FALSE(page->ui->GroupBox5->isVisible());
    EXPECT_FALSE(page->ui->GroupBox6->isVisible());
    EXPECT_EQ(page->ui->Ed_SecEncypa->currentText(), "Disable");
    // Keys come back masked; the key size follows their length.
    EXPECT_EQ(page->Ed_Keya[0]->text(), "**********");
    EXPECT_EQ(page->ui->Ed_KeySize->currentText(), "64 Bits");
    EXPECT_FALSE(page->ui->CB_AcntEnable->isHidden()); // inside the RADIUS box, shown with it
    EXPECT_TRUE(page->ui->CB_AuSc->isVisible());
}

struct PassPhraseCase {
    const char* name;
    QString groupKey;
    QString passPhrase;
    // The loop compares this string with "interval" or "phrase" to choose which message to expect.
    const char* refusal; // empty: accepted
};

TEST_F(WirelessSecurity, PersonalChecksGroupKeyIntervalAndPassPhrase) {
    const QString groupKeyRange = "Please input a number between 300 and 9999999.";
    const QString phraseLength = "The length of 802.11g PassPhrase is between 8 and 63.";
    // The limits are probed on both sides. 299 is one below the interval's floor, and an empty or
    // non-numeric interval fails the same range check. Phrases of 7 and 64 characters fall just
    // outside 8..63, while 300, 9999999 and phrases of 8 and 63 are accepted.
    const PassPhraseCase cases[] = {
        {"interval 299", "299", "passphrase", "interval"},
        {"interval not a number", "abc", "passphrase", "interval"},
        {"interval empty", "", "passphrase", "interval"},
        {"phrase of 7", "300", "1234567", "phrase"},
        {"phrase of 64", "300", QString(64, QLatin1Char('p')), "phrase"},
        {"lowest interval, phrase of 8", "300", "12345678", ""},
        {"highest interval, phrase of 63", "9999999", QString(63, QLatin1Char('q')), ""},
    };
    choose(page->ui->Ed_SecAuthaTemp, "WPA-Personal");
    ASSERT_TRUE(page->ui->GroupBox6->isVisible());
    for (const PassPhraseCase& c : cases) {
        SCOPED_TRACE(c.name);
        page->ui->GroupKeyPSKEdit->setText(c.groupKey);
        page->ui->PassPhrasePSKEdit->setText(c.passPhrase);
        if (QString(c.refusal) == "interval") {
            applyExpectingRefusal("Error", groupKeyRange);
            // A refused interval also empties the edit and moves the focus to it.
            EXPECT_EQ(page->ui->GroupKeyPSKEdit->text(), ""); // cleared for a new entry
            EXPECT_EQ(page->focusWidget(), page->ui->GroupKeyPSKEdit);
        } else if (QString(c.refusal) == "phrase") {
            applyExpectingRefusal("Error", phraseLength);
        } else {
            applyExpectingSuccess();
            // The primary security carries the authentication and encryption; the pass-phrase
            // list its three items.
            EXPECT_TRUE(sets().contains(mib("2.5.1.1.1.1=4") + "," + mib("2.5.1.1.2.1=1")))
                << everything(sets()).toStdString();
            // The group key mode, the interval and the phrase go out together in one PDU, in that
            // order.
            EXPECT_TRUE(sets().contains(mib("2.5.1.1.5.1=1") + "," + mib("2.5.1.1.6.1=") +
                                        c.groupKey + "," + mib("2.5.1.1.4.1=") + c.passPhrase))
                << everything(sets()).toStdString();
            // No WEP key row is written under WPA-Personal.
            EXPECT_FALSE(everything(sets()).contains(mib("2.5.3.1.1.")));
            EXPECT_EQ(deviceValue("devMib.2.5.1.1.4.1"), c.passPhrase);
        }
    }
}

struct WepCase {
    const char* name;
    const char* keyType;
    const char* keySize;
    const char* validKey;
    // Key OIDs and the valid-key value are numbered from 1, so edit index 1 becomes key 2.
    int keyIndex; // the key edit given `key`
    QString key;
    const char* caption; // empty: accepted
    QString message;
    // ASCII keys are sent as the hex of their bytes: "kw910" gives 6b 77 39 31 30, hence
    // "6b77393130".
    QString written; // the key's digits as sent (accepted cases); empty: key not sent
};

TEST_F(WirelessSecurity, WepKeysAreCheckedAndOnlyTheValidKeyIsWritten) {
    // Messages and captions are compared verbatim, and an empty caption is expected as such. A
    // 128-bit hex key needs 26 digits, a 152-bit ASCII key 16 characters, and a 64-bit ASCII key 5
    // characters.
    const WepCase cases[] = {
        {"hex 128, second key too short", "HEX", "128 Bits", "Second", 1, "0123456789", "Warning",
         "The Length of the 2nd key in IEEE802.11g must be 26!", ""},
        {"hex 128, second key", "HEX", "128 Bits", "Second", 1, "0123456789abcdef0123456789", "",
         "", "0123456789abcdef0123456789"},
        {"hex 64, not hexadecimal", "HEX", "64 Bits", "First", 0, "12345g7890", "",
         "Please input  Hexadecimal digits!", ""},
        {"ascii 152 misspelt", "ASCII", "152 Bits", "Fourth", 3, "short", "Warning",
         "The Lengh of the 4th key in IEEE802.11g must be 16!", ""},
        {"ascii 64 as digits", "ASCII", "64 Bits", "First", 0, "kw910", "", "", "6b77393130"},
        {"ascii beyond one byte", "ASCII", "64 Bits", "First", 0,
         QString::fromUtf8("kw91\xe2\x82\xac"), "", "Please input  Hexadecimal digits!", ""},
    };
    choose(page->ui->Ed_SecAuthaTemp, "Shared Key");
    // Shared Key makes the page turn encryption on, so every case below runs with encryption
    // enabled.
    ASSERT_EQ(page->ui->Ed_SecEncypa->currentText(), "Enable"); // forced for Shared Key
    for (const WepCase& c : cases) {
        SCOPED_TRACE(c.name);
        // As the operator goes: the key slot, then its type and size, then the key.
        choose(page->ui->Ed_SecValKeya, c.validKey);
        choose(page->ui->Ed_KeyType, c.keyType);
        choose(page->ui->Ed_KeySize, c.keySize);
        page->Ed_Keya[c.keyIndex]->setText(c.key);
        // A refused case skips the write checks. State left over does not leak into the next case
        // because each case sets the slot, type, size and key afresh.
        if (!c.message.isEmpty()) {
            applyExpectingRefusal(c.caption, c.message);
            continue;
        }
        applyExpectingSuccess();
        const QString keyOid = mib(QStringLiteral("2.5.3.1.1.1.%1").arg(c.keyIndex + 1));
        const QString validKey = QString::number(c.keyIndex + 1);
        // Authentication 2, encryption 1 and the valid-key number travel in one PDU, followed by
        // the single key being written.
        EXPECT_TRUE(sets().contains(mib("2.5.1.1.1.1=2") + "," + mib("2.5.1.1.2.1=1") + "," +
                                    mib("2.5.1.1.3.1=") + validKey + "," + keyOid + "=" +
                                    c.written))
            << everything(sets()).toStdString();
        // storedValue prefers the pending value over the active one, so this checks the digits the
        // device keeps, not the masked text.
        EXPECT_EQ(storedValue(QStringLiteral("devMib.2.5.3.1.1.1.%1").arg(c.keyIndex + 1)),
                  c.written);
        // The other keys are neither checked nor written.
        for (int k = 1; k <= 4; ++k) {
            // k counts OIDs from 1 to 4; the skipped one is the key just written.
            if (k == c.keyIndex + 1)
                continue;
            EXPECT_FALSE(
                everything(sets()).contains(mib(QStringLiteral("2.5.3.1.1.1.%1=").arg(k))));
        }
    }
}

TEST_F(WirelessSecurity, AnUnchangedMaskedKeyIsNotSentWhileTheValidKeyIs) {
    choose(page->ui->Ed_SecAuthaTemp, "Open System");
    choose(page->ui->Ed_SecEncypa, "Enable");
    choose(page->ui->Ed_SecValKeya, "Third");
    // The third key still shows its mask, so the operator has not edited it.
    ASSERT_EQ(page->Ed_Keya[2]->text(), "**********");
    applyExpectingSuccess();
    EXPECT_TRUE(sets().contains(mib("2.5.1.1.1.1=1") + "," + mib("2.5.1.1.2.1=1") + "," +
                                mib("2.5.1.1.3.1=3")))
        << everything(sets()).toStdString();
    // With the mask left untouched, no key row is sent at all, while the valid-key choice of 3
    // still is.
    EXPECT_FALSE(everything(sets()).contains(mib("2.5.3.1.1.")));
    // The stored key keeps the digits it had when the page opened.
    EXPECT_EQ(storedValue("devMib.2.5.3.1.1.1.3"), "0000000000");
}

struct RadiusCase {
    const char* name;
    QString groupKey;
    QString server;
    QString port;
    QString message; // empty: accepted
};

// The interval, the server address and the port are each refused on their own. A first octet of 0
// and a hostname both fail as illegal addresses, and an empty port fails the 1..65535 range check.
TEST_F(WirelessSecurity, EnterpriseChecksTheRadiusServer) {
    const RadiusCase cases[] = {
        {"interval too small", "299", "10.0.0.5", "1812",
         "Please input a number between 300 and 9999999."},
        {"first field 0", "3600", "0.1.2.3", "1812", "The Radius server's IP is illegal."},
        {"not an address", "3600", "radius", "1812", "The Radius server's IP is illegal."},
        {"no port", "3600", "10.0.0.5", "", "Please input a number between 1 and 65535."},
        {"accepted", "3600", "10.0.0.5", "1645", ""},
    };
    choose(page->ui->Ed_SecAuthaTemp, "WPA2-Enterprise");
    ASSERT_TRUE(page->ui->GroupBox5->isVisible());
    ASSERT_TRUE(page->ui->GroupBox7->isVisible());
    // Accounting is turned off so that its own server checks cannot raise a prompt in these cases.
    choose(page->ui->CB_AcntEnable, "Disable");
    for (const RadiusCase& c : cases) {
        SCOPED_TRACE(c.name);
        page->ui->GroupKeyEdit->setText(c.groupKey);
        page->ui->RadiusServerEdit->setText(c.server);
        page->ui->RadiusportEdit->setText(c.port);
        page->ui->RadiusSecretEdit->setText("s3cret");
        if (!c.message.isEmpty()) {
            applyExpectingRefusal("Error", c.message);
            continue;
        }
        applyExpectingSuccess();
        // The order within this PDU is mode, port, interval, server, secret: the port precedes the
        // interval.
        EXPECT_TRUE(sets().contains(mib("2.5.1.1.5.1=1") + "," + mib("2.5.2.4.0=1645") + "," +
                                    mib("2.5.1.1.6.1=3600") + "," + mib("2.5.2.3.0=10.0.0.5") +
                                    "," + mib("2.5.2.5.0=s3cret")))
            << everything(sets()).toStdString();
        // Accounting disabled: only its mode is written.
        EXPECT_TRUE(sets().contains(mib("2.5.1.1.8.1=0"))) << everything(sets()).toStdString();
        // With accounting off, its server and port are both absent from the writes.
        EXPECT_FALSE(everything(sets()).contains(mib("2.5.1.1.9.1")));
        EXPECT_FALSE(everything(sets()).contains(mib("2.5.1.1.10.1")));
    }
}

// A device with a backup RADIUS server: checked when it is on, and written after the primary's.
TEST_F(WirelessSecurity, ABackupRadiusServerIsCheckedAndWrittenWhereTheDeviceHasOne) {
    ASSERT_TRUE(sim->command("set devMib.99.1.1.45.0 1"));
    // The page is rebuilt so that it reads the device value just set.
    reopen();
    choose(page->ui->Ed_SecAuthaTemp, "WPA2-Enterprise");
    choose(page->ui->CB_AcntEnable, "Disable");
    page->ui->GroupKeyEdit->setText("3600");
    page->ui->RadiusServerEdit->setText("10.0.0.5");
    page->ui->RadiusportEdit->setText("1812");
    choose(page->ui->CB_SecRadiusMode, "Enable");
    page->ui->Ed_SecRadiusServer->setText("0.0.0.0");
    page->ui->Ed_SecRadiusport->setText("1812");
    // The backup server gets the same address check as the primary, and focus lands on the backup
    // edit.
    applyExpectingRefusal("Error", "The Radius server's IP is illegal.");
    EXPECT_EQ(page->focusWidget(), page->ui->Ed_SecRadiusServer);

    page->ui->Ed_SecRadiusServer->setText("10.0.0.6");
    applyExpectingSuccess();
    const QString all = everything(sets());
    EXPECT_TRUE(all.contains(mib("2.5.2.6.0=10.0.0.6"))) << all.toStdString();
    // Both servers are searched in one joined string, so their positions give the order in which
    // they were written.
    EXPECT_LT(all.indexOf(mib("2.5.2.3.0=10.0.0.5")), all.indexOf(mib("2.5.2.6.0=10.0.0.6")));
}

TEST_F(WirelessSecurity, AccountingEnabledChecksItsServerAndWritesAllThree) {
    choose(page->ui->Ed_SecAuthaTemp, "Open System");
    choose(page->ui->CB_AcntEnable, "Enable");
    page->ui->Ed_AcntServer->setText("0.0.0.0");
    page->ui->Ed_AcntPort->setText("1813");
    // The accounting checks raise Warning captions, where the RADIUS checks raise Error captions.
    applyExpectingRefusal("Warning", "The Accountings server's IP is illegal");
    page->ui->Ed_AcntServer->setText("10.0.0.9");
    page->ui->Ed_AcntPort->setText("");
    applyExpectingRefusal("Warning", "The range of Accounting Port is (1-65535)");
    page->ui->Ed_AcntPort->setText("1813");
    applyExpectingSuccess();
    // Enabling accounting writes its mode, server and port together in one PDU.
    EXPECT_TRUE(sets().contains(mib("2.5.1.1.8.1=1") + "," + mib("2.5.1.1.9.1=10.0.0.9") + "," +
                                mib("2.5.1.1.10.1=1813")))
        << everything(sets()).toStdString();
}

// A secondary SSID on WPA-Enterprise cannot stay so when the primary leaves it.
TEST_F(WirelessSecurity, SecondarySsidsFollowThePrimarySecurity) {
    // These device values give SSID 3 (row 2) WPA-Enterprise before the page is rebuilt to read
    // them.
    ASSERT_TRUE(sim->command("set devMib.2.9.3.1.1.0 1"));
    ASSERT_TRUE(sim->command("set devMib.2.9.2.1.2.1.3 1"));
    ASSERT_TRUE(sim->command("set devMib.2.9.2.1.4.1.3 5")); // WPA-Enterprise
    ASSERT_TRUE(sim->command("set devMib.2.9.2.1.5.1.3 1"));
    reopen();
    // The page saw the multi-SSID setup when it opened; this flag governs the one-time warning
    // below.
    ASSERT_TRUE(page->multiSsidAtLoad);
    // WPA on a secondary SSID leaves the primary the first and fourth key slots.
    EXPECT_EQ(items(page->ui->Ed_SecValKeya), (QStringList{"First", "Fourth"}));

    prompter.shown.clear();
    page->ui->Ed_SSIDa->setText("Lab-3");
    page->Bt_ApplyClick();
    // The primary may not share a secondary's SSID, and this refusal sends nothing.
    ASSERT_EQ(prompter.texts(), QStringList{"The 11g Primary SSID's SSID is same as Multi-SSID 2"});
    EXPECT_TRUE(sets().isEmpty());

    page->ui->Ed_SSIDa->setText("KW9100");
    choose(page->ui->Ed_SecAuthaTemp, "WPA-Personal");
    page->ui->GroupKeyPSKEdit->setText("3600");
    page->ui->PassPhrasePSKEdit->setText("long enough");
    prompter.shown.clear();
    sim->clearJournal();
    // This Apply warns and still proceeds: one Warning prompt, then writes and success.
    page->Bt_ApplyClick();
    ASSERT_EQ(prompter.shown.size(), 1) << prompter.texts().join("; ").toStdString();
    EXPECT_EQ(prompter.shown[0].caption, "Warning");
    EXPECT_EQ(prompter.shown[0].text, "To change authentication type of Primary SSID will change "
                                      "WPA-Enterprise of Secondary SSID to non security.");
    const QStringList sent = sets();
    ASSERT_GE(sent.size(), 3);
    // SSID 3 (row 2) loses its security before anything of the primary is written.
    EXPECT_EQ(sent[0], mib("2.9.2.1.5.1.3=0"));
    EXPECT_EQ(sent[1], mib("2.9.2.1.4.1.3=1"));
    EXPECT_TRUE(sent[2].startsWith(mib("1.1.1.1.1=KW9100")));
    EXPECT_EQ(status(), "Setting Success!");
    // The flag is cleared after warning, so a later Apply on the same page does not warn again.
    EXPECT_FALSE(page->multiSsidAtLoad); // the warning comes once per opening
}

// Earlier firmware has guest SSIDs instead: the primary WEP key slot must not be a guest's, and a
// primary WPA type leaves the guests without encryption.
TEST_F(WirelessPage, GuestSsidsOfEarlierFirmware) {
    // The plain fixture is used here because a capability flag must be answered before the page is
    // built, which WirelessSecurity's SetUp would not allow.
    start("recent");
    settleFlags();
    ASSERT_TRUE(sim->command("set devMib.2.9.2.1.2.1.2 1")); // guest 1 on, encrypted, first key
    ASSERT_TRUE(sim->command("set devMib.2.9.2.1.5.1.2 1"));
    // Answering 0 makes the page show guest SSIDs instead of secondary SSIDs.
    answerFlag("NewMultiSupport", "0");
    reopen();
    ASSERT_EQ(page->Guest_ComboBox[0]->currentText(), "Enable");
    ASSERT_EQ(page->GuestKeyIndex_ComboBox[0]->currentText(), "first");

    choose(page->ui->Ed_SecAuthaTemp, "Shared Key");
    choose(page->ui->Ed_SecValKeya, "First");
    prompter.shown.clear();
    page->Bt_ApplyClick();
    // Guest 1 already uses the first key slot, so the primary may not take it, and nothing is
    // sent.
    EXPECT_EQ(prompter.texts(),
              QStringList{"The 11g master SSID's key index is same as Guest SSID1"});
    EXPECT_TRUE(sets().isEmpty());

    // Another slot: accepted, and WEP on the primary leaves the guests as they are.
    choose(page->ui->Ed_SecValKeya, "Second");
    prompter.shown.clear();
    page->Bt_ApplyClick();
    EXPECT_TRUE(prompter.shown.isEmpty()) << prompter.texts().join("; ").toStdString();
    // A WEP primary leaves guest encryption unwritten.
    EXPECT_FALSE(sets().join("|").contains(mib("2.9.2.1.5.1.2")));
    EXPECT_EQ(status(), "Setting Success!");

    choose(page->ui->Ed_SecAuthaTemp, "WPA-Personal");
    page->ui->PassPhrasePSKEdit->setText("long enough");
    sim->clearJournal();
    page->Bt_ApplyClick();
    // The first PDU rewrites the guest rows: guest 1 stays enabled, guests 2 and 3 are off, and
    // every guest's encryption becomes 0.
    EXPECT_EQ(sets().value(0), mib("2.9.1.1.1.1=0,") + mib("2.9.2.1.2.1.2=1,") +
                                   mib("2.9.2.1.2.1.3=0,") + mib("2.9.2.1.2.1.4=0,") +
                                   mib("2.9.2.1.5.1.2=0,") + mib("2.9.2.1.5.1.3=0,") +
                                   mib("2.9.2.1.5.1.4=0"));
    // The device then holds guest 1 without encryption.
    EXPECT_EQ(deviceValue("devMib.2.9.2.1.5.1.2"), "0");
    EXPECT_EQ(status(), "Setting Success!");
}

} // namespace
