#include "settings/page_plans.h"

#include "platform/echo_probe.h"
#include "rules/dhcp.h"
#include "rules/lan.h"
#include "rules/messages.h"
#include "rules/mode.h"
#include "snmplib/session.h"
#include "tables/dhcp.h"
#include "tables/information.h"
#include "tables/lan.h"
#include "tables/mode.h"

#include <algorithm>
#include <QHash>

namespace settings::plans {

// "Home \ Information": the system group's contact, name and location, written as they change;
// MIB-II takes them at once, no restart follows.
PagePlan information(const PageInput& in) {
    PagePlan plan;
    for (const QvSNMPVarDef& def : tables::information::kSystemGroup) {
        if (def.access != QvAccess::readwrite)
            continue;
        const PageScalar* s = scalarOf(in, def);
        if (s == nullptr)
            continue;
        const QString wanted = valueOf(in.wanted, s->name);
        const QString before = valueOf(in.before, s->name);
        if (wanted != before)
            plan.writes.push_back({*s, wanted, before, 0});
    }
    return plan;
}

// "Advanced \ Mode": the mode and the remote access points as rules::mode checks and writes
// them; the restart count-down follows every accepted change.
PagePlan mode(const PageInput& in) {
    namespace tm_ = tables::mode;
    PagePlan plan;
    if (!pageChanges(in))
        return plan;
    rules::mode::Edit edit;
    const PageScalar* modeVar = scalarOf(in, tm_::kModeList[tm_::kApMode]);
    if (modeVar == nullptr)
        return plan;
    const QString modeText = valueOf(in.wanted, modeVar->name);
    for (int i = 0; i < int(std::size(tm_::kApModes)); ++i)
        if (modeText == QLatin1String(tm_::kApModes[i].label))
            edit.mode = i;
    QHash<QString, const PageScalar*> byField;
    for (int i = 0; i < tm_::kRemoteMacs; ++i) {
        if (const PageScalar* s = scalarOf(in, tm_::kModeList[tm_::kRemoteMac1 + i])) {
            edit.addresses[size_t(i)] = valueOf(in.wanted, s->name);
            byField.insert(rules::mode::addressField(i), s);
        }
    }
    // The page shows "no address" entries empty and checks what it shows.
    const rules::mode::Apply outcome = rules::mode::apply(rules::mode::shown(edit));
    if (outcome.refusal) {
        plan.refusal = outcome.refusal;
        const PageScalar* s = byField.value(outcome.refusal->field);
        plan.refusedSetting = s ? s->name : modeVar->name;
        return plan;
    }
    for (int index : outcome.sends.indices()) {
        const PageScalar* s = scalarOf(in, tm_::kModeList[index]);
        if (s == nullptr)
            continue;
        const QString value = index == tm_::kApMode
                                  ? modeText
                                  : outcome.edit.addresses[size_t(index - tm_::kRemoteMac1)];
        plan.writes.push_back({*s, value, valueOf(in.before, s->name), 0});
    }
    plan.restart = true;
    return plan;
}

// "Home \ LAN": the address mode and a static address, checked and written as rules::lan says;
// the port type follows in its own SET when the device has one. An address the device does not
// have yet is probed (ICMP echo) and looked up among the static DHCP leases first, as the page
// does.
PagePlan lan(const PageInput& in) {
    namespace tl = tables::lan;
    PagePlan plan;
    if (!pageChanges(in))
        return plan;
    const auto var = [&](const QvSNMPVarDef& def) { return scalarOf(in, def); };
    const PageScalar* from = var(tl::kLan[tl::kGetIpFrom]);
    const PageScalar* address = var(tl::kLan[tl::kIpAddress]);
    const PageScalar* mask = var(tl::kLan[tl::kSubnetMask]);
    const PageScalar* gateway = var(tl::kLan[tl::kDefaultGateway]);
    const PageScalar* poolStart = var(tl::kDhcpPool[0]);
    const PageScalar* poolRange = var(tl::kDhcpPool[1]);
    if (!from || !address || !mask || !gateway)
        return plan;
    const auto modeOf = [&](const PageValues& v) {
        return valueOf(v, from->name) == QLatin1String(tl::kGetIpFromOptions[1].label)
                   ? rules::lan::kDhcp
                   : rules::lan::kStatic;
    };
    rules::lan::Edit edit{modeOf(in.wanted),
                          valueOf(in.wanted, address->name),
                          valueOf(in.wanted, mask->name),
                          valueOf(in.wanted, gateway->name),
                          poolStart ? valueOf(in.wanted, poolStart->name) : QString(),
                          poolRange ? valueOf(in.wanted, poolRange->name) : QString()};
    const int addressMode = modeOf(in.before);
    const QString storedAddress = valueOf(in.before, address->name);
    const auto refuse = [&](const rules::Refusal& r) {
        plan.refusal = r;
        plan.refusedSetting = r.field == u"ED_SubMask" ? mask->name
                              : r.field == u"ED_DefGw" ? gateway->name
                                                       : address->name;
        return plan;
    };
    rules::lan::Write write;
    if (edit.ipFrom == rules::lan::kStatic) {
        if (const rules::Check r = rules::lan::checkStatic(edit))
            return refuse(*r);
        if (rules::lan::addressChanged(edit, storedAddress)) {
            if (platform::echoProbe().probe(edit.address).outcome == platform::ProbeOutcome::InUse)
                return refuse(rules::lan::addressInUse());
            if (const rules::Check r =
                    rules::lan::checkStaticLeases(edit.address, staticAddresses(in.before)))
                return refuse(*r);
        }
        write = rules::lan::staticWrite(addressMode, false);
        plan.restart = rules::lan::afterStatic(addressMode, edit.address, false).shown;
    } else {
        plan.questions.push_back(rules::lan::dhcpQuestion());
        write = rules::lan::dhcpWrite(false);
        // The count-down shows only with save-and-activate, which ends the run anyway.
    }
    for (int i = 0; i < int(std::size(tl::kLan)); ++i) {
        const PageScalar* s = var(tl::kLan[i]);
        if (s == nullptr || !write.lanSends.names(i))
            continue;
        const QString value = i == tl::kRestart ? write.restart : valueOf(in.wanted, s->name);
        const QString before = i == tl::kRestart ? write.restartAfter : valueOf(in.before, s->name);
        plan.writes.push_back({*s, value, before, 0});
    }
    if (const PageScalar* port = var(tl::kPortType[tl::kPortTypeValue]);
        port && in.before.count(port->name))
        plan.writes.push_back(
            {*port, valueOf(in.wanted, port->name), valueOf(in.before, port->name), 1});
    // This program reaches the device at its address: a new address, mask or gateway, or an
    // address the device takes from a DHCP server, may leave it behind.
    const auto changed = [&](const PageScalar* s) {
        return valueOf(in.wanted, s->name) != valueOf(in.before, s->name);
    };
    if (edit.ipFrom == rules::lan::kDhcp && addressMode != rules::lan::kDhcp) {
        plan.disconnects =
            QStringLiteral("the device will answer SNMP at the address a DHCP server gives it");
        plan.disconnectSetting = from->name;
    } else if (edit.ipFrom == rules::lan::kStatic &&
               (changed(address) || changed(mask) || changed(gateway))) {
        plan.disconnects = QStringLiteral("the device will answer SNMP at %1 (mask %2, gateway %3)")
                               .arg(edit.address, edit.mask, edit.gateway);
        plan.disconnectSetting = changed(address) ? address->name
                                 : changed(mask)  ? mask->name
                                                  : gateway->name;
    }
    return plan;
}

namespace {

namespace td = tables::dhcp;

// The dynamic tab's Apply: the server function, then the pool while the server is on, checked by
// rules::dhcp in the page's order; the count-down follows unless the device saves on command.
// Refuses into `plan` and returns false.
bool dhcpDynamic(const PageInput& in, PagePlan& plan) {
    const PageScalar* function = scalarOf(in, td::kServerFunction[td::kFunction]);
    const PageScalar* system = scalarOf(in, td::kSystemAddress[td::kSystemIp]);
    std::array<const PageScalar*, std::size(td::kDynamicPool)> pool{};
    for (size_t i = 0; i < pool.size(); ++i)
        pool[i] = scalarOf(in, td::kDynamicPool[i]);
    if (!function || std::find(pool.begin(), pool.end(), nullptr) != pool.end())
        return true;
    const auto wanted = [&](int i) { return valueOf(in.wanted, pool[size_t(i)]->name); };
    const rules::dhcp::DynamicApply outcome = rules::dhcp::applyDynamic(
        {valueOf(in.wanted, function->name) == QLatin1String(td::kFunctionOptions[1].label),
         wanted(td::kPoolStart), wanted(td::kPoolRange), wanted(td::kPoolMask),
         wanted(td::kPoolGateway), wanted(td::kPoolWins), wanted(td::kPoolDns),
         wanted(td::kPoolLease), system ? valueOf(in.before, system->name) : QString(),
         staticAddresses(in.before), qv::sessionDevice().address});
    if (outcome.refusal) {
        static const QHash<QString, int> kFields = {
            {QStringLiteral("Ed_IPAF"), td::kPoolStart},
            {QStringLiteral("Ed_PoolRan"), td::kPoolRange},
            {QStringLiteral("Ed_SubMask"), td::kPoolMask},
            {QStringLiteral("Ed_Gateway"), td::kPoolGateway},
            {QStringLiteral("Ed_Wins"), td::kPoolWins},
            {QStringLiteral("Ed_DNS"), td::kPoolDns},
            {QStringLiteral("Ed_Lease"), td::kPoolLease},
        };
        plan.refusal = outcome.refusal;
        plan.refusedSetting =
            pool[size_t(kFields.value(outcome.refusal->field, td::kPoolStart))]->name;
        return false;
    }
    const int exchange = int(plan.writes.size());
    plan.writes.push_back({*function, valueOf(in.wanted, function->name),
                           valueOf(in.before, function->name), exchange});
    if (outcome.writePool) {
        const rules::dhcp::DynamicEdit& e = outcome.edit;
        for (size_t i = 0; i < pool.size(); ++i) {
            QString value = valueOf(in.wanted, pool[i]->name);
            if (i == td::kPoolMask)
                value = e.mask;
            else if (i == td::kPoolGateway)
                value = e.gateway;
            else if (i == td::kPoolWins)
                value = e.wins;
            else if (i == td::kPoolDns)
                value = e.dns;
            plan.writes.push_back(
                {*pool[i], value, valueOf(in.before, pool[i]->name), exchange + 1});
        }
    }
    plan.restart = true;
    return true;
}

// The slot columns in the dialog's order, and a slot of the values by its row.
constexpr int kSlotColumns[] = {td::kSlotIp,   td::kSlotMac, td::kSlotMask,   td::kSlotGateway,
                                td::kSlotWins, td::kSlotDns, td::kSlotDomain, td::kSlotStatus};
rules::dhcp::Slot slotOf(const PageValues& values, const QString& row) {
    const auto cell = [&](int column) { return cellValue(values, td::kStaticPool[column], row); };
    return {cell(td::kSlotIp),   cell(td::kSlotMac), cell(td::kSlotMask),   cell(td::kSlotGateway),
            cell(td::kSlotWins), cell(td::kSlotDns), cell(td::kSlotDomain), cell(td::kSlotStatus)};
}
QString fieldOf(const rules::dhcp::Slot& slot, int column) {
    const QString* fields[] = {&slot.ip,   &slot.mac, &slot.mask,   &slot.gateway,
                               &slot.wins, &slot.dns, &slot.domain, &slot.status};
    return *fields[std::distance(std::begin(kSlotColumns),
                                 std::ranges::find(kSlotColumns, column))];
}

// A static entry changed by the file, as the "Static Pool Settings" dialog writes it: an empty
// slot is a deletion (the row emptied); otherwise the dialog's checks in their order, then (for a
// row that held an entry, or a MAC another row holds) the row emptied by a SET of its own, the
// server function, and the entry. The entries as written so far are what the next entry is
// checked against.
bool dhcpSlot(const PageInput& in, PagePlan& plan, const QString& row, const QStringList& rows,
              std::vector<rules::dhcp::Slot>& entries) {
    const int at = int(rows.indexOf(row));
    const rules::dhcp::Slot was = entries[size_t(at)];
    // The device keeps a blank mask, gateway, WINS or DNS as 0.0.0.0, which the dialog refuses
    // as typed: the file's 0.0.0.0 is the operator's blank field.
    rules::dhcp::Slot slot = slotOf(in.wanted, row);
    for (QString* field : {&slot.mask, &slot.gateway, &slot.wins, &slot.dns})
        if (*field == rules::msg::kFreeAddress)
            field->clear();
    const auto refuse = [&](const rules::Refusal& r, int column) {
        static const QHash<QString, int> kFields = {
            {QStringLiteral("Ed_AsgIP"), td::kSlotIp},
            {QStringLiteral("Ed_AsgMac"), td::kSlotMac},
            {QStringLiteral("Ed_SubMask"), td::kSlotMask},
            {QStringLiteral("Ed_Gatway"), td::kSlotGateway},
            {QStringLiteral("Ed_Wins"), td::kSlotWins},
            {QStringLiteral("Ed_DNS"), td::kSlotDns},
        };
        plan.refusal = r;
        plan.refusedSetting =
            QString::fromUtf8(td::kStaticPool[kFields.value(r.field, column)].name) + u'[' + row +
            u']';
        return false;
    };
    const auto writeRow = [&](const rules::dhcp::Slot& values, const rules::dhcp::Slot& before,
                              int exchange) {
        for (int column : kSlotColumns)
            if (const std::optional<PageScalar> cell = cellOf(in, td::kStaticPool[column], row))
                plan.writes.push_back(
                    {*cell, fieldOf(values, column), fieldOf(before, column), exchange});
    };
    const int exchange = plan.writes.empty() ? 0 : plan.writes.back().exchange + 1;
    if (rules::dhcp::withBlanksFilled(slot) == rules::dhcp::emptySlot()) {
        writeRow(rules::dhcp::emptySlot(), was, exchange);
        entries[size_t(at)] = rules::dhcp::emptySlot();
        plan.restart = true; // the count-down after a deletion, unless the device saves
        return true;
    }
    QStringList addresses, macs;
    for (const rules::dhcp::Slot& s : entries) {
        addresses << s.ip;
        macs << s.mac;
    }
    const rules::dhcp::SlotEdit edit{slot, at + 1, was.ip == rules::msg::kFreeAddress, was.ip,
                                     was.mac};
    if (const rules::Check r = rules::dhcp::checkSlotFields(edit, addresses))
        return refuse(*r, td::kSlotIp);
    if (rules::dhcp::probeNeeded(edit) &&
        platform::echoProbe().probe(slot.ip).outcome == platform::ProbeOutcome::InUse)
        return refuse(rules::dhcp::slotAddressInUse(), td::kSlotIp);
    const PageScalar* start = scalarOf(in, td::kDynamicPool[td::kPoolStart]);
    const PageScalar* range = scalarOf(in, td::kDynamicPool[td::kPoolRange]);
    const PageScalar* system = scalarOf(in, td::kSystemAddress[td::kSystemIp]);
    if (const rules::Check r =
            rules::dhcp::checkSlotPlace(edit, start ? valueOf(in.wanted, start->name) : QString(),
                                        range ? valueOf(in.wanted, range->name) : QString(),
                                        system ? valueOf(in.before, system->name) : QString()))
        return refuse(*r, td::kSlotIp);
    const rules::dhcp::SlotWrite write = rules::dhcp::slotWrite(edit, macs, at);
    if (write.refusal)
        return refuse(*write.refusal, td::kSlotMac);
    if (write.row != at) // the MAC's own slot takes the entry, not the row the file names
        return refuse(rules::Refusal{QStringLiteral("Reject: DHCPS static IP already exists in "
                                                    "static DHCP server!"),
                                     rules::msg::kWarning},
                      td::kSlotMac);
    int next = exchange;
    if (write.clearFirst)
        writeRow(rules::dhcp::emptySlot(), was, next++);
    if (const PageScalar* function = scalarOf(in, td::kServerFunction[td::kFunction]))
        plan.writes.push_back({*function, valueOf(in.wanted, function->name),
                               valueOf(in.before, function->name), next++});
    writeRow(rules::dhcp::withBlanksFilled(slot), write.clearFirst ? rules::dhcp::emptySlot() : was,
             next);
    entries[size_t(at)] = rules::dhcp::withBlanksFilled(slot);
    return true;
}

} // namespace

// "Advanced \ DHCP Server": the dynamic tab's Apply when the file changes it, then each static
// entry the file changes, as the dialog writes it.
PagePlan dhcp(const PageInput& in) {
    PagePlan plan;
    if (!pageChanges(in))
        return plan;
    bool dynamicChanged = false;
    for (const PageScalar& s : in.scalars)
        dynamicChanged = dynamicChanged || valueOf(in.wanted, s.name) != valueOf(in.before, s.name);
    if (dynamicChanged && !dhcpDynamic(in, plan))
        return plan;
    const QStringList rows = rowsOf(in.before, td::kStaticPool[td::kSlotIp]);
    std::vector<rules::dhcp::Slot> entries;
    for (const QString& row : rows)
        entries.push_back(slotOf(in.before, row));
    for (const QString& row : rows)
        if (slotOf(in.wanted, row) != slotOf(in.before, row) &&
            !dhcpSlot(in, plan, row, rows, entries))
            return plan;
    return plan;
}

} // namespace settings::plans
