/*
 * Checks the wireless page's input and decides which variables an Apply writes. apply first
 * narrows a bridge's authentication and then checks the SSIDs. In the full layout only, it then
 * checks, in order, primary-SSID uniqueness, duplicate remote addresses, the mode's needs, the
 * security kind and the guest key index, stopping at the first refusal. modeCheck and
 * securityCheck fill the Writes selections as their checks pass and may rewrite the Edit; apply
 * returns that Edit. consistency, validKeyItems and the notice functions judge how the primary's
 * settings meet the Multi-SSID rows, apart from Apply.
 */
#include "rules/wireless.h"

#include "rules/address_checks.h"
#include "rules/mac_text.h"
#include "rules/messages.h"
#include "rules/wep_keys.h"

namespace rules::wireless {

namespace tw = tables::wireless;

// Authentication positions 0-2 count as WEP, 3, 5 and 7 as personal, and 4, 6 and 8 as enterprise.
// Any other value is none of the three.
bool isWep(int auth) {
    return auth >= 0 && auth <= 2;
}
bool isPersonal(int auth) {
    return auth == 3 || auth == 5 || auth == 7;
}
bool isEnterprise(int auth) {
    return auth == 4 || auth == 6 || auth == 8;
}

namespace {

const QString kEnable = QStringLiteral("Enable");
// These are the authentication texts a secondary row shows for WEP. consistency and validKeyItems
// treat a row whose text is none of these as WPA.
const QStringList kWepTypes = {QStringLiteral("Open System"), QStringLiteral("Shared Key"),
                               QStringLiteral("Open System / Shared Key")};
constexpr int kMacDigits = 12;

// Remote-address fields are numbered from 0, so remoteField(2) is "Ed_ReMAddra2".
QString remoteField(int i) {
    return QStringLiteral("Ed_ReMAddra%1").arg(i);
}

// A bridge link carries only WEP, and on the later Super G generation WPA-Personal.
void bridgeSecurity(Edit& e) {
    // The compact layout and every non-bridge mode keep the authentication as given.
    if (!e.fullLayout)
        return;
    const int m = e.deviceMode;
    if (m != kPtpBridge && m != kPtmpBridge && m != kPtpWithout && m != kP2mpWithout)
        return;
    const int p = e.auth;
    // When rogue is 1, positions 0-3, 5 and 7 are kept. When rogue is 0, only 0-2 are kept. Any
    // other rogue keeps everything. For example, rogue 0 with auth 3 resets auth to 0.
    const bool keep = e.rogue == 1 ? (p <= 3 || p == 5 || p == 7) : e.rogue == 0 ? (p <= 2) : true;
    if (!keep)
        e.auth = 0;
}

Check ssidCheck(const Edit& e) {
    // Length is tested for both SSIDs before emptiness. Only the primary must be non-empty and
    // free of a leading blank, and only the leading-blank refusal names a field.
    if (e.ssid.size() > 32 || e.ssidG.size() > 32)
        return Refusal{QStringLiteral("The Max Length of SSID is 32.!"), msg::kWarning};
    if (e.ssid.isEmpty())
        return Refusal{QStringLiteral("Please Input SSID."), msg::kWarning};
    if (e.ssid.startsWith(QLatin1Char(' ')))
        return Refusal{QStringLiteral("The first character can't be blank."), msg::kError,
                       QStringLiteral("Ed_SSIDa")};
    return std::nullopt;
}

Check primarySsidUnique(const Edit& e) {
    if (!e.multiSsidOn)
        return std::nullopt;
    // Row 0 is the primary itself, so the scan starts at 1. A row counts as enabled when its state
    // contains "Enable". A clash in row 2 reports "Multi-SSID 2".
    for (size_t r = 1; r < e.ssids.size(); ++r)
        if (e.ssids[r].state.contains(kEnable) && e.ssids[r].ssid == e.ssid)
            return Refusal{
                QStringLiteral("The 11g Primary SSID's SSID is same as Multi-SSID %1").arg(r),
                msg::kWarning, QStringLiteral("Ed_SSIDa")};
    return std::nullopt;
}

// From the last remote address back, against every one before it; case does not count, and
// empty or free entries never repeat.
Check duplicateCheck(const Edit& e) {
    // Each address is compared only with earlier ones, so a pair is reported at its later field.
    // Scanning from the end means the highest such field wins. For example, equal addresses at 1
    // and 4 name Ed_ReMAddra4.
    for (int i = tw::kRemoteMacs - 1; i >= 1; --i) {
        const QString mine = e.remotes[size_t(i)].toUpper();
        // Because the later entry is never empty here, an earlier empty entry can never match it.
        if (mine.isEmpty() || mine == kFreeMac)
            continue;
        for (int j = 0; j < i; ++j)
            if (e.remotes[size_t(j)].toUpper() == mine)
                return Refusal{QStringLiteral("Exist same MAC address."), msg::kWarning,
                               remoteField(i)};
    }
    return std::nullopt;
}

// The radio's settable items of the tab shown.
qv::VarSelection radioWithSsid() {
    // This selection includes kRadioSsid. modeCheck's starting radio selection leaves it out, so
    // in the full layout the SSID is written only in the modes that call writeSsid.
    return qv::VarSelection{tw::kRadioSsid, tw::kRadioSsidBroadcast, tw::kRadioChannel};
}

qv::VarSelection allAccounting() {
    // Every accounting variable, from position 0 up to the table's size.
    return qv::VarSelection(std::vector<int>{}).addRange(0, int(std::size(tw::kAccounting)));
}

// What the mode needs, and whether it carries the SSID and the remote addresses.
Check modeCheck(Edit& e, Writes& w) {
    // These assignments replace what apply set. Each mode starts from the mode variable alone,
    // plus broadcast and channel on the radio.
    w.apMode = qv::VarSelection{tw::kApModeMode};
    w.radio = qv::VarSelection{tw::kRadioSsidBroadcast, tw::kRadioChannel};
    const auto writeSsid = [&w] { w.radio = radioWithSsid(); };
    const QString firstBlank = QStringLiteral("Please input MAC address in first blank space!");
    const QString rootLength =
        QStringLiteral("The length is 12 in IEEE802.11g Root AP MAC Address.");
    // This is a reference because the point-to-multipoint case fills blank entries in place. apply
    // returns them in its edit.
    QString& first = e.remotes[0];
    switch (e.deviceMode) {
    case kAccessPoint:
        writeSsid();
        return std::nullopt;
    case kPtpBridge:
    case kPtpWithout:
        if (first.isEmpty())
            return Refusal{firstBlank, msg::kWarning, remoteField(0)};
        // A point-to-point link needs a first address of exactly 12 characters. Only that first
        // remote variable joins the writes.
        if (first.size() != kMacDigits)
            return Refusal{rootLength, msg::kError};
        w.apMode.add(tw::kApModeFirstRemote);
        writeSsid();
        return std::nullopt;
    case kPtmpBridge:
    case kP2mpWithout:
        if (first.isEmpty())
            return Refusal{firstBlank, msg::kWarning, remoteField(0)};
        // Blanks after the first are set to kFreeMac before the length test, so they are judged by
        // its length. The first address is known to be non-empty here.
        for (size_t i = 1; i < e.remotes.size(); ++i)
            if (e.remotes[i].isEmpty())
                e.remotes[i] = kFreeMac;
        // Addresses are tested in field order, and the first one whose length is not 12 is
        // reported.
        for (int i = 0; i < tw::kRemoteMacs; ++i)
            if (e.remotes[size_t(i)].size() != kMacDigits)
                // Only the first address's bad text is not kept; no field takes the focus.
                return Refusal{QStringLiteral("The length is 12 in IEEE802.11g MAC address."),
                               msg::kError, remoteField(i), i == 0, false};
        // All kRemoteMacs remote variables are written, starting at the first.
        w.apMode.addRange(tw::kApModeFirstRemote, tw::kRemoteMacs);
        writeSsid();
        return std::nullopt;
    case kRepeater:
        // Repeater and client modes check their own fields but add nothing to the writes. The
        // radio then leaves out the SSID.
        if (e.rootMac.isEmpty())
            return Refusal{QStringLiteral("Please input MAC address in blank space!"), msg::kError,
                           QStringLiteral("Ed_RoMAddra0")};
        if (e.rootMac.size() != kMacDigits)
            return Refusal{rootLength, msg::kError};
        return std::nullopt;
    case kClient:
        if (e.clientSsid.isEmpty())
            return Refusal{QStringLiteral("Please input the SSID."), msg::kWarning,
                           QStringLiteral("Ed_SSID")};
        if (e.clientSsid.startsWith(QLatin1Char(' ')))
            return Refusal{QStringLiteral("The first character can't be blank."), msg::kError,
                           QStringLiteral("Ed_SSID")};
        return std::nullopt;
    default:
        // Any other mode passes with only the starting selections.
        return std::nullopt;
    }
}

// The group key interval: a number from 300 to 9999999.
bool groupKeyInRange(const QString& text) {
    bool ok = false;
    // The ok flag rejects non-numeric or empty text. For example, "299" fails, "300" and "9999999"
    // pass, and "1e4" fails.
    const qlonglong n = text.toLongLong(&ok);
    return ok && n >= 300 && n <= 9999999;
}

// A RADIUS or accounting server: a host address, then a port.
Check serverCheck(const QString& server, const QString& port, const QString& serverField,
                  const QString& portField, const QString& badServer, const QString& badPort,
                  const QString& caption) {
    // The server must be a host address, and the port need only be non-empty. Each refusal names
    // its own field with the caption given.
    if (!isHostAddress(server))
        return Refusal{badServer, caption, serverField};
    if (port.isEmpty())
        return Refusal{badPort, caption, portField};
    return std::nullopt;
}

Refusal notHex(int key) {
    // The message box of this check has no caption; the key's text is not kept.
    return Refusal{msg::kHexDigits, {}, QStringLiteral("Ed_Key%1a").arg(key + 1), true, false};
}

// The named WEP key must have the length its type and size give; an ASCII key is then sent as
// its digits. A masked key is the device's own: neither checked nor sent.
Check keyCheck(Edit& e, Writes& w) {
    const int k = e.validKey;
    // A validKey outside 0-3 skips the key check and adds no key variable to the writes.
    if (k < 0 || k > 3)
        return std::nullopt;
    // This is a reference: an ASCII key is replaced in the Edit by its digits.
    QString& key = e.keys[size_t(k)];
    if (isMaskedKey(key))
        return std::nullopt;
    // For example, ASCII with "64 Bits" needs 5 characters and HEX with "128 Bits" needs 26. An
    // unknown type or size gives a required length of 0.
    if (key.size() != wepKeyLength(e.keyType, e.keySize))
        return Refusal{
            wepKeyLengthMessage(k, e.keyType, e.keySize), msg::kWarning, {}, false, false};
    // For example, "abcde" becomes "6162636465": 10 digits, as HEX "64 Bits" needs. A character
    // beyond Latin-1 is refused with the not-hex message.
    if (e.keyType == 1) {
        const std::optional<QString> hex = asciiToHex(key);
        if (!hex)
            return notHex(k);
        key = *hex;
    }
    // A HEX key must be digits only. A converted ASCII key is lower-case digits, so it always
    // passes this test.
    if (!isHexText(key))
        return notHex(k);
    // Only the chosen key's variable is written, at kSecFirstKey plus its index.
    w.security.add(tw::kSecFirstKey + k);
    return std::nullopt;
}

Check securityCheck(Edit& e, Writes& w) {
    // The items of the security kind chosen are added as its checks pass.
    w.security = qv::VarSelection{tw::kSecAuthentication};
    w.passPhrase = qv::VarSelection(std::vector<int>{});
    w.radius = qv::VarSelection(std::vector<int>{});
    w.personal = isPersonal(e.auth);
    w.enterprise = isEnterprise(e.auth);
    const QString groupKeyRange = QStringLiteral("Please input a number between 300 and 9999999.");
    if (w.personal) {
        // Personal and enterprise both set encryptionOn in the Edit, whatever the checkbox held.
        e.encryptionOn = true;
        w.security.add(tw::kSecEncryption);
        if (!groupKeyInRange(e.groupKeyPsk))
            return Refusal{groupKeyRange, msg::kError, QStringLiteral("GroupKeyPSKEdit"), true};
        // A kept passphrase skips the length test, and then only the cipher and group key are
        // written. A new passphrase writes every passphrase variable.
        if (!e.passPhraseKept && (e.passPhrase.size() < 8 || e.passPhrase.size() > 63))
            return Refusal{QStringLiteral("The length of 802.11g PassPhrase is between 8 and 63."),
                           msg::kError, QStringLiteral("PassPhrasePSKEdit")};
        w.passPhrase =
            e.passPhraseKept
                ? qv::VarSelection{tw::kPassPhraseCipher, tw::kPassPhraseGroupKey}
                : qv::VarSelection(std::vector<int>{}).addRange(0, int(std::size(tw::kPassPhrase)));
    } else if (w.enterprise) {
        e.encryptionOn = true;
        w.security.add(tw::kSecEncryption);
        if (!groupKeyInRange(e.groupKey))
            return Refusal{groupKeyRange, msg::kError, QStringLiteral("GroupKeyEdit"), true};
        // Both RADIUS servers share the port-range message and the error caption. The secondary is
        // checked only when switched on, and the whole primary-RADIUS table is written.
        const QString portRange = msg::numberBetween(1, 65535);
        const QString badServer = QStringLiteral("The Radius server's IP is illegal.");
        if (Check r =
                serverCheck(e.radiusServer, e.radiusPort, QStringLiteral("RadiusServerEdit"),
                            QStringLiteral("RadiusportEdit"), badServer, portRange, msg::kError))
            return r;
        if (e.secondaryRadiusOn)
            if (Check r = serverCheck(
                    e.secRadiusServer, e.secRadiusPort, QStringLiteral("Ed_SecRadiusServer"),
                    QStringLiteral("Ed_SecRadiusport"), badServer, portRange, msg::kError))
                return r;
        w.radius =
            qv::VarSelection(std::vector<int>{}).addRange(0, int(std::size(tw::kPrimaryRadius)));
    } else if (isWep(e.auth)) {
        // WEP always writes the encryption switch. The key index and one key are added only while
        // encryption is on.
        w.security.add(tw::kSecEncryption);
        if (e.encryptionOn) {
            w.security.add(tw::kSecValidKey);
            if (Check r = keyCheck(e, w))
                return r;
        }
    }

    // Accounting is written in full unless the page shows it switched off, in which case only its
    // mode is written. When it is shown and on, both servers must pass first, with warning
    // captions.
    w.accounting = allAccounting();
    if (e.accountingShown) {
        if (!e.accountingOn) {
            w.accounting = qv::VarSelection{tw::kAccountingMode};
        } else {
            const QString badServer = QStringLiteral("The Accountings server's IP is illegal");
            const QString badPort = QStringLiteral("The range of Accounting Port is (1-65535)");
            if (Check r =
                    serverCheck(e.acntServer, e.acntPort, QStringLiteral("Ed_AcntServer"),
                                QStringLiteral("Ed_AcntPort"), badServer, badPort, msg::kWarning))
                return r;
            if (e.secondaryAccountingOn)
                if (Check r = serverCheck(
                        e.secAcntServer, e.secAcntPort, QStringLiteral("Ed_SecAccountServer"),
                        QStringLiteral("Ed_SecAccountPort"), badServer, badPort, msg::kWarning))
                    return r;
            w.accounting = allAccounting();
        }
    }
    return std::nullopt;
}

} // namespace

// The Edit is taken by value so the checks can rewrite it. The result carries it back next to the
// writes.
Apply apply(Edit edit) {
    Apply out;
    bridgeSecurity(edit);
    // The compact layout writes the radio alone, SSID included.
    out.writes.radio = radioWithSsid();
    // These are the compact layout's writes. In the full layout, modeCheck replaces the radio and
    // mode selections.
    out.writes.apMode = qv::VarSelection{tw::kApModeMode};
    out.writes.accounting = allAccounting();
    out.refusal = ssidCheck(edit);
    // The compact layout runs only the SSID check. Each later check runs only while no refusal has
    // been found.
    if (!out.refusal && edit.fullLayout) {
        out.refusal = primarySsidUnique(edit);
        if (!out.refusal)
            out.refusal = duplicateCheck(edit);
        if (!out.refusal)
            out.refusal = modeCheck(edit, out.writes);
        if (!out.refusal)
            out.refusal = securityCheck(edit, out.writes);
        // The guest key index is checked only when newMulti is 0.
        if (!out.refusal && edit.newMulti == 0)
            out.refusal = guestKeyIndexCheck(edit);
    }
    // The Edit is moved last, after every check that may have changed it.
    out.edit = std::move(edit);
    return out;
}

// A guest using the primary's WEP key index would share its key.
Check guestKeyIndexCheck(const Edit& e) {
    // This check applies only with the key index enabled and the shown authentication at a WEP
    // position, 0-2. A guest that is on and encrypted with the same index is refused, numbered
    // from 1.
    if (!e.validKeyEnabled || e.shownAuth > 2 || e.shownAuth < 0)
        return std::nullopt;
    for (int n = 0; n < tw::kGuests; ++n) {
        const Guest& g = e.guests[size_t(n)];
        if (e.validKey == g.keyIndex && g.encrypted && g.on)
            return Refusal{QStringLiteral("The 11g master SSID's key index is same as Guest SSID%1")
                               .arg(n + 1),
                           msg::kWarning};
    }
    return std::nullopt;
}

GuestCleanup guestCleanup(const QString& shownAuthText, bool superGOff, int modePosition) {
    const bool openOrShared = shownAuthText == QLatin1String("Open System") ||
                              shownAuthText == QLatin1String("Shared Key");
    // When the mode position is not 0 or Super G is not off, the first two flags are true. The
    // third is then false only for Open System or Shared Key with Super G off. For example,
    // position 1, Super G off and "Open System" give {true, true, false}.
    if (modePosition != 0 || !superGOff)
        return {true, true, !openOrShared || !superGOff};
    // With position 0 and Super G off, any other text gives {true, false, true}, and Open System
    // or Shared Key give a default-constructed result.
    if (!openOrShared)
        return {true, false, true};
    return {};
}

Consistency consistency(const Edit& e, const QString& storedGroupKey, bool multiSsidAtLoad) {
    Consistency out;
    out.multiSsidAtLoad = multiSsidAtLoad;
    // Nothing is judged unless newMulti is 1 and Multi-SSID is on. The load flag is only carried
    // over.
    if (e.newMulti != 1 || !e.multiSsidOn)
        return out;
    const int p = e.auth;
    const int rows = int(e.ssids.size());
    bool keyShared = false;
    bool wpaSlots = false;

    // 1. Secondary SSIDs on WPA-Enterprise lose their security when the primary leaves it.
    if (!isEnterprise(p)) {
        out.encryptionSends = qv::VarSelection(std::vector<int>{});
        out.authenticationSends = qv::VarSelection(std::vector<int>{});
        // Row r maps to secondary index r - 1: its encryption variable is at r - 1 and its
        // authentication variable kSecondarySsids further on. For example, row 2 adds 1 and
        // kSecondarySsids + 1. Rows past kSecondarySsids are not stripped.
        for (int r = 1; r < rows && r <= tw::kSecondarySsids; ++r) {
            const SsidRow& row = e.ssids[size_t(r)];
            if (row.state.contains(kEnable) && row.encryption.contains(kEnable) &&
                (row.auth.contains(QLatin1String("EAP")) ||
                 row.auth.contains(QLatin1String("Enterprise")))) {
                out.stripped.push_back(r - 1);
                out.encryptionSends.add(r - 1);
                out.authenticationSends.add(tw::kSecondarySsids + r - 1);
            }
        }
    }
    if (!isWep(p)) {
        // 2. WPA on the primary takes key slots and shares the group key interval.
        for (int r = 1; r < rows; ++r) {
            const SsidRow& row = e.ssids[size_t(r)];
            // This step compares state and encryption for exact equality, unlike step 1's
            // contains.
            const bool on = row.state == kEnable && row.encryption == kEnable;
            // A secondary WEP row on any key but First or Fourth sets wpaSlots and ends the scan,
            // even if a later row would show a group-key clash.
            if (on && kWepTypes.contains(row.auth) && row.keyIndex != QLatin1String("First") &&
                row.keyIndex != QLatin1String("Fourth")) {
                wpaSlots = true;
                break;
            }
            if (on && !kWepTypes.contains(row.auth)) {
                const QString& given = isEnterprise(p) ? e.groupKey : e.groupKeyPsk;
                // Only a WPA secondary compares the primary's interval, enterprise or PSK by its
                // kind, with the stored one. An empty stored value never counts as a clash.
                if (given != storedGroupKey && !storedGroupKey.isEmpty()) {
                    out.groupKeyShared = true;
                    break;
                }
            }
        }
    } else if (e.encryptionOn) {
        // 3. A WEP key another SSID uses.
        static const QStringList kKeyNames = {QStringLiteral("First"), QStringLiteral("Second"),
                                              QStringLiteral("Third"), QStringLiteral("Fourth")};
        // A negative validKey gives an empty name, so only a row whose key index is empty could
        // match.
        const QString named = e.validKey >= 0 ? kKeyNames[e.validKey] : QString();
        for (int r = 1; r < rows; ++r) {
            const SsidRow& row = e.ssids[size_t(r)];
            if (row.keyIndex == named && row.state == kEnable && row.encryption == kEnable &&
                (row.auth.contains(QLatin1String("Open")) ||
                 row.auth.contains(QLatin1String("Shared"))))
                keyShared = true;
        }
    }
    // 4. The enterprise warning, once; the others wait for an Apply that strips nothing.
    if (!out.stripped.empty()) {
        // When rows were stripped, the enterprise warning is the only one, and it is given only
        // when the flag was set. The flag is returned cleared, and none of the other warnings are
        // added.
        if (out.multiSsidAtLoad)
            out.warnings << QStringLiteral("To change authentication type of Primary SSID will "
                                           "change WPA-Enterprise of Secondary SSID to non "
                                           "security.");
        out.multiSsidAtLoad = false;
        return out;
    }
    // 5.
    if (out.multiSsidAtLoad) {
        if (keyShared)
            out.warnings << QStringLiteral("Key value is used by SSID! \nTo change Key value "
                                           "affects other SSID settings.");
        if (out.groupKeyShared)
            out.warnings << QStringLiteral("Group Key Update Interval is used by SSID!\nTo "
                                           "change Group Key Update Interval affects other SSID "
                                           "settings.");
        if (wpaSlots)
            out.warnings << QStringLiteral("WPA-Enterprise or WPA-Personal will use second and "
                                           "third key slot .\nOther Multiple SSID which uses "
                                           "second and third key for WEP will be set to no "
                                           "security.");
    }
    return out;
}

QStringList validKeyItems(const Edit& e) {
    bool wpaSecondary = false;
    // This test matches consistency's: with Multi-SSID on, any enabled secondary row whose
    // encryption is not "Disable" and whose authentication is not a WEP text takes the Second and
    // Third slots.
    if (e.multiSsidOn)
        for (size_t r = 1; r < e.ssids.size(); ++r) {
            const SsidRow& row = e.ssids[r];
            if (row.state == kEnable && row.encryption != QLatin1String("Disable") &&
                !kWepTypes.contains(row.auth))
                wpaSecondary = true;
        }
    if (wpaSecondary)
        return {QStringLiteral("First"), QStringLiteral("Fourth")};
    return {QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third"),
            QStringLiteral("Fourth")};
}

std::optional<QString> modeNotice(int newMulti, int mssidAndWds, int modeSlot, bool multiSsidOn) {
    // With WDS beside the SSIDs, the second mode keeps them too.
    const bool wds = newMulti == 1 && mssidAndWds == 1;
    if (newMulti != 1 && newMulti != 0)
        return std::nullopt;
    // A notice needs newMulti 0 or 1, Multi-SSID on, and a mode slot past those that keep the
    // SSIDs: 1 or more normally, 2 or more with WDS. For example, newMulti 1, mssidAndWds 1 and
    // slot 1 give none.
    if (!multiSsidOn || modeSlot < (wds ? 2 : 1))
        return std::nullopt;
    return wds ? QStringLiteral("If AP Mode is not \"Access Point,WDS with AP\",\nThe Multi-SSID "
                                "should be set to \"Disabled\".")
               : QStringLiteral("If AP Mode is not \"Access Point\",\nThe Multi-SSID should be "
                                "set to \"Disabled\".");
}

std::optional<QString> superGNotice(int newMulti, int rogue, int superG, bool multiSsidOn) {
    // The position that counts as "Disable" is 3 when rogue is 0 and 2 otherwise. Only newMulti 1
    // with Multi-SSID on can give this notice.
    const int disable = rogue == 0 ? 3 : 2;
    if (newMulti != 1 || !multiSsidOn || superG == disable)
        return std::nullopt;
    return QStringLiteral("If AP Mode is not \"Access Point\" or Super G is not \"Disable\",\nThe "
                          "Multi-SSID should be set to \"Disabled\".");
}

SurveyPick surveyPick(const QString& bssid,
                      const std::array<QString, tables::wireless::kRemoteMacs>& remotes) {
    // The duplicate test, with case ignored, runs before the search for a blank. An empty BSSID
    // therefore equals any empty slot and is refused as a duplicate while a slot is free.
    const QString wanted = bssid.toUpper();
    for (const QString& remote : remotes)
        if (remote.toUpper() == wanted)
            return {Refusal{QStringLiteral("The same MAC address has been added!"),
                            QStringLiteral("Warning"),
                            {},
                            false,
                            false},
                    -1};
    // The first empty slot is returned with no refusal. With no empty slot and no duplicate, a
    // default-constructed pick is returned.
    for (size_t i = 0; i < remotes.size(); ++i)
        if (remotes[i].isEmpty())
            return {std::nullopt, int(i)};
    return {};
}

} // namespace rules::wireless
