#include "settings/page_plans.h"

#include <algorithm>

namespace settings::plans {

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

bool pageChanges(const PageInput& in) {
    return in.wanted != in.before;
}

namespace {
QString cellName(const QvSNMPVarDef& column, const QString& instance) {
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
        const QString instance = name.mid(prefix.size(), name.size() - prefix.size() - 1);
        std::vector<int> arcs;
        for (const QString& arc : instance.split(u'.'))
            arcs.push_back(arc.toInt());
        rows.emplace_back(std::move(arcs), instance);
    }
    // By the arcs' numbers, as a walk returns them: "2" before "10".
    std::sort(rows.begin(), rows.end());
    QStringList instances;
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
    for (const auto& [name, value] : values)
        if (name.startsWith(QStringLiteral("IP[")))
            addresses << value;
    return addresses;
}

} // namespace settings::plans
