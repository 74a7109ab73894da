#include "settings/page_plans.h"

#include "rules/capabilities.h"
#include "rules/messages.h"
#include "rules/multi_ssid.h"
#include "rules/multi_ssid_new.h"
#include "rules/wep_keys.h"
#include "settings/settings_file.h"
#include "snmplib/varlist.h"
#include "tables/multi_ssid.h"
#include "tables/multi_ssid_new.h"

#include <algorithm>

namespace settings::plans {

namespace {

const QString kEnable = QStringLiteral("Enable");
const QString kDisable = QStringLiteral("Disable");

// A key the device keeps (the file gives it as a secret) looks to the pages' checks like the
// mask the device answers: as many "*" as a 64-bit key has digits, so it passes and is not sent.
QString keyAsShown(const QString& value) {
    return isSecret(value) ? QString(rules::wepKeyLength(0, 0), QLatin1Char('*')) : value;
}

// Writes go in the page's order, each request in a SET of its own.
int nextExchange(const PagePlan& plan) {
    return plan.writes.empty() ? 0 : plan.writes.back().exchange + 1;
}

void writeScalar(const PageInput& in, PagePlan& plan, const PageScalar* s, int exchange,
                 const std::optional<QString>& value = std::nullopt) {
    if (s != nullptr)
        plan.writes.push_back({*s, value.value_or(valueOf(in.wanted, s->name)),
                               valueOf(in.before, s->name), exchange});
}

bool answered(const PageInput& in, const PageScalar* s) {
    return s != nullptr && in.before.count(s->name) != 0;
}

} // namespace

// "Advanced\Multi-SSID" of earlier firmware: Apply as rules::multi_ssid checks and writes it.
// A guest's security changes only through its selector (none, open system, shared key), and not
// while the master's security locks it; what the selector cannot give is left as the device has
// it, so apply refuses such a line by name.
PagePlan multiSsid(const PageInput& in) {
    namespace tm_ = tables::multi_ssid;
    namespace rm = rules::multi_ssid;
    PagePlan plan;
    if (!pageChanges(in))
        return plan;
    const auto var = [&](const QvSNMPVarDef& def) { return scalarOf(in, def); };
    const auto wanted = [&](const QvSNMPVarDef& def) {
        const PageScalar* s = var(def);
        return s ? valueOf(in.wanted, s->name) : QString();
    };
    const auto before = [&](const QvSNMPVarDef& def) {
        const PageScalar* s = var(def);
        return s ? valueOf(in.before, s->name) : QString();
    };
    const std::span<const QvSNMPVarDef> guestLists[] = {tm_::kGuest1, tm_::kGuest2, tm_::kGuest3};
    const QString masterAuth = before(tm_::kMaster[tm_::kMasterAuth]);
    const bool masterEncrypted = before(tm_::kMaster[tm_::kMasterEncryption]) == kEnable;
    const bool locked = rm::masterLocksGuestSecurity(masterAuth, masterEncrypted);

    rm::Edit edit{before(tm_::kMaster[tm_::kMasterSsid]),
                  masterEncrypted,
                  before(tm_::kMaster[tm_::kMasterKeyIndex]),
                  wanted(tm_::kMaster[tm_::kMasterVlanTag]),
                  wanted(tm_::kVlanState[tm_::kVlanStateValue]) == kEnable,
                  {}};
    std::array<QString, rm::kGuests> auths, encryptions;
    for (int g = 0; g < rm::kGuests; ++g) {
        const auto& list = guestLists[g];
        // What the selector can set: open system or shared key with encryption, or none.
        QString auth = wanted(list[tm_::kGuestAuth]);
        QString encryption = wanted(list[tm_::kGuestEncryption]);
        const bool wep =
            auth == QLatin1String("Open System") || auth == QLatin1String("Shared Key");
        const bool changed = auth != before(list[tm_::kGuestAuth]) ||
                             encryption != before(list[tm_::kGuestEncryption]);
        if (changed && (locked || (encryption == kEnable && !wep))) {
            auth = before(list[tm_::kGuestAuth]);
            encryption = before(list[tm_::kGuestEncryption]);
        }
        auths[size_t(g)] = auth;
        encryptions[size_t(g)] = encryption;
        const bool on = wanted(list[tm_::kGuestState]) == kEnable;
        const bool keys = on && encryption == kEnable;
        const QString key = keyAsShown(wanted(list[tm_::kGuestKey]));
        edit.guests[size_t(g)] = {on,
                                  encryption == kEnable,
                                  wanted(list[tm_::kGuestSsid]),
                                  on,
                                  wanted(list[tm_::kGuestKeyIndexValue]),
                                  keys,
                                  false,
                                  rules::multi_ssid_new::keySizeOfStoredKey(key.size()),
                                  key,
                                  keys,
                                  wanted(list[tm_::kGuestVlanTag])};
    }

    const rm::Apply outcome = rm::apply(edit);
    if (outcome.refusal) {
        plan.refusal = outcome.refusal;
        const QString& field = outcome.refusal->field;
        const PageScalar* s = var(tm_::kMaster[tm_::kMasterVlanTag]);
        static const std::pair<const char*, int> kFields[] = {
            {"GuestSSIDEdit", tm_::kGuestSsid},
            {"GuestGroupID", tm_::kGuestVlanTag},
            {"GuestKeyvalueEdit", tm_::kGuestKey},
            {"GuestKey", tm_::kGuestKeyIndexValue},
        };
        for (int g = 0; g < rm::kGuests; ++g)
            for (const auto& [prefix, column] : kFields)
                if (field == QLatin1String(prefix) + QString::number(g + 1))
                    s = var(guestLists[g][size_t(column)]);
        plan.refusedSetting = s ? s->name : QString();
        return plan;
    }
    if (outcome.radioMode) {
        const int exchange = nextExchange(plan);
        writeScalar(in, plan, var(tm_::kRadioMode[tables::multi_ssid_new::kApModeValue]), exchange,
                    QStringLiteral("Access Point"));
        writeScalar(in, plan, var(tm_::kRadioMode[tables::multi_ssid_new::kSuperModeValue]),
                    exchange, kDisable);
    }
    writeScalar(in, plan, var(tm_::kVlanState[tm_::kVlanStateValue]), nextExchange(plan));
    if (outcome.masterTag)
        writeScalar(in, plan, var(tm_::kMaster[tm_::kMasterVlanTag]), nextExchange(plan));
    for (int g = 0; g < rm::kGuests; ++g) {
        const int exchange = nextExchange(plan);
        // One SET per guest, its variables in the list's order as the page sends them.
        std::vector<int> sends = outcome.guestSends[size_t(g)].indices();
        std::sort(sends.begin(), sends.end());
        for (int column : sends) {
            const PageScalar* s = var(guestLists[g][size_t(column)]);
            std::optional<QString> value;
            if (column == tm_::kGuestKey)
                value = outcome.keys[size_t(g)];
            else if (column == tm_::kGuestAuth)
                value = auths[size_t(g)];
            else if (column == tm_::kGuestEncryption)
                value = encryptions[size_t(g)];
            writeScalar(in, plan, s, exchange, value);
        }
    }
    plan.restart = true;
    return plan;
}

// "Advanced \ Multi-SSID" of current firmware. The switches go as Apply writes them: the
// management VLAN off first when multiple SSIDs or VLAN tagging go off (which may cut this host
// off), then the multi-SSID, VLAN and priority states, and the count-down. Each SSID row the
// file changes goes as the editor's Save writes it (its checks, the group key and RADIUS server
// it shares, the row's columns); a row switched off goes as Delete writes it.
PagePlan multiSsidNew(const PageInput& in) {
    namespace tn = tables::multi_ssid_new;
    namespace rm = rules::multi_ssid_new;
    PagePlan plan;
    if (!pageChanges(in))
        return plan;
    const auto var = [&](const QvSNMPVarDef& def) { return scalarOf(in, def); };
    const PageScalar* managerVlan = var(tn::kManagerVlan[tn::kManagerVlanStatus]);
    const PageScalar* priority = var(tn::kPriorityState[tn::kPriorityStateValue]);
    const PageScalar* multi = var(tn::kMultiSsidState[tn::kStateValue]);
    const PageScalar* vlan = var(tn::kVlanState[tn::kStateValue]);
    const PageScalar* groupKey = var(tn::kGroupKey[tn::kGroupKeyValue]);
    if (multi == nullptr || vlan == nullptr)
        return plan;
    const bool multiOn = valueOf(in.wanted, multi->name) == kEnable;
    const bool vlanOn = valueOf(in.wanted, vlan->name) == kEnable;
    const auto flag = [&](rules::Flag f) { return in.caps.number(f) == 1; };
    namespace flags = rules::flags;
    const rm::Features features{
        flag(flags::Ed_DyvlanSupport), flag(flags::Ed_prioritybySSIDSupported),
        flag(flags::Ed_spAccounting), flag(flags::Ed_Suppress), flag(flags::Ed_WMM)};
    const auto& columns = tn::kSsidColumns;
    const auto wantedOf = [&](const QvSNMPVarDef& def) {
        const PageScalar* s = var(def);
        return s ? valueOf(in.wanted, s->name) : QString();
    };

    // The rows as the file leaves them: what the checks compare an SSID with.
    const QStringList instances = rowsOf(in.wanted, columns[tn::kSsid]);
    qv::TableRows rows;
    {
        QvSNMPVarList vars(features.longTable() ? tn::kSsidTable18 : tn::kSsidTable15, MVT_UMV,
                           tn::kSsidKeys);
        for (const QString& instance : instances) {
            for (int c = tn::kSsid; c < vars.count(); ++c)
                vars.item(c).value = cellValue(in.wanted, columns[size_t(c)], instance);
            vars.item(tn::kSsidIndex).value = instance.section(u'.', -1);
            rows.add(vars);
        }
    }
    const auto rowChanged = [&](const QString& instance) {
        for (const QvSNMPVarDef& column : columns)
            if (cellValue(in.wanted, column, instance) != cellValue(in.before, column, instance))
                return true;
        return false;
    };
    const auto changed = [&](const PageScalar* s) {
        return s != nullptr && valueOf(in.wanted, s->name) != valueOf(in.before, s->name);
    };
    const bool switches =
        changed(managerVlan) || changed(priority) || changed(multi) || changed(vlan);

    // Apply: the management VLAN goes off before what it needs does.
    if (answered(in, managerVlan) &&
        rm::managerVlanOff(true, valueOf(in.before, managerVlan->name) == kEnable, multiOn,
                           vlanOn)) {
        // A file that keeps it on asks for what the page does not do.
        if (valueOf(in.wanted, managerVlan->name) == kEnable) {
            plan.refusal = rules::Refusal{rm::managerVlanWarning(), rules::msg::kWaring};
            plan.refusedSetting = managerVlan->name;
            return plan;
        }
        plan.questions.push_back({rm::managerVlanWarning(), rules::msg::kWaring});
        writeScalar(in, plan, managerVlan, nextExchange(plan), kDisable);
        plan.disconnects = QStringLiteral(
            "the device will no longer answer on its management VLAN: reach it untagged");
        plan.disconnectSetting = managerVlan->name;
    }
    if (switches || std::any_of(instances.begin(), instances.end(), rowChanged)) {
        writeScalar(in, plan, multi, nextExchange(plan));
        writeScalar(in, plan, vlan, nextExchange(plan));
        if (answered(in, priority))
            writeScalar(in, plan, priority, nextExchange(plan));
    }
    plan.restart = switches;

    for (int row = 0; row < int(instances.size()); ++row) {
        const QString& instance = instances[row];
        if (!rowChanged(instance))
            continue;
        const auto cell = [&](int column) {
            return cellValue(in.wanted, columns[size_t(column)], instance);
        };
        const auto refuse = [&](const rules::Refusal& r, int column) {
            plan.refusal = r;
            plan.refusedSetting =
                QString::fromUtf8(columns[size_t(column)].name) + u'[' + instance + u']';
            return plan;
        };
        const auto writeCells = [&](const qv::VarSelection& sends,
                                    const std::map<int, QString>& values) {
            const int exchange = nextExchange(plan);
            std::vector<int> order = sends.indices();
            std::sort(order.begin(), order.end()); // the list's order, as the page sends them
            for (int column : order) {
                const auto v = values.find(column);
                const QString value = v != values.end() ? v->second : cell(column);
                if (isSecret(value))
                    continue; // the device keeps it
                if (const std::optional<PageScalar> c =
                        cellOf(in, columns[size_t(column)], instance))
                    plan.writes.push_back({*c, value,
                                           cellValue(in.before, columns[size_t(column)], instance),
                                           exchange});
            }
        };
        if (row > 0 && cell(tn::kIdvState) != kEnable) {
            writeCells(rm::deleteSends(), {{tn::kIdvState, kDisable}});
            continue;
        }
        // The editor as the row loads into it.
        const bool encrypted = cell(tn::kEncryption) == kEnable;
        const int security =
            encrypted ? std::max(0, int(rm::securityItems().indexOf(cell(tn::kAuth)))) : 0;
        if (row > 0 && !rm::securityOffered(security, rows.cell(0, tn::kAuth)))
            return refuse({QStringLiteral("An additional SSID takes an Enterprise mode only while "
                                          "the primary SSID uses one."),
                           rules::msg::kWarning},
                          tn::kAuth);
        const bool psk = rm::isPersonal(security) || rm::isEnterprise(security);
        const QString key = keyAsShown(cell(tn::kKey));
        // WEP keeps keySlots 1 and 4 while another SSID uses WPA.
        const QStringList keySlots = rm::keyIndexItems(rm::wpaInUseElsewhere(rows, row));
        const QString keyIndex =
            keySlots.contains(cell(tn::kKeyIndex)) ? cell(tn::kKeyIndex) : keySlots.first();
        const QString phrase = cell(tn::kPassPhrase);
        const rm::Edit edit{row,
                            multiOn,
                            vlanOn,
                            cell(tn::kDyVlanState) != QLatin1String("Dynamic"),
                            cell(tn::kVlanTag),
                            cell(tn::kSsid),
                            security,
                            !psk,
                            psk,
                            groupKey ? valueOf(in.wanted, groupKey->name) : QString(),
                            isSecret(phrase) ? QString(8, QLatin1Char('*')) : phrase,
                            wantedOf(tn::kRadius[tn::kRadiusServer]),
                            wantedOf(tn::kRadius[tn::kRadiusPort]),
                            false, // the file gives keys as the device keeps them: digits
                            rules::multi_ssid_new::keySizeOfStoredKey(key.size()),
                            key};
        const rm::Save save = rm::save(edit, features, rows);
        if (save.refusal) {
            static const QHash<QString, int> kFields = {
                {QStringLiteral("Ed_WLANID"), tn::kVlanTag},
                {QStringLiteral("Ed_SSID"), tn::kSsid},
                {QStringLiteral("Ed_PassPhrase"), tn::kPassPhrase},
                {QStringLiteral("Ed_KeyValue"), tn::kKey},
            };
            if (save.refusal->field == u"Ed_GrpKey" && groupKey) {
                plan.refusal = save.refusal;
                plan.refusedSetting = groupKey->name;
                return plan;
            }
            return refuse(*save.refusal, kFields.value(save.refusal->field, tn::kSsid));
        }
        if (row > 0) {
            const std::vector<rm::Listed> list = rm::listed(rows, vlanOn, features.dyVlan);
            for (const auto& warning :
                 {rm::sharedWepKeyWarning(edit, keyIndex, list, rows),
                  save.groupKey
                      ? rm::groupKeyWarning(
                            edit, valueOf(in.before, groupKey ? groupKey->name : QString()), list,
                            rows)
                      : std::nullopt,
                  save.groupKey ? rm::keySlotWarning(edit, list, rows) : std::nullopt})
                if (warning)
                    plan.questions.push_back({*warning, rules::msg::kWarning});
            if (save.groupKey)
                writeScalar(in, plan, groupKey, nextExchange(plan));
            if (save.radius) {
                // The device-wide RADIUS settings are shown, not edited, on this page: they go
                // back as read.
                const int exchange = nextExchange(plan);
                for (const QvSNMPVarDef& def : tn::kRadius)
                    if (const PageScalar* s = var(def); s && !isSecret(valueOf(in.before, s->name)))
                        writeScalar(in, plan, s, exchange, valueOf(in.before, s->name));
            }
        }
        std::map<int, QString> values{{tn::kKeyIndex, keyIndex}};
        if (row > 0) {
            values[tn::kIdvState] = kEnable;
            values[tn::kEncryption] = rm::encryptionOf(security);
            // The selector's item: a security it does not offer is none.
            values[tn::kAuth] = security > 0 ? rm::securityItems()[security] : cell(tn::kAuth);
        }
        if (save.hexKey)
            values[tn::kKey] = *save.hexKey;
        writeCells(save.rowSends, values);
    }
    return plan;
}

} // namespace settings::plans
