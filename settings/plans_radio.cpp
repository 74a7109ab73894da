#include "settings/page_plans.h"

#include "rules/encrypt.h"
#include "rules/group.h"
#include "rules/performance.h"
#include "rules/wep_keys.h"
#include "settings/settings_file.h"
#include "tables/encrypt.h"
#include "tables/group.h"
#include "tables/performance.h"

#include <algorithm>
#include <QHash>
#include <span>

namespace settings::plans {

// "Advanced \ Grouping": the user limit checked as rules::group does, then the grouping settings
// in one SET; the link status is the device's report, never written. Load balancing and link
// integrity are the operator's only in the "Access Point" mode, the user limit only with load
// balancing on: otherwise the page writes back what it read. The restart follows unless the
// device saves on command.
PagePlan group(const PageInput& in) {
    namespace tg = tables::group;
    namespace rg = rules::group;
    PagePlan plan;
    if (!pageChanges(in))
        return plan;
    const PageScalar* limit = scalarOf(in, tg::kGrouping[tg::kUserLimit]);
    const PageScalar* loadBalance = scalarOf(in, tg::kGrouping[tg::kLoadBalance]);
    if (limit == nullptr || loadBalance == nullptr)
        return plan;
    if (const rules::Check r = rg::check({valueOf(in.wanted, limit->name)}))
        return refused(*r, limit->name);
    const PageScalar* apMode = scalarOf(in, tg::kApModeList[tg::kApModeValue]);
    const bool grouping =
        apMode && rg::groupingApplies(positionOf(tg::kApMode, valueOf(in.before, apMode->name)));
    const PageValues& balanceFrom = grouping ? in.wanted : in.before;
    const bool limitApplies = rg::userLimitApplies(
        positionOf(tg::kDisableEnable, valueOf(balanceFrom, loadBalance->name)));
    writeList(plan, in, tg::kGrouping, rg::write(false).groupingSends, 0);
    for (PageWrite& w : plan.writes) {
        const bool operators = w.var.name == limit->name ? limitApplies : grouping;
        if (!operators)
            w.value = w.before;
    }
    plan.restart = true;
    return plan;
}

// "Advanced \ Encryption": the authentication's checks as rules::encrypt makes them, over the
// device's values with the file's. Keys are HEX digits as the device keeps them; a key, pass
// phrase or RADIUS secret the file leaves as the device's secret stays as it is. The security
// list, the pass phrase list and the security server go in SETs of their own, in that order.
PagePlan encrypt(const PageInput& in) {
    namespace te = tables::encrypt;
    namespace re = rules::encrypt;
    PagePlan plan;
    if (!pageChanges(in))
        return plan;
    const auto text = [&](const QvSNMPVarDef& def) {
        const PageScalar* s = scalarOf(in, def);
        return s ? valueOf(in.wanted, s->name) : QString();
    };
    const PageScalar* authentication = answered(in, te::kSecurity[te::kAuthentication]);
    if (authentication == nullptr)
        return plan;
    const PageScalar* apMode = scalarOf(in, te::kApModeList[te::kApModeValue]);
    if (const rules::Check r = re::offered(valueOf(in.wanted, authentication->name),
                                           apMode ? valueOf(in.before, apMode->name) : QString()))
        return refused(*r, authentication->name);
    re::Edit e;
    e.authentication = re::authenticationClass(valueOf(in.wanted, authentication->name));
    e.encryption = re::encryptionForced(e.authentication) ||
                   text(te::kSecurity[te::kEncryption]) == QLatin1String("Enable");
    QHash<QString, QString> settingOf;
    // The key size is the one a key given in clear has; the others are the device's, masked.
    for (int k = 0; k < te::kKeys; ++k) {
        const QString key = text(te::kSecurity[te::kFirstKey + k]);
        for (int size = 0; size < 3 && !isSecret(key); ++size)
            if (key.size() == rules::wepKeyLength(0, size))
                e.keySize = size;
    }
    for (int k = 0; k < te::kKeys; ++k) {
        const QString key = text(te::kSecurity[te::kFirstKey + k]);
        e.hexKeys[size_t(k)] =
            isSecret(key) ? QString(rules::wepKeyLength(0, e.keySize), u'*') : key;
        if (const PageScalar* s = scalarOf(in, te::kSecurity[te::kFirstKey + k]))
            settingOf.insert(re::keyField(k, true), s->name);
    }
    const QString passPhrase = text(te::kPassPhraseA[te::kPassPhrase]);
    e.passPhraseKept = isSecret(passPhrase);
    e.passPhrase = passPhrase;
    e.groupKeyInterval = text(te::kPassPhraseA[te::kGroupKeyInterval]);
    const PageScalar* codeBase = scalarOf(in, te::kCodeBase[te::kCodeBaseValue]);
    e.dnsShown = !codeBase || valueOf(in.before, codeBase->name) != re::kCodeBaseWithoutDns;
    e.dnsAddress = text(te::kSecurityServer[te::kDnsIp]);
    e.radiusServer = text(te::kSecurityServer[te::kRadiusServer]);
    if (e.radiusServer.isEmpty())
        e.radiusServer = QStringLiteral("0.0.0.0");
    e.radiusPort = text(te::kSecurityServer[te::kRadiusPort]);
    for (const auto& [field, def] :
         {std::pair{QStringLiteral("Ed_PassPha"), &te::kPassPhraseA[te::kPassPhrase]},
          {QStringLiteral("Ed_GKUIa"), &te::kPassPhraseA[te::kGroupKeyInterval]},
          {QStringLiteral("Ed_DNSIP"), &te::kSecurityServer[te::kDnsIp]},
          {QStringLiteral("Ed_RadiusSrv2"), &te::kSecurityServer[te::kRadiusServer]},
          {QStringLiteral("Ed_RadiusPort"), &te::kSecurityServer[te::kRadiusPort]}})
        if (const PageScalar* s = scalarOf(in, *def))
            settingOf.insert(field, s->name);

    const re::Apply outcome = re::apply(e);
    if (outcome.refusal)
        return refused(*outcome.refusal,
                       settingOf.value(outcome.refusal->field, authentication->name));
    writeList(plan, in, te::kSecurity, outcome.securitySends, 0);
    // Shared Key and WPA always encrypt: the page shows encryption on whatever was read.
    if (const PageScalar* enc = scalarOf(in, te::kSecurity[te::kEncryption]);
        enc && re::encryptionForced(e.authentication))
        for (PageWrite& w : plan.writes)
            if (w.var.name == enc->name)
                w.value = QStringLiteral("Enable");
    if (outcome.passPhraseWritten)
        writeList(plan, in, te::kPassPhraseA, outcome.passPhraseSends, 1);
    if (outcome.serverWritten)
        writeList(plan, in, te::kSecurityServer, outcome.serverSends, 2);
    plan.restart = true;
    return plan;
}

namespace {

// The rate rows as the page writes them, each in a SET of its own: the states its lists show,
// which the b/g mode the page read them in, and the one chosen, fix where they must be basic or
// enabled; the operator's own only in the lists the data-rate control opens. A state the file
// gives otherwise is not what the page sends, and apply refuses it.
void writeRates(PagePlan& plan, const PageInput& in, const QString& bgBefore,
                const QString& bgWanted, bool open, int& exchange) {
    namespace tp = tables::performance;
    namespace rp = rules::performance;
    const QvSNMPVarDef& column = tp::kRateTable[tp::kRateStatusValue];
    const QStringList rows = rowsOf(in.before, column);
    const int written = std::min(int(rows.size()), rp::kRates);
    QStringList states(rp::kRates, rp::kDisable);
    for (int i = 0; i < written; ++i)
        states[i] = cellValue(in.before, column, rows[i]);
    states = rp::fixedRates(rp::fixedRates(states, true, bgBefore), false, bgWanted);
    for (int i = 0; i < written; ++i) {
        // An open list offers "Disable" and "Enable".
        const QString chosen = cellValue(in.wanted, column, rows[i]);
        if (open && rp::rateShown(i, bgWanted) && rp::rateChoosable(i, bgWanted) &&
            (chosen == rp::kDisable || chosen == rp::kEnable))
            states[i] = chosen;
    }
    for (int i = 0; i < written; ++i)
        if (const std::optional<PageScalar> cell = cellOf(in, column, rows[i]))
            plan.writes.push_back(
                {*cell, states[i], cellValue(in.before, column, rows[i]), exchange++});
}

// Super G's position among the items the page lists for the device's rogue AP support, from
// the text the section gives (the option values are the device's either way); -1 for none.
int superGPosition(const PageScalar& superG, std::span<const QvOptionSource> items,
                   const QString& text) {
    const int at = positionOf(superG.def.options, text);
    if (at < 0)
        return -1;
    const int value = superG.def.options[size_t(at)].value;
    for (int i = 0; i < int(items.size()); ++i)
        if (items[size_t(i)].value == value)
            return i;
    return -1;
}

// Super G's text at a position of the listed items, as the section names it.
QString superGText(const PageScalar& superG, std::span<const QvOptionSource> items, int position) {
    if (position < 0 || position >= int(items.size()))
        return {};
    for (const QvOptionSource& o : superG.def.options)
        if (o.value == items[size_t(position)].value)
            return QString::fromUtf8(o.label);
    return {};
}

// Every write of the setting carries `value`.
void hold(PagePlan& plan, const PageScalar* var, const QString& value) {
    if (var == nullptr || value.isEmpty())
        return;
    for (PageWrite& w : plan.writes)
        if (w.var.name == var->name)
            w.value = value;
}

} // namespace

// "Advanced \ Performance": the four numbers checked as rules::performance does, then its
// writes in its order, each list a SET of its own, the optional settings only where the device
// has them; the rate rows as the page writes them, a row a SET. The values the page's rules hold
// (the data rate, Super G, the data-rate control, the preamble, WMM) are written as it holds
// them, whatever the file gives.
PagePlan performance(const PageInput& in) {
    namespace tp = tables::performance;
    namespace rp = rules::performance;
    PagePlan plan;
    if (!pageChanges(in))
        return plan;
    const PageScalar* numbers[] = {
        scalarOf(in, tp::kRadio[tp::kBeaconInterval]), scalarOf(in, tp::kRadio[tp::kDtim]),
        scalarOf(in, tp::kRadio[tp::kFragmentLength]), scalarOf(in, tp::kRadio[tp::kRtsLength])};
    if (std::ranges::find(numbers, nullptr) != std::end(numbers))
        return plan;
    const auto number = [&](rp::Field f) { return valueOf(in.wanted, numbers[f]->name); };
    if (const rules::Check r = rp::check(
            {number(rp::kBeacon), number(rp::kDtim), number(rp::kFragment), number(rp::kRts)})) {
        for (rp::Field f : {rp::kBeacon, rp::kDtim, rp::kFragment, rp::kRts})
            if (rp::fieldName(f) == r->field)
                return refused(*r, numbers[f]->name);
    }
    const auto has = [&](std::span<const QvSNMPVarDef> list) {
        return answered(in, list[0]) != nullptr;
    };
    const auto before = [&](const PageScalar* s) {
        return s ? valueOf(in.before, s->name) : QString();
    };
    const auto wanted = [&](const PageScalar* s) {
        return s ? valueOf(in.wanted, s->name) : QString();
    };
    // The page lists Super G only for rogue AP support 0 or 1, with that one's items.
    const int rogue = in.caps.number(rules::flags::Ed_Rogue);
    const std::span<const QvOptionSource> superGItems = rogue == 0 ? std::span(tp::kSuperModeRogue0)
                                                        : rogue == 1
                                                            ? std::span(tp::kSuperModeRogue1)
                                                            : std::span<const QvOptionSource>();
    const PageScalar* superG = superGItems.empty() ? nullptr : answered(in, tp::kSuperG0[0]);
    const PageScalar* bg = answered(in, tp::kBgModeList[0]);
    const PageScalar* rateControl = answered(in, tp::kDataRateControl[0]);
    const PageScalar* dataRate = scalarOf(in, tp::kRadio[tp::kDataRate]);
    const PageScalar* preamble = answered(in, tp::kPreambleList[0]);
    const PageScalar* wmm = answered(in, tp::kWmm[0]);
    const PageScalar* priority = answered(in, tp::kPriority[0]);
    const QString bgBefore = before(bg);
    const QString bgWanted = wanted(bg);

    rp::Fixes fixes;
    fixes.apMode = before(scalarOf(in, tp::kApModeList[0]));
    fixes.bgMode = bgWanted;
    for (const QvOptionSource& o : superGItems)
        fixes.superGItems << QString::fromUtf8(o.label);
    fixes.turbo = in.caps.number(rules::flags::ED_Turbomode);
    fixes.rogue = rogue;
    fixes.superGRead = rp::superGShown(
        superG ? superGPosition(*superG, superGItems, before(superG)) : -1, bgBefore);
    if (superGItems.empty())
        fixes.superGRead = -1; // no list to show a position in
    fixes.bgModeRead = bgBefore;
    fixes.priority = before(priority) == rp::kEnable;
    fixes.rateControlRead = before(rateControl);
    rp::Lists lists;
    lists.dataRate = wanted(dataRate);
    lists.superG = superG ? superGPosition(*superG, superGItems, wanted(superG)) : -1;
    lists.rateControl = wanted(rateControl);
    lists.preamble = wanted(preamble);
    lists.wmm = wanted(wmm);
    lists = rp::settled(lists, fixes);

    const bool ratesRead = !rowsOf(in.before, tp::kRateTable[tp::kRateStatusValue]).isEmpty();
    const rp::Present present{rateControl != nullptr, ratesRead,           bg != nullptr,
                              superG != nullptr,      has(tp::kXr),        has(tp::kGOnly),
                              wmm != nullptr,         preamble != nullptr, has(tp::kAntennaList),
                              has(tp::kSnooping)};
    int exchange = 0;
    for (const rp::Step step : rp::writes(present)) {
        std::span<const QvSNMPVarDef> list;
        switch (step) {
        case rp::Step::kRateControl:
            list = tp::kDataRateControl;
            break;
        case rp::Step::kRates:
            writeRates(plan, in, bgBefore, bgWanted, rp::ratesOpen(lists, fixes), exchange);
            continue;
        case rp::Step::kBgMode:
            list = tp::kBgModeList;
            break;
        case rp::Step::kSuperG:
            list = tp::kSuperG0;
            break;
        case rp::Step::kRadio:
            list = tp::kRadio;
            break;
        case rp::Step::kXr:
            list = tp::kXr;
            break;
        case rp::Step::kGOnly:
            list = tp::kGOnly;
            break;
        case rp::Step::kWmm:
            list = tp::kWmm;
            break;
        case rp::Step::kPreamble:
            list = tp::kPreambleList;
            break;
        case rp::Step::kAntenna:
            list = tp::kAntennaList;
            break;
        case rp::Step::kSnooping:
            list = tp::kSnooping;
            break;
        }
        writeList(plan, in, list, qv::VarSelection::all(), exchange++);
    }
    hold(plan, dataRate, lists.dataRate);
    if (superG)
        hold(plan, superG, superGText(*superG, superGItems, lists.superG));
    hold(plan, rateControl, lists.rateControl);
    hold(plan, preamble, lists.preamble);
    hold(plan, wmm, lists.wmm);
    plan.restart = true;
    return plan;
}

} // namespace settings::plans
