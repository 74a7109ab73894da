#include "settings/page_plans.h"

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

// The static entries' addresses (the "IP" column of the slot table) as an export names them.
QStringList staticAddresses(const PageValues& values) {
    QStringList addresses;
    for (const auto& [name, value] : values)
        if (name.startsWith(QStringLiteral("IP[")))
            addresses << value;
    return addresses;
}

} // namespace settings::plans
