/*
 * Builds and queries the indices a write sends. An absent index vector means every settable
 * variable, and an empty one means none. text() turns a selection into the request's selection
 * string.
 */
#include "snmplib/var_selection.h"

#include "snmplib/varlist.h"

#include <algorithm>
#include <QStringList>

namespace qv {

VarSelection VarSelection::settableExcept(const QvSNMPVarList& vars,
                                          std::initializer_list<int> leftOut) {
    std::vector<int> named;
    for (int i = 0; i < vars.count(); ++i)
        if (vars.settable(i) && !vars.isKey(i) &&
            std::find(leftOut.begin(), leftOut.end(), i) == leftOut.end())
            named.push_back(i);
    return VarSelection(std::move(named));
}

VarSelection& VarSelection::add(int index) {
    // A selection of all holds no vector, so nothing is stored. An index already named is skipped,
    // so {2}.add(2).add(4) holds 2,4.
    if (indices_ && !names(index))
        indices_->push_back(index);
    return *this;
}

VarSelection& VarSelection::addRange(int first, int count) {
    for (int i = 0; i < count; ++i)
        add(first + i);
    return *this;
}

bool VarSelection::names(int index) const {
    return !indices_ || std::find(indices_->begin(), indices_->end(), index) != indices_->end();
}

QString VarSelection::text() const {
    if (sendsNothing())
        return QStringLiteral("-1");
    QStringList parts;
    for (int index : indices())
        parts << QString::number(index);
    return parts.join(u',');
}

} // namespace qv
