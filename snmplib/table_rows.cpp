/*
 * Keeps each walked row as a snapshot of the list's value texts and answers lookups by row and
 * variable index. A row or index out of range yields an empty text, -1 or no change rather than an
 * error.
 */
#include "snmplib/table_rows.h"

#include "snmplib/varlist.h"

namespace qv {

void TableRows::add(const QvSNMPVarList& vars) {
    QStringList row;
    row.reserve(vars.count());
    for (int i = 0; i < vars.count(); ++i)
        row << vars.item(i).value;
    rows_.push_back(std::move(row));
}

QString TableRows::cell(int row, int index) const {
    if (row < 0 || row >= count())
        return {};
    return rows_[static_cast<size_t>(row)].value(index);
}

QStringList TableRows::column(int index) const {
    QStringList cells;
    for (const QStringList& row : rows_)
        cells << row.value(index);
    return cells;
}

int TableRows::find(int index, const QString& text) const {
    for (int r = 0; r < count(); ++r)
        if (cell(r, index) == text)
            return r;
    return -1;
}

void TableRows::load(int row, QvSNMPVarList& vars) const {
    if (row < 0 || row >= count())
        return;
    const QStringList& texts = rows_[static_cast<size_t>(row)];
    // Stops at the shorter of the list and the row, so a row taken from a list with fewer
    // variables fills only the leading ones and the rest keep their texts.
    for (int i = 0; i < vars.count() && i < texts.size(); ++i)
        vars.item(i).value = texts[i];
}

} // namespace qv
