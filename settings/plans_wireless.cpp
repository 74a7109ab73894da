#include "rules/mac_text.h"
#include "rules/wep_keys.h"
#include "rules/wireless.h"
#include "settings/page_plans.h"
#include "tables/wireless.h"

#include <algorithm>
#include <functional>
#include <QHash>

namespace settings::plans {

namespace {

namespace tw = tables::wireless;
namespace rw = rules::wireless;
namespace rf = rules::flags;

// The device's values with the file's over them, by the page's descriptors.
struct Values {
    const PageInput& in;

    const PageScalar* var(const QvSNMPVarDef& def) const { return scalarOf(in, def); }
    // The device answered it: the page has the list.
    bool has(const QvSNMPVarDef& def) const {
        const PageScalar* s = var(def);
        return s && in.before.count(s->name);
    }
    QString wanted(const QvSNMPVarDef& def) const {
        const PageScalar* s = var(def);
        return s ? valueOf(in.wanted, s->name) : QString();
    }
    bool enabled(const QvSNMPVarDef& def) const { return wanted(def) == u"Enable"; }
};

rw::Edit editOf(const Values& v, const rules::Capabilities& caps) {
    rw::Edit e;
    e.fullLayout = caps.text(rf::ifMultiSSID_Edit) == u"1";
    e.rogue = caps.number(rf::Ed_Rogue);
    e.newMulti = caps.number(rf::NewMultiSupport);
    e.ssid = v.wanted(tw::kRadio[tw::kRadioSsid]);
    e.deviceMode = positionOf(tw::kApMode, v.wanted(tw::kApModeList[tw::kApModeMode]));
    // The page shows a free remote address empty.
    for (size_t i = 0; i < e.remotes.size(); ++i) {
        const QString mac = v.wanted(tw::kApModeList[tw::kApModeFirstRemote + int(i)]);
        e.remotes[i] = mac == rules::kFreeMac ? QString() : mac;
    }
    e.multiSsidOn = v.enabled(tw::kMultiState[0]);
    // The secondary SSIDs as the page shows them, the device's: it edits none of them, it only
    // takes from them what the primary no longer allows.
    for (const QString& instance : rowsOf(v.in.before, tw::kSsidTable[tw::kSsidColumnSsid])) {
        const auto cell = [&](int column) {
            return cellValue(v.in.before, tw::kSsidTable[column], instance);
        };
        e.ssids.push_back({cell(tw::kSsidColumnSsid), cell(tw::kSsidColumnState),
                           cell(tw::kSsidColumnAuth), cell(tw::kSsidColumnEncryption),
                           cell(tw::kSsidColumnKeyIndex)});
    }
    e.auth =
        positionOf(tw::kAuthentication, v.wanted(tw::kPrimarySecurity[tw::kSecAuthentication]));
    // The WEP types lead every list the mode offers.
    e.shownAuth = rw::isWep(e.auth) ? e.auth : 3;
    e.encryptionOn = v.enabled(tw::kPrimarySecurity[tw::kSecEncryption]);
    const bool keyTypeRead = caps.number(rf::Ed_KeyTypeSup) == 1 && v.has(tw::kKeyTypeList[0]);
    e.keyType =
        keyTypeRead ? std::max(0, positionOf(tw::kKeyType, v.wanted(tw::kKeyTypeList[0]))) : 0;
    e.validKey = positionOf(tw::kValidKey, v.wanted(tw::kPrimarySecurity[tw::kSecValidKey]));
    e.validKeyEnabled = e.encryptionOn;
    for (size_t k = 0; k < e.keys.size(); ++k) {
        QString key = v.wanted(tw::kPrimarySecurity[tw::kSecFirstKey + int(k)]);
        // The device's own key stays as it is (masked); an ASCII key is shown as characters.
        if (key == QLatin1String(kSecret))
            key = QStringLiteral("*");
        else if (keyTypeRead && e.keyType == 1 && !rules::isMaskedKey(key))
            key = rules::hexToAscii(key);
        e.keys[k] = key;
    }
    // The key size follows the length of the key named, as the page sets it.
    if (e.validKey >= 0) {
        const QString& key = v.wanted(tw::kPrimarySecurity[tw::kSecFirstKey + e.validKey]);
        e.keySize = key.size() == 26 ? 1 : key.size() == 32 ? 2 : 0;
    }
    e.groupKeyPsk = v.wanted(tw::kPassPhrase[tw::kPassPhraseGroupKey]);
    e.passPhrase = v.wanted(tw::kPassPhrase[tw::kPassPhraseText]);
    e.passPhraseKept = e.passPhrase == QLatin1String(kSecret);
    e.groupKey = v.wanted(tw::kPrimaryRadius[2]);
    e.radiusServer = v.wanted(tw::kPrimaryRadius[3]);
    e.radiusPort = v.wanted(tw::kPrimaryRadius[1]);
    e.secondaryRadiusOn =
        v.wanted(tw::kRadiusBackupSupport[0]) == u"1" && v.enabled(tw::kSecondaryRadius[3]);
    e.secRadiusServer = v.wanted(tw::kSecondaryRadius[0]);
    e.secRadiusPort = v.wanted(tw::kSecondaryRadius[1]);
    e.accountingShown = caps.number(rf::Ed_spAccounting) == 1 && v.has(tw::kAccounting[0]);
    e.accountingOn = v.enabled(tw::kAccounting[0]);
    e.acntServer = v.wanted(tw::kAccounting[1]);
    e.acntPort = v.wanted(tw::kAccounting[2]);
    e.secondaryAccountingOn =
        v.wanted(tw::kAccountBackupSupport[0]) == u"1" && v.enabled(tw::kSecondaryAccounting[0]);
    e.secAcntServer = v.wanted(tw::kSecondaryAccounting[1]);
    e.secAcntPort = v.wanted(tw::kSecondaryAccounting[2]);
    for (size_t n = 0; n < e.guests.size(); ++n)
        e.guests[n] = {v.enabled(tw::kGuestState[1 + n]), v.enabled(tw::kGuestState[4 + n]),
                       positionOf(tw::kGuestKeyIndex, v.wanted(tw::kGuestKeyIndexList[n]))};
    return e;
}

// The setting a refusal concerns, by its control's name.
const QvSNMPVarDef* fieldSetting(const QString& field) {
    static const QHash<QString, const QvSNMPVarDef*> kFields = {
        {QStringLiteral("Ed_SSIDa"), &tw::kRadio[tw::kRadioSsid]},
        {QStringLiteral("GroupKeyPSKEdit"), &tw::kPassPhrase[tw::kPassPhraseGroupKey]},
        {QStringLiteral("PassPhrasePSKEdit"), &tw::kPassPhrase[tw::kPassPhraseText]},
        {QStringLiteral("GroupKeyEdit"), &tw::kPrimaryRadius[2]},
        {QStringLiteral("RadiusServerEdit"), &tw::kPrimaryRadius[3]},
        {QStringLiteral("RadiusportEdit"), &tw::kPrimaryRadius[1]},
        {QStringLiteral("Ed_SecRadiusServer"), &tw::kSecondaryRadius[0]},
        {QStringLiteral("Ed_SecRadiusport"), &tw::kSecondaryRadius[1]},
        {QStringLiteral("Ed_AcntServer"), &tw::kAccounting[1]},
        {QStringLiteral("Ed_AcntPort"), &tw::kAccounting[2]},
        {QStringLiteral("Ed_SecAccountServer"), &tw::kSecondaryAccounting[1]},
        {QStringLiteral("Ed_SecAccountPort"), &tw::kSecondaryAccounting[2]},
    };
    if (const auto* def = kFields.value(field))
        return def;
    for (int i = 0; i < tw::kRemoteMacs; ++i)
        if (field == QStringLiteral("Ed_ReMAddra%1").arg(i))
            return &tw::kApModeList[tw::kApModeFirstRemote + i];
    for (int k = 0; k < 4; ++k)
        if (field == QStringLiteral("Ed_Key%1a").arg(k + 1))
            return &tw::kPrimarySecurity[tw::kSecFirstKey + k];
    return nullptr;
}

// The setting a refusal without a field concerns: what its check looks at.
const QvSNMPVarDef& refusedSetting(const rules::Refusal& r, const rw::Edit& e) {
    if (const QvSNMPVarDef* def = fieldSetting(r.field))
        return *def;
    if (r.text.contains(QLatin1String("SSID")))
        return tw::kRadio[tw::kRadioSsid];
    if (r.text.contains(QLatin1String("Guest")))
        return tw::kPrimarySecurity[tw::kSecValidKey];
    if (r.text.contains(QLatin1String("key")) && e.validKey >= 0)
        return tw::kPrimarySecurity[tw::kSecFirstKey + e.validKey];
    if (r.text.contains(QLatin1String("MAC")) && e.deviceMode != rw::kRepeater)
        return tw::kApModeList[tw::kApModeFirstRemote];
    return tw::kApModeList[tw::kApModeMode];
}

} // namespace

// "Home \ Wireless": the radio, the AP mode and the primary SSID's security, checked by
// rules::wireless in the page's order and written list by list as the page writes them; the
// guest SSIDs and the secondary SSIDs' security follow the primary's first. The restart
// count-down follows unless the device saves on command.
PagePlan wireless(const PageInput& in) {
    PagePlan plan;
    if (!pageChanges(in))
        return plan;
    const Values v{in};
    const rw::Apply outcome = rw::apply(editOf(v, in.caps));
    const rw::Edit& e = outcome.edit;
    if (outcome.refusal) {
        plan.refusal = outcome.refusal;
        const PageScalar* s = v.var(refusedSetting(*outcome.refusal, e));
        plan.refusedSetting = s ? s->name : QString();
        return plan;
    }
    int exchange = 0;
    const auto write = [&](const PageScalar& s, const QString& value) {
        // A secret the file leaves to the device is never written.
        if (!isSecret(value))
            plan.writes.push_back({s, value, valueOf(in.before, s.name), exchange});
    };
    // A list the page writes: the items named, in list order, as one SET.
    const auto list = [&](std::span<const QvSNMPVarDef> defs, const qv::VarSelection& sends,
                          const std::function<QString(int, const QString&)>& valueAt = {}) {
        bool any = false;
        for (int i = 0; i < int(defs.size()); ++i) {
            const PageScalar* s = v.var(defs[size_t(i)]);
            // Every settable item for a selection of all, else the items named.
            const bool sent = sends.sendsAll() ? (defs[size_t(i)].access & QvAccess::writeonly) != 0
                                               : sends.names(i);
            if (s == nullptr || !in.before.count(s->name) || !sent)
                continue;
            const QString value = valueOf(in.wanted, s->name);
            write(*s, valueAt ? valueAt(i, value) : value);
            any = true;
        }
        if (any)
            ++exchange;
    };

    if (e.fullLayout && e.newMulti == 0 && v.has(tw::kGuestState[0])) {
        const QString authText =
            e.auth >= 0 ? QString::fromUtf8(tw::kAuthentication[e.auth].label) : QString();
        const rw::GuestCleanup cleanup =
            rw::guestCleanup(authText, v.wanted(tw::kSuperG0[0]) == u"Disable",
                             e.deviceMode == rw::kAccessPoint ? 0 : 1);
        if (cleanup.write)
            list(tw::kGuestState, qv::VarSelection::all(), [&](int i, const QString& value) {
                const bool off = i < 1 + tw::kGuests ? cleanup.guestsOff : cleanup.encryptionOff;
                return off ? QStringLiteral("Disable") : value;
            });
    }
    // The page opens on the device's values: its interval, and whether the multi-SSID was on
    // (the page then warns).
    const auto before = [&](const QvSNMPVarDef& def) {
        const PageScalar* s = v.var(def);
        return s ? valueOf(in.before, s->name) : QString();
    };
    const rw::Consistency c = rw::consistency(e, before(tw::kPassPhrase[tw::kPassPhraseGroupKey]),
                                              before(tw::kMultiState[0]) == u"Enable");
    for (const QString& warning : c.warnings)
        plan.questions.push_back({warning, QStringLiteral("Warning")});
    if (!c.stripped.empty()) {
        // The secondary SSIDs stripped of WPA-Enterprise: their encryption, then their
        // authentication, each a SET of its own.
        const QStringList rows = rowsOf(in.before, tw::kSsidTable[tw::kSsidColumnSsid]);
        for (const auto& [column, value] :
             {std::pair{tw::kSsidColumnEncryption, QStringLiteral("Disable")},
              std::pair{tw::kSsidColumnAuth, QStringLiteral("Open System")}}) {
            for (int i : c.stripped)
                if (i + 1 < rows.size())
                    if (const auto cell = cellOf(in, tw::kSsidTable[column], rows[i + 1]))
                        write(*cell, value);
            ++exchange;
        }
    }

    const rw::Writes& w = outcome.writes;
    list(tw::kRadio, w.radio);
    if (e.rogue == 0 || e.rogue == 1)
        list(tw::kSuperG0, qv::VarSelection::all());
    if (e.fullLayout) {
        list(tw::kApModeList, w.apMode, [&](int i, const QString& value) {
            // The remote addresses as the checks left them (empty ones free).
            return i >= tw::kApModeFirstRemote ? e.remotes[size_t(i - tw::kApModeFirstRemote)]
                                               : value;
        });
        list(tw::kAutoChannelScan, qv::VarSelection::all());
    }
    list(tw::kRadioOnOff, qv::VarSelection::all());
    if (!e.fullLayout) {
        plan.restart = !plan.writes.empty();
        return plan;
    }
    list(tw::kPrimarySecurity, w.security, [&](int i, const QString& value) {
        if (i == tw::kSecEncryption && e.encryptionOn)
            return QStringLiteral("Enable");
        if (i >= tw::kSecFirstKey && i < tw::kSecFirstKey + 4)
            return e.keys[size_t(i - tw::kSecFirstKey)];
        if (i == tw::kSecAuthentication && e.auth >= 0)
            return QString::fromUtf8(tw::kAuthentication[e.auth].label);
        return value;
    });
    if (w.personal)
        list(tw::kPassPhrase, w.passPhrase);
    if (w.enterprise)
        list(tw::kPrimaryRadius, w.radius);
    if (in.caps.number(rf::Ed_KeyTypeSup) == 1)
        list(tw::kKeyTypeList, qv::VarSelection::all());
    if (e.accountingShown)
        list(tw::kAccounting, w.accounting);
    if (w.enterprise) {
        list(tw::kSecondaryRadius, qv::VarSelection::all());
        list(tw::kSecondaryAccounting, qv::VarSelection::all());
    }
    plan.restart = !plan.writes.empty();
    return plan;
}

} // namespace settings::plans
