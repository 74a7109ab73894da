#include "settings/page_plans.h"

#include "platform/echo_probe.h"
#include "rules/dhcp.h"
#include "rules/lan.h"
#include "rules/mode.h"
#include "snmplib/session.h"
#include "tables/dhcp.h"
#include "tables/information.h"
#include "tables/lan.h"
#include "tables/mode.h"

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

// "Advanced \ DHCP Server", its dynamic tab: the server function, then the pool while the server
// is on, checked by rules::dhcp in the page's order; the count-down follows unless the device
// saves on command. The static slots are table rows, not written here.
PagePlan dhcp(const PageInput& in) {
    namespace td = tables::dhcp;
    PagePlan plan;
    if (!pageChanges(in))
        return plan;
    const PageScalar* function = scalarOf(in, td::kServerFunction[td::kFunction]);
    const PageScalar* system = scalarOf(in, td::kSystemAddress[td::kSystemIp]);
    std::array<const PageScalar*, std::size(td::kDynamicPool)> pool{};
    for (size_t i = 0; i < pool.size(); ++i)
        pool[i] = scalarOf(in, td::kDynamicPool[i]);
    if (!function || std::find(pool.begin(), pool.end(), nullptr) != pool.end())
        return plan;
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
        return plan;
    }
    plan.writes.push_back(
        {*function, valueOf(in.wanted, function->name), valueOf(in.before, function->name), 0});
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
            plan.writes.push_back({*pool[i], value, valueOf(in.before, pool[i]->name), 1});
        }
    }
    plan.restart = true;
    return plan;
}

} // namespace settings::plans
