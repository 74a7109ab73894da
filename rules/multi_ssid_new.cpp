/*
 * Holds the rules of the multi-SSID page over the SSID table read through qv::TableRows, with each
 * cell addressed by a row and a column constant of tables::multi_ssid_new. save runs the field
 * checks first: checkSsid, checkPassPhraseGroup and checkDuplicate, and then checkWepKey while it
 * collects the columns to send. It returns either a refusal or the column selection with its key
 * and flags. listed turns the enabled rows into the list entries that sharedWepKeyWarning,
 * groupKeyWarning and keySlotWarning then scan. The remaining functions are small lookups used by
 * the page's selectors, delete and apply.
 */
#include "rules/multi_ssid_new.h"

#include "rules/address_checks.h"
#include "rules/messages.h"
#include "rules/wep_keys.h"

namespace rules::multi_ssid_new {

using namespace tables::multi_ssid_new;

namespace {

const QString kNone = QStringLiteral("None");
const QString kWep = QStringLiteral("WEP");
const QString kOff = QStringLiteral("OFF");
// Authentication texts that count as WEP: listed shows these rows as "WEP", and wpaInUseElsewhere
// does not count them as WPA.
const QStringList kWepModes = {QStringLiteral("Open System"), QStringLiteral("Shared Key"),
                               QStringLiteral("Open System / Shared Key")};

Refusal warning(const QString& text, const char* field) {
    return Refusal{text, msg::kWarning, QString::fromLatin1(field)};
}

Refusal error(const QString& text, const char* field) {
    return Refusal{text, msg::kError, QString::fromLatin1(field)};
}

// Checks run in this order, and the first failure is the one reported. The length counts QString
// code units, so a 33-character SSID is refused while one of 32 passes.
Check checkSsid(const Edit& e) {
    if (e.ssid.isEmpty())
        return warning(QStringLiteral("Please input SSID!"), "Ed_SSID");
    if (e.ssid.startsWith(QLatin1Char(' ')))
        return warning(QStringLiteral("The first character can't be blank!"), "Ed_SSID");
    if (e.ssid.size() > 32)
        return warning(QStringLiteral("The Max Length of SSID is 32!"), "Ed_SSID");
    return std::nullopt;
}

Check checkPassPhraseGroup(const Edit& e) {
    // An empty group key is refused with the 300 to 9999999 range message before the pass phrase
    // or RADIUS fields are looked at.
    if (e.groupKey.isEmpty())
        return warning(msg::numberBetween(300, 9999999), "Ed_GrpKey");
    const qsizetype phrase = e.passPhrase.size();
    // The pass-phrase length applies only to Personal modes. For example, a 7-character phrase
    // under WPA2-Personal is refused, but under WPA-Enterprise it is never checked.
    if (isPersonal(e.security) && (phrase < 8 || phrase > 63))
        return error(QStringLiteral("The length of 802.11g PassPhrase is between 8 and 63."),
                     "Ed_PassPhrase");
    if (isEnterprise(e.security) && !isHostAddress(e.radiusServer))
        return error(QStringLiteral("The Radius server's IP is illegal."), "Ed_RiduisServ");
    // Only emptiness of the port is checked here. Its range appears only in the message.
    if (isEnterprise(e.security) && e.radiusPort.isEmpty())
        return error(msg::numberBetween(1, 65535), "Ed_RadiusPort");
    return std::nullopt;
}

// An SSID may not repeat the SSID of another enabled row (rows compared by their index).
Check checkDuplicate(const Edit& e, const qv::TableRows& rows) {
    // The edited row is recognised by its SSID index cell, not by its row number, so the loop
    // skips it by comparing indexes.
    const QString index = rows.cell(e.row, kSsidIndex);
    for (int r = 0; r < rows.count(); ++r) {
        // A row takes part only if its state text contains "Enable" and its SSID equals the edited
        // one exactly. The first such row wins.
        if (rows.cell(r, kSsidIndex) == index || !rows.cell(r, kIdvState).contains(kEnable) ||
            rows.cell(r, kSsid) != e.ssid)
            continue;
        const int other = rows.cell(r, kSsidIndex).toInt();
        // Displayed numbers are indexes minus one, and index 1 is the primary. For example, index
        // 4 clashing with index 1 gives "The 11g Multi-SSID 3's SSID is same as Primary SSID".
        QString text = QStringLiteral("The 11g Multi-SSID %1").arg(index.toInt() - 1);
        text += other == 1 ? QStringLiteral("'s SSID is same as Primary SSID")
                           : QStringLiteral("'s SSID is same as Multi-SSID %1").arg(other - 1);
        return warning(text, "Ed_SSID");
    }
    return std::nullopt;
}

// A WEP key of the length its type and size ask for. A masked key is the device's, unchanged:
// only the key index goes; a new key goes as hexadecimal digits with its type.
Check checkWepKey(const Edit& e, std::vector<int>& columns, std::optional<QString>& hexKey) {
    // Type 1 means ASCII and 0 means hexadecimal, the same convention keyLimit uses. An
    // out-of-range key size is clamped to 0..2 rather than refused.
    const int type = e.asciiKey ? 1 : 0;
    const int needed = wepKeyLength(type, std::clamp(e.keySize, 0, 2));
    // The length must match exactly, and a key too short or too long gives the same warning.
    if (e.key.size() != needed) {
        // The device generation's own spelling for the longest ASCII key.
        const QString text =
            e.asciiKey && needed == 16
                ? QStringLiteral("The Lengh of key value must be 16!")
                : QStringLiteral("The Length of key value must be %1!").arg(needed);
        return warning(text, "Ed_KeyValue");
    }
    // When the key is masked, it is not checked as hex and hexKey stays empty.
    if (isMaskedKey(e.key)) {
        columns.push_back(kKeyIndex);
        return std::nullopt;
    }
    // ASCII text is converted to hex, and hex input is taken as entered. Either result must then
    // pass isHexText.
    const std::optional<QString> hex = e.asciiKey ? asciiToHex(e.key) : std::optional(e.key);
    if (!hex || !isHexText(*hex))
        return Refusal{msg::kHexDigits, QString(), QStringLiteral("Ed_KeyValue"), true};
    // hexKey is set only after every key check has passed, so a refused Save never carries a key.
    hexKey = *hex;
    columns.insert(columns.end(), {kKey, kKeyType, kKeyIndex});
    return std::nullopt;
}

} // namespace

// The order matches the Security enum, so an item's position is its Security value.
const QStringList& securityItems() {
    static const QStringList items = {
        kNone,
        QStringLiteral("Open System"),
        QStringLiteral("Shared Key"),
        QStringLiteral("WPA-Personal"),
        QStringLiteral("WPA-Enterprise"),
        QStringLiteral("WPA2-Personal"),
        QStringLiteral("WPA2-Enterprise"),
        QStringLiteral("WPA-Auto-Personal"),
        QStringLiteral("WPA-Auto-Enterprise"),
    };
    return items;
}

// Positions past 3 differ from the Security enum here (WPA2-Personal sits at 4), so a position in
// this list cannot be used as a Security value directly.
const QStringList& securityShowItems() {
    static const QStringList items = {kNone,
                                      QStringLiteral("Open System"),
                                      QStringLiteral("Shared Key"),
                                      QStringLiteral("WPA-Personal"),
                                      QStringLiteral("WPA2-Personal"),
                                      QStringLiteral("WPA-Auto-Personal")};
    return items;
}

bool isPersonal(int security) {
    return security == kWpaPersonal || security == kWpa2Personal || security == kWpaAutoPersonal;
}

bool isEnterprise(int security) {
    return security == kWpaEnterprise || security == kWpa2Enterprise ||
           security == kWpaAutoEnterprise;
}

bool securityOffered(int security, const QString& primaryAuth) {
    // Non-Enterprise modes are always offered. An Enterprise mode is offered only when the
    // primary's authentication text contains "Enterprise".
    return !isEnterprise(security) || primaryAuth.contains(QStringLiteral("Enterprise"));
}

std::vector<Listed> listed(const qv::TableRows& rows, bool vlanOn, bool dyVlan) {
    std::vector<Listed> list;
    for (int r = 0; r < rows.count(); ++r) {
        // Only an exact "Enable" is listed. checkDuplicate instead accepts any state text
        // containing it.
        if (rows.cell(r, kIdvState) != kEnable)
            continue;
        const QString auth = rows.cell(r, kAuth);
        QString encryption = auth;
        // A disabled encryption column wins over the authentication text, so a Shared Key row with
        // encryption disabled shows "OFF", not "WEP".
        if (rows.cell(r, kEncryption) == kDisable)
            encryption = kOff;
        else if (kWepModes.contains(auth))
            encryption = kWep;
        QString vlan = rows.cell(r, kVlanTag);
        // VLAN off hides every tag. "Dynamic" also needs the dynamic VLAN feature, the row's own
        // dynamic state and an Enterprise authentication, and otherwise the tag cell shows.
        if (!vlanOn)
            vlan = kOff;
        else if (dyVlan && rows.cell(r, kDyVlanState) == QLatin1String("Dynamic") &&
                 auth.contains(QStringLiteral("Enterprise")))
            vlan = QStringLiteral("Dynamic");
        // An additional SSID is named after the index of the row before it: Multi-SSID1 ... 7.
        const QString index =
            r == 0 ? kPrimary : QStringLiteral("Multi-SSID") + rows.cell(r - 1, kSsidIndex);
        // The entry keeps its table row, which the warnings use to read key-index and SSID-index
        // cells. The band is always "11g".
        list.push_back({r, index, rows.cell(r, kSsid), encryption, vlan, QStringLiteral("11g")});
    }
    return list;
}

std::optional<QString> enablingWarning(int apMode, bool superG, bool mssidAndWds) {
    // The mode limit is 2 when multi-SSID and WDS may coexist and 0 otherwise. For example, apMode
    // 1 with mssidAndWds false and Super G off gives only the AP Mode warning.
    const bool compatible = apMode <= (mssidAndWds ? 2 : 0);
    if (!compatible && superG)
        return QStringLiteral(
            "If you enable Multi-SSID,\nAP Mode will be Access Point and Super G will be "
            "Disabled!");
    if (compatible && superG)
        return QStringLiteral("If you enable Multi-SSID,Super G will be Disabled!");
    if (!compatible)
        return QStringLiteral("If you enable Multi-SSID,AP Mode will be Access Point!");
    return std::nullopt;
}

bool wpaInUseElsewhere(const qv::TableRows& rows, int row) {
    const QString index = rows.cell(row, kSsidIndex);
    for (int r = 0; r < rows.count(); ++r)
        if (rows.cell(r, kSsidIndex) != index && rows.cell(r, kIdvState) == kEnable &&
            rows.cell(r, kEncryption) != kDisable && !kWepModes.contains(rows.cell(r, kAuth)))
            return true;
    return false;
}

QStringList keyIndexItems(bool wpaElsewhere) {
    if (wpaElsewhere)
        return {QStringLiteral("First"), QStringLiteral("Fourth")};
    return {QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third"),
            QStringLiteral("Fourth")};
}

int keySizeOfStoredKey(qsizetype digits) {
    // Sizes are matched against hexadecimal lengths (type 0), since a stored key is hex digits. An
    // unmatched length falls back to size 0.
    for (int size = 0; size < 3; ++size)
        if (digits == wepKeyLength(0, size))
            return size;
    return 0;
}

KeyLimit keyLimit(const QString& keyType, int keySize) {
    const bool hex = keyType == QLatin1String("HEX");
    // The type must be exactly "HEX" or "ASCII". The type error is reported before the size error.
    if (!hex && keyType != QLatin1String("ASCII"))
        return {0, QStringLiteral("Key type is NULL!")};
    if (keySize < 0 || keySize > 2)
        return {0, QStringLiteral("Please select key size!")};
    return {wepKeyLength(hex ? 0 : 1, keySize), {}};
}

QString encryptionOf(int security) {
    return security != kNoSecurity ? kEnable : kDisable;
}

Save save(const Edit& e, const Features& f, const qv::TableRows& rows) {
    Save out;
    // Copies the refusal into out and returns it, leaving every other member of Save at its
    // default.
    const auto refused = [&out](Check refusal) {
        out.refusal = std::move(refusal);
        return out;
    };
    // Everything is checked before anything is written.
    const bool vlanIdNeeded = e.vlanOn && (!f.dyVlan || e.dyVlanManual);
    if (vlanIdNeeded && e.vlanId.isEmpty())
        return refused(warning(QStringLiteral("Please input VLAN ID!"), "Ed_WLANID"));
    if (!e.primary()) {
        // The SSID text is checked only with multi-SSID on, but the duplicate check runs for any
        // additional SSID.
        if (e.multiOn)
            if (Check r = checkSsid(e))
                return refused(r);
        if (e.pskGroup)
            if (Check r = checkPassPhraseGroup(e))
                return refused(r);
        if (Check r = checkDuplicate(e, rows))
            return refused(r);
    }

    std::vector<int> columns;
    if (e.primary()) {
        // The primary SSID's name and security belong to the wireless page: only its VLAN
        // settings and priority go.
        columns.push_back(kVlanTag);
    } else if (e.multiOn) {
        columns.push_back(kIdvState);
        if (encryptionOf(e.security) == kEnable) {
            // Only Open System and Shared Key use a WEP key. A refused key stops Save even though
            // columns have already been collected.
            const bool wep = e.security == kOpenSystem || e.security == kSharedKey;
            if (e.keyGroup && wep)
                if (Check r = checkWepKey(e, columns, out.hexKey))
                    return refused(r);
            if (e.pskGroup) {
                columns.push_back(kCipherType);
                // The cipher type goes for any shown PSK group. The pass phrase goes only in
                // Personal modes, matching checkPassPhraseGroup.
                if (isPersonal(e.security))
                    columns.push_back(kPassPhrase);
            }
        }
        columns.insert(columns.end(), {kSsid, kAuth, kEncryption, kVlanTag});
    }
    if (e.primary() || e.multiOn) {
        if (f.dyVlan)
            columns.push_back(kDyVlanState);
        if (f.priority)
            columns.insert(columns.end(), {kEthernetWithoutTag, kPriority});
    }
    // With multi-SSID off, an additional SSID sends only these feature columns, without its state
    // or SSID.
    if (!e.primary()) {
        if (f.accounting)
            columns.push_back(kAccountMode);
        if (f.suppress)
            columns.push_back(kSuppress);
        if (f.wmm)
            columns.push_back(kWmm);
    }
    out.rowSends = qv::VarSelection(std::move(columns));
    // The group key is written only for an additional SSID showing the PSK group. RADIUS is
    // written only when that SSID also uses an Enterprise mode.
    out.groupKey = !e.primary() && e.pskGroup;
    out.radius = out.groupKey && isEnterprise(e.security);
    return out;
}

std::optional<QString> sharedWepKeyWarning(const Edit& e, const QString& keyIndex,
                                           const std::vector<Listed>& list,
                                           const qv::TableRows& rows) {
    // There is nothing to warn about when the key group is hidden or the SSID has no security.
    if (!e.keyGroup || e.security == kNoSecurity)
        return std::nullopt;
    const QString index = rows.cell(e.row, kSsidIndex);
    for (const Listed& l : list)
        if (l.encryption == kWep && rows.cell(l.row, kSsidIndex) != index &&
            rows.cell(l.row, kKeyIndex) == keyIndex)
            return QStringLiteral(
                "Key value is used by SSID! \nTo change Key value affects other SSID settings.");
    return std::nullopt;
}

std::optional<QString> groupKeyWarning(const Edit& e, const QString& stored,
                                       const std::vector<Listed>& list, const qv::TableRows& rows) {
    // This applies only to Personal modes, and only when an earlier interval exists and the new
    // one differs from it.
    if (!isPersonal(e.security) || stored.isEmpty() || stored == e.groupKey)
        return std::nullopt;
    const QString index = rows.cell(e.row, kSsidIndex);
    for (const Listed& l : list)
        if (rows.cell(l.row, kSsidIndex) != index && l.encryption != kWep && l.encryption != kOff)
            return QStringLiteral("Group Key Update Interval is used by SSID!\nTo change Group Key "
                                  "Update Interval affects other SSID settings.");
    return std::nullopt;
}

std::optional<QString> keySlotWarning(const Edit& e, const std::vector<Listed>& list,
                                      const qv::TableRows& rows) {
    for (const Listed& l : list) {
        const QString slot = rows.cell(l.row, kKeyIndex);
        // Here the edited SSID is excluded by row, not by index. Any WEP SSID on the Second or
        // Third slot triggers the warning, whatever the edited security is.
        if (l.row != e.row && l.encryption == kWep && slot != QLatin1String("First") &&
            slot != QLatin1String("Fourth"))
            return QStringLiteral(
                "WPA-Enterprise or WPA-Personal will use second and third key slot .\nOther "
                "Multiple SSID which uses second and third key for WEP will be set to no "
                "security.");
    }
    return std::nullopt;
}

bool deletable(int row) {
    // Row 0, the primary, can never be deleted.
    return row > 0;
}

qv::VarSelection deleteSends() {
    return qv::VarSelection{kIdvState};
}

bool managerVlanOff(bool managerVlanRead, bool managerVlanOn, bool multiOn, bool vlanOn) {
    // The management VLAN is switched off only if it was read and is on, and multi-SSID or VLAN
    // tagging is now off. For example, read, on, multi on and VLAN off gives true.
    return managerVlanRead && managerVlanOn && !(multiOn && vlanOn);
}

QString managerVlanWarning() {
    return QStringLiteral("The manage vlan status will be disabled");
}

} // namespace rules::multi_ssid_new
