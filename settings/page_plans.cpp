/*
 * Shared helpers for the pages' plans: finding a page's scalar by its OID, reading a setting's
 * text from a PageValues map by name, building refusals and write lists, and naming table cells as
 * "column[instance]". writeList is where most of these meet: it filters a list by access and
 * selection, keeps only the variables answered in in.before, and pairs each chosen value with its
 * before value. The cell helpers work on names alone, and rowsOf recovers the instances from those
 * names.
 */
#include "settings/page_plans.h"

#include <algorithm>

namespace settings::plans {

// Linear search by OID text that returns the first match; the pointer is into in.scalars, so it
// lives only as long as `in`.
const PageScalar* scalarOf(const PageInput& in, const QvSNMPVarDef& def) {
    for (const PageScalar& s : in.scalars)
        if (qstrcmp(s.def.oid, def.oid) == 0)
            return &s;
    return nullptr;
}

QString valueOf(const PageValues& values, const QString& name) {
    const auto it = values.find(name);
    return it == values.end() ? QString() : it->second;
}

// Compares the whole maps, so a setting that differs, is added or is missing counts as a change.
bool pageChanges(const PageInput& in) {
    return in.wanted != in.before;
}

const PageScalar* answered(const PageInput& in, const QvSNMPVarDef& def) {
    const PageScalar* s = scalarOf(in, def);
    // count() tests presence only, so a name held with an empty value still counts as answered.
    return s && in.before.count(s->name) ? s : nullptr;
}

bool isSecret(const QString& value) {
    return value == QLatin1String(kSecret);
}

PagePlan refused(const rules::Refusal& refusal, const QString& setting) {
    PagePlan plan;
    plan.refusal = refusal;
    plan.refusedSetting = setting;
    return plan;
}

// An exact, case-sensitive match with the label; the first match wins.
int positionOf(std::span<const QvOptionSource> options, const QString& text) {
    for (int i = 0; i < int(options.size()); ++i)
        if (text == QString::fromUtf8(options[size_t(i)].label))
            return i;
    return -1;
}

void writeList(PagePlan& plan, const PageInput& in, std::span<const QvSNMPVarDef> list,
               const qv::VarSelection& sends, int exchange, const OwnValue& own) {
    for (int i = 0; i < int(list.size()); ++i) {
        const QvSNMPVarDef& def = list[size_t(i)];
        // Skipped: not named by sends, no writeonly bit, marked invalid, or a command.
        if (!sends.names(i) || !(def.access & QvAccess::writeonly) ||
            (def.access & QvAccess::invalid) || isCommand(def))
            continue;
        const PageScalar* s = answered(in, def);
        if (s == nullptr)
            continue;
        // own is called only when it is set; its value wins whenever it gives one.
        const QString value = (own ? own(i) : std::nullopt).value_or(valueOf(in.wanted, s->name));
        // The secret test is on the chosen value, so it applies to a page's own text as well.
        if (!isSecret(value))
            plan.writes.push_back({*s, value, valueOf(in.before, s->name), exchange});
    }
}

namespace {
QString cellName(const QvSNMPVarDef& column, const QString& instance) {
    // Column "IP" with instance "1.2" gives "IP[1.2]".
    return QString::fromUtf8(column.name) + u'[' + instance + u']';
}
} // namespace

std::optional<PageScalar> cellOf(const PageInput& in, const QvSNMPVarDef& column,
                                 const QString& instance) {
    return pageCell(in.page, cellName(column, instance));
}

QStringList rowsOf(const PageValues& values, const QvSNMPVarDef& column) {
    const QString prefix = QString::fromUtf8(column.name) + u'[';
    std::vector<std::pair<std::vector<int>, QString>> rows;
    for (const auto& [name, value] : values) {
        if (!name.startsWith(prefix) || !name.endsWith(u']'))
            continue;
        // Takes the text between the '[' and the closing ']': "IP[10]" gives "10".
        const QString instance = name.mid(prefix.size(), name.size() - prefix.size() - 1);
        std::vector<int> arcs;
        for (const QString& arc : instance.split(u'.'))
            arcs.push_back(arc.toInt());
        rows.emplace_back(std::move(arcs), instance);
    }
    // By the arcs' numbers, as a walk returns them: "2" before "10".
    std::sort(rows.begin(), rows.end());
    QStringList instances;
    // Equal arcs are ordered by the instance text, the second member of each pair.
    for (const auto& row : rows)
        instances << row.second;
    return instances;
}

QString cellValue(const PageValues& values, const QvSNMPVarDef& column, const QString& instance) {
    return valueOf(values, cellName(column, instance));
}

// The static entries' addresses (the "IP" column of the slot table) as an export names them.
QStringList staticAddresses(const PageValues& values) {
    QStringList addresses;
    // Prefix-only and case-sensitive; the addresses come in the order in which the map iterates.
    for (const auto& [name, value] : values)
        if (name.startsWith(QStringLiteral("IP[")))
            addresses << value;
    return addresses;
}

} // namespace settings::plans
