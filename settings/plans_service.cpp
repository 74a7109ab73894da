#include "settings/page_plans.h"

#include "rules/address_pool.h"
#include "rules/admin2.h"
#include "rules/log_settings.h"
#include "rules/login.h"
#include "rules/mac_acl.h"
#include "rules/mac_text.h"
#include "rules/messages.h"
#include "rules/misc.h"
#include "rules/sntp.h"
#include "rules/wlan_partition.h"
#include "snmplib/session.h"
#include "tables/admin2.h"
#include "tables/log_settings.h"
#include "tables/mac_acl.h"
#include "tables/misc.h"
#include "tables/sntp.h"
#include "tables/wlan_partition.h"

#include <functional>
#include <map>
#include <optional>
#include <QHostAddress>
#include <QUdpSocket>
#include <span>

namespace settings::plans {

namespace {

// The setting of the file that holds the variable, or empty.
QString nameOf(const PageInput& in, const QvSNMPVarDef& def) {
    const PageScalar* s = scalarOf(in, def);
    return s ? s->name : QString();
}

// The wanted text of the variable; `free` is what the page shows empty ("0.0.0.0").
QString wantedText(const PageInput& in, const QvSNMPVarDef& def, const QString& free = {}) {
    const QString text = valueOf(in.wanted, nameOf(in, def));
    return !free.isEmpty() && text == free ? QString() : text;
}

// Whether the wanted text is one of the option list's labels.
template <size_t N> bool isOption(const QString& text, const QvOptionSource (&options)[N]) {
    for (const QvOptionSource& o : options)
        if (text == QLatin1String(o.label))
            return true;
    return false;
}

// The console's stages as the page writes them: the Telnet list, then the SSH list where the
// device answered for it, from exchange `first` on. Returns the next exchange.
int writeConsole(PagePlan& plan, const PageInput& in,
                 const std::vector<rules::console::Stage>& stages,
                 const qv::VarSelection& telnetSends, int first) {
    namespace tm_ = tables::misc;
    int exchange = first;
    for (const rules::console::Stage& stage : stages) {
        writeList(plan, in, tm_::kTelnet, telnetSends, exchange++, [&](int i) {
            return i == tm_::kTelnetState ? std::optional(stage.telnet) : std::nullopt;
        });
        writeList(plan, in, tm_::kSsh, qv::VarSelection::all(), exchange++,
                  [&](int) { return std::optional(stage.ssh); });
    }
    return exchange;
}

// The login as the page checks and writes it. The old password proves the operator's right on
// a page; here the write community does, so that check passes. A password the file gives in
// clear is the new one (and its confirmation); `<secret>` keeps the device's.
rules::login::Edit loginEdit(const PageInput& in) {
    namespace ta = tables::admin;
    const QString password = nameOf(in, ta::kLogin[ta::kPassword]);
    const QString wanted = valueOf(in.wanted, password);
    const QString typed = wanted != valueOf(in.before, password) ? wanted : QString();
    return {wantedText(in, ta::kLogin[ta::kUserName]), {}, typed, typed};
}

// The login's refusal names its setting: the user name or the password.
QString loginSetting(const PageInput& in, const rules::Refusal& r) {
    namespace ta = tables::admin;
    return nameOf(in, ta::kLogin[r.field == u"Ed_Usr" ? ta::kUserName : ta::kPassword]);
}

void writeLogin(PagePlan& plan, const PageInput& in, const rules::login::Edit& edit, int exchange) {
    const rules::login::Write write = rules::login::write(edit);
    writeList(plan, in, tables::admin::kLogin, write.sends, exchange, [&](int i) {
        return i == tables::admin::kPassword ? std::optional(write.password) : std::nullopt;
    });
}

// The address this program reaches the device from (the device's limits see it), empty when it
// cannot be told.
QString thisHostAddress() {
    QUdpSocket probe;
    probe.connectToHost(QHostAddress(qv::sessionDevice().address), 161);
    if (!probe.waitForConnected(0))
        return {};
    return probe.localAddress().toString();
}

// Whether `address` lies in one of the ranges (From, To), compared as numbers.
bool insideRanges(const QString& address, const std::vector<std::pair<QString, QString>>& ranges) {
    const quint32 a = rules::dottedNumber(address);
    for (const auto& [from, to] : ranges)
        if (from != rules::msg::kFreeAddress && a >= rules::dottedNumber(from) &&
            a <= rules::dottedNumber(to))
            return true;
    return false;
}

} // namespace

// "Status \  Log Setting": the log list (the remote state following from the server), then the
// SMTP list where the device has one, as rules::log_settings checks them; the count-down follows
// unless the device saves on command.
PagePlan logSettings(const PageInput& in) {
    namespace tl = tables::log_settings;
    if (!pageChanges(in))
        return {};
    const bool smtp = in.caps.number(rules::flags::Ed_SpSmtp) == 1;
    const rules::log_settings::Apply outcome = rules::log_settings::apply(
        {wantedText(in, tl::kLog[tl::kLogServer], rules::msg::kFreeAddress), smtp,
         valueOf(in.wanted, nameOf(in, tl::kSmtp[tl::kSmtpStateVar])) ==
             QLatin1String(tl::kSmtpState[1].label),
         wantedText(in, tl::kSmtp[tl::kSmtpServer], rules::msg::kFreeAddress),
         wantedText(in, tl::kSmtp[tl::kSmtpSender]),
         wantedText(in, tl::kSmtp[tl::kSmtpRecipient])});
    if (const rules::Check& r = outcome.refusal) {
        static const std::map<QString, const QvSNMPVarDef*> kFields = {
            {QStringLiteral("LogServerEdit"), &tl::kLog[tl::kLogServer]},
            {QStringLiteral("EDT_Server"), &tl::kSmtp[tl::kSmtpServer]},
            {QStringLiteral("EDT_Sender"), &tl::kSmtp[tl::kSmtpSender]},
            {QStringLiteral("EDT_Recipient"), &tl::kSmtp[tl::kSmtpRecipient]},
        };
        return refused(*r, nameOf(in, *kFields.at(r->field)));
    }
    PagePlan plan;
    writeList(plan, in, tl::kLog, qv::VarSelection::all(), 0, [&](int i) -> std::optional<QString> {
        if (i == tl::kRemoteLogState)
            return QLatin1String(tl::kDisableEnable[outcome.remoteLog ? 1 : 0].label);
        if (i == tl::kLogServer)
            return outcome.logServer;
        return std::nullopt;
    });
    if (outcome.writeSmtp)
        writeList(plan, in, tl::kSmtp, outcome.smtpSends, 1);
    plan.restart = true;
    return plan;
}

// "Tools \ SNTP": the server, the zone and daylight saving in one SET, as rules::sntp checks
// them; the count-down follows unless the device saves on command. Which zones have daylight
// saving the device tells the page by a file it sends; apply writes daylight saving as the file
// gives it.
PagePlan sntp(const PageInput& in) {
    namespace ts = tables::sntp;
    if (!pageChanges(in))
        return {};
    const QString zoneText = wantedText(in, ts::kTime[ts::kTimeZone]);
    int zone = -1;
    for (int i = 0; i < int(std::size(ts::kTimeZones)); ++i)
        if (zoneText == QLatin1String(ts::kTimeZones[i].label))
            zone = i;
    const rules::sntp::Apply outcome = rules::sntp::apply(
        {wantedText(in, ts::kTime[ts::kServer], rules::msg::kFreeAddress), zone});
    if (const rules::Check& r = outcome.refusal)
        return refused(
            *r, nameOf(in, ts::kTime[r->field == u"Ed_WSNTPServ" ? ts::kServer : ts::kTimeZone]));
    PagePlan plan;
    writeList(plan, in, ts::kTime, qv::VarSelection::all(), 0, [&](int i) {
        return i == ts::kServer ? std::optional(outcome.server) : std::nullopt;
    });
    plan.restart = true;
    return plan;
}

// "Advanced \ WLAN Partition": both settings in one SET; switching Ethernet-to-WLAN access off
// asks first, as the page does. The count-down follows unless the device saves on command.
PagePlan wlanPartition(const PageInput& in) {
    namespace tw = tables::wlan_partition;
    if (!pageChanges(in))
        return {};
    PagePlan plan;
    const QString access = nameOf(in, tw::kPartition[tw::kEthernetToWlan]);
    const QString on = QLatin1String(tw::kDisableEnable[1].label);
    if (rules::wlan_partition::asks(valueOf(in.before, access) == on,
                                    valueOf(in.wanted, access) == on))
        plan.questions.push_back(rules::wlan_partition::ethernetToWlanOff());
    writeList(plan, in, tw::kPartition, qv::VarSelection::all(), 0);
    plan.restart = true;
    return plan;
}

// "Tools \ Misc.": the console as rules::misc checks and stages it (a protocol switched on after
// both went off); the restart count-down follows whatever the save support.
PagePlan misc(const PageInput& in) {
    namespace tm_ = tables::misc;
    if (!pageChanges(in))
        return {};
    const QString on = QLatin1String(tm_::kDisableEnable[1].label);
    const bool telnetOn = wantedText(in, tm_::kTelnet[tm_::kTelnetState]) == on;
    const bool sshOn = wantedText(in, tm_::kSsh[tm_::kSshState]) == on;
    const rules::misc::Apply outcome = rules::misc::apply(
        {telnetOn || sshOn, rules::console::shownProtocol(telnetOn, sshOn),
         isOption(wantedText(in, tm_::kTelnet[tm_::kTimeout]), tm_::kTimeoutOptions)});
    if (const rules::Check& r = outcome.refusal)
        return refused(*r, nameOf(in, tm_::kTelnet[tm_::kTimeout]));
    PagePlan plan;
    writeConsole(plan, in, outcome.stages, outcome.telnetSends, 0);
    plan.restart = true;
    return plan;
}

// "Tools \ Admin": the login as rules::login checks and writes it (the password only when the
// file gives a new one in clear); the restart count-down follows.
PagePlan admin(const PageInput& in) {
    if (!pageChanges(in))
        return {};
    const rules::login::Edit edit = loginEdit(in);
    if (const rules::Check r = rules::login::check(edit, {}))
        return refused(*r, loginSetting(in, *r));
    PagePlan plan;
    writeLogin(plan, in, edit, 0);
    plan.restart = true;
    return plan;
}

// "Tools \ Administrator Settings": checked by rules::admin2 in the page's order and written in
// its order (a console protocol switched off first, the login, the limit, the single addresses,
// the console, ping, traps, WLAN management, the management VLAN), after the address ranges the
// file changes. No restart follows. A management VLAN switched on or changed, or an address limit
// this host would be outside of, cuts this program off the device.
PagePlan admin2(const PageInput& in) {
    namespace t2 = tables::admin2;
    namespace tm_ = tables::misc;
    if (!pageChanges(in))
        return {};
    const auto text = [&](const QvSNMPVarDef& def) { return wantedText(in, def); };
    const auto has = [&](const QvSNMPVarDef& def) { return in.before.count(nameOf(in, def)) > 0; };
    const QString on = QLatin1String(tm_::kDisableEnable[1].label);
    const bool rangesSupported = in.caps.number(rules::flags::Ed_ipRangeSupported) == 1;
    const bool limitOn = text(t2::kLimitState[0]) == on;
    const bool telnetOn = text(tm_::kTelnet[tm_::kTelnetState]) == on;
    const bool sshOn = text(tm_::kSsh[tm_::kSshState]) == on;
    // The page shows no protocol when neither is on.
    const rules::console::Protocol protocol = !telnetOn && !sshOn
                                                  ? rules::console::kNone
                                                  : rules::console::shownProtocol(telnetOn, sshOn);
    const QString free = rules::msg::kFreeAddress;
    rules::admin2::Edit edit;
    edit.vidShown = has(t2::kManagementVlan[t2::kVidState]);
    edit.vidOn = text(t2::kManagementVlan[t2::kVidState]) == QLatin1String(t2::kVidStatus[1].label);
    edit.vid = text(t2::kManagementVlan[t2::kVid]);
    edit.mssidOn = text(t2::kMssidState[0]) != QLatin1String(t2::kDisableEnable[0].label);
    edit.vlanOn = text(t2::kVlanState[0]) != QLatin1String(t2::kDisableEnable[0].label);
    edit.protocol = protocol;
    edit.timeoutChosen = isOption(text(tm_::kTelnet[tm_::kTimeout]), tm_::kTimeoutOptions);
    edit.wlanShown = has(t2::kWlanManagement[0]);
    edit.wlanChosen = isOption(text(t2::kWlanManagement[0]), t2::kDisableEnable);
    edit.pingShown = valueOf(in.before, nameOf(in, t2::kPingCapability[0])) == u"1";
    edit.pingChosen = isOption(text(t2::kPing[0]), t2::kDisableEnable);
    edit.trapsShown = valueOf(in.before, nameOf(in, t2::kTrapCapability[0])) == u"1";
    edit.trapChosen = isOption(text(t2::kTraps[t2::kTrapStatus]), t2::kDisableEnable);
    edit.singleLimits = limitOn && !rangesSupported;
    edit.manager1 = wantedText(in, t2::kManagerAddresses[t2::kManagerIp1], free);
    edit.manager2 = wantedText(in, t2::kManagerAddresses[t2::kManagerIp2], free);
    edit.login = loginEdit(in);
    if (const rules::Check r = rules::admin2::check(edit, {})) {
        static const std::map<QString, const QvSNMPVarDef*> kFields = {
            {QStringLiteral("CheckBox_VID"), &t2::kManagementVlan[t2::kVidState]},
            {QStringLiteral("Ed_VID"), &t2::kManagementVlan[t2::kVid]},
            {QStringLiteral("CB_Timeout"), &tm_::kTelnet[tm_::kTimeout]},
            {QStringLiteral("CB_WLAN"), &t2::kWlanManagement[0]},
            {QStringLiteral("CB_Ping"), &t2::kPing[0]},
            {QStringLiteral("RG_TrapStatus"), &t2::kTraps[t2::kTrapStatus]},
            {QStringLiteral("Ed_IP1"), &t2::kManagerAddresses[t2::kManagerIp1]},
            {QStringLiteral("Ed_IP2"), &t2::kManagerAddresses[t2::kManagerIp2]},
        };
        const auto field = kFields.find(r->field);
        return refused(*r,
                       field != kFields.end() ? nameOf(in, *field->second) : loginSetting(in, *r));
    }
    PagePlan plan;
    // Address ranges first, a row at a time as Delete and Add write them at once: changed rows
    // emptied, then the file's ranges added into their rows, checked by rules::admin2.
    const QvSNMPVarDef& fromColumn = t2::kRanges[t2::kRangeFrom];
    const QvSNMPVarDef& toColumn = t2::kRanges[t2::kRangeTo];
    const QStringList rangeRows = rangesSupported ? rowsOf(in.before, fromColumn) : QStringList();
    std::vector<std::pair<QString, QString>> ranges;
    for (const QString& row : rangeRows)
        ranges.emplace_back(cellValue(in.before, fromColumn, row),
                            cellValue(in.before, toColumn, row));
    const auto isFree = [&](const std::pair<QString, QString>& r) {
        return r.first == free && r.second == free;
    };
    int exchange = 0;
    for (const bool adding : {false, true}) {
        for (int i = 0; i < rangeRows.size(); ++i) {
            const std::pair<QString, QString> wanted{cellValue(in.wanted, fromColumn, rangeRows[i]),
                                                     cellValue(in.wanted, toColumn, rangeRows[i])};
            const std::optional<PageScalar> fromCell = cellOf(in, fromColumn, rangeRows[i]);
            const std::optional<PageScalar> toCell = cellOf(in, toColumn, rangeRows[i]);
            auto& row = ranges[size_t(i)];
            if (!fromCell || !toCell || wanted == row)
                continue;
            if (!adding) {
                if (!isFree(row)) {
                    plan.writes.push_back({*fromCell, free, row.first, exchange});
                    plan.writes.push_back({*toCell, free, row.second, exchange++});
                }
                row = {free, free};
                continue;
            }
            if (isFree(wanted))
                continue;
            int shown = 0;
            for (const auto& r : ranges)
                shown += isFree(r) ? 0 : 1;
            const rules::admin2::RangeAdd add =
                rules::admin2::addRange(wanted.first, wanted.second, shown, ranges);
            if (add.refusal)
                return refused(*add.refusal,
                               add.refusal->field == u"Ed_ToIP" ? toCell->name : fromCell->name);
            plan.writes.push_back({*fromCell, wanted.first, free, exchange});
            plan.writes.push_back({*toCell, wanted.second, free, exchange++});
            row = wanted;
        }
    }
    const bool rangesChanged = !plan.writes.empty();
    int shown = 0;
    for (const auto& r : ranges)
        shown += isFree(r) ? 0 : 1;
    const auto notice = rules::admin2::emptyRangeList(rangesSupported, limitOn, shown);
    if (notice)
        plan.questions.push_back({notice->text, notice->caption});
    const rules::admin2::ConsoleWrite console = rules::admin2::consoleWrite(protocol);
    if (console.firstStageEarly)
        exchange = writeConsole(plan, in, {console.stages.front()}, console.telnetSends, exchange);
    writeLogin(plan, in, edit.login, exchange++);
    writeList(plan, in, t2::kLimitState, qv::VarSelection::all(), exchange++, [&](int) {
        return notice ? std::optional(QLatin1String(t2::kDisableEnable[0].label)) : std::nullopt;
    });
    if (edit.singleLimits)
        writeList(plan, in, t2::kManagerAddresses, qv::VarSelection::all(), exchange++, [&](int i) {
            return std::optional(rules::admin2::managerAddress(
                i == t2::kManagerIp1 ? edit.manager1 : edit.manager2));
        });
    exchange = writeConsole(plan, in, {console.stages.back()}, console.telnetSends, exchange);
    if (edit.pingShown)
        writeList(plan, in, t2::kPing, qv::VarSelection::all(), exchange++);
    if (edit.trapsShown)
        writeList(plan, in, t2::kTraps, qv::VarSelection::all(), exchange++);
    writeList(plan, in, t2::kWlanManagement, qv::VarSelection::all(), exchange++);
    writeList(plan, in, t2::kManagementVlan, qv::VarSelection::all(), exchange++);

    // Cut off: a management VLAN this program's traffic does not carry, or an address limit that
    // leaves this host outside.
    const auto changed = [&](const QvSNMPVarDef& def) {
        const QString name = nameOf(in, def);
        return valueOf(in.wanted, name) != valueOf(in.before, name);
    };
    if (edit.vidShown && edit.vidOn &&
        (changed(t2::kManagementVlan[t2::kVidState]) || changed(t2::kManagementVlan[t2::kVid]))) {
        plan.disconnects =
            QStringLiteral("the device will answer management only on VLAN %1").arg(edit.vid);
        plan.disconnectSetting = nameOf(in, t2::kManagementVlan[t2::kVidState]);
    } else if (limitOn && !notice &&
               (changed(t2::kLimitState[0]) || changed(t2::kManagerAddresses[t2::kManagerIp1]) ||
                changed(t2::kManagerAddresses[t2::kManagerIp2]) || rangesChanged)) {
        std::vector<std::pair<QString, QString>> allowed = ranges;
        if (edit.singleLimits)
            for (const QString& a : {edit.manager1, edit.manager2})
                if (!a.isEmpty())
                    allowed.emplace_back(a, a);
        const QString host = thisHostAddress();
        if (host.isEmpty() || !insideRanges(host, allowed)) {
            plan.disconnects =
                QStringLiteral("the device will answer management only from %1")
                    .arg(edit.singleLimits ? QStringList{edit.manager1, edit.manager2}.join(u' ')
                                           : QStringLiteral("its address ranges"));
            plan.disconnectSetting = nameOf(in, t2::kLimitState[0]);
        }
    }
    return plan;
}

// "Advanced \ Wireless MAC ACL": the access control, then the slots the file changes, one SET
// each as the page writes them: an emptied slot as Delete writes it ("000000000000"), an address
// as Apply adds it, checked by rules::mac_acl against the other slots; every changed slot is
// emptied first. The address goes into the slot the file names (the page takes the
// first free one), so a device's list is copied slot for slot. The count-down follows unless the
// device saves on command.
PagePlan macAcl(const PageInput& in) {
    namespace tm_ = tables::mac_acl;
    if (!pageChanges(in))
        return {};
    const QvSNMPVarDef& access = tm_::kAccessControl[tm_::kAccess];
    if (const rules::Check r =
            rules::mac_acl::checkFilter(isOption(wantedText(in, access), tm_::kAccessOptions)))
        return refused(*r, nameOf(in, access));
    PagePlan plan;
    writeList(plan, in, tm_::kAccessControl, qv::VarSelection::all(), 0);
    const QvSNMPVarDef& column = tm_::kMacTable[tm_::kSlotMac];
    const QStringList rows = rowsOf(in.before, column);
    QStringList macs;
    for (const QString& row : rows)
        macs << cellValue(in.before, column, row);
    // Changed slots are emptied first, as Delete does, so an address moving to another slot is
    // not found in its old one; then the addresses go in, as Apply adds them.
    int exchange = 1;
    for (const bool adding : {false, true}) {
        for (int i = 0; i < rows.size(); ++i) {
            const QString wanted = cellValue(in.wanted, column, rows[i]);
            const std::optional<PageScalar> cell = cellOf(in, column, rows[i]);
            if (!cell || wanted == macs[i])
                continue;
            if (!adding) {
                if (macs[i] != rules::kFreeMac)
                    plan.writes.push_back({*cell, rules::kFreeMac, macs[i], exchange++});
                macs[i] = rules::kFreeMac;
                continue;
            }
            const rules::mac_acl::SlotAdd add = rules::mac_acl::addSlot(wanted, macs);
            if (add.refusal)
                return refused(*add.refusal, cell->name);
            plan.writes.push_back({*cell, wanted, rules::kFreeMac, exchange++});
            macs[i] = wanted;
        }
    }
    plan.restart = true;
    return plan;
}

} // namespace settings::plans
